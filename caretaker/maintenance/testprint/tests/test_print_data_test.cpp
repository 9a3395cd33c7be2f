// The installed test-print data: each model's functions and branches as the
// model lists give them, every text key of the panel's localisation list
// translated in English and German, and every picture the lists name.
#include <gtest/gtest.h>

#include <set>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "platform/ui/image.h"
#include "suitetest/scoped_environment.h"
#include "test_print_fixture.h"

namespace testprinttest {
namespace {

using caretaker::VQPrinterInformation;
using caretaker::VQUtilityViewCreator;
using caretaker::testprint::TestPrintViewController;
using Strings = std::vector<std::string>;

// The record carries just the model number, so what the tests read back depends on that number and
// the installed data, not on a queue or a PPD.
std::shared_ptr<VQPrinterInformation> installedModel(std::int64_t model) {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = model;
  return std::make_shared<VQPrinterInformation>(record);
}

// A null array gives an empty list, so a list the model lacks and a list with nothing in it
// compare equal. The zero feeder and cartridge counts below rest on this.
Strings stringsOf(const platform::Array* array) {
  Strings out;
  if (array != nullptr)
    for (const auto& v : *array) out.push_back(v.stringValue());
  return out;
}

// MainWindowTest's SetUp selects the installed bundle before each test here, which is what makes
// the lookups read the installed lists.
class TestPrintData : public MainWindowTest {};

TEST_F(TestPrintData, EachModelHasItsFunctionsAndBranches) {
  struct Case {
    std::int64_t model;
    Strings functions;
    // True when the model has media sheet information for the nozzle check; among these models
    // that is 611 alone.
    bool mediaRoute;
    // No value means the model gives no pattern type at all. That differs from the string "None",
    // which model 462 really returns.
    std::optional<std::string> patternType;
    // Sizes of the lists offered for the nozzle check. 352 offers two of each, and 0 also covers a
    // model without such a list.
    std::size_t feeders, cartridges;
    bool needsCleaning, updatePrintNumber;
  };
  const Case cases[] = {
      {611,
       {"ZEPUtilityNozzleCheck", "ZEPUtilityHeadAlignment", "ZEPUtilityFeedAdjustment"},
       true, std::nullopt, 0, 0, false, false},
      {352, {"ZEPUtilityNozzleCheck", "ZEPUtilityHeadAlignment"}, false, std::nullopt, 2, 2, true,
       false},
      {650, {"ZEPUtilityNozzleCheck", "ZEPUtilityInkQuality", "ZEPUtilityHeadAlignment"}, false,
       "ImageLess", 0, 0, false, false},
      {462, {"ZEPUtilityNozzleCheck", "ZEPUtilityHeadAlignment"}, false, "None", 0, 0, false,
       true}};
  for (const Case& c : cases) {
    auto info = installedModel(c.model);
    EXPECT_EQ(stringsOf(info->testPrintSupportFunctions()), c.functions) << c.model;
    EXPECT_EQ(info->testPrintSelectMediaSheetInfoWithFunction("ZEPUtilityNozzleCheck") != nullptr,
              c.mediaRoute)
        << c.model;
    EXPECT_EQ(info->nozzleCheckPatternType(), c.patternType) << c.model;
    EXPECT_EQ(stringsOf(info->testPrintFeederSheetSelectableFeederArrayWithFunction(
                            "ZEPUtilityNozzleCheck"))
                  .size(),
              c.feeders)
        << c.model;
    EXPECT_EQ(stringsOf(info->testPrintInkCartridgeSheetSelectableCartridgeArrayWithFunction(
                            "ZEPUtilityNozzleCheck"))
                  .size(),
              c.cartridges)
        << c.model;
    EXPECT_EQ(info->testPrintNeedCleaning("ZEPUtilityNozzleCheck"), c.needsCleaning) << c.model;
    EXPECT_EQ(info->updatePrintNumber(), c.updatePrintNumber) << c.model;

    // The view builds a titled row per function.
    TestPrintViewController view(VQUtilityViewCreator::viewInformationWithPanel("TestPrint", ""),
                                 info,
                                 VQUtilityViewCreator::localizeInformationWithPanel("TestPrint",
                                                                                    c.model),
                                 mainWindow->contentView());
    // A function adds three subviews, so 611 with three functions gives 9 and 462 with two gives
    // 6. A change to what a row is made of has to change this factor.
    EXPECT_EQ(view.zep_functionView()->subviews().size(), 3 * c.functions.size()) << c.model;
    EXPECT_EQ(view.zep_nozzleCheckName(), "Nozzle Check") << c.model;
  }
}

// Every string-table key the list names: entries' keys and dictionaries of
// keys.
void collectKeys(const platform::Value& node, std::set<std::string>& keys) {
  // Walks the tree depth first and stops at anything that is not a dictionary, so keys inside an
  // array would not be collected. Under LocalizeKey the value must be a dictionary of variants. A
  // variant is either one key, as in {"DEFAULT": "K"}, which adds K, or a dictionary by name, as
  // in {"DEFAULT": {"Rear": "A", "Cassette": "B"}}, which adds A and B. The set drops repeats.
  const platform::Dictionary* d = node.asDictionary();
  if (d == nullptr) return;
  for (const auto& [name, value] : *d) {
    if (name == "LocalizeKey") {
      for (const auto& [variant, key] : *value.asDictionary()) {
        if (key.isString()) keys.insert(*key.asString());
        if (const auto* byName = key.asDictionary())
          for (const auto& [n, k] : *byName) keys.insert(k.stringValue());
      }
    } else {
      collectKeys(value, keys);
    }
  }
}

TEST_F(TestPrintData, EveryTextKeyHasEnglishAndGermanText) {
  auto texts = VQUtilityViewCreator::localizeInformationWithPanel("TestPrint", 611);
  ASSERT_NE(texts, nullptr);
  ASSERT_TRUE(texts->information().has_value());
  std::set<std::string> keys;
  collectKeys(platform::Value(*texts->information()), keys);
  // Keeps the loops below from passing on nothing: if the walk found no keys, they would have
  // nothing to check.
  ASSERT_GT(keys.size(), 40u);
  for (const char* language : {"en", "de"}) {
    suitetest::ScopedEnvironment chosen("LANGUAGE", language);
    // A text equal to its own key counts as untranslated.
    for (const std::string& key : keys)
      EXPECT_NE(caretaker::VQUtilityLocalize::localizedText(key), key) << language << " " << key;
  }
  // The loop above would also accept English text under "de", since that differs from the key too.
  // Pinning one German title shows that the German table is the one read.
  suitetest::ScopedEnvironment german("LANGUAGE", "de");
  EXPECT_EQ(caretaker::VQUtilityLocalize::localizedText("ZEPTPNozzleCheckTitle"), "Düsentest");
}

TEST_F(TestPrintData, EveryNamedPictureExists) {
  auto layout = VQUtilityViewCreator::viewInformationWithPanel("TestPrint", "");
  const auto* buttons = dynamic_cast<caretaker::VQUtilityTestPrintInformation*>(layout.get());
  ASSERT_NE(buttons, nullptr);
  // These four are all the functions that the models in the first test list between them.
  for (const char* f : {"ZEPUtilityNozzleCheck", "ZEPUtilityHeadAlignment", "ZEPUtilityInkQuality",
                        "ZEPUtilityFeedAdjustment"}) {
    const auto name = buttons->buttonImage(f);
    // Stops the test here, because the name is dereferenced on the next line.
    ASSERT_TRUE(name.has_value()) << f;
    EXPECT_NE(platform::ui::Image::named(*name), nullptr) << *name;
  }
  // Both are models for which the first test expects no pattern type. Three cartridges with two
  // entries give six pictures to look up per model, twelve in all.
  for (std::int64_t model : {611, 352}) {
    auto info = installedModel(model);
    for (const char* cartridge :
         {"Normal", "ZEPUtilityInkCartridge_Black", "ZEPUtilityInkCartridge_Color"})
      for (const char* entry : {"OK", "NG"}) {
        const auto name = info->nozzleCheckPatternBMP(entry, cartridge);
        ASSERT_TRUE(name.has_value()) << model << cartridge << entry;
        EXPECT_NE(platform::ui::Image::named(*name), nullptr) << *name;
      }
  }
}

}  // namespace
}  // namespace testprinttest

namespace testprinttest {
namespace {

// The installed head-alignment texts: model 611's manual alignment (two
// types listed, no custom setting) opens its first page with the paper
// source's text, in English and German.
TEST_F(TestPrintData, TheHeadAlignmentGuideShowsTheInstalledTexts) {
  struct Case {
    const char* language;
    const char* message;
    // Just the beginning of the informative text, so its later wording can change without touching
    // this test.
    const char* informativeStart;
  };
  const Case cases[] = {{"en", "Print page 1 of the manual alignment pattern?", "Load plain paper"},
                        {"de", "Seite 1 des manuellen Ausrichtungsmusters drucken?",
                         "Legen Sie Normalpapier ein"}};
  for (const Case& c : cases) {
    // Set before the view is built and kept until the end of the pass, so the texts are looked up
    // in this language whether the view fetches them early or late.
    suitetest::ScopedEnvironment chosen("LANGUAGE", c.language);
    auto kit = std::make_shared<RecordingMaintenance>();
    TestPrintViewController view(VQUtilityViewCreator::viewInformationWithPanel("TestPrint", ""),
                                 installedModel(611),
                                 VQUtilityViewCreator::localizeInformationWithPanel("TestPrint", 611),
                                 mainWindow->contentView());
    // The maintenance object and the window are handed over before headAlignment() opens the
    // sheet.
    view.setMaintenance(kit);
    view.setZep_window(mainWindow.get());
    view.headAlignment();
    EXPECT_EQ(view.zep_alignmentType(), "ZEPUtilityHeadAlignment_Manual");
    ASSERT_NE(view.zep_guidanceSheet(), nullptr) << c.language;
    EXPECT_EQ(view.zep_guidanceSheet()->zep_messageString(), c.message);
    // A search backwards from position 0 can match nowhere but at the start, so the result is 0
    // for a text that begins with informativeStart and npos otherwise. A missing text becomes ""
    // and fails the comparison instead of being dereferenced.
    EXPECT_EQ(view.zep_guidanceSheet()->zep_informativeString().value_or("").rfind(
                  c.informativeStart, 0),
              0u)
        << view.zep_guidanceSheet()->zep_informativeString().value_or("(none)");
    // Closes the sheet while the view, its maintenance object and the chosen language are still
    // alive; they all go at the end of the pass.
    view.zep_guidanceSheet()->closeSheetWithCancel();
  }
}

}  // namespace
}  // namespace testprinttest
