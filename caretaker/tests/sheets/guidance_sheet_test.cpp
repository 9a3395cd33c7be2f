// The guidance sheet: its layout arithmetic with the fixed text measurer
// (13-point text 6.5 points a character and 17 high, labels 2 + 2 wide
// insets, push buttons 40 wider than their titles and 32 high, the help
// button 21 x 21, check boxes 22 wider than their titles and 18 high), its
// buttons' codes and its end.
//
// The nib's buttons are 86 wide, the printer image 64 x 64, the sheet
// 480 x 176.
#include <gtest/gtest.h>

#include "../test_bundle.h"
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/NotificationSheetController.h"
#include "caretaker/sheet_nibs.h"
#include "platform/ui/nib.h"
#include "platform/ui/sheet.h"
#include "platform/ui/testing.h"
#include "sheet_test_support.h"

namespace caretakertest {
namespace {

using caretaker::GuidanceSheetController;
using platform::ui::Button;
using platform::ui::makeRect;
using platform::ui::Rect;
using platform::ui::Size;

// Runs each sheet against the fixture's main window and records how it ends. The main window holds
// one attached sheet at a time, so a test that shows several hides each one before showing the
// next.
class GuidanceSheet : public SheetTest {
 protected:
  // A sheet shown on the main window, its ends recorded.
  std::shared_ptr<GuidanceSheetController> show(std::shared_ptr<GuidanceSheetController> sheet) {
    // Window, default button and end callback are set before showGuidance, so the sheet is
    // complete when it appears. Options such as the second extra button's visibility must be set
    // by the test before it calls show.
    sheet->setZep_mainWindow(mainWindow.get());
    sheet->okButtonSetDefault();
    // The callback reads the return code from the controller at the end of the sheet, so the
    // recorded code is the one the controller holds at that moment. The receiver is a fixture
    // member and outlives the sheets held by the test bodies.
    sheet->setEndGuidance(&receiver, [this](GuidanceSheetController& s, platform::Dictionary* c) {
      receiver.record(s.returnCode(), c);
    });
    // Set before the sheet is shown, so that an action sent later can compare its sender with this
    // address.
    sheetShown = sheet.get();
    sheet->showGuidance();
    return sheet;
  }
  static Size contentSize(GuidanceSheetController& sheet) { return sheet.window()->contentSize(); }

  RecordingReceiver receiver;
  // Does not own the sheet. It serves for comparing addresses and must not be followed once the
  // test has released its sheet.
  GuidanceSheetController* sheetShown = nullptr;
};

// The expected frames have their origin at the bottom left, while the distances run from the top.
// With a content height of 128 the message lies at 128 - 20 - 19 = 89 and the informative text at
// 89 - 10 - 19 = 60. From the right, OK starts at 420 - 20 - 86 = 314 and Cancel at 314 - 10 - 86
// = 218.
TEST_F(GuidanceSheet, ImageHiddenTextsAndButtonsStandAtTheirDistances) {
  // Message and informative text one line each: 19 high (17 + 2), 420 - 40
  // = 380 wide. Button row 86 + 20 + 86 + 30 + 86 + 10 = 318 fits 420.
  auto sheet = show(std::make_shared<GuidanceSheetController>(
      true, Size{420, 200}, "Clean the heads?", "It takes about a minute.", "OK", "Cancel",
      std::nullopt, 0, std::nullopt));
  ASSERT_EQ(mainWindow->attachedSheet(), sheet->window());
  // The stored size keeps the height of 200 it was given; the window's content takes its height
  // from the layout, 128.
  EXPECT_EQ(sheet->zep_sheetSize(), (Size{420, 200}));
  // Top to bottom: 20, message 19, 10, informative 19, 8, OK 32, 20 = 128.
  EXPECT_EQ(contentSize(*sheet), (Size{420, 128}));
  EXPECT_EQ(sheet->zep_messageField()->frame(), makeRect(20, 89, 380, 19));
  EXPECT_EQ(sheet->zep_informativeField()->frame(), makeRect(20, 60, 380, 19));
  EXPECT_EQ(sheet->zep_okButton()->frame(), makeRect(314, 20, 86, 32));
  EXPECT_EQ(sheet->zep_cancelButton()->frame(), makeRect(218, 20, 86, 32));
  EXPECT_EQ(sheet->zep_extraButton()->frame(), makeRect(20, 20, 86, 32));
  EXPECT_TRUE(sheet->zep_printerImage()->isHidden());
  EXPECT_EQ(sheet->window()->defaultButton(), sheet->zep_okButton());
  EXPECT_TRUE(sheet->window()->contentView()->lastLayoutReport().unsatisfiable.empty());

  // The formats name the views of their dictionaries.
  std::vector<std::string> sources;
  for (const auto& c : sheet->window()->contentView()->constraints()) sources.push_back(c.source);
  // Each format has to be present, whatever its place in the list, and other constraints may stand
  // beside them. The last one is the message width, 420 - 40 = 380.
  for (const char* format :
       {"|-(20)-[messageField]-(20)-|", "V:|-(20)-[text]",
        "V:[messageField]-(10)-[informativeField]", "V:[informativeField]-[okButton]",
        "[cancelButton]-(10)-[okButton]", "[extraButton]-(>=10)-[cancelButton]", "[view(==380)]"})
    EXPECT_NE(std::find(sources.begin(), sources.end(), format), sources.end()) << format;
}

// The given width of 300 is less than either row needs. The sheet grows to the row plus 2, and the
// message width must follow the new value: 384.5 - 40 = 344.5, not 300 - 40 = 260.
TEST_F(GuidanceSheet, ARowWiderThanTheSheetWidensItBeforeTheMessageWidthIsTaken) {
  struct Case {
    const char* what;
    GuidanceSheetController::Text extraTitle, cancelTitle;
    double width;  // row width + 2
  };
  const Case cases[] = {
      // "Print a Test Page": 17 x 6.5 + 40 = 150.5; 150.5 + 20 + 86 + 30 + 86 + 10 = 382.5.
      {"a long extra title", "Print a Test Page", "Cancel", 384.5},
      // Without a Cancel title the row still counts the Cancel button:
      // 86 + 20 + 86 + 30 + 86 + 10 = 318.
      {"no Cancel title", std::nullopt, std::nullopt, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sheet = show(std::make_shared<GuidanceSheetController>(
        true, Size{300, 200}, "Clean the heads?", std::nullopt, "OK", c.cancelTitle, c.extraTitle,
        0, std::nullopt));
    EXPECT_EQ(sheet->zep_sheetSize(), (Size{c.width, 200}));
    // Checked both as the computed value and as the field's laid out width, so a message measured
    // before the widening would show up here.
    EXPECT_EQ(sheet->messageWidth(), c.width - 40);
    EXPECT_EQ(sheet->zep_messageField()->frame().width(), c.width - 40);
    EXPECT_EQ(contentSize(*sheet).width, c.width);
    // The button is hidden without a title, yet its 86 points stay in the row width, which is why
    // the second case still expects 320.
    EXPECT_EQ(sheet->zep_cancelButton()->isHidden(), !c.cancelTitle.has_value());
    EXPECT_TRUE(sheet->window()->contentView()->lastLayoutReport().unsatisfiable.empty());
    // Frees the main window for the next case.
    sheet->hideGuidance();
  }
}

// The text block counts from the message's top to the end of the informative text, including the
// 10 between them. While it is lower than the image's 64, OK stands at 20 + 64 + 8 = 92; from 64
// on, the texts decide.
TEST_F(GuidanceSheet, WithTheImageShownOKHangsBelowTheTallerOfImageAndText) {
  struct Case {
    const char* what;
    GuidanceSheetController::Text message, informative;
    double okTop;  // from the sheet's top
  };
  const Case cases[] = {
      // Image 20 to 84: OK 8 below it.
      {"a message shorter than the image", "Clean the heads?", std::nullopt, 92},
      // 19 + 10 + 19 = 48 < 64: still below the image.
      {"message and text shorter than the image", "Clean the heads?", "One minute.", 92},
      // Four lines: 68 + 2 = 70 >= 64: 20 + 70 + 8.
      {"a message taller than the image", "One\nTwo\nThree\nFour", std::nullopt, 98},
      // 19 + 10 + 53 (three lines of 17, + 2) = 82 >= 64: 20 + 19 + 10 + 53 + 8.
      {"texts taller than the image", "Clean the heads?", "One\nTwo\nThree", 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The empty size plays no part in the width when the image is shown; the result is 480 wide.
    auto sheet = show(std::make_shared<GuidanceSheetController>(
        false, Size{}, c.message, c.informative, "OK", "Cancel", std::nullopt, 0, std::nullopt));
    // The nib's width; the message 480 - (64 + 8 + 40) = 368 wide, 8 right of the image.
    const double height = c.okTop + 32 + 20;
    // The height follows from OK's place: 92 + 32 + 20 = 144 for the first case and 110 + 32 + 20
    // = 162 for the last.
    EXPECT_EQ(contentSize(*sheet), (Size{480, height}));
    // The image stays 20 from the top in every case, so its bottom edge is 20 + 64 = 84 below the
    // top however tall the texts are.
    EXPECT_EQ(sheet->zep_printerImage()->frame(), makeRect(20, height - 84, 64, 64));
    EXPECT_EQ(sheet->zep_messageField()->frame().minX(), 92);
    EXPECT_EQ(sheet->zep_messageField()->frame().width(), 368);
    EXPECT_EQ(sheet->zep_messageField()->frame().maxY(), height - 20);
    EXPECT_EQ(sheet->zep_okButton()->frame().maxY(), height - c.okTop);
    EXPECT_FALSE(sheet->zep_printerImage()->isHidden());
    sheet->hideGuidance();
  }
}

// The box is passed in by the caller and placed between the informative text and OK. With the
// image shown it is kept by the controller but gets no place in the window.
TEST_F(GuidanceSheet, ACheckBoxIsLaidOutOnlyWithTheImageHidden) {
  auto box = Button::checkBox("Do not show again");
  box->setIdentifier("checkBox");
  box->sizeToFit();  // 17 x 6.5 + 22 = 132.5 by 18
  auto sheet = show(std::make_shared<GuidanceSheetController>(
      true, Size{420, 200}, "Clean the heads?", "It takes about a minute.", "OK", "Cancel", box));
  ASSERT_EQ(box->superview(), sheet->window()->contentView());
  // Informative ends 68 from the top; 8, box 18, 8, OK 32, 20.
  EXPECT_EQ(contentSize(*sheet), (Size{420, 154}));
  // The box starts 68 + 8 = 76 from the top and ends at 76 + 18 = 94. OK follows 8 below that, at
  // 102.
  EXPECT_EQ(box->frame(), makeRect(20, 154 - 94, 132.5, 18));
  EXPECT_EQ(sheet->zep_okButton()->frame().maxY(), 154 - 102);
  sheet->hideGuidance();

  auto shown = Button::checkBox("Do not show again");
  auto withImage = show(std::make_shared<GuidanceSheetController>(
      false, Size{}, "Clean the heads?", std::nullopt, "OK", "Cancel", shown));
  // The box has no superview, but the dictionary still holds it under its key, so both must be
  // checked to tell "not laid out" from "not kept".
  EXPECT_EQ(shown->superview(), nullptr);
  EXPECT_EQ(withImage->zep_controlsDictionary().count("CheckBox"), 1u);
}

TEST_F(GuidanceSheet, FourButtonsAndTheHelpBezel) {
  // "Help" 26 + 40 = 66 -> 86; "Details" 45.5 + 40 = 85.5 -> 86, 10 right of the extra button.
  auto sheet = std::make_shared<GuidanceSheetController>(
      true, Size{480, 200}, "Clean the heads?", std::nullopt, "OK", "Cancel", "Help", 0, "Details");
  // Has to come before show, since the layout made there decides whether the second extra button
  // gets a place in the row.
  sheet->setHiddenExtra2Button(false);
  show(sheet);
  EXPECT_EQ(sheet->zep_extraButton()->title(), "Help");
  // 20 margin + 86 for the first extra button + 10 gap = 116. Both titles measure less than 86, so
  // the minimum width applies.
  EXPECT_EQ(sheet->zep_extra2Button()->frame(), makeRect(116, 20, 86, 32));
  EXPECT_FALSE(sheet->zep_extra2Button()->isHidden());
  EXPECT_EQ(sheet->zep_cancelButton()->frame().minX(), 480 - 20 - 86 - 10 - 86);
  sheet->hideGuidance();

  // Bezel 9: the help button, untitled whatever the title, 21 wide.
  auto help = show(std::make_shared<GuidanceSheetController>(true, Size{480, 200},
                                                             "Clean the heads?", std::nullopt, "OK",
                                                             "Cancel", "Help", 9, std::nullopt));
  EXPECT_EQ(help->zep_extraButton()->title(), "");
  EXPECT_EQ(help->zep_extraButton()->bezelStyle(), platform::ui::BezelStyle::HelpButton);
  // The help button keeps its own width of 21; the minimum of 86 seen for the titled button does
  // not apply to it.
  EXPECT_EQ(help->zep_extraButton()->frame().width(), 21);
}

// OK, Cancel and the second extra button end with 1, 2 and 4 whatever the panel. The first extra
// button depends on the panel name that the receiver holds: it ends with 3, opens the help and
// stays open, or does nothing.
TEST_F(GuidanceSheet, EachButtonEndsWithItsCodeAndTheExtraButtonsFollowTheirRules) {
  struct Case {
    const char* what;
    // The view's identifier, by which the button is looked up in the content view.
    const char* button;
    std::optional<std::string> panel;
    std::optional<long> code;  // none: the sheet stays open
    int helpOpened;
  };
  const Case cases[] = {
      {"OK", "zep_okButton", "ZEPUtilityCleaning", 1, 0},
      {"Cancel", "zep_cancelButton", "ZEPUtilityCleaning", 2, 0},
      {"extra on the head alignment panel", "zep_extraButton", "ZEPUtilityHeadAlignment", 3, 0},
      {"extra on another panel opens the help", "zep_extraButton", "ZEPUtilityCleaning",
       std::nullopt, 1},
      {"extra without a panel name does nothing", "zep_extraButton", std::nullopt, std::nullopt, 0},
      {"second extra", "zep_extra2Button", std::nullopt, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the ends and the help count of the previous case. Assigning to the member keeps its
    // address, which the sheets use as their end target.
    receiver = RecordingReceiver{};
    receiver.panelName = c.panel;
    auto sheet = std::make_shared<GuidanceSheetController>(
        true, Size{480, 200}, "Clean?", std::nullopt, "OK", "Cancel", "Help", 0, "More");
    sheet->setHiddenExtra2Button(false);
    show(sheet);
    // The search goes through the window's view tree, so it also shows that the button is really
    // in the sheet.
    auto* button = platform::ui::find<Button>(*sheet->window()->contentView(), c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(platform::ui::click(*button));
    EXPECT_EQ(receiver.helpOpened, c.helpOpened);
    if (c.code) {
      ASSERT_EQ(receiver.ends.size(), 1u);
      EXPECT_EQ(receiver.ends[0].code, *c.code);
      EXPECT_EQ(sheet->zep_returnCode(), *c.code);
      EXPECT_TRUE(receiver.ends[0].hadContext);  // the guide info
      // By the time the click returns, the sheet is detached and its window closed, so such a case
      // needs no hideGuidance.
      EXPECT_EQ(mainWindow->attachedSheet(), nullptr);
      EXPECT_FALSE(sheet->window()->isVisible());
    } else {
      EXPECT_TRUE(receiver.ends.empty());
      EXPECT_EQ(mainWindow->attachedSheet(), sheet->window());
      // This case left the sheet attached, so it has to be taken off before the next one is shown.
      sheet->hideGuidance();
    }
  }
}

// A target and selector of its own replace an extra button's built-in behaviour, so neither code 3
// nor code 4 is reported and the sheet stays attached.
TEST_F(GuidanceSheet, ExtraButtonsWithTheirOwnActionsKeepTheSheetOpen) {
  platform::ui::Responder target;
  std::vector<std::string> sent;
  // The sender is the sheet's controller, not the clicked button. A handler can therefore reach
  // the sheet through it.
  target.addAction("openHelp:", [&](platform::ui::Object* sender) {
    sent.push_back("openHelp:" + std::string(sender == sheetShown ? " from the sheet" : ""));
  });
  target.addAction("showMore:", [&](platform::ui::Object*) { sent.push_back("showMore:"); });
  auto sheet = std::make_shared<GuidanceSheetController>(
      true, Size{480, 200}, "Clean?", std::nullopt, "OK", "Cancel", "Help", 9, "More");
  sheet->setExtraTarget(&target);
  sheet->setExtraSelector("openHelp:");
  sheet->setExtra2Target(&target);
  sheet->setExtra2Selector("showMore:");
  sheet->setHiddenExtra2Button(false);
  // On this panel the first extra button would otherwise end the sheet with 3, so the empty list
  // of ends below proves that the custom action takes precedence.
  receiver.panelName = "ZEPUtilityHeadAlignment";
  show(sheet);
  platform::ui::click(*sheet->zep_extraButton());
  platform::ui::click(*sheet->zep_extra2Button());
  EXPECT_EQ(sent, (std::vector<std::string>{"openHelp: from the sheet", "showMore:"}));
  EXPECT_TRUE(receiver.ends.empty());
  EXPECT_EQ(mainWindow->attachedSheet(), sheet->window());
}

// hideGuidance takes the sheet down without calling the end callback, in contrast to a click on a
// button. The controller remains usable afterwards and keeps its callback.
TEST_F(GuidanceSheet, HidingEndsTheSheetWithoutTheEndTarget) {
  auto sheet = show(std::make_shared<GuidanceSheetController>(
      true, Size{420, 200}, "Clean?", std::nullopt, "OK", "Cancel", std::nullopt, 0, std::nullopt));
  sheet->hideGuidance();
  EXPECT_EQ(mainWindow->attachedSheet(), nullptr);
  EXPECT_FALSE(sheet->window()->isVisible());
  EXPECT_TRUE(receiver.ends.empty());
  sheet->hideGuidance();  // not shown: nothing

  // Shown again through zepGuidanceEnd, the entries join the guide info.
  sheet->zepGuidanceEnd(platform::Dictionary{{"Feeder", "Rear"}});
  ASSERT_EQ(mainWindow->attachedSheet(), sheet->window());
  platform::ui::click(*sheet->zep_okButton());
  ASSERT_EQ(receiver.ends.size(), 1u);
  // find gives a pointer that is null for a missing key, hence the assertion before the value is
  // read.
  const platform::Value* feeder = receiver.ends[0].context.find("Feeder");
  ASSERT_NE(feeder, nullptr);
  EXPECT_EQ(*feeder->asString(), "Rear");
}

TEST_F(GuidanceSheet, MissingTextsAndImageStillShowASheet) {
  // Made before the sheet, so that the controller finds no image when it looks for one, and kept
  // until the end of the test.
  ScratchBundle empty({});  // no "Printer" image, no texts
  auto sheet = show(std::make_shared<GuidanceSheetController>(
      false, Size{}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0,
      std::nullopt));
  EXPECT_EQ(mainWindow->attachedSheet(), sheet->window());
  EXPECT_EQ(sheet->zep_printerImage()->image(), nullptr);
  // Fields without a text are taken out of the view tree, while Cancel without a title is merely
  // hidden. OK stays, with an empty title, so the sheet can still be closed.
  EXPECT_EQ(sheet->zep_messageField()->superview(), nullptr);
  EXPECT_EQ(sheet->zep_informativeField()->superview(), nullptr);
  EXPECT_EQ(sheet->zep_okButton()->title(), "");
  EXPECT_TRUE(sheet->zep_cancelButton()->isHidden());
  platform::ui::click(*sheet->zep_okButton());
  ASSERT_EQ(receiver.ends.size(), 1u);
  EXPECT_EQ(receiver.ends[0].code, 1);
}

TEST_F(GuidanceSheet, WithoutAMainWindowNothingIsShownAndADestroyedSheetLeavesItsWindow) {
  auto lonely = std::make_shared<GuidanceSheetController>();
  // Without a main window there is nothing to attach to. The nib's window exists all the same, but
  // it is not brought up.
  lonely->showGuidance();
  EXPECT_NE(lonely->window(), nullptr);
  EXPECT_FALSE(lonely->window()->isVisible());

  auto sheet = show(std::make_shared<GuidanceSheetController>(
      true, Size{420, 200}, "Clean?", std::nullopt, "OK", "Cancel", std::nullopt, 0, std::nullopt));
  ASSERT_NE(mainWindow->attachedSheet(), nullptr);
  // Releases the test's reference while the sheet is still attached. Destroying the controller
  // must detach its window, and like hiding it reports no end.
  sheet.reset();
  EXPECT_EQ(mainWindow->attachedSheet(), nullptr);
  EXPECT_TRUE(receiver.ends.empty());
}

TEST_F(GuidanceSheet, TheNibsAreBuildersOfTheApplicationsTableForTheirControllersOnly) {
  caretaker::registerSheetNibs();
  auto& registry = platform::ui::NibRegistry::shared();
  EXPECT_TRUE(registry.contains(caretaker::kSheetNibTable, "GuidanceSheet"));
  EXPECT_TRUE(registry.contains(caretaker::kSheetNibTable, "NotificationSheet"));
  // A plain Object is not the controller type the builders expect, so both must refuse it as the
  // nib's owner and return false.
  platform::ui::Object stranger;
  EXPECT_FALSE(registry.loadNibNamed(caretaker::kSheetNibTable, "GuidanceSheet", &stranger));
  EXPECT_FALSE(registry.loadNibNamed(caretaker::kSheetNibTable, "NotificationSheet", &stranger));

  GuidanceSheetController sheet;
  ASSERT_NE(sheet.window(), nullptr);
  // Loading connects both directions: the window knows its controller, and the buttons send their
  // actions to it by selector name. Renaming an action in the nib or in the controller alone would
  // break this link.
  EXPECT_EQ(sheet.window()->windowController(), &sheet);
  EXPECT_EQ(sheet.zep_okButton()->target(), &sheet);
  EXPECT_EQ(sheet.zep_okButton()->action(), "closeSheetWithOK:");
  EXPECT_EQ(sheet.zep_extra2Button()->action(), "extra2ButtonClick:");
}

TEST_F(GuidanceSheet, ASheetWhoseNibCannotBeLoadedBuildsTheBuiltInOne) {
  caretaker::registerSheetNibs();
  auto& registry = platform::ui::NibRegistry::shared();
  // A builder that reports failure and leaves the nib as it was, to force the controllers onto
  // their built-in windows.
  const auto failing = [](platform::ui::Nib&, platform::ui::Object*) { return false; };
  // Added after registerSheetNibs under the same names, so that these builders take the place of
  // the real ones.
  registry.add(caretaker::kSheetNibTable, "GuidanceSheet", failing);
  registry.add(caretaker::kSheetNibTable, "NotificationSheet", failing);
  auto sheet = show(std::make_shared<GuidanceSheetController>(
      true, Size{420, 200}, "Clean the heads?", "It takes about a minute.", "OK", "Cancel",
      std::nullopt, 0, std::nullopt));
  caretaker::NotificationSheetController status(mainWindow.get());
  // The registry is shared by the whole process. The real builders are put back before the first
  // assertion, because a failing ASSERT leaves the test at once and later tests would meet the
  // failing ones.
  registry.add(caretaker::kSheetNibTable, "GuidanceSheet", caretaker::buildGuidanceSheetNib);
  registry.add(caretaker::kSheetNibTable, "NotificationSheet",
               caretaker::buildNotificationSheetNib);

  // Laid out as from the registered nib (the first test's frames).
  ASSERT_EQ(mainWindow->attachedSheet(), sheet->window());
  EXPECT_EQ(contentSize(*sheet), (Size{420, 128}));
  EXPECT_EQ(sheet->zep_okButton()->frame(), makeRect(314, 20, 86, 32));
  // Ends the guidance sheet, which leaves the main window free for the status sheet shown below.
  platform::ui::click(*sheet->zep_okButton());
  ASSERT_EQ(receiver.ends.size(), 1u);
  EXPECT_EQ(receiver.ends[0].code, 1);

  ASSERT_NE(status.window(), nullptr);
  // The built-in window must give the same message rectangle as the nib, because the status
  // sheet's layout starts from it.
  EXPECT_EQ(status.zep_defaultTextRect(), makeRect(92, 72, 308, 32));
  status.showSheet("Cleaning.", 1, platform::Value());
  EXPECT_TRUE(status.zep_isShown());
}

}  // namespace
}  // namespace caretakertest
