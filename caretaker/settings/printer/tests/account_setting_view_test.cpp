// The account settings panel, headless: the accepted texts, a refused
// keystroke or paste (beep, the field restored), the rows of a model, and
// Apply without anybody at the console.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "printer_settings/AccountSettingViewController.h"
#include "printer_settings/register_views.h"
#include "settings_test_support.h"
#include "suitetest/scoped_environment.h"
#include "test_bundle.h"

namespace {
namespace account_setting_view {

using caretaker::settings::AccountSettingViewController;
using caretaker::settings::isAcceptableAccountID;

TEST(AccountIDs, AcceptedTexts) {
  struct Case {
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {"", true},
      {"A1b2", true},
      {std::string(20, '7'), true},
      {std::string(21, '7'), false},
      {"ab cd", false},
      {" ", false},
      {"ab-cd", false},
      {"caf\xc3\xa9", false},                   // a letter outside a-z
      {"\xef\xbc\xa1", false},                  // a full-width A
      {"\xef\xbc\x91", false},                  // a full-width 1
      {std::string("\xd0\xb0") + "bc", false},  // a Cyrillic a before Latin letters
      {"ab\tc", false},
      {std::string(19, 'z') + "\xc3\xa9", false},  // 20 characters, the last not Latin a-z
  };
  for (const Case& c : cases) EXPECT_EQ(isAcceptableAccountID(c.text), c.accepted) << c.text;
}

class AccountSettingView : public ::testing::Test {
 protected:
  void SetUp() override {
    caretakertest::useInstalledBundle();
    platform::ui::Application::shared().reset();
    caretaker::registerPrinterSettingViews();
  }
  void TearDown() override { platform::ui::Application::shared().reset(); }
  std::shared_ptr<AccountSettingViewController> panelOf(std::int64_t model) {
    return std::dynamic_pointer_cast<AccountSettingViewController>(
        caretaker::VQUtilityViewCreator::viewControllerWithPanel(
            "AccountSetting",
            caretaker::VQUtilityViewCreator::viewInformationWithPanel("AccountSetting", ""),
            printersettingstest::printerOfModel(model), nullptr,
            caretaker::VQUtilityViewCreator::localizeInformationWithPanel("AccountSetting", model),
            mainView_.get()));
  }
  std::shared_ptr<platform::ui::View> mainView_ =
      platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
};

TEST_F(AccountSettingView, ARefusedKeystrokeOrPasteBeepsAndLeavesTheField) {
  auto view = panelOf(611);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->zep_accountIDInfoArray().size(), 2u);  // model 611: two IDs
  platform::ui::TextField& first = *view->zep_accountIDInfoArray()[0].inputField;
  auto& app = platform::ui::Application::shared();
  // The fields take the Roman input sources only.
  for (const auto& row : view->zep_accountIDInfoArray())
    EXPECT_EQ(row.inputField->allowedInputSources(), platform::ui::InputSources::RomanOnly);

  EXPECT_TRUE(first.typeKeystrokes(std::string(20, 'a')));
  EXPECT_EQ(view->zep_accountIDInfoArray()[0].accountID, std::string(20, 'a'));
  EXPECT_EQ(app.beepCount(), 0);
  first.typeKeystrokes("b");  // the 21st character
  EXPECT_EQ(app.beepCount(), 1);
  EXPECT_EQ(first.stringValue(), std::string(20, 'a'));

  first.replaceText({0, 20}, "12");
  EXPECT_EQ(view->zep_accountIDInfoArray()[0].accountID, "12");
  first.replaceText({2, 0}, "-34");  // a pasted hyphen
  EXPECT_EQ(app.beepCount(), 2);
  EXPECT_EQ(first.stringValue(), "12");
  EXPECT_EQ(view->zepAccountIDArray(), (std::vector<std::string>{"12", ""}));

  // The rows: labels end at one edge, fields start at one edge.
  const auto& rows = view->zep_accountIDInfoArray();
  EXPECT_EQ(rows[0].inputField->frame().minX(), rows[1].inputField->frame().minX());
  EXPECT_GT(rows[0].inputField->frame().minY(), rows[1].inputField->frame().maxY());
  EXPECT_EQ(panelOf(650)->zep_accountIDInfoArray().size(), 1u);
}

TEST_F(AccountSettingView, NobodyAtTheConsoleReadsNothing) {
  suitetest::ScopedEnvironment console("KELVO_CONSOLE_USER", "no-such-user-here");
  auto view = panelOf(611);
  ASSERT_NE(view, nullptr);
  view->zep_accountIDInfoArray()[0].inputField->typeKeystrokes("abc");
  view->setupView();  // no stored IDs: the rows empty
  EXPECT_EQ(view->zepAccountIDArray(), (std::vector<std::string>{"", ""}));
}

}  // namespace account_setting_view
}  // namespace
