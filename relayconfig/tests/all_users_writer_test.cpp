// relayconfig-allusers as root and as an ordinary user: exactly the two
// values are written, as integers, into the any-user domain with its
// folder's group and mode; anything else is refused with one line and
// nothing is written.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "all_users_request.h"
#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/core/preferences.h"
#include "popup_settings.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace relayconfig {
namespace {

using platform::Dictionary;
using platform::Value;

// Gives the serialized bytes as a string, the form in which runProcess takes standard input; zero
// bytes are kept because the length comes from the iterators.
std::string binary(const Value& value) {
  auto data = platform::serializePropertyList(value, platform::PlistFormat::Binary);
  return std::string(data->begin(), data->end());
}

// Runs the real program with no arguments, under the user of the tests, so these cases need root
// to get past the writer's user check.
suitetest::ProcessResult runWriter(const std::string& input) {
  return suitetest::runProcess({RELAYCONFIG_WRITER_PATH}, {.input = input});
}

Dictionary allUsers() {
  return platform::Preferences::copyDomain(kPopupDomain, platform::PreferenceUser::Any).value();
}

TEST(AllUsersWriter, WritesBothValuesAsIntegersKeepingOtherKeysAndTheSharedMode) {
  suitetest::TempRoot root("relayconfig-writer");
  // Puts an unrelated key in place first, so the test can tell an update of the domain from a
  // replacement.
  ASSERT_TRUE(platform::Preferences::replaceDomain(kPopupDomain, {{"Other", "kept"}},
                                                   platform::PreferenceUser::Any));
  const auto result =
      runWriter(binary(Dictionary{{kPurgeTimeKey, 90}, {kShowCostCenterKey, false}}));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const Dictionary written = allUsers();
  EXPECT_EQ(written.get("Other"), Value("kept"));
  ASSERT_TRUE(written.get(kPurgeTimeKey).isInteger());
  EXPECT_EQ(written.get(kPurgeTimeKey).intValue(), 90);
  // The type is checked apart from the value: the request carried the Boolean false, and the file
  // must hold the integer 0.
  ASSERT_TRUE(written.get(kShowCostCenterKey).isInteger());
  EXPECT_EQ(written.get(kShowCostCenterKey).intValue(), 0);

  // The file of the shared folder: 0664, the folder's group; the folder 2775.
  const auto file =
      platform::resolvePath("/Library/Preferences/" + std::string(kPopupDomain) + ".plist");
  struct stat fileInfo {};
  struct stat folderInfo {};
  // lstat describes the entry itself, so a link left in the file's place would not pass for the
  // file it points to.
  ASSERT_EQ(::lstat(file.c_str(), &fileInfo), 0);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &folderInfo), 0);
  EXPECT_EQ(fileInfo.st_mode & 07777, 0664u);
  // The leading 2 is the set-group-ID bit, by which files created in the folder take its group;
  // the mask 07777 keeps this bit and drops the file type.
  EXPECT_EQ(folderInfo.st_mode & 07777, 02775u);
  EXPECT_EQ(fileInfo.st_gid, folderInfo.st_gid);
}

// A link where the all-users file belongs is not followed: the file it
// points to stays as it was.
TEST(AllUsersWriter, FollowsNoLink) {
  suitetest::TempRoot root("relayconfig-writer");
  const auto file =
      platform::resolvePath("/Library/Preferences/" + std::string(kPopupDomain) + ".plist");
  // The folder has to exist before a link can be placed in it.
  std::filesystem::create_directories(file.parent_path());
  const auto elsewhere = root.path() / "elsewhere.plist";
  ASSERT_TRUE(platform::writePropertyListFile(elsewhere, Dictionary{{"Mine", 1}}));
  std::filesystem::create_symlink(elsewhere, file);
  const auto result = runWriter(binary(Dictionary{{kPurgeTimeKey, 5}, {kShowCostCenterKey, true}}));
  // The link is no reason to refuse: the writer succeeds, and the checks below show that a regular
  // file has taken the link's place.
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(*platform::readPropertyListFile(elsewhere), Value(Dictionary{{"Mine", 1}}));
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(allUsers().get(kPurgeTimeKey).intValue(), 5);
}

TEST(AllUsersWriter, RefusesAnythingButExactlyTheTwoValues) {
  // Each input breaks one rule, and the reason is a part of the message expected for it. "another
  // key instead" has the right count of two, so it falls at the Boolean check; "too large" begins
  // with a valid request, so its size alone is at fault.
  const struct {
    const char* name;
    std::string input;
    const char* reason;
  } cases[] = {
      {"nothing", "", "refused"},
      {"no property list", "LastAnswersPurgeTime=5", "refused"},
      {"an array", binary(platform::Array{Value(1), Value(true)}), "not a dictionary"},
      {"one key", binary(Dictionary{{kPurgeTimeKey, 5}}), "exactly the keys"},
      {"a third key",
       binary(Dictionary{{kPurgeTimeKey, 5}, {kShowCostCenterKey, true}, {"Extra", 1}}),
       "exactly the keys"},
      {"another key instead",
       binary(Dictionary{{kPurgeTimeKey, 5}, {"ShowCostCentreNotifications", true}}), "no Boolean"},
      {"the interval as text", binary(Dictionary{{kPurgeTimeKey, "5"}, {kShowCostCenterKey, true}}),
       "no integer"},
      {"the switch as 1", binary(Dictionary{{kPurgeTimeKey, 5}, {kShowCostCenterKey, 1}}),
       "no Boolean"},
      {"beyond the stepper", binary(Dictionary{{kPurgeTimeKey, 10081}, {kShowCostCenterKey, true}}),
       "must be 0 or from 1 to 10080"},
      {"negative", binary(Dictionary{{kPurgeTimeKey, -1}, {kShowCostCenterKey, true}}),
       "must be 0 or from 1 to 10080"},
      {"too large",
       binary(Dictionary{{kPurgeTimeKey, 5}, {kShowCostCenterKey, true}}) + std::string(5000, ' '),
       "larger than 4096 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new root for each case keeps one case's files from hiding or faking another's result.
    suitetest::TempRoot root("relayconfig-writer");
    const auto result = runWriter(c.input);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    // One newline means one line of explanation, with no second message from a later step.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // Even the folder must be absent, which shows that the refusal came before the preference
    // store was asked to write.
    EXPECT_FALSE(std::filesystem::exists(platform::stateDir() / "preferences"));
  }
}

// As user nobody, with good input: refused before anything is read or written.
TEST(AllUsersWriter, AnOrdinaryUserIsRefused) {
  suitetest::TempRoot root("relayconfig-writer");
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  int errors[2];
  ASSERT_EQ(::pipe(errors), 0);
  // Forks by hand because the child has to change its user between the fork and the start of the
  // writer.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    // The user ID goes last: once it is given up, the process may no longer change its groups.
    // Statuses 99 and 98 tell a failed setup or start from the writer's own 1.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    ::execl(RELAYCONFIG_WRITER_PATH, "relayconfig-allusers", static_cast<char*>(nullptr));
    ::_exit(98);
  }
  ::close(input[0]);
  ::close(errors[1]);
  const std::string request = binary(Dictionary{{kPurgeTimeKey, 5}, {kShowCostCenterKey, true}});
  [[maybe_unused]] auto sent = ::write(input[1], request.data(), request.size());
  ::close(input[1]);
  std::string err;
  char buffer[256];
  // Ends when read returns 0, which needs every writing end closed: the child's by its exit and
  // this process's own copy by the close above.
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;) err.append(buffer, n);
  ::close(errors[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The whole text is compared, so the refusal must come from the user check and not from a later
  // one.
  EXPECT_EQ(err, "relayconfig-allusers: must be run as root (through pkexec)\n");
  EXPECT_FALSE(std::filesystem::exists(platform::stateDir() / "preferences"));
}

TEST(AllUsersWriter, HelpAndUsage) {
  EXPECT_EQ(suitetest::runProcess({RELAYCONFIG_WRITER_PATH, "--help"}).exitStatus, 0);
  // Two extra arguments make argc 3, which is a usage error; values are not accepted on the
  // command line. Both calls are answered before the writer looks at its user.
  EXPECT_EQ(suitetest::runProcess({RELAYCONFIG_WRITER_PATH, "--values", "5"}).exitStatus, 2);
}

}  // namespace
}  // namespace relayconfig
