// The ink level panel over small model lists: which layout and buttons a
// feature level gives, the column's height, and the rows made of the
// printer's status entries.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/supplies/InkLevelViewController.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "printercore/manual_urls.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "supplies_test_support.h"
#include "test_bundle.h"

namespace {

using caretaker::supplies::InkLevelView;
using caretaker::supplies::InkLevelViewController;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;

// Builds a model list's InkLevel section: each ink sits under its key with a Name and an array of
// "r,g,b" strings counted 0 to 255. The keys matter, since a status entry names its ink by them:
// "K" leads to Black, and "0,0,0" comes out as the opaque colour {0, 0, 0, 1}.
Dictionary inkSection(bool withWaste) {
  Dictionary section{
      {"SupportInk",
       Dictionary{{"C", Dictionary{{"Name", "Cyan"}, {"Color", Array{"0,255,255"}}}},
                  {"M", Dictionary{{"Name", "Magenta"}, {"Color", Array{"255,0,255"}}}},
                  {"Y", Dictionary{{"Name", "Yellow"}, {"Color", Array{"255,255,0"}}}},
                  {"K", Dictionary{{"Name", "Black"}, {"Color", Array{"0,0,0"}}}}}}};
  // Without a waste ink the key is absent, not an empty dictionary. The column test relies on this
  // to get a panel with no maintenance view.
  if (withWaste)
    section.set("SupportWasteInk",
                Dictionary{{"WT-01", Dictionary{{"Name", "Box"}, {"Color", Array{"96,96,96"}}}}});
  return section;
}

// A bundle whose model 611 has the feature level, with the installed
// layout and texts of the panel.
std::unique_ptr<ScratchBundle> bundleWith(std::int64_t featureLevel, bool withWaste) {
  // The caller has to keep the returned bundle: destroying it brings the installed bundle back.
  // The tests hold it in a local declared before the controller, so the controller is destroyed
  // first.
  return std::make_unique<ScratchBundle>(std::map<std::string, std::string>{
      {"611ZEPPrinterInfo.plist",
       plistText(Dictionary{{"ID", 611},
                            {caretaker::VQPrinterInformation::kFeatureLevelKey, featureLevel},
                            {"InkLevel", inkSection(withWaste)}})},
      {"ZEPInkInfo.plist", suppliestest::installedResource("ZEPInkInfo.plist")},
      {"ZEPLocalizeInkInfo.plist", suppliestest::installedResource("ZEPLocalizeInkInfo.plist")},
      {"Caution.tiff", suppliestest::installedResource("Caution.tiff")}});
}

// The model number 611 matches the ID and the file name that bundleWith writes, so that bundle
// must be in place before this is called. The record gets no PPD path, which is why the EID button
// stays hidden in these tests.
std::unique_ptr<InkLevelViewController> panel(platform::ui::View& mainView) {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 611;
  return std::make_unique<InkLevelViewController>(
      std::make_shared<caretaker::VQUtilityInkInformation>(),
      std::make_shared<caretaker::VQPrinterInformation>(record),
      std::make_shared<caretaker::VQUtilityLocalizeInk>(611), nullptr, &mainView);
}

class InkLevelPanel : public ::testing::Test {
 protected:
  // The application is one shared object, and the tool-tip test leaves it laid out right to left.
  // The reset keeps that from reaching the next test.
  void TearDown() override { platform::ui::Application::shared().reset(); }
  // The tank views are expected to be 440 wide, 40 less than this view. The controller is handed a
  // plain pointer to it; as a member of the fixture it outlives the controllers, which are locals
  // of the tests.
  platform::ui::View mainView_{platform::ui::makeRect(0, 0, 480, 300)};
};

TEST_F(InkLevelPanel, TheFeatureLevelChoosesTheLayoutAndItsButtons) {
  struct Case {
    std::int64_t featureLevel;
    bool eidLayout, eidButton, detailButton;
  };
  // The levels stand in pairs on either side of each change: the detail button appears at 20071
  // and goes at 20103, where the EID layout and its button begin; at 20143 the layout stays but
  // the button goes.
  const Case cases[] = {
      {20070, false, false, false}, {20071, false, false, true}, {20102, false, false, true},
      {20103, true, true, false},   {20142, true, true, false},  {20143, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.featureLevel);
    // Each case needs its own bundle, because the feature level is read from the model's property
    // list and not passed to the controller.
    auto bundle = bundleWith(c.featureLevel, false);
    auto controller = panel(mainView_);
    EXPECT_EQ(controller->isEIDLayout(), c.eidLayout);
    // Both layouts show the tanks the printer reported.
    EXPECT_NE(controller->zep_inkLevelView(), nullptr);
    EXPECT_EQ(controller->zep_EIDButton() != nullptr, c.eidButton);
    EXPECT_EQ(controller->zep_detailButton() != nullptr, c.detailButton);
    EXPECT_EQ(controller->zep_messageField() != nullptr, !c.eidLayout);
    // The update button belongs to both layouts, so it is asked for in every case.
    ASSERT_NE(controller->zep_updateButton(), nullptr);
    // Without a PPD there is no PDR number: the EID button stays hidden.
    if (c.eidButton) {
      EXPECT_TRUE(controller->zep_EIDButton()->isHidden());
    }
  }
}

// EID layout: 20 + title + (10 + tanks) [+ (10 + separator) + (10 +
// maintenance title) + (10 + waste tank)] + (10 + update button) + 22.
TEST_F(InkLevelPanel, TheColumnStacksTheTanksAndTheMaintenanceBox) {
  for (const bool withWaste : {false, true}) {
    SCOPED_TRACE(withWaste);
    // 20143 has the EID layout without the EID button, which leaves the update button as the only
    // button height in the sum below.
    auto bundle = bundleWith(20143, withWaste);
    auto controller = panel(mainView_);
    ASSERT_NE(controller->zep_inkLevelView(), nullptr);
    EXPECT_EQ(controller->zep_maintenanceView() != nullptr, withWaste);
    const auto* inks = controller->zep_inkLevelView();
    // Four inks take four tanks of 15 with three gaps of 3 between them: 60 + 9 = 69.
    EXPECT_EQ(inks->frame().size, (platform::ui::Size{440, 69}));
    EXPECT_EQ(inks->zep_drawType(), InkLevelView::kInkTanks);
    // The button's and titles' heights are read from the controls, so the sum checks the stacking
    // and its gaps and does not depend on font metrics.
    const double button = controller->zep_updateButton()->frame().height();
    const auto& subviews = controller->zep_functionView()->subviews();
    // Adds up the text fields that are direct subviews. With a waste ink this already counts the
    // maintenance title, so only the gap above that title is added further down.
    double titles = 0;
    for (const auto& view : subviews)
      if (auto* field = dynamic_cast<platform::ui::TextField*>(view.get()))
        titles += field->frame().height();
    double expected = 20 + titles + 10 + 69 + 10 + button + 22;
    if (withWaste) {
      // The 46 added are gap 10 and separator 1, gap 10 above the title, then waste tank 15 and
      // gap 10. The title's own height is already in titles.
      expected += 10 + 1 + 10 + 15 + 10;  // separator, title gap, waste tank
      const auto* waste = controller->zep_maintenanceView();
      EXPECT_EQ(waste->frame().size, (platform::ui::Size{440, 15}));
      EXPECT_EQ(waste->zep_drawType(), InkLevelView::kWasteInk);
      // The button row stands 20 above the bottom of a view that ends 22
      // below the stacked button: 12 between the waste tank and the row.
      EXPECT_EQ(waste->frame().minY(), controller->zep_updateButton()->frame().maxY() + 12);
    }
    EXPECT_EQ(controller->zep_functionView()->frame().height(), expected);
    // The y axis runs upwards, so minY is the distance of the button row from the bottom of the
    // view.
    EXPECT_EQ(controller->zep_updateButton()->frame().minY(), 20);
  }
}

// Status entries become rows: names and colours from the model list, the
// icon by status, message and marker as given; a waste entry without a
// name takes the model's first waste ink for both.
TEST_F(InkLevelPanel, StatusEntriesBecomeRowsOfTheModelsInks) {
  auto bundle = bundleWith(20143, true);
  auto controller = panel(mainView_);
  // The four entries are a complete one, one with a colour and an icon number that are not known,
  // one without a colour, and a value that is no dictionary at all.
  const auto rows = controller->inkLevelInformationArray(Array{
      Dictionary{{"color", "K"}, {"level", 12}, {"icon", 1}, {"name", "T01K"}, {"msg", "Low"}},
      Dictionary{{"color", "Gold"}, {"level", 5}, {"icon", 7}}, Dictionary{{"level", 50}},
      platform::Value("not an entry")});
  // Every entry gives a row, even the one that is no dictionary, so a row's index equals its
  // entry's index. Skipping unusable rows is left to the view, which passes over those without a
  // name.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].displayName, "Black");
  EXPECT_EQ(rows[0].tankColours, (std::vector<caretaker::Colour>{{0, 0, 0, 1}}));
  EXPECT_EQ(rows[0].level, 12);
  EXPECT_NE(rows[0].icon, nullptr);
  EXPECT_EQ(rows[0].markerName, "T01K");
  EXPECT_EQ(rows[0].errorMessage, "Low");
  // An unknown colour and icon: no name (no row drawn), no colours, no icon.
  EXPECT_EQ(rows[1].displayName, std::nullopt);
  EXPECT_EQ(rows[1].tankColours, std::nullopt);
  EXPECT_EQ(rows[1].icon, nullptr);
  EXPECT_EQ(rows[2].displayName, std::nullopt);
  // The string has no level to read, and the row keeps that as "no level" instead of turning it
  // into 0.
  EXPECT_EQ(rows[3].level, std::nullopt);

  const auto waste =
      controller->wasteInkLevelInformationArray(Array{Dictionary{{"level", 20}, {"icon", 0}}});
  ASSERT_EQ(waste.size(), 1u);
  // The display name is the waste ink's Name, while the marker is its key in SupportWasteInk.
  EXPECT_EQ(waste[0].displayName, "Box");
  EXPECT_EQ(waste[0].markerName, "WT-01");
  EXPECT_EQ(waste[0].level, 20);
  EXPECT_EQ(waste[0].icon, nullptr);
}

// A level outside 0 to 100 is shown clamped and an ink the model list does
// not hold is left out (no name, no row); each is written once to standard
// error, however often the levels are read again.
TEST_F(InkLevelPanel, UnknownInksAndLevelsOutOfRangeAreNotedOnce) {
  auto bundle = bundleWith(20143, true);
  auto controller = panel(mainView_);
  // Two unknown inks, one level above and one below the range, then both ends of the range, which
  // must pass unchanged.
  const Array levels{Dictionary{{"color", "ZZ"}, {"level", 50}},
                     Dictionary{{"color", "Q9"}, {"level", 30}},
                     Dictionary{{"color", "C"}, {"level", 999}},
                     Dictionary{{"color", "M"}, {"level", -7}},
                     Dictionary{{"color", "Y"}, {"level", 100}},
                     Dictionary{{"color", "K"}, {"level", 0}}};
  // Capturing starts once the controller exists, so the text holds what the three reads below
  // write and nothing from building the panel.
  testing::internal::CaptureStderr();
  const auto rows = controller->inkLevelInformationArray(levels);
  // Reads the same entries a second time; a note repeated per read would make the counts below 2.
  controller->inkLevelInformationArray(levels);
  const auto waste =
      controller->wasteInkLevelInformationArray(Array{Dictionary{{"level", 150}}});
  const std::string log = testing::internal::GetCapturedStderr();

  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].displayName, std::nullopt);
  EXPECT_EQ(rows[1].displayName, std::nullopt);
  // The levels expected for rows 2 to 5: 999 becomes 100, -7 becomes 0, and 100 and 0 stay. Rows 0
  // and 1 are the unknown inks, hence the i + 2.
  const std::optional<std::int64_t> shown[] = {100, 0, 100, 0};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(rows[i + 2].level, shown[i]) << i;
  ASSERT_EQ(waste.size(), 1u);
  EXPECT_EQ(waste[0].level, 100);

  // Counts the places where a text occurs. The search resumes one character after each hit, so it
  // moves on and ends when find returns npos.
  const auto count = [&log](const std::string& text) {
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  // The two unknown inks are counted apart: a single flag for "already noted" would let ZZ through
  // and swallow Q9.
  EXPECT_EQ(count("reported the ink \"ZZ\", which the model list of model 611 does not hold"),
            1u)
      << log;
  EXPECT_EQ(count("reported the ink \"Q9\""), 1u) << log;
  EXPECT_EQ(count("the level 999 for the ink \"C\", outside 0 to 100; it is shown as 100"), 1u)
      << log;
  EXPECT_EQ(count("the level -7 for the ink \"M\", outside 0 to 100; it is shown as 0"), 1u)
      << log;
  // The waste entry names no ink, so the note carries the key of the model's first waste ink.
  EXPECT_EQ(count("the level 150 for the ink \"WT-01\""), 1u) << log;
  EXPECT_EQ(count("\"Y\""), 0u) << "within the range: " << log;
}

TEST_F(InkLevelPanel, TheToolTipIsWordedByTheController) {
  auto bundle = bundleWith(20143, false);
  auto controller = panel(mainView_);
  // These are the keys under which the ink level view stores a tank's marker and message as the
  // tool tip's user data.
  const platform::Value data(
      Dictionary{{"InkMarkerName", "T01K"}, {"InkErrMessage", "Ink is running low."}});
  EXPECT_EQ(controller->stringForToolTip(mainView_, 1, {}, data), "T01K : Ink is running low.");
  // The same controller answers differently after this call, so the direction has to be read for
  // each tool tip and not once at construction. Right to left, a right-to-left mark opens the text
  // and the marker is embedded as left-to-right text.
  platform::ui::Application::shared().setUserInterfaceLayoutDirection(
      platform::ui::LayoutDirection::RightToLeft);
  EXPECT_EQ(controller->stringForToolTip(mainView_, 1, {}, data),
            "\u200F\u202AT01K\u202C : Ink is running low.");
  // The layout is still right to left here: without marker and message the text is empty, with no
  // lone directional mark.
  EXPECT_EQ(controller->stringForToolTip(mainView_, 1, {}, platform::Value()), "");
}

// Model 462 (20112: the EID layout with its button) on a queue whose PPD
// holds PDR 11. The EID sheet's guide is the translation filled with the
// OK title twice, never read as a printf format; its show-once box, ticked
// and confirmed, leads to the purchase page at once next time.
class EIDSheet : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui::Application::shared().setHeadless(true); }
  void TearDown() override { platform::ui::Application::shared().reset(); }

  // Makes a panel for model 462 whose PPD gives PDR 11. The bundle with that model's property list
  // has to be in place first, through withGuide or useInstalledBundle. Each call makes a new
  // record and controller on the same window, so a second call stands for opening the panel again.
  std::unique_ptr<InkLevelViewController> panel() {
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelNumber = 462;
    record.zep_modelName = "KLV-P400 Mobile";
    // The PPD is a changed copy written below root_, so that directory has to last as long as the
    // panels that use it.
    record.zep_ppdFilePath =
        suitetest::writePPDVariant(root_.path(), "eid.ppd", "kelvo-klv-s1000-pro.ppd",
                                   {{{"KLVQDEVPDRInfo", ": 11"}}})
            .string();
    auto made = std::make_unique<InkLevelViewController>(
        std::make_shared<caretaker::VQUtilityInkInformation>(),
        std::make_shared<caretaker::VQPrinterInformation>(record),
        std::make_shared<caretaker::VQUtilityLocalizeInk>(462), nullptr, window_.contentView());
    // The sheet is opened from this panel, so its view joins the window's content view and the
    // controller is told its window before a test uses it.
    window_.contentView()->addSubview(made->zep_functionView());
    made->setZep_window(&window_);
    return made;
  }
  void withGuide(const std::string& guide) {
    // Plain assignment would build the new bundle first and destroy the old one afterwards, and
    // the old one's end would then put the installed bundle in place of the new.
    bundle_.reset();  // its end restores the installed bundle
    // The guide goes into the strings file as it stands, so a quote or a backslash in it would
    // need escaping by the caller.
    bundle_ = std::make_unique<ScratchBundle>(std::map<std::string, std::string>{
        {"462ZEPPrinterInfo.plist", suppliestest::installedResource("462ZEPPrinterInfo.plist")},
        {"ZEPInkInfo.plist", suppliestest::installedResource("ZEPInkInfo.plist")},
        {"ZEPLocalizeInkInfo.plist", suppliestest::installedResource("ZEPLocalizeInkInfo.plist")},
        {"English.lproj/Localizable.strings",
         "\"ZEPInkEIDGuide\" = \"" + guide + "\";\n\"ZEPInkEIDBtnOK\" = \"Go\";\n"}});
  }

  suitetest::TempRoot root_{"caretaker-eid"};
  // The guide is written to English.lproj, so the language is fixed to English whatever the
  // machine running the tests uses.
  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  std::unique_ptr<ScratchBundle> bundle_;
  platform::ui::Window window_{platform::ui::Size{480, 300}};
};

TEST_F(EIDSheet, TheGuideIsFilledNotFormatted) {
  // Only %@, its numbered form and %% are replaced; %d, %s, %n and %x stay as text, since there
  // are no such arguments to read. Both values are the same title, so the numbered case shows that
  // the markers are understood, not which value went where.
  const std::pair<std::string, std::string> cases[] = {
      {"Click %@, then %@ again.", "Click Go, then Go again."},
      {"Second %2$@, first %1$@.", "Second Go, first Go."},
      {"%d %s %n %x %@", "%d %s %n %x Go"},
      {"100%% sure: %@", "100% sure: Go"},
  };
  for (const auto& [guide, shown] : cases) {
    SCOPED_TRACE(guide);
    withGuide(guide);
    auto controller = panel();
    ASSERT_NE(controller->zep_EIDButton(), nullptr);
    controller->setupView();
    EXPECT_FALSE(controller->zep_EIDButton()->isHidden()) << "the PPD holds a PDR number";
    // The click goes through the button's own action, so the connection from button to sheet is
    // tested too.
    controller->zep_EIDButton()->performClick();
    auto sheet = controller->zep_guidanceSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->zep_informativeString(), shown);
    sheet->closeSheetWithCancel();
    // The list of opened pages belongs to the shared application and runs on through all cases, so
    // it stays empty only if no cancelled sheet opened a page.
    EXPECT_TRUE(platform::ui::Application::shared().openedURLs().empty());
  }
}

TEST_F(EIDSheet, TheShowOnceChoiceLeadsStraightToThePurchasePage) {
  caretakertest::useInstalledBundle();
  auto controller = panel();
  EXPECT_EQ(controller->zep_pdrInformation(), 11);
  controller->showEIDSheet();
  auto sheet = controller->zep_guidanceSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->isShown());
  auto box = std::dynamic_pointer_cast<platform::ui::Button>(
      sheet->zep_controlsDictionary().at("CheckBox"));
  ASSERT_NE(box, nullptr);
  // The box is ticked before the sheet closes, because the choice counts when it is confirmed with
  // OK.
  box->setState(1);
  sheet->closeSheetWithOK();
  const auto& opened = platform::ui::Application::shared().openedURLs();
  ASSERT_EQ(opened.size(), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means the address begins
  // with this text. RES is the PDR number in hexadecimal: 11 gives B.
  EXPECT_EQ(
      opened[0].rfind("https://" + ZEPUtilsManualRedirectHost() + "/go.cgi?FNC=EID2&RES=B&", 0), 0u)
      << opened[0];
  // The model name "KLV-P400 Mobile" goes into the query with its space written as a plus sign.
  EXPECT_NE(opened[0].find("&DEV=KLV-P400+Mobile&"), std::string::npos) << opened[0];
  EXPECT_NE(opened[0].find("&resid=CA&"), std::string::npos) << opened[0];
  EXPECT_TRUE(controller->checkBoxShowOnceValueFromContainer());

  // Next time: no sheet, the page at once.
  auto next = panel();
  // This is a new controller, so it can know the choice only from where the first one stored it,
  // not from its own state.
  next->showEIDSheet();
  EXPECT_EQ(next->zep_guidanceSheet(), nullptr);
  // The page of the first round is still in the list, so the second one makes two.
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), 2u);
}

}  // namespace
