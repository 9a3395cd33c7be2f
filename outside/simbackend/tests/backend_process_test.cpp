// The backend as CUPS starts it, without a scheduler: discovery, a printer
// that cannot be reached, and SIGTERM in the middle of a job.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/plist.h"
#include "suitetest/event_wait.h"
#include "suitetest/sim_printer.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kScenarios = KELVO_SIM_SCENARIOS;

// The backend with its arguments and environment; stdin and stdout are pipes.
struct Backend {
  pid_t pid = -1;
  int input = -1;   // the job's data
  int output = -1;  // what it prints (discovery)
  int errors = -1;  // its status lines

  // backChannel: the descriptor the backend gets as 3 (-1: /dev/null).
  Backend(const std::string& argv0, std::vector<std::string> args,
          const std::vector<std::string>& environment, int backChannel = -1) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // No side channel, and no back channel unless one is given: descriptors
    // 3 and 4 lead nowhere, so nothing the test process holds can take their
    // place.
    if (backChannel >= 0)
      posix_spawn_file_actions_adddup2(&actions, backChannel, 3);
    else
      posix_spawn_file_actions_addopen(&actions, 3, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_addopen(&actions, 4, "/dev/null", O_RDWR, 0);
    args.insert(args.begin(), argv0);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid, KELVO_SIMBACKEND, &actions, nullptr, argv.data(), envp.data()) != 0)
      pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input = in[1];
    output = out[0];
    errors = err[0];
  }
  ~Backend() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    for (int fd : {input, output, errors})
      if (fd >= 0) close(fd);
  }
  static std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    return text;
  }
  int wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

const std::vector<std::string> kJobArguments = {"1", "ana", "job", "1", ""};

TEST(BackendProcess, DiscoveryListsThePrintersOnTheBusForItsScheme) {
  auto printer = suitetest::SimPrinter::start(kScenarios / "model-611.plist");
  ASSERT_TRUE(printer.ok()) << printer.message();
  const std::vector<std::string> env = {"KELVO_SIM_BUS=" + (*printer)->busFolder().string()};
  {
    Backend usb("/usr/lib/cups/backend/usb", {}, env);
    close(usb.input);
    usb.input = -1;
    EXPECT_EQ(Backend::readAll(usb.output),
              "direct usb://Kelvo/Model%20611?serial=SIM611A \"Kelvo model 611\" \"Kelvo model 611 "
              "(simulated, SIM611A)\" \"\" \"\"\n");
    EXPECT_EQ(usb.wait(), 0);
  }
  Backend network("kelvovqnetwork", {}, env);
  EXPECT_NE(Backend::readAll(network.output).find("network kelvovqnetwork://127.0.0.1/"),
            std::string::npos);
  EXPECT_EQ(network.wait(), 0);
}

TEST(BackendProcess, UnreachablePrinterFailsTheJobAfterItsGraceTime) {
  char bus[] = "/tmp/simbackend-bus.XXXXXX";
  ASSERT_NE(mkdtemp(bus), nullptr);
  Backend backend("usb://Kelvo/X?serial=NOBODY", kJobArguments,
                  {std::string("KELVO_SIM_BUS=") + bus});
  EXPECT_EQ(backend.wait(), 1);
  EXPECT_NE(Backend::readAll(backend.errors).find("ERROR: The simulated printer is not reachable"),
            std::string::npos);
  fs::remove_all(bus);
}

TEST(BackendProcess, TerminationAbortsTheLinkAndThePrinterCancelsTheJob) {
  auto started = suitetest::SimPrinter::start(kScenarios / "model-352.plist");
  ASSERT_TRUE(started.ok()) << started.message();
  auto& printer = **started;
  ASSERT_TRUE(printer.mark());
  Backend backend("ignored", kJobArguments,
                  {"KELVO_SIM_BUS=" + printer.busFolder().string(),
                   "DEVICE_URI=" + printer.deviceURI("kelvovqnetwork")});
  const std::string startJob =
      "<?xml version=\"1.0\"?><cmd xmlns:tolm=\"urn:x\"><tolm:contents><tolm:operation>StartJob"
      "</tolm:operation><tolm:param_set servicetype=\"print\"/></tolm:contents></cmd>raster";
  ASSERT_EQ(write(backend.input, startJob.data(), startJob.size()),
            static_cast<ssize_t>(startJob.size()));
  ASSERT_TRUE(printer.waitFor("ev=print-data"));
  kill(backend.pid, SIGTERM);
  EXPECT_EQ(backend.wait(), 0);
  auto aborted = printer.waitFor("ev=job old=1 new=2 why=link-abort");
  EXPECT_TRUE(aborted.ok()) << aborted.message();
}

// The filter reads status packets off the back channel by their length
// words: each word, high byte first, must say where the packet ends (a
// packet's fields end with ';' and the first begins with a tag and ':').
TEST(BackendProcess, StatusReachesTheBackChannelAsWholePackets) {
  auto started = suitetest::SimPrinter::start(kScenarios / "model-611.plist");
  ASSERT_TRUE(started.ok()) << started.message();
  auto& printer = **started;
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  Backend backend("ignored", kJobArguments,
                  {"KELVO_SIM_BUS=" + printer.busFolder().string(),
                   "DEVICE_URI=" + printer.deviceURI("usb")},
                  ends[1]);
  close(ends[1]);

  // The printer sends a packet as soon as the link opens.
  std::string stream;
  const auto deadline = suitetest::deadlineIn(std::chrono::seconds(20));
  auto declared = [&] {
    return stream.size() < 2 ? std::size_t{0}
                             : (static_cast<std::size_t>(static_cast<unsigned char>(stream[0]))
                                << 8) |
                                   static_cast<unsigned char>(stream[1]);
  };
  while ((stream.size() < 2 || stream.size() < declared()) &&
         suitetest::waitForReadable({ends[0]}, deadline)) {
    char buffer[4096];
    const ssize_t n = read(ends[0], buffer, sizeof buffer);
    if (n <= 0) break;
    stream.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t length = declared();
  ASSERT_GE(length, 7u) << "a word and one field at least";
  ASSERT_GE(stream.size(), length) << "the word says more than came";
  EXPECT_EQ(stream[5], ':') << "the first field's tag";
  EXPECT_EQ(stream[length - 1], ';') << "the packet ends where its word says";

  close(backend.input);
  backend.input = -1;
  EXPECT_EQ(backend.wait(), 0);
  close(ends[0]);
}

// A back channel that its filter never reads, full from the start (a
// raster filter never reads it).
struct FullBackChannel {
  int read = -1, write = -1;
  FullBackChannel() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    read = ends[0];
    write = ends[1];
    const int size = fcntl(write, F_SETPIPE_SZ, 4096);
    const std::string fill(static_cast<std::size_t>(size > 0 ? size : 0), 'f');
    if (::write(write, fill.data(), fill.size()) != static_cast<ssize_t>(fill.size())) write = -1;
  }
  ~FullBackChannel() {
    for (int fd : {read, write})
      if (fd >= 0) close(fd);
  }
};

// A printer that reports its status every 10 ms (the least a scenario may
// ask for): status keeps coming for the back channel while print data flows.
struct ChattyScenario {
  fs::path file = fs::temp_directory_path() / ("simbackend-chatty-" + std::to_string(getpid()) +
                                               ".plist");
  ChattyScenario() {
    auto scenario = platform::readPropertyListFile(kScenarios / "model-352.plist");
    if (!scenario) return;
    platform::Value timing = (*scenario)["Timing"];
    if (auto* entries = timing.asDictionary()) entries->set("StatusPeriodMs", platform::Value(10));
    scenario->asDictionary()->set("Timing", timing);
    platform::writePropertyListFile(file, *scenario);  // a missing file fails the start
  }
  ~ChattyScenario() { fs::remove(file); }
};

int LinkOf(const std::string& event) {
  const std::size_t at = event.find(" link=");
  return at == std::string::npos ? -1 : std::atoi(event.c_str() + at + 6);
}

// With a back channel nobody reads and status coming every 10 ms, the print
// data still flows whole and SIGTERM still ends the backend: relaying status
// never waits for the back channel. (Waiting on it, the backend fell a second
// behind per status packet, so neither the data nor the end ever came.)
TEST(BackendProcess, AFullBackChannelHoldsUpNeitherPrintDataNorTermination) {
  ::signal(SIGPIPE, SIG_IGN);  // a backend that has gone is seen as a failed write
  const ChattyScenario scenario;
  const struct Case {
    const char* name;
    bool terminate;  // SIGTERM in the middle of the job; else the data ends
  } cases[] = {{"the job's data ends", false}, {"SIGTERM", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto started = suitetest::SimPrinter::start(scenario.file);
    ASSERT_TRUE(started.ok()) << started.message();
    auto& printer = **started;
    ASSERT_TRUE(printer.mark());
    const FullBackChannel backChannel;
    ASSERT_GE(backChannel.write, 0);
    Backend backend("ignored", kJobArguments,
                    {"KELVO_SIM_BUS=" + printer.busFolder().string(),
                     "DEVICE_URI=" + printer.deviceURI("kelvovqnetwork")},
                    backChannel.write);
    const suitetest::ProcessEndWatch end(backend.pid);
    auto opened = printer.waitFor("ev=link-open kind=pipe");
    ASSERT_TRUE(opened.ok()) << opened.message();

    const std::string startJob =
        "<?xml version=\"1.0\"?><cmd xmlns:tolm=\"urn:x\"><tolm:contents><tolm:operation>"
        "StartJob</tolm:operation><tolm:param_set servicetype=\"print\"/></tolm:contents></cmd>";
    const std::string job = startJob + std::string(8u << 20, 'U');  // 8 MiB of print data
    std::thread feeding([&] {
      for (std::size_t at = 0; at < job.size();) {
        const ssize_t n = write(backend.input, job.data() + at, job.size() - at);
        if (n <= 0) break;  // the backend has gone (SIGTERM)
        at += static_cast<std::size_t>(n);
      }
      close(backend.input);
      backend.input = -1;
    });
    if (c.terminate) {
      EXPECT_TRUE(printer.waitFor("ev=print-data"));
      kill(backend.pid, SIGTERM);
    }
    const bool ended = end.waitForEnd(suitetest::deadlineIn(std::chrono::seconds(60)));
    EXPECT_TRUE(ended) << "the backend did not end";
    if (!ended) kill(backend.pid, SIGKILL);
    feeding.join();
    EXPECT_EQ(backend.wait(), 0) << Backend::readAll(backend.errors);
    if (c.terminate) {
      EXPECT_TRUE(printer.waitFor("ev=link-abort"));
    } else {
      EXPECT_TRUE(printer.waitFor("ev=link-close"));
      EXPECT_EQ(printer.linkInput(LinkOf(*opened)), job) << "the printer got all of the job";
    }
  }
}

}  // namespace
