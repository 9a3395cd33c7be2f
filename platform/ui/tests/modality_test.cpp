// Modal alerts and windows through the scripted presenter: answers come
// from the script, anything unscripted throws instead of waiting.
#include <gtest/gtest.h>

#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;

// Runs alerts and windows modally against a ScriptedPresenter and checks the codes they return or
// the UnexpectedModal they throw. A test queues expectations on script_, starts the modal run,
// then reads history() or pending(). Application is one shared object, so the fixture resets it
// before and after each test, and installs the presenter only after the first reset.
class Modality : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    Application::shared().setPresenter(script_);
  }
  void TearDown() override { Application::shared().reset(); }
  // Built with the fixture, which gtest creates anew for each test, so it exists before SetUp and
  // no expectations carry over.
  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
};

class HelpCounter : public AlertDelegate {
 public:
  bool alertShowHelp(Alert&) override {
    ++shown;
    return true;
  }
  int shown = 0;
};

TEST_F(Modality, AlertsAnswerFromTheScriptWithButtonsInOrder) {
  Alert alert;
  alert.setMessageText("Paper mismatch");
  // Tags count up from 1000 in the order the buttons are added, and the chosen tag is what
  // runModal returns, so 1001 below means "Cancel".
  EXPECT_EQ(alert.addButtonWithTitle("Print").tag(), 1000);
  EXPECT_EQ(alert.addButtonWithTitle("Cancel").tag(), 1001);
  EXPECT_EQ(alert.addButtonWithTitle("Settings").tag(), 1002);
  alert.setShowsSuppressionButton(true);
  alert.setShowsHelp(true);
  HelpCounter help;
  alert.setDelegate(&help);
  script_->expectAlert().message("Paper mismatch").pressHelp().tickSuppression().answer(1001);
  EXPECT_EQ(alert.runModal(), 1001);
  EXPECT_EQ(help.shown, 1);  // help shown, the alert stayed until answered
  EXPECT_EQ(alert.suppressionButton().state(), 1);
  ASSERT_EQ(script_->history().size(), 1u);
  EXPECT_EQ(script_->history()[0].buttons, (std::vector<std::string>{"Print", "Cancel", "Settings"}));
  EXPECT_TRUE(script_->history()[0].suppressionTicked);
}

TEST_F(Modality, AnythingUnscriptedThrows) {
  Alert alert;
  alert.setMessageText("Unexpected");
  alert.addButtonWithTitle("OK");
  EXPECT_THROW(alert.runModal(), UnexpectedModal);
  script_->expectAlert().message("Another text");
  EXPECT_THROW(alert.runModal(), UnexpectedModal);
  // The lone button has tag 1000, so an answer of 1001 matches no button.
  script_->expectAlert().answer(1001);  // only one button
  EXPECT_THROW(alert.runModal(), UnexpectedModal);
  Window window(Size{100, 100});
  window.setIdentifier("Zoom");
  EXPECT_THROW(Application::shared().runModalForWindow(window), UnexpectedModal);
  EXPECT_EQ(Application::shared().modalWindow(), nullptr);  // the run was closed
}

TEST_F(Modality, AScriptedWindowRunsUntilStoppedAndMayNestAnAlert) {
  Window window(Size{200, 100});
  window.setIdentifier("CustomAlert");
  auto ok = Button::pushButton("OK");
  ok->setIdentifier("ok");
  // Runs inside the window's modal run: the nested alert must finish first, leaving the window
  // modal again, and only then does the stop code 1000 end the outer run.
  ok->setAction("buttonPressed:", [&](platform::ui::Object*) {
    Alert confirm;
    confirm.setMessageText("Sure?");
    confirm.addButtonWithTitle("Yes");
    EXPECT_EQ(confirm.runModal(), 1000);
    EXPECT_EQ(Application::shared().modalWindow(), &window);
    Application::shared().stopModalWithCode(1000);
  });
  window.contentView()->addSubview(ok);
  script_->expectWindow("CustomAlert").run([](Window& w) {
    ASSERT_TRUE(click(*find<Button>(*w.contentView(), "ok")));
  });
  // Queued before the run because the click uses it midway. With no answer() given, the alert
  // returns 1000, its first button.
  script_->expectAlert().message("Sure?");
  EXPECT_EQ(Application::shared().runModalForWindow(window), 1000);
  // Zero pending shows that both the window and the nested alert were really presented.
  EXPECT_EQ(script_->pending(), 0u);

  script_->expectWindow("CustomAlert");  // nobody ends the run
  EXPECT_THROW(Application::shared().runModalForWindow(window), UnexpectedModal);
}

}  // namespace
