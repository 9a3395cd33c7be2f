// The launcher's menus: the main menu's titles by tag, the Help submenu's
// entries, one per printer model with a window open (they come and go with
// the windows of a model), and the help alert for an application language
// the web manual lacks.
#include <gtest/gtest.h>

#include <map>

#include "caretaker/app/VQUtilityLauncher.h"
#include "caretaker/app/launch_events.h"
#include "launch_fixtures.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/menu_walk.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "platform/ui/presenter.h"
#include "suitetest/scoped_environment.h"
#include "test_bundle.h"

namespace caretakertest {
namespace {

using platform::ui::Application;
using platform::ui::ApplicationRun;
using Titles = std::vector<std::string>;

class LauncherHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    useInstalledBundle();
    Application::shared().reset();
    ApplicationRun::shared().reset();
    launcher_ = std::make_unique<caretaker::VQUtilityLauncher>(windows_, printers_);
    ApplicationRun::shared().setDelegate(launcher_.get());
    ApplicationRun::shared().finishLaunching();
  }
  void TearDown() override {
    ApplicationRun::shared().reset();
    Application::shared().reset();
  }
  void open(const std::string& queue) {
    launcher_->handleAppEvent(
        openEvent({{caretaker::kPrinterKeyword, EventDescriptor::text(queue)}}));
  }
  Titles helpTitles() const {
    Titles titles;
    platform::ui::Menu* menu = launcher_->helpMenu();
    if (menu == nullptr) return {"(no Help menu)"};
    for (const auto& item : menu->items()) titles.push_back(item->title());
    return titles;
  }

  FakeLaunchPrinters printers_{{{"q611", kURI611, true, "KLV-S1000 Pro"},
                                {"q611-office", kURI611 + "-office", true, "KLV-S1000 Pro"},
                                {"q352", "usb://Kelvo/KLV-T300?serial=352", true, "KLV-T300"}}};
  RecordingWindows windows_;
  std::unique_ptr<caretaker::VQUtilityLauncher> launcher_;
};

TEST_F(LauncherHelp, TheMainMenuIsTitledByTag) {
  const auto& bar = Application::shared().mainMenu();
  ASSERT_NE(bar, nullptr);
  // The English texts of the bundle; the application's name fills the
  // formats of Hide and Quit; the application menu keeps its own title.
  const struct {
    long menuTag;
    long itemTag;
    const char* title;
  } cases[] = {
      {0, 1, "About Caretaker"}, {0, 3, "Hide Caretaker"},
      {0, 4, "Hide Others"},     {0, 6, "Quit Caretaker"},
      {100, 103, "Cut"},         {100, 107, "Select All"},
      {200, 201, "Minimize"},    {200, 202, "Bring All to Front"},
  };
  for (const auto& c : cases) {
    platform::ui::MenuItem* menu = bar->itemWithTag(c.menuTag);
    ASSERT_NE(menu, nullptr) << c.menuTag;
    platform::ui::MenuItem* item = menu->submenu()->itemWithTag(c.itemTag);
    ASSERT_NE(item, nullptr) << c.itemTag;
    EXPECT_EQ(item->title(), c.title) << c.itemTag;
  }
  EXPECT_EQ(bar->itemWithTag(100)->title(), "Edit");
  EXPECT_EQ(bar->itemWithTag(200)->title(), "Window");
  EXPECT_EQ(bar->itemWithTag(caretaker::VQUtilityLauncher::kHelpMenuTag)->title(), "Help");
}

TEST_F(LauncherHelp, HelpEntriesComeAndGoWithTheWindowsOfAModel) {
  EXPECT_EQ(helpTitles(), Titles{});
  // Each step: a window opened (+) or closed (-), then the Help entries.
  const struct {
    char step;
    const char* queue;
    const char* model;
    Titles titles;
  } steps[] = {
      {'+', "q611", "KLV-S1000 Pro", {"KLV-S1000 Pro Help"}},
      // A second window of the same model adds no entry.
      {'+', "q611-office", "KLV-S1000 Pro", {"KLV-S1000 Pro Help"}},
      {'+', "q352", "KLV-T300", {"KLV-S1000 Pro Help", "KLV-T300 Help"}},
      // The model keeps its entry while one of its windows is open.
      {'-', "q611", "KLV-S1000 Pro", {"KLV-S1000 Pro Help", "KLV-T300 Help"}},
      {'-', "q611-office", "KLV-S1000 Pro", {"KLV-T300 Help"}},
      {'+', "q611", "KLV-S1000 Pro", {"KLV-T300 Help", "KLV-S1000 Pro Help"}},
      {'-', "q352", "KLV-T300", {"KLV-S1000 Pro Help"}},
  };
  for (const auto& s : steps) {
    if (s.step == '+')
      open(s.queue);
    else
      launcher_->removeMainWindowWithQueueName(s.queue, s.model);
    EXPECT_EQ(helpTitles(), s.titles) << s.step << s.queue;
  }
  // An entry stands for its model.
  EXPECT_EQ(launcher_->helpMenu()->itemAtIndex(0)->representedObject().stringValue(),
            "KLV-S1000 Pro");
}

TEST_F(LauncherHelp, ALanguageTheManualLacksShowsTheHelpAlert) {
  const std::string list = plistText(platform::Dictionary{
      {"Help",
       platform::Dictionary{
           {"HelpMessage",
            platform::Dictionary{{"LocalizeKey", platform::Dictionary{{"DEFAULT", "KMessage"}}}}},
           {"HelpInformation",
            platform::Dictionary{{"LocalizeKey", platform::Dictionary{{"DEFAULT", "KInfo"}}}}},
           {"BtnOK",
            platform::Dictionary{{"LocalizeKey", platform::Dictionary{{"DEFAULT", "KOK"}}}}}}}});
  // Esperanto: a language of the application that the manual table lacks.
  ScratchBundle bundle(
      {{"ZEPLocalizeHelpInfo.plist", list},
       {"eo.lproj/Localizable.strings",
        "\"KMessage\" = \"Mankas\";\n\"KInfo\" = \"Elektu\";\n\"KOK\" = \"Bone\";\n"}});
  suitetest::ScopedEnvironment language("LANGUAGE", "eo");
  EXPECT_EQ(caretaker::VQUtilityLauncher::webManualLanguageDictionary().count("eo"), 0u);
  auto script = std::make_shared<platform::ui::ScriptedPresenter>();
  Application::shared().setPresenter(script);
  script->expectAlert().answer(1000);

  open("q611");
  ASSERT_EQ(launcher_->helpMenu()->numberOfItems(), 1);
  EXPECT_TRUE(launcher_->helpMenu()->itemAtIndex(0)->sendAction());

  ASSERT_EQ(script->history().size(), 1u);
  const platform::ui::Presentation& alert = script->history()[0];
  EXPECT_EQ(alert.message, "Mankas");
  EXPECT_EQ(alert.informative, "Elektu");
  EXPECT_EQ(alert.buttons, std::vector<std::string>{"Bone"});
  EXPECT_TRUE(Application::shared().openedURLs().empty());
}

// Every item of the main menu, as a person opens the menus: each shown and
// enabled reaches a receiver, each disabled or hidden says why here.
TEST_F(LauncherHelp, EveryMenuItemReachesAReceiverOrIsDisabledForAReason) {
  std::string faults;
  const auto check = [&](const std::map<std::string, std::string>& excused) {
    faults.clear();
    for (const std::string& fault : platform::ui::menuWalkFaults(platform::ui::walkMainMenu(), excused))
      faults += fault + "\n";
    return faults.empty();
  };
  const std::map<std::string, std::string> noTextField = {
      {"Edit > Cut", "no text field has the keyboard focus"},
      {"Edit > Copy", "no text field has the keyboard focus"},
      {"Edit > Paste", "no text field has the keyboard focus"},
      {"Edit > Delete", "no text field has the keyboard focus"},
      {"Edit > Select All", "no text field has the keyboard focus"},
  };
  std::map<std::string, std::string> excused = noTextField;
  excused.insert({{"Caretaker > Services", "this system has no Services menu"},
                  {"Caretaker > Hide Others", "this system hides no other application's windows"},
                  {"Caretaker > Show All", "no window was hidden"}});
  std::map<std::string, std::string> noWindow = excused;
  noWindow.insert({{"Window > Minimize", "no window is open"},
                   {"Window > Bring All to Front", "no window is open"},
                   {"Caretaker > Hide Caretaker", "no window is open"}});
  EXPECT_TRUE(check(noWindow)) << faults;

  // A window in front whose field has the focus, its text all selected:
  // the Edit menu works on the field, Minimize on the window.
  auto window = std::make_shared<platform::ui::Window>(platform::ui::Size{300, 100});
  auto field = std::make_shared<platform::ui::TextField>(platform::ui::makeRect(10, 10, 200, 22));
  field->setStringValue("1234");
  window->contentView()->addSubview(field);
  ApplicationRun::shared().addWindow(window);
  window->makeKeyAndOrderFront();
  ASSERT_TRUE(window->makeFirstResponder(field.get()));
  field->selectAllText();
  std::map<std::string, std::string> withField = excused;
  for (const auto& [path, reason] : noTextField) withField.erase(path);
  // Nothing was cut or copied yet.
  platform::ui::setPasteboardString("");
  withField.insert({"Edit > Paste", "nothing was cut or copied"});
  EXPECT_TRUE(check(withField)) << faults;
  ASSERT_TRUE(Application::shared().mainMenu()->itemWithTagInTree(104)->performAction());  // Copy
  EXPECT_EQ(platform::ui::pasteboardString(), "1234");
  withField.erase("Edit > Paste");
  EXPECT_TRUE(check(withField)) << faults;
  ApplicationRun::shared().closeWindow(*window);
}

}  // namespace
}  // namespace caretakertest
