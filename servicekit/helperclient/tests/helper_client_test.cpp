// The privileged helper client: against a scripted service for what the
// real helper never does (a failed call, a cancelled authorization) and for
// counting the keep-alive on the main loop's manual clock; against the
// helper stand-in for its replies, a new connection after the helper ended,
// and the process check from root and from another user.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/core/main_loop.h"
#include "servicekit/helperclient/ZEPXPCServiceHandler.h"
#include "servicekit_test/scripted_helper_service.h"
#include "servicekit_test/value_printer.h"
#include "suitetest/privileged_helper.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace helper_client {

using namespace std::chrono_literals;
using platform::Dictionary;
using platform::Value;

// Records each reply with the thread it arrived on.
class RecordingDelegate : public ZEPXPCServiceHandlerDelegate {
 public:
  struct Received {
    std::string method;
    HelperReply reply;
    std::thread::id thread;
  };
  void preAuthorizationXPCResponse(const HelperReply& reply) override {
    add("preAuthorization", reply);
  }
  void updateMediaXPCResponse(const HelperReply& reply) override { add("updateMedia", reply); }
  void terminateHelperXPCResponse(const HelperReply& reply) override {
    add("terminateHelper", reply);
  }
  void correctMediaXPCResponse(const HelperReply& reply) override { add("correctMedia", reply); }
  void correctMediaAuthorizationXPCResponse(const HelperReply& reply) override {
    add("correctMediaAuthorization", reply);
  }
  std::vector<Received> received;

 private:
  void add(const char* method, const HelperReply& reply) {
    received.push_back({method, reply, std::this_thread::get_id()});
  }
};

class HelperClient : public ::testing::Test {
 protected:
  HelperClientSettings settings(const std::filesystem::path& socket) {
    HelperClientSettings settings;
    settings.mainLoop = &loop_;
    settings.socketPath = socket;
    return settings;
  }
  // Runs the main loop until the handler has handed over `count` replies.
  bool runUntilDelivered(ZEPXPCServiceHandler& handler, std::size_t count) {
    return loop_.runUntil([&] { return handler.repliesDelivered() >= count; }, 60s) ==
           platform::MainLoop::RunResult::ConditionMet;
  }

  suitetest::TempRoot root_;
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  platform::MainLoop loop_{clock_};
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

TEST_F(HelperClient, RepliesReachTheDelegateOnTheMainLoopAsTheyCame) {
  auto service = test::ScriptedHelperService::start(root_.path() / "helper.socket");
  ASSERT_TRUE(service);
  service->script("authorizationCorrectMedia",
                  {{"result", false}, {"errorInfo", "authorizationCancel"}});
  service->failCalls("terminateHelper");
  auto handler =
      ZEPXPCServiceHandler::initWithQueueName("q611", settings(root_.path() / "helper.socket"));
  handler->setZep_delegate(delegate_);
  EXPECT_FALSE(handler->preAuthorization()) << "the outcome is the reply";
  EXPECT_FALSE(handler->correctMediaAuthorization());
  EXPECT_FALSE(handler->terminateHelperTool());
  // Nothing is sent for a missing argument: the next call is the first after these.
  EXPECT_FALSE(handler->updateMediaPPDWithSaveDic({}));
  EXPECT_FALSE(handler->correctMediaWithPPDData({}));
  EXPECT_FALSE(handler->correctMediaWithPPDData(platform::Data{'P'}));
  ASSERT_TRUE(runUntilDelivered(*handler, 4));
  EXPECT_EQ(service->functions(),
            (std::vector<std::string>{"authorization", "authorizationCorrectMedia",
                                      "terminateHelper", "remoteICC"}));
  EXPECT_EQ(service->calls()[3].request,
            (Dictionary{{"ppdFilePath", schedulerStoredPPDPath("q611")},
                        {"data", platform::Data{'P'}},
                        {"queueName", "q611"},
                        {"function", "remoteICC"}}));
  const auto& received = delegate_->received;
  ASSERT_EQ(received.size(), 4u);
  for (const auto& reply : received) EXPECT_EQ(reply.thread, std::this_thread::get_id());
  EXPECT_EQ(received[0].method, "preAuthorization");
  EXPECT_EQ(*received[0].reply, Value(Dictionary{{"function", "authorization"}, {"result", true}}));
  EXPECT_EQ(*received[1].reply, Value(Dictionary{{"function", "authorizationCorrectMedia"},
                                                 {"result", false},
                                                 {"errorInfo", "authorizationCancel"}}));
  EXPECT_EQ(received[2].method, "terminateHelper");
  EXPECT_FALSE(received[2].reply.ok()) << "a failed call stands for the error object";
  EXPECT_EQ(received[3].method, "correctMedia");

  // A reply that arrives when the delegate is gone is dropped.
  delegate_.reset();
  handler->preAuthorization();
  ASSERT_TRUE(runUntilDelivered(*handler, 5));
}

// The keep-alive on the main loop's clock: one "passAuthorization" at once,

// A service that ended is seen as gone at once, before the connection's own
// reader has noticed: a request sent right after another service took its
// socket reaches that one (sent on the dead stream, it would fail and the
// flow waiting for its reply would wait forever).
TEST_F(HelperClient, ARequestRightAfterTheServiceWasReplacedReachesTheNewOne) {
  const auto socket = root_.path() / "helper.socket";
  auto service = test::ScriptedHelperService::start(socket);
  ASSERT_TRUE(service);
  auto handler = ZEPXPCServiceHandler::initWithQueueName("q611", settings(socket));
  handler->setZep_delegate(delegate_);
  ASSERT_TRUE(handler->isConnected());
  service.reset();
  EXPECT_FALSE(handler->isConnected()) << "the ended service is seen at once";
  service = test::ScriptedHelperService::start(socket);
  ASSERT_TRUE(service);
  handler->preAuthorization();
  ASSERT_TRUE(runUntilDelivered(*handler, 1));
  ASSERT_TRUE(delegate_->received[0].reply.ok()) << delegate_->received[0].reply.message();
  EXPECT_EQ(service->functions(), std::vector<std::string>{"authorization"});
}
// then one every ten seconds; a restart begins the period again.
TEST_F(HelperClient, TheKeepAliveRunsEveryTenSecondsOfTheMainLoopsClock) {
  auto service = test::ScriptedHelperService::start(root_.path() / "helper.socket");
  ASSERT_TRUE(service);
  auto handler =
      ZEPXPCServiceHandler::initWithQueueName("q611", settings(root_.path() / "helper.socket"));
  const auto passes = [&] {
    // A marker call: the calls go out in order, so once it arrived every
    // keep-alive sent before it has too.
    const auto before = service->functions();
    const auto markers = static_cast<std::size_t>(
        std::count(before.begin(), before.end(), std::string("authorizationCorrectMedia")));
    handler->correctMediaAuthorization();
    EXPECT_TRUE(service->waitForCalls("authorizationCorrectMedia", markers + 1));
    const auto functions = service->functions();
    return std::count(functions.begin(), functions.end(), std::string("passAuthorization"));
  };
  handler->startAuthorizationTimer();
  EXPECT_TRUE(handler->hasAuthorizationTimer());
  EXPECT_EQ(passes(), 1) << "at once";
  clock_->advance(9s);
  loop_.runPending();
  EXPECT_EQ(passes(), 1);
  clock_->advance(1s);
  loop_.runPending();
  EXPECT_EQ(passes(), 2) << "ten seconds after the start";
  clock_->advance(5s);
  handler->startAuthorizationTimer();  // restarted at 15 s
  EXPECT_EQ(passes(), 3);
  clock_->advance(5s);  // 20 s: the old period would fire here
  loop_.runPending();
  EXPECT_EQ(passes(), 3);
  clock_->advance(5s);  // 25 s: ten seconds after the restart
  loop_.runPending();
  EXPECT_EQ(passes(), 4);
  handler->stopAuthorizationTimer();
  EXPECT_FALSE(handler->hasAuthorizationTimer());
  clock_->advance(30s);
  loop_.runPending();
  EXPECT_EQ(passes(), 4);
}

// The process check over a folder laid out as /proc: one process entry
// each, with its command name (the kernel's first 15 characters of the
// program's name, then a line end) and its command line (NUL-separated).
TEST(HelperProcessCheck, ReadsTheCommandNameAndArgumentZeroOfEachProcess) {
  const std::string identifier = "org.example.vq.print.utility.helper";
  const std::string commandName = "org.example.vq.";  // its first 15 characters
  const std::string installed = "/usr/share/kelvo/QKPrinter/Helpers/" + identifier;
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string entry, comm, cmdline;
    bool running;
  };
  const std::vector<Case> cases = {
      {"the installed helper", "412", commandName + "\n", installed + "\0--socket\0/s\0"s, true},
      {"argument 0 without a folder", "7", commandName + "\n", identifier + "\0"s, true},
      {"its command name but not its path", "412", commandName + "\n",
       "/usr/bin/org.example.vq.\0"s, false},
      {"the identifier in a later argument only", "412", commandName + "\n",
       "/bin/sh\0"s + installed + "\0"s, false},
      {"its path under another command name", "412", "sh\n", installed + "\0"s, false},
      {"the whole identifier as command name", "412", identifier + "\n", installed + "\0"s, false},
      {"not a process entry", "self", commandName + "\n", installed + "\0"s, false},
  };
  for (const Case& c : cases) {
    suitetest::TempRoot root;
    const std::filesystem::path processes = root.makeDirectory("proc");
    root.makeDirectory("proc/1");  // an entry it cannot read: skipped
    const std::filesystem::path entry = root.makeDirectory("proc/" + c.entry);
    std::ofstream(entry / "comm", std::ios::binary) << c.comm;
    std::ofstream(entry / "cmdline", std::ios::binary) << c.cmdline;
    EXPECT_EQ(ZEPXPCServiceHandler::isRunningHelperTool(processes, identifier), c.running)
        << c.what;
    EXPECT_FALSE(ZEPXPCServiceHandler::isRunningHelperTool(processes, "org.example.other"))
        << c.what;
  }
  suitetest::TempRoot root;
  EXPECT_FALSE(ZEPXPCServiceHandler::isRunningHelperTool(root.makeDirectory("proc"), identifier))
      << "no process";
  EXPECT_FALSE(ZEPXPCServiceHandler::isRunningHelperTool(root.path() / "missing", identifier));
}

// Against the helper stand-in.
class HelperClientWithTheHelper : public HelperClient {
 protected:
  suitetest::PrivilegedHelperOptions helperOptions() const {
    suitetest::PrivilegedHelperOptions options;
    options.program = PRIVHELPER_PROGRAM;
    options.environment = {{"KELVO_ROOT", root_.path().string()},
                           {"KELVO_INSTALL_DIR", (root_.path() / "install").string()}};
    return options;
  }
};

// The check as a user other than root, who cannot read a root process's
// executable link: in a child process that takes that user's IDs.
bool runningAsNobody(const std::string& identifier) {
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) {
    ADD_FAILURE() << "no user nobody";
    return false;
  }
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  const pid_t child = ::fork();
  if (child == 0) {
    const bool asNobody =
        ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
    if (!asNobody) ::_exit(2);
    ::_exit(ZEPXPCServiceHandler::isRunningHelperTool("/proc", identifier) ? 0 : 1);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become nobody";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The real helper, started under an identifier of this test's own (its
// program reached through a link of that name, which the kernel takes as
// its command name), so that helpers that other tests run do not count.
TEST_F(HelperClientWithTheHelper, TheProcessCheckSeesTheHelperFromAnyUser) {
  const std::string identifier = "kt" + std::to_string(::getpid()) + ".vq.print.utility.helper";
  const std::filesystem::path program = root_.makeDirectory("bin") / identifier;
  std::filesystem::create_symlink(PRIVHELPER_PROGRAM, program);
  EXPECT_FALSE(ZEPXPCServiceHandler::isRunningHelperTool("/proc", identifier));
  auto options = helperOptions();
  options.program = program;
  auto helper = suitetest::PrivilegedHelper::start(options);
  ASSERT_TRUE(helper.ok()) << helper.message();
  EXPECT_TRUE(ZEPXPCServiceHandler::isRunningHelperTool("/proc", identifier));
  EXPECT_TRUE(runningAsNobody(identifier)) << "its path comes from its command line";
  (*helper).reset();
  EXPECT_FALSE(ZEPXPCServiceHandler::isRunningHelperTool("/proc", identifier));
  EXPECT_FALSE(runningAsNobody(identifier));
}

TEST_F(HelperClientWithTheHelper, ANewConnectionFollowsAnEndedOne) {
  auto helper = suitetest::PrivilegedHelper::start(helperOptions());
  ASSERT_TRUE(helper.ok()) << helper.message();
  auto handler = ZEPXPCServiceHandler::initWithQueueName("q611", settings((*helper)->socketPath()));
  handler->setZep_delegate(delegate_);
  EXPECT_TRUE(handler->isConnected()) << "opened at once";
  handler->terminateHelperTool();
  ASSERT_TRUE(runUntilDelivered(*handler, 1));
  EXPECT_EQ(*delegate_->received[0].reply,
            Value(Dictionary{{"function", "terminateHelper"}, {"result", true}}));
  EXPECT_EQ((*helper)->waitForEnd(), 0);
  // Another helper on the same socket: the next request reaches it.
  auto next = suitetest::PrivilegedHelper::start(helperOptions());
  ASSERT_TRUE(next.ok()) << next.message();
  handler->preAuthorization();
  ASSERT_TRUE(runUntilDelivered(*handler, 2));
  EXPECT_EQ(delegate_->received[1].method, "preAuthorization");
  ASSERT_TRUE(delegate_->received[1].reply.ok()) << delegate_->received[1].reply.message();
  EXPECT_EQ(*delegate_->received[1].reply,
            Value(Dictionary{{"function", "authorization"}, {"result", true}}));
  EXPECT_TRUE(handler->isConnected());
}

}  // namespace helper_client
}  // namespace
}  // namespace servicekit
