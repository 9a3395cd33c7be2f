// The real pkexec and polkitd: Relayconfig run as user nobody saves for all
// users; a polkit rule of the test grants or refuses the suite's action.
// pkexec reaches polkitd only over the system bus at its fixed place, so
// the bus, polkitd, the action and the rule live in a private mount
// namespace (private_polkit.sh); the writer's changes to /var/lib land in
// the test's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/plist.h"
#include "popup_settings.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace relayconfig {
namespace {

constexpr uid_t kNobody = 65534;

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

platform::Dictionary readDictionary(const std::filesystem::path& file) {
  auto read = platform::readPropertyListFile(file);
  return read && read->isDictionary() ? *read->asDictionary() : platform::Dictionary{};
}

class RealPkexec : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"/usr/bin/pkexec", "/usr/lib/polkit-1/polkitd",
                                "/usr/bin/dbus-daemon", "/usr/bin/unshare", "/usr/bin/gdbus"})
      if (::access(program, X_OK) != 0) GTEST_SKIP() << program << " is not installed";
    // The action as installed, naming the writer of this build. pkexec
    // matches an action by the program's real path, its links resolved (the
    // build may be reached through a link), so the action names that path.
    std::string policy = readText(RELAYCONFIG_POLICY_PATH);
    const std::string installed = RELAYCONFIG_INSTALLED_WRITER;
    policy.replace(policy.find(installed), installed.size(),
                   std::filesystem::canonical(RELAYCONFIG_WRITER_PATH).string());
    policyFile_ = root_.path() / (std::string(SUITE_VENDOR_PREFIX) + ".relayconfig.policy");
    std::ofstream(policyFile_) << policy;
    std::filesystem::create_directories(home_);
    ASSERT_EQ(::chown(home_.c_str(), kNobody, kNobody), 0);
  }

  // Relayconfig as nobody, saving with "apply to all users" on and
  // cost-centre notifications switched off, under a rule answering result.
  suitetest::ProcessResult saveForAllUsers(const std::string& result) {
    const auto rules = root_.path() / "test.rules";
    std::ofstream(rules) << "polkit.addRule(function(action, subject) {\n"
                            "  if (action.id == \"" SUITE_VENDOR_PREFIX
                            ".relayconfig.save-all-users\" && subject.user == \"nobody\")\n"
                            "    return polkit.Result."
                         << result << ";\n});\n";
    return suitetest::runProcess(
        {"unshare", "-m", PRIVATE_POLKIT_SCRIPT, (root_.path() / "polkit").string(),
         policyFile_.string(), rules.string(), "setpriv", "--reuid=65534", "--regid=65534",
         "--clear-groups", "env", "KELVO_ROOT=" + root_.path().string(), RELAYCONFIG_PATH, "--do",
         "click applyAllUsers", "--do", "click showNotifications", "--do", "click saveChanges"},
        {.timeLimit = std::chrono::seconds(60)});
  }

  std::filesystem::path allUsersFile() const {
    return root_.path() / "polkit/varlib/kelvo/preferences" /
           (std::string(kPopupDomain) + ".plist");
  }
  std::filesystem::path userFile() const {
    return home_ / ".config/kelvo" / (std::string(kPopupDomain) + ".plist");
  }

  suitetest::TempRoot root_{"relayconfig-pkexec"};
  std::filesystem::path home_ = root_.path() / "home";
  std::filesystem::path policyFile_;
};

TEST_F(RealPkexec, GrantedWritesTheAllUsersFileAsRootThenTheUsersDomain) {
  const auto run = saveForAllUsers("YES");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("quit: yes"), std::string::npos) << run.out << run.err;
  EXPECT_EQ(readDictionary(allUsersFile()).get(kShowCostCenterKey), platform::Value(0));
  EXPECT_EQ(readDictionary(userFile()).get(kShowCostCenterKey), platform::Value(false));
}

TEST_F(RealPkexec, RefusedWritesNothingAndKeepsTheChanges) {
  const auto run = saveForAllUsers("NO");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("status: Not saved for all users: Not authorised"), std::string::npos)
      << run.out << run.err;
  EXPECT_NE(run.out.find("hasUnsavedChanges: yes"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("quit: no"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(allUsersFile()));
  EXPECT_FALSE(std::filesystem::exists(userFile()));
}

}  // namespace
}  // namespace relayconfig
