// The settings application driven through its window as a user would:
// what it shows from the files, how edits count, saving for the user,
// the unsaved-changes sheet, and clearing the saved answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/popup_settings_store.h"
#include "platform/core/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/menu_walk.h"
#include "relayconfig_fixture.h"

namespace relayconfig::testing {
namespace {

using platform::Dictionary;
using platform::Value;

// Purging has no key of its own: the expected purge and time both come from the stored interval. A
// nonzero interval gives on and that number, while 0 or nothing usable gives off with 60 in the
// field. The merge goes key by key, so in the second case the user's 30 beats 90, yet the switch,
// which the user's domain lacks, still comes from all users' 0.
TEST_F(RelayconfigTest, ShowsTheMergedSettingsTheUsersValuesWinningKeyByKey) {
  const struct {
    const char* name;
    Dictionary user;
    Dictionary allUsers;
    bool purge;
    std::int32_t time;
    bool show;
  } cases[] = {
      {"no settings anywhere: the defaults", {}, {}, false, 60, true},
      {"the user's 30 over all users' 90",
       {{kPurgeTimeKey, 30}},
       {{kPurgeTimeKey, 90}, {kShowCostCenterKey, 0}},
       true,
       30,
       false},
      {"all users' value when the user has none", {}, {{kPurgeTimeKey, 90}}, true, 90, true},
      {"purging stored as 0: off, 60 shown", {{kPurgeTimeKey, 0}}, {}, false, 60, true},
      {"the user's Boolean false", {{kShowCostCenterKey, false}}, {}, false, 60, false},
      {"all users' 0 and 1 read as a switch", {}, {{kShowCostCenterKey, 1}}, false, 60, true},
      {"values of another program's kinds: the defaults",
       {{kPurgeTimeKey, platform::Array{Value(5)}}, {kShowCostCenterKey, Dictionary{}}},
       {},
       false,
       60,
       true},
      {"texts holding a number and a switch",
       {{kPurgeTimeKey, "15"}, {kShowCostCenterKey, "no"}},
       {},
       true,
       15,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are replaced on each pass, with empty contents where a case has none, because the
    // temporary root lasts for the whole test and the previous case's values would otherwise be
    // merged in.
    writeUserDomain(c.user);
    writeAllUsersFile(c.allUsers);
    launch();
    EXPECT_EQ(app().purgeLastAnswers.get(), c.purge);
    EXPECT_EQ(app().purgeLastAnswersTime.get(), c.time);
    EXPECT_EQ(app().showNotifications.get(), c.show);
    // Filling the model from the files must not count as an edit, or quitting an untouched window
    // would bring up the sheet.
    EXPECT_FALSE(app().hasUnsavedChanges.get());
    // The controls show the same.
    using namespace platform::ui;
    EXPECT_EQ(find<Button>(*window().contentView(), "purgeLastAnswers")->state(), c.purge ? 1 : 0);
    EXPECT_EQ(find<TextField>(*window().contentView(), "changePurgeTime")->stringValue(),
              std::to_string(c.time));
    EXPECT_EQ(find<Button>(*window().contentView(), "showNotifications")->state(), c.show ? 1 : 0);
    EXPECT_EQ(window().level(), WindowLevel::Status);
    EXPECT_TRUE(window().isVisible());
  }
}

TEST_F(RelayconfigTest, DamagedFilesAreSetAsideAndTheDefaultsShown) {
  // The stream creates no folders, so the folder has to exist first. The temporary stream closes
  // at the end of its statement, which puts the broken text on disk before launch reads it.
  std::filesystem::create_directories(platform::userConfigDir());
  std::ofstream(platform::userConfigDir() / (std::string(kPopupDomain) + ".plist"))
      << "<plist><dict><key>";
  std::filesystem::create_directories(platform::resolvePath(globalPrefsUrl(true)).parent_path());
  // An array that is never closed, so the all users' file fails to parse as well and neither
  // source can supply a value.
  std::ofstream(platform::resolvePath(globalPrefsUrl(true))) << "[1, 2";
  launch();
  EXPECT_FALSE(app().purgeLastAnswers.get());
  EXPECT_EQ(app().purgeLastAnswersTime.get(), 60);
  EXPECT_TRUE(app().showNotifications.get());
}

// The rows run in order on one window, each starting from the value the last one left: "soon"
// reads as 0 and so gives 60, and only then does "up stepper" give 61. An entry of 0 falls back to
// the default 60, while other values out of range go to the nearer bound: 99999 to 10080 and -5 to
// 1.
TEST_F(RelayconfigTest, TheIntervalFieldAndStepperStayWithinTheStepper) {
  launch();
  // Stepper bounds 1 and 10080; text that is no number reads as 0.
  const struct {
    const char* act;
    std::int32_t time;
  } cases[] = {
      {"enter changePurgeTime 45", 45},       {"enter changePurgeTime 0", 60},
      {"enter changePurgeTime 99999", 10080}, {"enter changePurgeTime -5", 1},
      {"enter changePurgeTime soon", 60},     {"up stepper", 61},
      {"enter changePurgeTime 10080", 10080}, {"up stepper", 10080},
      {"enter changePurgeTime 1", 1},         {"down stepper", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.act);
    act(c.act);
    // Model, field and stepper are compared after every act, since an edit made through one of
    // them has to reach the other two.
    EXPECT_EQ(app().purgeLastAnswersTime.get(), c.time);
    EXPECT_EQ(app().changePurgeTimeField->stringValue(), std::to_string(c.time));
    EXPECT_EQ(app().stepper->stepperValue(), c.time);
  }
  EXPECT_TRUE(app().hasUnsavedChanges.get());
}

TEST_F(RelayconfigTest, EachObservedSettingMarksUnsavedChanges) {
  for (const char* act : {"click purgeLastAnswers", "enter changePurgeTime 30",
                          "click applyAllUsers", "click showNotifications", "up stepper"}) {
    SCOPED_TRACE(act);
    // A fresh launch for each act, because the flag stays set after the first edit and would hide
    // a setting that fails to raise it.
    launch();
    // The loop variable hides the fixture's method of the same name, hence the explicit this.
    this->act(act);
    EXPECT_TRUE(app().hasUnsavedChanges.get());
  }
}

TEST_F(RelayconfigTest, SavingForTheUserStoresTheIntervalOrZeroAndABooleanThenQuits) {
  const struct {
    const char* name;
    std::vector<std::string> acts;
    // What the file must hold, not what the field shows: with purging off the second case stores 0
    // although 30 was entered.
    std::int64_t stored;
    bool show;
  } cases[] = {
      {"purging on", {"click purgeLastAnswers", "enter changePurgeTime 30"}, 30, true},
      {"purging off whatever the field shows",
       {"enter changePurgeTime 30", "click showNotifications"},
       0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A key the application does not know; saving has to merge into the domain rather than replace
    // it.
    writeUserDomain({{"SomethingElse", "kept"}});
    writeAllUsersFile({});
    launch();
    for (const auto& a : c.acts) act(a);
    act("click saveChanges");
    EXPECT_TRUE(hasQuit());
    EXPECT_FALSE(app().hasUnsavedChanges.get());
    const Dictionary user = userDomain();
    EXPECT_TRUE(user.get(kPurgeTimeKey).isInteger());
    EXPECT_EQ(user.get(kPurgeTimeKey).intValue(), c.stored);
    // Asserted, not just expected, because the next line dereferences the Boolean.
    ASSERT_TRUE(user.get(kShowCostCenterKey).isBool());
    EXPECT_EQ(*user.get(kShowCostCenterKey).asBool(), c.show);
    EXPECT_EQ(user.get("SomethingElse"), Value("kept"));
    // applyAllUsers was not clicked, so the save must leave the all users' file alone.
    EXPECT_TRUE(allUsersFile().empty());
  }
}

TEST_F(RelayconfigTest, TheUnsavedChangesSheetSavesDiscardsOrStays) {
  const struct {
    const char* button;
    bool quits;
    bool written;
  } cases[] = {
      {"alertButton1000", true, true},    // Save
      {"alertButton1001", true, false},   // Don't Save
      {"alertButton1002", false, false},  // Cancel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The Save case writes the interval into the domain; without this reset the Don't Save case
    // would find that key and fail.
    writeUserDomain({});
    launch();
    act("click purgeLastAnswers");
    quit();
    EXPECT_EQ(sheetMessage(), "Changes have not been saved.");
    EXPECT_EQ(sheetInformative(), "Your changes will be discarded unless you save them.");
    EXPECT_FALSE(hasQuit());
    act(std::string("click ") + c.button);
    EXPECT_EQ(window().attachedSheet(), nullptr);
    EXPECT_EQ(hasQuit(), c.quits);
    EXPECT_EQ(userDomain().contains(kPurgeTimeKey), c.written);
    // Save and Don't Save both end with the flag cleared, one by writing and the other by dropping
    // the edit; Cancel alone leaves it set.
    EXPECT_EQ(app().hasUnsavedChanges.get(), !c.quits);
  }
}

// The discard way does make an edit first, but discardChanges drops it, so it too quits without
// the sheet and writes nothing.
TEST_F(RelayconfigTest, WithoutChangesQuittingClosingAndDiscardingQuitAtOnce) {
  for (const char* how : {"quit", "close", "discard"}) {
    SCOPED_TRACE(how);
    launch();
    if (std::string(how) == "quit") quit();
    if (std::string(how) == "close") platform::ui::ApplicationRun::shared().closeWindow(window());
    if (std::string(how) == "discard") {
      act("click showNotifications");
      act("click discardChanges");
      EXPECT_FALSE(userDomain().contains(kShowCostCenterKey));
    }
    EXPECT_TRUE(hasQuit());
    EXPECT_EQ(window().attachedSheet(), nullptr);
  }
}

TEST_F(RelayconfigTest, ClosingTheWindowWithChangesAsksFirstAndKeepsIt) {
  launch();
  act("click showNotifications");
  platform::ui::ApplicationRun::shared().closeWindow(window());
  EXPECT_EQ(sheetMessage(), "Changes have not been saved.");
  EXPECT_TRUE(window().isVisible());
  // Cancel answers the pending close as well: the application runs on and its window stays on
  // screen.
  act("click alertButton1002");
  EXPECT_FALSE(hasQuit());
  EXPECT_TRUE(window().isVisible());
}

// The user's domain cannot be written (its folder is a file): the save is
// no save, the window stays with the changes and says why, and the next
// request to quit asks again.
TEST_F(RelayconfigTest, AFailedWriteOfTheUsersDomainKeepsTheChanges) {
  launch();
  std::filesystem::create_directories(platform::userConfigDir().parent_path());
  // Only the parent folder is created, then a plain file takes the config folder's own place.
  // Unlike a folder without write permission, this stops a process running as root too. It is done
  // after launch, so the first thing to meet it is the save.
  std::ofstream(platform::userConfigDir()) << "not a folder";
  act("click purgeLastAnswers");
  act("click saveChanges");
  EXPECT_TRUE(app().hasUnsavedChanges.get());
  EXPECT_FALSE(hasQuit());
  EXPECT_NE(statusText().find("Not saved"), std::string::npos) << statusText();
  // The sheet is already up here without a quit() from the test: the click on saveChanges leads to
  // it when the write fails.
  EXPECT_EQ(sheetMessage(), "Changes have not been saved.");
  act("click alertButton1000");  // Save in the sheet fails the same way
  EXPECT_FALSE(hasQuit());
  EXPECT_TRUE(app().hasUnsavedChanges.get());
  EXPECT_TRUE(app().purgeLastAnswers.get());
  // The failed save closes the sheet but does not quit, and the edit is still in the model.
  EXPECT_EQ(window().attachedSheet(), nullptr);
  // A second request must raise the sheet again, so the earlier unfinished one may not leave the
  // application stuck or let it quit.
  quit();
  EXPECT_EQ(sheetMessage(), "Changes have not been saved.");
}

TEST_F(RelayconfigTest, ClearingSavedAnswersRemovesOnlyTheCacheFile) {
  launch();
  const std::filesystem::path cache = app().savedAnswersCache();
  EXPECT_EQ(cache, platform::userCacheDir() / (std::string(kPopupDomain) + ".lastanswers"));
  std::filesystem::create_directories(cache.parent_path());
  std::ofstream(cache) << "answers";
  const struct {
    const char* message;
    const char* informative;
  } expected[] = {{"Saved Answers Cleared Successfully", ""}, {"No Saved Answers were found.", ""}};
  // The same click twice: the first finds the file and removes it, the second finds nothing, which
  // is reported as a message of its own and not as a failure.
  for (const auto& e : expected) {
    act("click clearSavedAnswers");
    EXPECT_EQ(sheetMessage(), e.message);
    EXPECT_EQ(sheetInformative(), e.informative);
    // The sheet is dismissed before the next pass so that the message read there belongs to the
    // new click.
    act("click alertButton1000");
  }
  EXPECT_FALSE(std::filesystem::exists(cache));

  // A folder at the cache path: the failure with the system's description,
  // and the folder with its contents stays.
  std::filesystem::create_directories(cache / "inside");
  act("click clearSavedAnswers");
  EXPECT_EQ(sheetMessage(), "Failed to clear Saved Answers");
  EXPECT_EQ(sheetInformative(), "Is a directory");
  EXPECT_TRUE(std::filesystem::exists(cache / "inside"));
  act("click alertButton1000");
  // Clearing answers acts on the cache at once and is no settings edit, so even the failed attempt
  // leaves nothing to save.
  EXPECT_FALSE(app().hasUnsavedChanges.get());
}

TEST_F(RelayconfigTest, ReleasingTheApplicationRevertsPendingDefaultsEdits) {
  launch();
  // With immediate applying off, the value set next stays pending, which gives the release
  // something to revert.
  app().appDefaults->setAppliesImmediately(false);
  ASSERT_TRUE(app().appDefaults->setValue("SomeKey", 1));
  EXPECT_TRUE(app().appDefaults->hasUnappliedChanges());
  // The pointer is taken before the release and used after it, so this test relies on the
  // controller outliving the application object.
  platform::ui::UserDefaultsController* controller = app().appDefaults;
  app_.reset();
  EXPECT_FALSE(controller->hasUnappliedChanges());
  // Puts back immediate applying, since the controller lives on beyond this application.
  controller->setAppliesImmediately(true);
}

// The settings application has no menu or toolbar of its own: its window's
// buttons and field are its commands. Each reaches its receiver, and
// nothing is disabled without a reason.
TEST_F(RelayconfigTest, EveryCommandOfTheWindowReachesAReceiver) {
  launch();
  std::vector<platform::ui::WalkedItem> items = platform::ui::walkMainMenu();
  EXPECT_TRUE(items.empty()) << "a main menu appeared: walk it here";
  EXPECT_EQ(window().toolbar(), nullptr);
  window().makeKeyAndOrderFront();
  items = platform::ui::walkWindowControls(window());
  std::vector<std::string> actions;
  for (const auto& item : items) actions.push_back(item.action);
  // The comparison covers order and number too, so a further control that the walk reports with an
  // action has to be added to this list.
  EXPECT_EQ(actions, (std::vector<std::string>{"changePurgeTime:", "clearSavedAnswers:",
                                               "discardChanges:", "saveChanges:"}));
  std::string faults;
  // The faults are joined into one text so that a failure prints all of them together.
  for (const std::string& fault : platform::ui::menuWalkFaults(items, {})) faults += fault + "\n";
  EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
}  // namespace relayconfig::testing
