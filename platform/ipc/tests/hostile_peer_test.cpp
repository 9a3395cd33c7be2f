// A service against peers that mean harm: messages that would build far
// more than they weigh, more than the service may parse at once, parses
// that run out of memory, and connections that do nothing or send too
// slowly. Each ends only its own connection, with a report; the service
// goes on serving.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/core/plist.h"
#include "platform/ipc/connection.h"
#include "platform/ipc/message_stream.h"
#include "platform/ipc/service.h"

// Allocations of exactly this many bytes fail while it is not 0: a parse
// that cannot allocate, without exhausting the machine.
static std::atomic<std::size_t> g_failingAllocationSize{0};

void* operator new(std::size_t size) {
  if (size != 0 && size == g_failingAllocationSize.load()) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace platform {
namespace {

using namespace std::chrono_literals;

// What the service reported, waited for as it arrives.
class Reports {
 public:
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& problem) {
      std::lock_guard lock(lock_);
      lines_.push_back(problem);
      changed_.notify_all();
    };
  }
  bool waitFor(const std::string& text) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, 10s, [&] {
      for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
      }
      return false;
    });
  }
  std::string all() {
    std::lock_guard lock(lock_);
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

// Frames bytes as one message: a 4-byte big-endian length, then the bytes.
std::vector<std::uint8_t> framed(const std::vector<std::uint8_t>& body) {
  const auto n = static_cast<std::uint32_t>(body.size());
  std::vector<std::uint8_t> frame = {
      static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
      static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

std::vector<std::uint8_t> framed(const Value& message) {
  return framed(*serializePropertyList(message, PlistFormat::Binary));
}

// Blocks until the service hangs up (true) or 10 s pass.
bool serviceHangsUp(int fd) {
  const timeval limit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  char byte = 0;
  return ::recv(fd, &byte, 1, 0) == 0;
}

class HostilePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/ipXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    options_.connection.reportProblem = reports_.sink();
  }
  void TearDown() override {
    service_.reset();
    std::filesystem::remove_all(folder_);
  }

  void listen() {
    auto service = Service::listen(
        folder_ / "svc",
        [this](Connection& caller, const std::string& method, const Array&) -> Result<Value> {
          if (method == "keep") caller.keepOpen(true);
          if (method == "wait") released_.wait_for(10s);
          return Value("ok");
        },
        options_);
    ASSERT_TRUE(service) << service.message();
    service_ = std::move(service).value();
  }

  // A fresh connection still gets its calls answered.
  void expectStillServing() {
    auto client = Connection::connect(folder_ / "svc", {});
    ASSERT_TRUE(client) << client.message();
    auto answer = client.value()->call("still", {}, 5s);
    ASSERT_TRUE(answer) << answer.message();
    EXPECT_EQ(answer->stringValue(), "ok");
  }

  std::filesystem::path folder_;
  Reports reports_;
  ServiceOptions options_;
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
  std::unique_ptr<Service> service_;
};

// An array of `outer` references to an array of `inner` references to one
// true, with 2-byte offsets and 1-byte references.
std::vector<std::uint8_t> sharedArrays(std::uint16_t outer, std::uint16_t inner) {
  std::vector<std::uint8_t> list = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  std::vector<std::uint16_t> offsets;
  for (auto [count, ref] : {std::pair{outer, 1}, std::pair{inner, 2}}) {
    offsets.push_back(static_cast<std::uint16_t>(list.size()));
    list.insert(list.end(), {0xAF, 0x11, static_cast<std::uint8_t>(count >> 8),
                             static_cast<std::uint8_t>(count)});
    list.insert(list.end(), count, static_cast<std::uint8_t>(ref));
  }
  offsets.push_back(static_cast<std::uint16_t>(list.size()));
  list.push_back(0x09);
  const auto table = static_cast<std::uint16_t>(list.size());
  for (std::uint16_t offset : offsets) {
    list.push_back(static_cast<std::uint8_t>(offset >> 8));
    list.push_back(static_cast<std::uint8_t>(offset));
  }
  std::vector<std::uint8_t> trailer(32, 0);
  trailer[6] = 2;
  trailer[7] = 1;
  trailer[15] = 3;
  trailer[30] = static_cast<std::uint8_t>(table >> 8);
  trailer[31] = static_cast<std::uint8_t>(table);
  list.insert(list.end(), trailer.begin(), trailer.end());
  return list;
}

TEST_F(HostilePeerTest, MessagesBeyondWhatTheServiceParsesEndOnlyTheirConnection) {
  options_.maxBytesParsedAtOnce = 2000;
  listen();
  const struct {
    const char* name;
    std::vector<std::uint8_t> frame;
    const char* reported;
  } cases[] = {
      // 100 x 100 shared: 104 + 100 x (104 + 100 x 1) = 20,504 bytes of
      // objects once expanded, from a list of 8 + 104 + 104 + 1 + 6 + 32 = 255
      // bytes.
      {"shared arrays", framed(sharedArrays(100, 100)),
       "more than 255 bytes of objects once shared objects are expanded"},
      // A text of 3,000 characters: a message of over 3,000 bytes, more
      // than the 2,000 the service parses at once.
      {"more than the service parses at once", framed(Value(std::string(3000, 'x'))),
       "does not fit in the memory for messages being read"},
      {"not a dictionary", framed(Value(Array{1, 2})), "a message that is not a dictionary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto raw = connectToUnixSocket(folder_ / "svc");
    ASSERT_TRUE(raw);
    ASSERT_EQ(::send(raw->get(), c.frame.data(), c.frame.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(c.frame.size()));
    EXPECT_TRUE(serviceHangsUp(raw->get()));
    EXPECT_TRUE(reports_.waitFor(c.reported)) << reports_.all();
  }
  expectStillServing();
}

TEST_F(HostilePeerTest, ParseThatCannotAllocateEndsOnlyItsConnection) {
  listen();
  // The reader makes room for the 777 items of the array at once.
  const std::size_t arrayBytes = 777 * sizeof(Value);
  const auto frame = framed(Value(Array(777, Value(7))));
  auto raw = connectToUnixSocket(folder_ / "svc");
  ASSERT_TRUE(raw);
  g_failingAllocationSize = arrayBytes;
  ASSERT_EQ(::send(raw->get(), frame.data(), frame.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(frame.size()));
  EXPECT_TRUE(serviceHangsUp(raw->get()));
  g_failingAllocationSize = 0;
  EXPECT_TRUE(reports_.waitFor("out of memory while reading a message")) << reports_.all();
  expectStillServing();
}

// With an idle time-out, a connection that does nothing, or sends a message
// too slowly, is closed; one that is kept open, or has a call in progress,
// is not.
TEST_F(HostilePeerTest, IdleAndSlowConnectionsAreClosed) {
  options_.connection.idleTimeout = 300ms;
  listen();
  auto kept = Connection::connect(folder_ / "svc", {});
  ASSERT_TRUE(kept);
  ASSERT_TRUE(kept.value()->call("keep", {}, 5s));
  auto busy = Connection::connect(folder_ / "svc", {});
  ASSERT_TRUE(busy);
  auto call = std::async(std::launch::async, [&] { return busy.value()->call("wait", {}, 20s); });

  const struct {
    const char* name;
    std::vector<std::uint8_t> sent;
    const char* reported;
  } cases[] = {
      {"silent", {}, "idle for 300 ms"},
      {"half a message", {0, 0, 0, 40, 'b', 'p'}, "the other end sends it too slowly"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto raw = connectToUnixSocket(folder_ / "svc");
    ASSERT_TRUE(raw);
    if (!c.sent.empty()) {
      ASSERT_EQ(::send(raw->get(), c.sent.data(), c.sent.size(), MSG_NOSIGNAL),
                static_cast<ssize_t>(c.sent.size()));
    }
    EXPECT_TRUE(serviceHangsUp(raw->get()));
    EXPECT_TRUE(reports_.waitFor(c.reported)) << reports_.all();
  }
  // Both were connected before the closed ones and stayed quiet longer.
  EXPECT_TRUE(kept.value()->isOpen());
  EXPECT_TRUE(kept.value()->call("still", {}, 5s));
  release_.set_value();
  auto answered = call.get();
  EXPECT_TRUE(answered) << answered.message();
}

}  // namespace
}  // namespace platform
