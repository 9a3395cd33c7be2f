// The privileged helper as a process: root only, its socket open to local
// users who are refused unless administrators, a save that installs a PPD
// through a private scheduler, where and what a save may write, its end on
// request, and its start by the socket activator on the first connection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <vector>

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
  // The queue's model is "Kelvo KLV-S1000 Pro" (the fixture's NickName).
  const std::string folder = (iccFolder_ / "KLV-S1000_Pro7").string();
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

// cupsd resets a queue's print-color-mode default when it loads a new PPD;
// the queue keeps the default it had before the helper's update, colour or
// not.
TEST_F(HelperProcess, AnUpdateKeepsTheQueuesColourModeDefault) {
  auto helper = suitetest::PrivilegedHelper::start(options());
  ASSERT_TRUE(helper.ok()) << helper.message();
  auto connection = connect((*helper)->socketPath());
  ASSERT_TRUE(connection);
  ASSERT_EQ(call(*connection, "authorization")["result"], Value(true));
  const std::string stored = cupsd_->storedPpdPath(kQueue).string();
  const std::string ppd = suitetest::readTextFile(HELPER_FIXTURE_PPD) + "*% Saved by the helper\n";
  const Dictionary saved{{"ppd", Data(ppd.begin(), ppd.end())}, {"icc", Array{}}};
  auto archived = platform::serializePropertyList(saved, platform::PlistFormat::Binary);
  ASSERT_TRUE(archived.ok());
  suitetest::ProcessOptions lpadmin;
  for (const auto& [name, value] : cupsd_->clientEnvironment()) lpadmin.environment[name] = value;
  for (const std::string mode : {"color", "monochrome"}) {
    SCOPED_TRACE(mode);
    const auto set = suitetest::runProcess(
        {"lpadmin", "-p", kQueue, "-o", "print-color-mode-default=" + mode}, lpadmin);
    ASSERT_EQ(set.exitStatus, 0) << set.err;
    EXPECT_EQ(
        call(*connection, "updateMedia", {{"ppdFilePath", stored}, {"archivedData", *archived}}),
        Value(Dictionary{{"function", "updateMedia"}, {"result", true}}))
        << (*helper)->errorOutput();
    auto attributes = cupsd_->printerAttributes(kQueue);
    ASSERT_TRUE(attributes.ok()) << attributes.message();
    EXPECT_EQ((*attributes)["print-color-mode-default"], std::vector<std::string>{mode});
  }
}

// What an administrator may make the helper write: only into the queue's
// folder (its model "KLV-S1000 Pro" without the maker, blanks as "_", and a
// folder number), only files it wrote itself, under names of printable
// characters, and no more than its bound (here three files of one block
// each) in all its folders together.
TEST_F(HelperProcess, AnUpdateWritesOnlyItsOwnFilesIntoTheQueuesFolderWithinTheBound) {
  auto helperOptions = options();
  helperOptions.arguments = {"--profile-bytes", "12288"};
  auto helper = suitetest::PrivilegedHelper::start(helperOptions);
  ASSERT_TRUE(helper.ok()) << helper.message();
  auto connection = connect((*helper)->socketPath());
  ASSERT_TRUE(connection);
  ASSERT_EQ(call(*connection, "authorization")["result"], Value(true));

  // What the installation brought: a folder of its own, and a profile in a
  // folder named as the queue's.
  const fs::path installedFolder = root_.makeDirectory(
      (iccFolder_ / "Existing").lexically_relative(root_.path()));
  std::ofstream(installedFolder / "a.icc") << "installed";
  const fs::path folder = root_.makeDirectory(
      (iccFolder_ / "KLV-S1000_Pro3").lexically_relative(root_.path()));
  std::ofstream(folder / "Installed.icc") << "installed";

  const std::string stored = cupsd_->storedPpdPath(kQueue).string();
  const std::string ppdBefore = suitetest::readTextFile(stored);
  const auto update = [&](const fs::path& into, const std::vector<std::string>& names,
                          std::size_t bytes = 3) {
    std::string ppd = ppdBefore + "*% Saved by the helper\n";
    Array icc;
    for (const std::string& name : names)
      icc.push_back(Dictionary{{"requestICC_info_iccName", name},
                               {"requestICC_info_iccPATH", (into / name).string()},
                               {"requestICC_info_iccdata", Data(bytes, 'i')}});
    const Dictionary saved{
        {"ppd", Data(ppd.begin(), ppd.end())}, {"icc", icc}, {"custom_icc_dir", into.string()}};
    auto archived = platform::serializePropertyList(saved, platform::PlistFormat::Binary);
    EXPECT_TRUE(archived.ok()) << archived.message();
    return call(*connection, "updateMedia",
                {{"ppdFilePath", stored}, {"archivedData", archived.ok() ? *archived : Data{}}});
  };
  const Value refused(Dictionary{
      {"function", "updateMedia"}, {"result", false}, {"errorInfo", "iccRegistration"}});
  const Value saved(Dictionary{{"function", "updateMedia"}, {"result", true}});

  const struct {
    const char* what;
    fs::path folder;
    std::vector<std::string> names;
    std::size_t bytes;
  } refusals[] = {
      {"an installed folder", installedFolder, {"a.icc"}, 3},
      {"another model's folder", iccFolder_ / "KLV-S2000_Pro3", {"Matte.icc"}, 3},
      {"the maker left in", iccFolder_ / "Kelvo_KLV-S1000_Pro3", {"Matte.icc"}, 3},
      {"the blank left in", iccFolder_ / "KLV-S1000 Pro3", {"Matte.icc"}, 3},
      {"no folder number", iccFolder_ / "KLV-S1000_Pro", {"Matte.icc"}, 3},
      {"a folder number with a leading zero", iccFolder_ / "KLV-S1000_Pro03", {"Matte.icc"}, 3},
      {"more after the folder number", iccFolder_ / "KLV-S1000_Pro3x", {"Matte.icc"}, 3},
      {"a file the helper did not write", folder, {"Matte.icc", "Installed.icc"}, 3},
      {"a name with a line end", folder, {"Matte\n.icc"}, 3},
      {"a name with a carriage return", folder, {"Matte\r.icc"}, 3},
      {"a name with an escape", folder, {"Matte\x1b.icc"}, 3},
      {"a name with a C1 control", folder, {"Matte\xc2\x85.icc"}, 3},
      {"a hidden name", folder, {".written-by-helper"}, 3},
      {"more than the bound in one profile", folder, {"Matte.icc"}, 12289},
      {"more than the bound in four profiles", folder, {"A.icc", "B.icc", "C.icc", "D.icc"}, 3},
  };
  for (const auto& c : refusals) {
    EXPECT_EQ(update(c.folder, c.names, c.bytes), refused) << c.what;
  }
  EXPECT_EQ(suitetest::readTextFile(installedFolder / "a.icc"), "installed");
  EXPECT_EQ(suitetest::readTextFile(folder / "Installed.icc"), "installed");
  std::vector<fs::path> left;
  for (const auto& entry : fs::recursive_directory_iterator(iccFolder_)) left.push_back(entry);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<fs::path>{installedFolder, installedFolder / "a.icc", folder,
                                         folder / "Installed.icc"}))
      << "nothing written";
  EXPECT_EQ(suitetest::readTextFile(stored), ppdBefore) << "no PPD installed";

  // The queue's folder: written, and what the helper wrote it may replace.
  EXPECT_EQ(update(folder, {"Matte.icc"}), saved) << (*helper)->errorOutput();
  EXPECT_EQ(suitetest::readTextFile(folder / "Matte.icc"), "iii");
  EXPECT_EQ(update(folder, {"Matte.icc", "Gloss.icc"}, 5), saved);
  EXPECT_EQ(suitetest::readTextFile(folder / "Matte.icc"), "iiiii");
  EXPECT_EQ(suitetest::readTextFile(folder / "Installed.icc"), "installed");
  EXPECT_NE(suitetest::readTextFile(stored).find("*% Saved by the helper"), std::string::npos);
  // A new folder (a UTF-8 name) holds the third block; a fourth, in any
  // folder, passes the bound.
  const fs::path other = iccFolder_ / "KLV-S1000_Pro12";
  EXPECT_EQ(update(other, {"Mat\xc3\xa9.icc"}), saved);
  EXPECT_EQ(suitetest::readTextFile(other / "Mat\xc3\xa9.icc"), "iii");
  EXPECT_EQ(update(other, {"Satin.icc"}), refused);
  EXPECT_EQ(update(folder, {"Satin.icc"}), refused);
  EXPECT_FALSE(fs::exists(folder / "Satin.icc"));
  EXPECT_EQ(update(folder, {"Gloss.icc"}, 7), saved) << "a replaced file counts once";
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
