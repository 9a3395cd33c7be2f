// The privileged helper as a process: root only, its socket open to local
// users who are refused unless administrators, a save that installs a PPD
// through a private scheduler, its end on request, and its start by the
// socket activator on the first connection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/core/plist.h"
#include "platform/ipc/connection.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/privileged_helper.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace privhelper {
namespace {
namespace helper_process {

namespace fs = std::filesystem;
using platform::Array;
using platform::Data;
using platform::Dictionary;
using platform::Value;

constexpr const char* kQueue = "helperqueue";

class HelperProcess : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->addQueue(kQueue, HELPER_FIXTURE_PPD, "file:///dev/null"));
    install_ = root_.makeDirectory("install");
    iccFolder_ = root_.makeDirectory("install/QKPrinter/Resources/ICCProfiles");
    serverRoot_ = cupsd_->storedPpdPath(kQueue).parent_path().parent_path();
  }

  suitetest::PrivilegedHelperOptions options() const {
    suitetest::PrivilegedHelperOptions options;
    options.program = HELPER_PROGRAM;
    options.environment = cupsd_->clientEnvironment();
    options.environment["KELVO_ROOT"] = root_.path().string();
    options.environment["KELVO_INSTALL_DIR"] = install_.string();
    options.environment["CUPS_SERVERROOT"] = serverRoot_.string();
    return options;
  }

  static std::shared_ptr<platform::Connection> connect(const fs::path& socket) {
    auto connection = platform::Connection::connect(
        socket, [](platform::Connection&, const std::string&, const platform::Array&) {
          return platform::Result<platform::Value>::failure("no calls");
        });
    EXPECT_TRUE(connection.ok()) << connection.message();
    return connection.ok() ? std::move(connection).value() : nullptr;
  }
  static Value call(platform::Connection& connection, const std::string& function,
                    Dictionary request = {}) {
    request.set("queueName", kQueue);
    request.set("function", function);
    auto reply = connection.call(function, Array{request}, std::chrono::seconds(60));
    EXPECT_TRUE(reply.ok()) << reply.message();
    return reply.ok() ? *reply : Value();
  }

  suitetest::TempRoot root_;
  fs::path install_, iccFolder_, serverRoot_;
};

TEST_F(HelperProcess, RunsAsRootOnly) {
  const auto run = suitetest::runProcess(
      {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", HELPER_PROGRAM});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("root"), std::string::npos) << run.err;
}

TEST_F(HelperProcess, OpenToLocalUsersWhoAreRefusedUnlessAdministrators) {
  auto helper = suitetest::PrivilegedHelper::start(options());
  ASSERT_TRUE(helper.ok()) << helper.message();
  const fs::path socket = (*helper)->socketPath();
  EXPECT_EQ(socket, root_.path() / "run/org.kelvo.vq.print.utility.helper.socket");
  struct stat info {};
  ASSERT_EQ(::stat(socket.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666u);

  // Another user (not in the administrators' group) is refused.
  const auto refused = suitetest::runProcess(
      {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", HELPER_CALL_PROGRAM,
       socket.string(), "authorization", std::string("queueName=") + kQueue});
  ASSERT_EQ(refused.exitStatus, 0) << refused.err << (*helper)->errorOutput();
  auto answer = platform::parsePropertyList(
      std::span(reinterpret_cast<const std::uint8_t*>(refused.out.data()), refused.out.size()),
      "reply");
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(*answer,
            Value(Dictionary{
                {"function", "authorization"}, {"result", false}, {"errorInfo", "authorization"}}));
  // Root is granted.
  auto connection = connect(socket);
  ASSERT_TRUE(connection);
  EXPECT_EQ(call(*connection, "authorization"),
            Value(Dictionary{{"function", "authorization"}, {"result", true}}));
}

// An update as the framework sends it: a profile into the queue's folder
// below the installed one, then the PPD, which the scheduler stores.
TEST_F(HelperProcess, AnUpdateWritesItsProfilesAndHasTheSchedulerInstallThePPD) {
  auto helper = suitetest::PrivilegedHelper::start(options());
  ASSERT_TRUE(helper.ok()) << helper.message();
  auto connection = connect((*helper)->socketPath());
  ASSERT_TRUE(connection);
  ASSERT_EQ(call(*connection, "authorization")["result"], Value(true));

  std::string ppd = suitetest::readTextFile(HELPER_FIXTURE_PPD);
  ppd += "*% Saved by the helper\n";
  const std::string folder = (iccFolder_ / "Update7").string();
  const Dictionary saved{
      {"ppd", Data(ppd.begin(), ppd.end())},
      {"icc", Array{Dictionary{{"requestICC_info_iccName", "Canvas.icc"},
                               {"requestICC_info_iccPATH", folder + "/Canvas.icc"},
                               {"requestICC_info_iccdata", Data{'i', 'c', 'c'}}}}},
      {"custom_icc_dir", folder}};
  auto archived = platform::serializePropertyList(saved, platform::PlistFormat::Binary);
  ASSERT_TRUE(archived.ok());
  const std::string stored = cupsd_->storedPpdPath(kQueue).string();
  // Not the queue's own PPD: refused before anything is written.
  EXPECT_EQ(
      call(*connection, "updateMedia",
           {{"ppdFilePath", (root_.path() / "q.ppd").string()}, {"archivedData", *archived}}),
      Value(Dictionary{{"function", "updateMedia"}, {"result", false}, {"errorInfo", "ppdSave"}}));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(
      call(*connection, "updateMedia", {{"ppdFilePath", stored}, {"archivedData", *archived}}),
      Value(Dictionary{{"function", "updateMedia"}, {"result", true}}))
      << (*helper)->errorOutput() << cupsd_->errorLogText();
  EXPECT_EQ(suitetest::readTextFile(folder + "/Canvas.icc"), "icc");
  EXPECT_NE(suitetest::readTextFile(stored).find("*% Saved by the helper"), std::string::npos);
}

TEST_F(HelperProcess, TerminateHelperAnswersThenEnds) {
  auto helper = suitetest::PrivilegedHelper::start(options());
  ASSERT_TRUE(helper.ok()) << helper.message();
  auto connection = connect((*helper)->socketPath());
  ASSERT_TRUE(connection);
  EXPECT_EQ(call(*connection, "terminateHelper"),
            Value(Dictionary{{"function", "terminateHelper"}, {"result", true}}));
  EXPECT_EQ((*helper)->waitForEnd(), 0) << (*helper)->errorOutput();
  EXPECT_TRUE(connection->waitUntilClosed(std::chrono::seconds(30)));
}

// As the installed unit starts it: the first connection to the socket
// starts the helper, which serves it on the socket it was handed.
TEST_F(HelperProcess, StartedOnTheFirstConnection) {
  auto startOptions = options();
  startOptions.socketPath = root_.path() / "activated.socket";
  startOptions.startedOnFirstConnection = true;
  auto helper = suitetest::PrivilegedHelper::start(startOptions);
  ASSERT_TRUE(helper.ok()) << helper.message();
  auto connection = connect(startOptions.socketPath);
  ASSERT_TRUE(connection);
  EXPECT_EQ(call(*connection, "authorization"),
            Value(Dictionary{{"function", "authorization"}, {"result", true}}));
}

}  // namespace helper_process
}  // namespace
}  // namespace privhelper
