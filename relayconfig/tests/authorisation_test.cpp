// Saving for all users through pkexec: a stand-in pkexec first in the
// search path grants (runs the writer as pkexec would), is dismissed (126)
// or refuses (127). The application's shortcut for root is off, so it asks
// pkexec although the tests run as root.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/paths.h"
#include "relayconfig_fixture.h"
#include "suitetest/scoped_environment.h"

namespace relayconfig::testing {
namespace {

class Authorisation : public RelayconfigTest {
 protected:
  void SetUp() override {
    const std::filesystem::path bin = root_.makeDirectory("standin-bin");
    std::ofstream(bin / "pkexec") << "#!/bin/sh\n"
                                     "# Stand-in for pkexec: records its arguments and standard\n"
                                     "# input's absence from them, then answers as told.\n"
                                     "printf '%s\\n' \"$@\" > \"$STANDIN_PKEXEC_LOG\"\n"
                                     "case \"$STANDIN_PKEXEC_ANSWER\" in\n"
                                     "  granted) PKEXEC_UID=1000 exec \"$@\" ;;\n"
                                     "  dismissed) exit 126 ;;\n"
                                     "  *) echo 'Not authorized' >&2; exit 127 ;;\n"
                                     "esac\n";
    std::filesystem::permissions(bin / "pkexec", std::filesystem::perms::owner_all);
    path_.emplace("PATH", bin.string() + ":" + std::getenv("PATH"));
    log_ = root_.path() / "pkexec.log";
    logVariable_.emplace("STANDIN_PKEXEC_LOG", log_.string());
  }

  void launchSavingThroughPkexec() {
    AllUsersSaverOptions options;
    options.writer = RELAYCONFIG_WRITER_PATH;
    options.rootShortcut = false;
    launch(options);
  }
  std::string pkexecArguments() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::optional<suitetest::ScopedEnvironment> path_;
  std::optional<suitetest::ScopedEnvironment> logVariable_;
  std::filesystem::path log_;
};

TEST_F(Authorisation, GrantedWritesAllUsersThenTheUser) {
  suitetest::ScopedEnvironment answer("STANDIN_PKEXEC_ANSWER", "granted");
  launchSavingThroughPkexec();
  act("click applyAllUsers");
  act("click purgeLastAnswers");
  act("enter changePurgeTime 120");
  act("click showNotifications");
  act("click saveChanges");
  EXPECT_TRUE(hasQuit());
  // Only the writer's path travels in the arguments; the values go on its input.
  EXPECT_EQ(pkexecArguments(), std::string(RELAYCONFIG_WRITER_PATH) + "\n");
  const platform::Dictionary all = allUsersFile();
  EXPECT_EQ(all.get(kPurgeTimeKey).intValue(), 120);
  EXPECT_TRUE(all.get(kShowCostCenterKey).isInteger());
  EXPECT_EQ(all.get(kShowCostCenterKey).intValue(), 0);
  const platform::Dictionary user = userDomain();
  EXPECT_EQ(user.get(kPurgeTimeKey).intValue(), 120);
  EXPECT_TRUE(user.get(kShowCostCenterKey).isBool());
}

// Refused: nothing is written for anyone, the changes stay unsaved, the
// window says why; Save in the sheet is refused again and the application
// stays (it would otherwise lose the changes without a word).
TEST_F(Authorisation, DismissedOrNotAuthorisedWritesNothingAndKeepsTheChanges) {
  const struct {
    const char* answer;
    const char* reason;
  } cases[] = {{"dismissed", "authentication was dismissed"},
               {"refused", "Not authorised to change the settings for all users"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    suitetest::ScopedEnvironment answer("STANDIN_PKEXEC_ANSWER", c.answer);
    launchSavingThroughPkexec();
    act("click applyAllUsers");
    act("click purgeLastAnswers");
    act("click saveChanges");
    EXPECT_TRUE(app().hasUnsavedChanges.get());
    EXPECT_NE(statusText().find(c.reason), std::string::npos) << statusText();
    EXPECT_EQ(sheetMessage(), "Changes have not been saved.");
    act("click alertButton1000");
    EXPECT_FALSE(hasQuit());
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(app().hasUnsavedChanges.get());
    EXPECT_TRUE(app().purgeLastAnswers.get());
    EXPECT_TRUE(allUsersFile().empty());
    EXPECT_TRUE(userDomain().empty());
    quit();  // the next request asks again
    EXPECT_EQ(sheetMessage(), "Changes have not been saved.");
    act("click alertButton1001");
    EXPECT_TRUE(hasQuit());
  }
}

// The writer itself fails (here: the configuration of all users is a file
// where its folder belongs): a refusal like any other.
TEST_F(Authorisation, AFailingWriterIsARefusal) {
  suitetest::ScopedEnvironment answer("STANDIN_PKEXEC_ANSWER", "granted");
  std::filesystem::create_directories(platform::stateDir());
  std::ofstream(platform::stateDir() / "preferences") << "not a folder";
  launchSavingThroughPkexec();
  act("click applyAllUsers");
  act("click saveChanges");
  EXPECT_TRUE(app().hasUnsavedChanges.get());
  EXPECT_NE(statusText().find("could not be written"), std::string::npos) << statusText();
  EXPECT_TRUE(userDomain().empty());
}

}  // namespace
}  // namespace relayconfig::testing
