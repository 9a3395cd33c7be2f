#include "platform/ipc/connection.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "platform/ipc/message_stream.h"
#include "platform/ipc/service.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/ipXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    socketPath_ = folder_ / "svc";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::filesystem::path socketPath_;
};

TEST_F(ServiceTest, CallsGoBothWaysOnOneConnection) {
  // The service answers "echo" directly and "ask" by calling the client back.
  auto service = Service::listen(
      socketPath_, [](Connection& caller, const std::string& method, const Array& args) {
        if (method == "echo") return Result<Value>(args.empty() ? Value() : args[0]);
        if (method == "ask") return caller.call("answer", {Value(args[0].intValue() + 1)}, 5s);
        if (method == "whoami")
          return Result<Value>(Value(static_cast<std::int64_t>(caller.peer().uid)));
        return Result<Value>::failure("No such method: " + method);
      });
  ASSERT_TRUE(service) << service.message();

  auto client = Connection::connect(socketPath_,
                                    [](Connection&, const std::string& method, const Array& args) {
                                      if (method == "answer")
                                        return Result<Value>(Value(args[0].intValue() * 10));
                                      return Result<Value>::failure("unknown");
                                    });
  ASSERT_TRUE(client) << client.message();
  auto& connection = *client.value();

  auto echoed = connection.call("echo", {Value(Dictionary{{"Message", "hi"}})}, 5s);
  ASSERT_TRUE(echoed) << echoed.message();
  EXPECT_EQ((*echoed)["Message"].stringValue(), "hi");

  auto asked = connection.call("ask", {Value(4)}, 5s);
  ASSERT_TRUE(asked) << asked.message();
  EXPECT_EQ(asked->intValue(), 50);

  auto me = connection.call("whoami", {}, 5s);
  ASSERT_TRUE(me);
  EXPECT_EQ(me->intValue(), static_cast<std::int64_t>(::geteuid()));

  auto missing = connection.call("nothing", {}, 5s);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.message(), "No such method: nothing");

  auto nullAnswer = connection.call("echo", {}, 5s);
  ASSERT_TRUE(nullAnswer);
  EXPECT_TRUE(nullAnswer->isNull());
}

TEST_F(ServiceTest, SlowHandlerDoesNotHoldUpOtherCalls) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto service = Service::listen(socketPath_,
                                 [released](Connection&, const std::string& method, const Array&) {
                                   if (method == "slow") released.wait_for(10s);
                                   return Result<Value>(Value(method));
                                 });
  ASSERT_TRUE(service);
  auto client = Connection::connect(socketPath_, {});
  ASSERT_TRUE(client);
  auto slow = std::async(std::launch::async, [&] { return client.value()->call("slow", {}, 10s); });
  auto fast = client.value()->call("fast", {}, 5s);
  ASSERT_TRUE(fast) << fast.message();
  EXPECT_EQ(fast->stringValue(), "fast");
  release.set_value();
  EXPECT_TRUE(slow.get());
}

TEST_F(ServiceTest, PendingCallFailsWhenTheOtherEndGoes) {
  std::atomic<Connection*> served{nullptr};
  auto service =
      Service::listen(socketPath_, [&](Connection& caller, const std::string&, const Array&) {
        served = &caller;
        caller.close();  // from a handler: starts the shutdown only
        return Result<Value>(Value(1));
      });
  ASSERT_TRUE(service);
  auto client = Connection::connect(socketPath_, {});
  ASSERT_TRUE(client);
  auto answer = client.value()->call("anything", {}, 10s);
  EXPECT_FALSE(answer);
  EXPECT_TRUE(client.value()->waitUntilClosed(5s));
  EXPECT_FALSE(client.value()->call("again", {}, 1s));
}

TEST_F(ServiceTest, CallTimesOut) {
  // A service that answers only after the caller has given up: its handler
  // holds the answer until the test releases it, after the time-out.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto service =
      Service::listen(socketPath_, [released](Connection&, const std::string&, const Array&) {
        released.wait_for(10s);
        return Result<Value>(Value());
      });
  ASSERT_TRUE(service);
  // Declared after the service, so released first, even when an assertion
  // fails: the service's end then does not wait for the handler's bound.
  struct Releaser {
    std::promise<void>& release;
    ~Releaser() { release.set_value(); }
  } releaser{release};
  auto client = Connection::connect(socketPath_, {});
  ASSERT_TRUE(client);
  auto answer = client.value()->call("slow", {}, 50ms);
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.message().find("timed out"), std::string::npos);
}

TEST(ConnectionTest, CallToAnEndThatStopsReadingFailsWithinItsTimeout) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  UniqueFd neverRead(ends[1]);
  auto connection = Connection::start(UniqueFd(ends[0]), {});
  ASSERT_TRUE(connection) << connection.message();
  const std::string large(4u << 20, 'x');  // far more than the socket buffers hold
  // A call that waited for the peer forever would hang here until the test's
  // time limit; the answer's reason shows the write gave up on its own.
  auto answer = connection.value()->call("take", {Value(large)}, 200ms);
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.message().find("stopped reading"), std::string::npos) << answer.message();
  EXPECT_FALSE(connection.value()->isOpen()) << "a message cut short ends the connection";
  EXPECT_FALSE(connection.value()->call("again", {}, 5s));
}

TEST_F(ServiceTest, OversizedOrGarbageMessagesEndOnlyTheirConnection) {
  auto service = Service::listen(socketPath_, [](Connection&, const std::string&, const Array&) {
    return Result<Value>(Value("ok"));
  });
  ASSERT_TRUE(service);
  const std::uint8_t frames[][8] = {
      {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},  // a length far above the limit
      {0, 0, 0, 4, 'j', 'u', 'n', 'k'},      // not a property list
  };
  for (const auto& frame : frames) {
    auto raw = connectToUnixSocket(socketPath_);
    ASSERT_TRUE(raw);
    ASSERT_EQ(::send(raw->get(), frame, sizeof frame, MSG_NOSIGNAL), 8);
    char byte = 0;
    EXPECT_EQ(::recv(raw->get(), &byte, 1, 0), 0) << "the service hangs up";
  }
  auto client = Connection::connect(socketPath_, {});
  ASSERT_TRUE(client);
  auto answer = client.value()->call("still", {}, 5s);
  ASSERT_TRUE(answer) << answer.message();
  EXPECT_EQ(answer->stringValue(), "ok");
}

TEST_F(ServiceTest, StoppingRemovesTheSocketAndEndsConnections) {
  auto service = Service::listen(socketPath_, {});
  ASSERT_TRUE(service);
  auto client = Connection::connect(socketPath_, {});
  ASSERT_TRUE(client);
  EXPECT_FALSE(client.value()->peerHasEnded());
  service.value().reset();
  EXPECT_FALSE(std::filesystem::exists(socketPath_));
  // The socket tells at once, whether or not the reader has run yet.
  EXPECT_TRUE(client.value()->peerHasEnded());
  EXPECT_TRUE(client.value()->waitUntilClosed(5s));
}

// The service stops while a handler is finishing: its answer still goes
// out, so a caller is not told of a failure for a call that took effect.
TEST_F(ServiceTest, StoppingAnswersTheCallsWhoseHandlersHaveRun) {
  std::promise<void> handling, stopping;
  std::shared_future<void> stopStarted = stopping.get_future().share();
  auto service = Service::listen(socketPath_, [&, stopStarted](Connection&, const std::string&,
                                                               const Array&) {
    handling.set_value();
    stopStarted.wait();
    return Result<Value>(Value("taken"));
  });
  ASSERT_TRUE(service);
  auto client = Connection::connect(socketPath_, {});
  ASSERT_TRUE(client);
  auto answer = std::async(std::launch::async, [&] { return client.value()->call("take", {}, 10s); });
  handling.get_future().wait();
  stopping.set_value();
  service.value().reset();
  const Result<Value> taken = answer.get();
  ASSERT_TRUE(taken) << taken.message();
  EXPECT_EQ(taken->stringValue(), "taken");
}

}  // namespace
}  // namespace platform
