// The cartridge panel of the installed model 352 (three cartridge types
// -2, 1 and 6, the third the default) over queue PPDs that hold a stored
// choice or none, and over a list whose explanations do not match.
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/supplies/InkCartridgeViewController.h"
#include "platform/ui/application.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "supplies_test_support.h"
#include "test_bundle.h"

namespace {

using caretaker::supplies::InkCartridgeViewController;

// Captures guidance sheet requests in place of showing them, which lets the tests read the Apply
// question and call its didEnd callback themselves. The fixture builds the cartridge controller
// directly for model 352, optionally with a queue PPD written to a temporary directory. From there
// the tests follow the choice from the PPD to the pop-up's selected item, on to the cartridge type
// and the explanation, and up to the question Apply asks. The last test swaps in a scratch bundle
// to vary the explanations.
class RecordedSheets : public caretaker::GuidanceSheetPresenter {
 public:
  std::shared_ptr<caretaker::GuidanceSheetController> showGuidance(
      caretaker::GuidanceSheetRequest request) override {
    shown.push_back(std::move(request));
    return nullptr;
  }
  std::vector<caretaker::GuidanceSheetRequest> shown;
};

class InkCartridgePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    caretakertest::useInstalledBundle();
    caretaker::GuidanceSheetPresenter::setCurrent(&sheets_);
  }
  // Clears the pointer to sheets_ before the fixture's members are destroyed, and resets the
  // shared Application between tests.
  void TearDown() override {
    caretaker::GuidanceSheetPresenter::setCurrent(nullptr);
    platform::ui::Application::shared().reset();
  }
  // Without a ppd argument the record holds no PPD path, so there is no stored choice to find. The
  // controller gets mainView_ as a raw pointer; it is a local of each test and so is gone before
  // the fixture's view is.
  std::unique_ptr<InkCartridgeViewController> panel(std::optional<std::string> ppd = std::nullopt,
                                                    bool remote = false) {
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelNumber = 352;
    record.zep_ppdFilePath = std::move(ppd);
    record.zep_isRemote = remote;
    return std::make_unique<InkCartridgeViewController>(
        std::make_shared<caretaker::VQUtilityInkCartridgeInformation>(),
        std::make_shared<caretaker::VQPrinterInformation>(record),
        std::make_shared<caretaker::VQUtilityLocalizeCartridge>(352), &mainView_);
  }
  // Writes a PPD under root_ and returns its path. A stored value of "6" puts ": 6" after the
  // KLVQUTILCartridgeSetting keyword; without one the variant stays empty and the base PPD is
  // written with no such choice.
  std::string ppdWith(const std::string& name, std::optional<std::string> stored) {
    suitetest::PPDVariant variant;
    if (stored) variant = {{{"KLVQUTILCartridgeSetting", ": " + *stored}}};
    return suitetest::writePPDVariant(root_.path(), name, "kelvo-klv-s1000-pro.ppd", variant)
        .string();
  }

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  suitetest::TempRoot root_{"caretaker-cartridge"};
  RecordedSheets sheets_;
  platform::ui::View mainView_{platform::ui::makeRect(0, 0, 480, 300)};
};

TEST_F(InkCartridgePanel, ThePopUpListsTheTypesAndExplainsTheChosenOne) {
  auto controller = panel();
  auto* popUp = controller->zep_cartridgePopUp();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->itemTitles(),
            (std::vector<std::string>{"Black Only", "Colour Only", "Black and Colour"}));
  ASSERT_NE(controller->zep_messageField(), nullptr);
  // No stored choice: the model's default, the third item.
  controller->inkCartridgeSelect();
  EXPECT_EQ(popUp->indexOfSelectedItem(), 2);
  EXPECT_EQ(controller->zep_messageField()->stringValue(), "Prints with both cartridges.");
  popUp->selectItemAtIndex(0);
  // The test calls the selection handler itself after changing the item, and that call refreshes
  // the explanation.
  controller->inkCartridgeSelect();
  EXPECT_EQ(controller->zep_messageField()->stringValue(),
            "Prints with the black cartridge alone, also when the colour cartridge is empty.");
  // The pop-up index is not the cartridge type: items 0, 1 and 2 stand for -2, 1 and 6, so a
  // negative type is a valid result here and not an error value.
  const std::pair<long, std::int32_t> types[] = {{0, -2}, {1, 1}, {2, 6}};
  for (const auto& [index, type] : types) {
    popUp->selectItemAtIndex(index);
    EXPECT_EQ(controller->selectedCartridgeType(), type) << index;
  }
  controller->defaultsButtonClick();
  EXPECT_EQ(popUp->indexOfSelectedItem(), 2);
  ASSERT_NE(controller->zep_applyButton(), nullptr);
  ASSERT_NE(controller->zep_defaultButton(), nullptr);
}

// The queue's PPD decides for a local queue; a type the model does not
// have is the first item; a remote queue and a PPD without the keyword
// show the default.
TEST_F(InkCartridgePanel, TheStoredChoiceComesFromALocalQueuesPPD) {
  struct Case {
    std::optional<std::string> stored;
    bool remote;
    long index;
  };
  // "99" and a missing choice end differently: an unknown type selects item 0, while no stored
  // value selects the default, item 2. The two rows storing "1" differ only in remote, and the
  // remote one ignores the PPD and shows item 2.
  const Case cases[] = {{"6", false, 2},  {"1", false, 1}, {"-2", false, 0},
                        {"99", false, 0}, {"1", true, 2},  {std::nullopt, false, 2}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(none)") + (c.remote ? " remote" : ""));
    // The counter gives each case its own file, q0.ppd to q5.ppd, so no case reads a PPD left by
    // another.
    auto controller = panel(ppdWith("q" + std::to_string(n++) + ".ppd", c.stored), c.remote);
    // The stored choice is read by this explicit call, so it has to come before the selected item
    // is checked.
    controller->loadSettingFromPPD();
    EXPECT_EQ(controller->zep_cartridgePopUp()->indexOfSelectedItem(), c.index);
  }
}

TEST_F(InkCartridgePanel, ApplyAsksFirstAndCancelStoresNothing) {
  auto controller = panel();
  controller->zep_applyButton()->performClick();
  // One click leads to one question; the assertion also protects the index used below.
  ASSERT_EQ(sheets_.shown.size(), 1u);
  EXPECT_EQ(sheets_.shown[0].messageString,
            "The printer will print with the chosen cartridges from now on.");
  EXPECT_EQ(sheets_.shown[0].okButtonTitle, "OK");
  EXPECT_EQ(sheets_.shown[0].cancelButtonTitle, "Cancel");
  EXPECT_TRUE(sheets_.shown[0].okButtonIsDefault);
  // The callback has to be set before it can be called by hand.
  ASSERT_TRUE(sheets_.shown[0].didEnd);
  // Without a maintenance object both ends only drop the sheet.
  sheets_.shown[0].didEnd(nullptr, 2);
  // Both calls go to the same request, so this one arrives after the sheet's first end has already
  // been handled and has to cope with that.
  sheets_.shown[0].didEnd(nullptr, 1);
  EXPECT_EQ(controller->zep_guidanceSheet(), nullptr);
}

TEST_F(InkCartridgePanel, ExplanationsThatDoNotMatchTheItemsGiveNoField) {
  using platform::Array;
  using platform::Dictionary;
  // Wraps a key list in the nesting the texts file uses: LocalizeKey, then DEFAULT, then the
  // array.
  const auto entry = [](Array keys) {
    return Dictionary{{"LocalizeKey", Dictionary{{"DEFAULT", std::move(keys)}}}};
  };
  // Two explanations and none at all, both against three pop-up items.
  for (const Array& extras : {Array{"A", "B"}, Array{}}) {
    // Only the texts file is made up; the printer and cartridge lists are copies of the installed
    // ones, so the panel still knows three types. The bundle is rebuilt on each pass and outlives
    // the controller declared after it.
    caretakertest::ScratchBundle bundle(
        {{"352ZEPPrinterInfo.plist", suppliestest::installedResource("352ZEPPrinterInfo.plist")},
         {"ZEPInkCartridgeInfo.plist",
          suppliestest::installedResource("ZEPInkCartridgeInfo.plist")},
         {"ZEPLocalizeCartridgeInfo.plist",
          caretakertest::plistText(Dictionary{
              {"ZEPUtilitySetInkCartridge", Dictionary{{"Popup", entry(Array{"1", "2", "3"})},
                                                       {"ItemExtra", entry(extras)}}}})}});
    auto controller = panel();
    EXPECT_EQ(controller->zep_cartridgePopUp()->numberOfItems(), 3);
    // A count that does not match drops the whole field instead of explaining some of the items,
    // while the pop-up keeps all three. The printed size tells which list failed.
    EXPECT_EQ(controller->zep_messageField(), nullptr) << extras.size();
    controller->inkCartridgeSelect();  // nothing to explain, nothing fails
  }
}

}  // namespace
