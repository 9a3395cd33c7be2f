// The settings in effect at their consumer: relayd and the stand-in popup
// agent running, settings changed through the application's window, then a
// print-release server's questions (the test client) show the agent
// following them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>

#include "app/popup_settings_store.h"
#include "suitetest/relayd_daemon_fixture.h"
#include "platform/core/plist.h"
#include "platform/core/preferences.h"
#include "relayconfig_fixture.h"
#include "suitetest/process.h"
#include "suitetest/relay_client.h"

namespace relayconfig::testing {
namespace {

using relayd::testing::DaemonFixture;

class PopupAgentEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(daemon_.start());
    const std::filesystem::path script = daemon_.root() / "answers";
    std::ofstream(script) << "answer first\nanswer second\nanswer third\n";
    agentOutput_ = daemon_.root() / "agent.out";
    suitetest::SpawnOptions options;
    options.environment = suitetest::environmentWith({});
    options.outputFile = agentOutput_;
    agent_ = suitetest::spawnProcess(
        {POPUPAGENT_PATH, "--user", "dave", "--script", script.string(), "--answer", "later"},
        options);
    ASSERT_GT(agent_.pid, 0) << agent_.error;
    ASSERT_TRUE(daemon_.waitForLog("Registering proxy for user dave"));
  }
  void TearDown() override {
    app_.reset();
    platform::ui::ApplicationRun::shared().reset();
    if (agent_.pid > 0) {
      ::kill(agent_.pid, SIGTERM);
      int status = 0;
      ::waitpid(agent_.pid, &status, 0);
    }
  }

  // The settings application, launched afresh, after the acts quits or not.
  void useApplication(const std::vector<std::string>& acts) {
    platform::ui::ApplicationRun::shared().reset();
    AllUsersSaverOptions options;
    options.writer = RELAYCONFIG_WRITER_PATH;  // run directly: the test runs as root
    app_ = launchRelayconfig(options);
    ASSERT_NE(app_, nullptr);
    for (const auto& act : acts) {
      auto done = platform::ui::performAct(*app_->window, act);
      ASSERT_TRUE(done) << done.message();
    }
  }

  // A question as the print-release server asks it; choices make it a
  // cost-centre question (answer type 4).
  suitetest::Reply ask(const std::string& message, std::vector<std::string> choices = {}) {
    suitetest::QuestionRequest question;
    question.message = message;
    if (!choices.empty()) {
      question.answerType = 4;
      question.listValues = std::move(choices);
    }
    auto reply = suitetest::sendQuestionTo(daemon_.port(), daemon_.secrets(), question);
    EXPECT_TRUE(reply) << reply.message();
    return reply ? *reply : suitetest::Reply{};
  }

  static platform::Dictionary readSavedAnswers() {
    auto saved = platform::readPropertyListFile(savedAnswersCachePath());
    return saved && saved->isDictionary() ? *saved->asDictionary() : platform::Dictionary{};
  }
  // Makes every saved answer as old as age.
  static void ageSavedAnswers(std::chrono::seconds age) {
    platform::Dictionary saved = readSavedAnswers();
    ASSERT_FALSE(saved.empty());
    const double then = platform::Date::now().secondsSinceReferenceDate - age.count();
    for (auto& entry : saved) entry.value.asDictionary()->set("Time", platform::Date{then});
    ASSERT_TRUE(platform::writePropertyListFile(savedAnswersCachePath(), saved,
                                                platform::PlistFormat::Binary, 0600));
  }

  DaemonFixture daemon_;
  suitetest::Spawned agent_;
  std::filesystem::path agentOutput_;
  std::unique_ptr<PCAppDelegate> app_;
};

TEST_F(PopupAgentEndToEnd, TheAgentFollowsWhatTheApplicationSaved) {
  // A repeated question is answered from the saved answers until they are
  // cleared; the script's next answer comes after that.
  EXPECT_EQ(ask("Paper loaded?").responseValue, "first");
  EXPECT_EQ(ask("Paper loaded?").responseValue, "first");
  useApplication({"click clearSavedAnswers"});
  EXPECT_EQ(app_->window->attachedSheet()->title(), "Saved Answers Cleared Successfully");
  EXPECT_EQ(ask("Paper loaded?").responseValue, "second");

  // Cost-centre questions are shown by default ...
  EXPECT_EQ(ask("Cost centre?", {"A", "B"}).responseValue, "third");
  // ... and not once the user switched them off: answered as timed out.
  useApplication({"click showNotifications", "click saveChanges"});
  ASSERT_TRUE(platform::ui::ApplicationRun::shared().hasTerminated());
  const suitetest::Reply notShown = ask("Which project?", {"X", "Y"});
  EXPECT_EQ(notShown.didTimeout, 1);
  EXPECT_EQ(notShown.responseValue, std::nullopt);

  // Purging after 60 minutes: answers saved two hours ago are dropped (the
  // cost centre's too) and the question is asked again; one saved half an
  // hour ago is kept and answers (its time stays).
  useApplication({"click purgeLastAnswers", "click saveChanges"});
  ageSavedAnswers(std::chrono::hours(2));
  EXPECT_EQ(ask("Paper loaded?").responseValue, "later");
  EXPECT_EQ(readSavedAnswers().keys().size(), 1u);
  ageSavedAnswers(std::chrono::minutes(30));
  EXPECT_EQ(ask("Paper loaded?").responseValue, "later");
  const platform::Dictionary kept = readSavedAnswers();
  ASSERT_EQ(kept.size(), 1u);
  const platform::Date* time = kept.begin()->value["Time"].asDate();
  ASSERT_NE(time, nullptr);
  EXPECT_LT(time->secondsSinceReferenceDate,
            platform::Date::now().secondsSinceReferenceDate - 25 * 60);

  // All users' value applies to a user without settings of their own: the
  // user's domain is switched on again, all users' switched off, then the
  // user's domain is removed.
  useApplication({"click showNotifications", "click saveChanges"});
  EXPECT_EQ(ask("Which department?", {"D", "E"}).responseValue, "later");
  useApplication({"click applyAllUsers", "click showNotifications", "click saveChanges"});
  ASSERT_TRUE(platform::ui::ApplicationRun::shared().hasTerminated());
  EXPECT_EQ(platform::Preferences::copyValue(kShowCostCenterKey, kPopupDomain,
                                             platform::PreferenceUser::Any),
            platform::Value(0));
  ASSERT_TRUE(platform::Preferences::removeDomain(kPopupDomain));
  EXPECT_EQ(ask("Which site?", {"F", "G"}).didTimeout, 1);

  std::ifstream shown(agentOutput_);
  const std::string output((std::istreambuf_iterator<char>(shown)),
                           std::istreambuf_iterator<char>());
  EXPECT_NE(output.find("question: Paper loaded? -> first (saved answer)"), std::string::npos)
      << output;
  EXPECT_NE(
      output.find("question: Which project? -> (not shown: cost-centre notifications are off)"),
      std::string::npos)
      << output;
}

}  // namespace
}  // namespace relayconfig::testing
