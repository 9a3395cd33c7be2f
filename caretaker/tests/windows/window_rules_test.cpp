// The rules of the printer list and the main window, as tables: the
// override values of the user-interface check mode, the offered panels, the
// debug modes of a maintenance click, the listed queues and the checks of a
// choice.
#include <gtest/gtest.h>

#include <fstream>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/windows/offered_panels.h"
#include "caretaker/windows/printer_select_rules.h"
#include "caretaker/windows/ui_check_overrides.h"
#include "platform/ui/application.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "../test_bundle.h"

namespace {

using caretaker::PanelConnection;
using caretaker::VQUtilityPrinterModel;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;
using platform::PrinterDescription;
namespace Modifier = platform::ui::ModifierFlag;

// Calls the rule functions behind the printer list and the main window directly, with small
// inputs, and compares what they return; no window is opened. Most tests loop over a table of rows
// and use EXPECT, so one failing row is reported with its own text and the rest still run. Rules
// that read files get real ones: override files in the developer folder, PPD variants under a
// temporary root and model lists in a scratch bundle. The helpers printer and record build the
// queues and model records that the later tests then adjust field by field.
TEST(UICheckOverrides, AnEntryMatchesOnlyItsWholeTypeName) {
  struct Case {
    std::string_view text;
    std::string_view type;
    // The results are compared as optionals, so an absent value and an empty string would count as
    // different: a row with nullopt fails if the function returns "".
    std::optional<std::string> value;
  };
  // Both "=" and ":" end a name, and only the first separator of an entry splits it:
  // "InkLevel=C=10,M=20" gives "C=10,M=20". Entries end at ";". A bare "InkLevel" still counts as
  // the first entry of its type, so "InkLevel;InkLevel=3" gives no value instead of going on to 3.
  const Case cases[] = {
      {"PrinterNumber=611;IsSimplex=1", "IsSimplex", "1"},
      {"PrinterNumber=611;IsSimplex=1", "PrinterNumber", "611"},
      // A longer name that ends with the type's name is another type.
      {"WasteInkLevel=80;InkLevel=40", "InkLevel", "40"},
      {"WasteInkLevel=80", "InkLevel", std::nullopt},
      // So is one that starts with it.
      {"InkLevelWarning=1;InkLevel=40", "InkLevel", "40"},
      // Blanks and line breaks before an entry are skipped.
      {"PrinterNumber=611;\n  IsSimplex=1", "IsSimplex", "1"},
      {"PrinterNumber=611;\r\n\tIsSimplex:0", "IsSimplex", "0"},
      // An entry ending at the name, or at its separator, gives none.
      {"InkLevel", "InkLevel", std::nullopt},
      {"InkLevel=", "InkLevel", std::nullopt},
      {"InkLevel;InkLevel=3", "InkLevel", std::nullopt},
      // The first entry of the type wins; the value runs to the entry's end.
      {"InkLevel=C=10,M=20;InkLevel=5", "InkLevel", "C=10,M=20"},
      {"", "InkLevel", std::nullopt},
      {"InkLevel=1", "", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(caretaker::uiCheckValueInText(c.text, c.type), c.value) << c.text << " / " << c.type;
}

// The inputs are the value part of an entry alone, without type name or ";", as the text lookup
// above returns it.
TEST(UICheckOverrides, ListValuesSplitIntoItemsAndPairs) {
  using Items = std::vector<std::vector<std::string>>;
  // Commas part the items, then "=" parts each item, so "K" stays as an item of one string.
  EXPECT_EQ(caretaker::uiCheckArrayOfValue("C=10,M=20,K"), (Items{{"C", "10"}, {"M", "20"}, {"K"}}));
  // A map needs a key and a value, so the lone "K" that the array form keeps is left out here.
  EXPECT_EQ(caretaker::uiCheckDictionaryOfValue("C=10,M=20,K"),
            (std::map<std::string, std::string>{{"C", "10"}, {"M", "20"}}));
  // Leading blanks and a minus sign are accepted and reading stops at the first character that is
  // no digit: " 42x" gives 42. Text without a leading number gives 0, so the result alone does not
  // tell "x1" from a real "0".
  const std::pair<std::string_view, std::int64_t> integers[] = {
      {"611", 611}, {" 42x", 42}, {"-3", -3}, {"x1", 0}, {"", 0}};
  for (const auto& [text, number] : integers)
    EXPECT_EQ(caretaker::uiCheckIntegerOfValue(text), number) << text;
}

// The steps build on each other: no folder, then the general file, then a file for model 611
// beside it, then that file damaged. Moving a step changes what the later lookups find.
TEST(UICheckOverrides, ThePerModelFileComesFirstAndADamagedFileGivesNone) {
  suitetest::TempRoot root("caretaker-uicheck");
  // Neither this object nor the root is mentioned again; they work by existing, so both must stay
  // in scope until the last lookup.
  suitetest::ScopedEnvironment version("KELVO_OS_VERSION", "10.7.0");
  const std::filesystem::path folder = caretaker::developerFolderPath();
  EXPECT_EQ(caretaker::debugStringWithType(611, "IsSimplex"), std::nullopt);  // no folder
  // An ofstream creates a file but no folders, so without this call the writes below would fail
  // without a message.
  std::filesystem::create_directories(folder);
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next line reads it.
  std::ofstream(folder / "ZEPUICheck.txt") << "IsSimplex=0;InkLevel=C=1,M=2";
  // Model 611 has no file of its own yet, so the answer comes from the general file.
  EXPECT_EQ(caretaker::debugStringWithType(611, "IsSimplex"), "0");
  EXPECT_EQ(caretaker::debugDicWithType(611, "InkLevel"),
            (std::map<std::string, std::string>{{"C", "1"}, {"M", "2"}}));
  std::ofstream(folder / "ZEPUICheck_611.txt") << "IsSimplex=1";
  // Both files now have an IsSimplex entry, 0 in the general one and 1 in that of model 611, and
  // the model's own wins.
  EXPECT_EQ(caretaker::debugStringWithType(611, "IsSimplex"), "1");
  // Model 352 still has no file of its own and keeps the general 0.
  EXPECT_EQ(caretaker::debugStringWithType(352, "IsSimplex"), "0");
  // Opening the file again empties it first. The bytes ff fe are not valid UTF-8, and the expected
  // result is no value although the general file still says 0: a damaged model file does not fall
  // back to it.
  std::ofstream(folder / "ZEPUICheck_611.txt") << "IsSimplex=\xff\xfe";
  EXPECT_EQ(caretaker::debugStringWithType(611, "IsSimplex"), std::nullopt);
}

TEST(OfferedPanels, TheConnectionDecidesWhichPanelsStay) {
  // The full list that each row filters. Results are compared as vectors, so the offered panels
  // must also keep this order.
  const std::vector<std::string> all = {"Cleaning",   "InkLevel",       "BatteryLevel",
                                        "MediaInformation", "RemainingInkLevelSetting",
                                        "TestPrint",  "ICCProfileDL",   "AccountSetting",
                                        "MediaSetting"};
  using Panels = std::vector<std::string>;
  struct Case {
    const char* what;
    PanelConnection connection;
    Panels offered;
  };
  // Each connection below sets only the flags it is about and leaves the others at their defaults,
  // so a row's difference from the first row is the effect of those flags.
  PanelConnection simplexLocal;
  simplexLocal.isSimplex = true;
  PanelConnection simplexLocalShownTestPrint = simplexLocal;
  simplexLocalShownTestPrint.hasTestPrintShownWhenSimplex = true;
  PanelConnection remote;
  remote.isRemote = true;
  // Copied from remote, so isRemote is set as well. The row expects the same panels as plain
  // remote: with isRemoteInteractive set, isSimplex takes nothing away.
  PanelConnection remoteSimplexInteractive = remote;
  remoteSimplexInteractive.isSimplex = true;
  remoteSimplexInteractive.isRemoteInteractive = true;
  PanelConnection remoteCorrectMedia = remote;
  remoteCorrectMedia.supportsCorrectMedia = true;
  PanelConnection developer;
  developer.hasDeveloperFolder = true;
  PanelConnection mediaUpdates;
  mediaUpdates.supportsMediaUpdate = true;
  // Both flags are needed to bring MediaSetting in; the next connection has support alone and does
  // not get it.
  mediaUpdates.isMediaUpdateAvailable = true;
  PanelConnection mediaUpdatesUnavailable;
  mediaUpdatesUnavailable.supportsMediaUpdate = true;
  PanelConnection pdr;
  pdr.isPDRSupported = true;
  // The first row is the base: it loses ICCProfileDL and MediaSetting. Simplex local also loses
  // InkLevel, BatteryLevel, MediaInformation and TestPrint, while remote loses AccountSetting
  // instead. PDR adds ICCProfileDL to the base; the developer folder, available media updates and
  // media correction each add MediaSetting.
  const Case cases[] = {
      {"local, readable, nothing else", {},
       {"Cleaning", "InkLevel", "BatteryLevel", "MediaInformation", "RemainingInkLevelSetting",
        "TestPrint", "AccountSetting"}},
      {"simplex local", simplexLocal, {"Cleaning", "RemainingInkLevelSetting", "AccountSetting"}},
      {"simplex local, a test print shown", simplexLocalShownTestPrint,
       {"Cleaning", "RemainingInkLevelSetting", "TestPrint", "AccountSetting"}},
      {"remote", remote,
       {"Cleaning", "InkLevel", "BatteryLevel", "MediaInformation", "RemainingInkLevelSetting",
        "TestPrint"}},
      {"remote simplex that answers", remoteSimplexInteractive,
       {"Cleaning", "InkLevel", "BatteryLevel", "MediaInformation", "RemainingInkLevelSetting",
        "TestPrint"}},
      {"remote with media correction", remoteCorrectMedia,
       {"Cleaning", "InkLevel", "BatteryLevel", "MediaInformation", "RemainingInkLevelSetting",
        "TestPrint", "MediaSetting"}},
      {"developer folder", developer,
       {"Cleaning", "InkLevel", "BatteryLevel", "MediaInformation", "RemainingInkLevelSetting",
        "TestPrint", "AccountSetting", "MediaSetting"}},
      {"media updates", mediaUpdates,
       {"Cleaning", "InkLevel", "BatteryLevel", "MediaInformation", "RemainingInkLevelSetting",
        "TestPrint", "AccountSetting", "MediaSetting"}},
      {"media updates supported, none available", mediaUpdatesUnavailable,
       {"Cleaning", "InkLevel", "BatteryLevel", "MediaInformation", "RemainingInkLevelSetting",
        "TestPrint", "AccountSetting"}},
      {"PDR", pdr,
       {"Cleaning", "InkLevel", "BatteryLevel", "MediaInformation", "RemainingInkLevelSetting",
        "TestPrint", "ICCProfileDL", "AccountSetting"}},
  };
  for (const Case& c : cases) EXPECT_EQ(caretaker::offeredPanels(all, c.connection), c.offered) << c.what;
}

TEST(OfferedPanels, PDRSupportIsOneOrThreeInThePPD) {
  suitetest::TempRoot root("caretaker-pdr");
  // The value 2 lies between the two accepted ones, so a test for a range or for "not 0" would
  // fail here. The nullopt row is a PPD without the line.
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {": 1", true}, {": 3", true}, {": 2", false}, {": 0", false}, {std::nullopt, false}};
  int index = 0;
  for (const auto& [line, supported] : cases) {
    // The counter gives each row a file of its own, pdr0.ppd to pdr4.ppd, so no row can read a PPD
    // written for another.
    const auto ppd = suitetest::writePPDVariant(root.path(), "pdr" + std::to_string(index++) + ".ppd",
                                                "kelvo-klv-s1000-pro.ppd",
                                                {{{"KLVQDEVPDRInfo", line}}});
    VQUtilityPrinterModel model;
    model.zep_modelName = "KLV-S1000";
    model.zep_ppdFilePath = ppd.string();
    EXPECT_EQ(caretaker::zepIsPrinterPDRSupportJPUS(caretaker::VQPrinterInformation(model)), supported)
        << line.value_or("(none)");
  }
}

TEST(PrinterSelectRules, DebugModesNeedTheDeveloperFolderAndExactKeys) {
  struct Case {
    std::uint32_t modifiers;
    bool developerFolder;
    int mode;
  };
  // The modifier keys must match a pair exactly: Option, Shift and Command together contain both
  // pairs and still give 0. Without the developer folder the same keys that give 1 or 2 give 0.
  const Case cases[] = {
      {0, true, 0},
      {Modifier::Option | Modifier::Shift, true, 1},
      {Modifier::Option | Modifier::Command, true, 2},
      {Modifier::Option | Modifier::Shift, false, 0},
      {Modifier::Option | Modifier::Command, false, 0},
      {Modifier::Option, true, 0},
      {Modifier::Option | Modifier::Shift | Modifier::Command, true, 0},
      {Modifier::Option | Modifier::Command | Modifier::Control, true, 0},
      // Keys that are not modifiers (such as caps lock) do not count.
      {Modifier::Option | Modifier::Shift | (1u << 16), true, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(caretaker::printerSelectDebugMode(c.modifiers, c.developerFolder), c.mode)
        << std::hex << c.modifiers << " folder " << c.developerFolder;
}

// Leaves the device URI unset; a test that compares URIs fills it in afterwards.
PrinterDescription printer(const std::string& id, const std::string& makeAndModel = "") {
  PrinterDescription description;
  description.id = id;
  description.makeAndModel = makeAndModel;
  return description;
}

// Sets only the queue, display name and model name. The printer URI, PPD path and model number are
// left for the tests that depend on them.
VQUtilityPrinterModel record(const std::string& queue, const std::string& name,
                             const std::string& modelName) {
  VQUtilityPrinterModel model;
  model.zep_queName = queue;
  model.zep_printerName = name;
  model.zep_modelName = modelName;
  return model;
}

TEST(PrinterSelectRules, OnlyKelvoPrintersAreListedAndMasterSetupKeepsCaseVariants) {
  std::vector<PrinterDescription> printers(4);
  printers[0] = printer("a", "Kelvo KLV-S1000");
  printers[1] = printer("b", "kelvo KLV-S1000");  // case matters
  printers[2] = printer("c", "Other KLV-S1000");  // even with the suite's PPD
  printers[3] = printer("d", "Kelvo KLV-X");      // no record
  // The lookup gives a record for "a", "b" and "c" alike, so "b" and "c" can only drop out through
  // their make and model text. "d" has the right make and drops out for want of a record.
  const auto models = caretaker::kelvoPrinterListArray(printers, [](const PrinterDescription& p)
                                                           -> std::optional<VQUtilityPrinterModel> {
    if (p.id == "d") return std::nullopt;
    return record(p.id, p.id, "KLV-S1000");
  });
  // Stops the test on a wrong size, since the next line reads the first element.
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(models[0].zep_queName, "a");

  std::vector<VQUtilityPrinterModel> list = {record("q1", "Z", "KLV-S1000"),
                                             record("q2", "A", "klv-s1000"),
                                             record("q3", "M", "KLV-T1000"),
                                             record("q4", "B", "KLV-S100")};
  // Filters the list in place. The whole name must match apart from case: "klv-s1000" stays, while
  // "KLV-S100", a mere beginning of the name, goes.
  caretaker::keepModelsNamed(list, "KLV-S1000");
  // With true the names ascend, so "A" (q2) comes before "Z" (q1); false turns the order round.
  caretaker::sortByPrinterName(list, true);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].zep_queName, "q2");
  EXPECT_EQ(list[1].zep_queName, "q1");
  caretaker::sortByPrinterName(list, false);
  EXPECT_EQ(list[0].zep_queName, "q1");
}

TEST(PrinterSelectRules, AQueueMustStillExistAndPointAtTheSameDevice) {
  suitetest::TempRoot root("caretaker-select");
  const auto ppd = suitetest::writePPDVariant(root.path(), "q.ppd", "kelvo-klv-s1000-pro.ppd",
                                              {{{"KLVQDeviceURI", ": \"socket://10.0.0.5\""}}});
  VQUtilityPrinterModel model = record("q611", "Office", "KLV-S1000");
  model.zep_printerURI = "socket://10.0.0.5";
  model.zep_ppdFilePath = ppd.string();
  // The queue sought is second, so the check has to look past the first entry.
  const std::vector<PrinterDescription> listed = {printer("other"), printer("q611")};
  EXPECT_TRUE(caretaker::checkPrinterQueWithPrinterModel(model, listed));
  EXPECT_FALSE(caretaker::checkPrinterQueWithPrinterModel(model, {printer("Q611")}));  // exact
  VQUtilityPrinterModel repointed = model;
  // The queue still exists here, but the record's URI no longer equals the one in the PPD.
  repointed.zep_printerURI = "socket://10.0.0.6";
  EXPECT_FALSE(caretaker::checkPrinterQueWithPrinterModel(repointed, listed));
  VQUtilityPrinterModel noURI = model;
  // A record without a URI has nothing to compare, and that counts as a failed check, not as a
  // match.
  noURI.zep_printerURI.reset();
  EXPECT_FALSE(caretaker::checkPrinterQueWithPrinterModel(noURI, listed));

  // A PPD whose KLVQDeviceURI is empty ("lpadmin -m"): the record was built
  // with the scheduler's URI, and the check compares that one.
  const auto driverPPD = suitetest::writePPDVariant(root.path(), "d.ppd", "kelvo-klv-s1000-pro.ppd",
                                                    {{{"KLVQDeviceURI", ": \"\""}}});
  // The copy keeps queue name q611, so the results below depend on the URI alone.
  VQUtilityPrinterModel driver = model;
  driver.zep_ppdFilePath = driverPPD.string();
  driver.zep_printerURI = "usb://Kelvo/S1000?serial=1";
  PrinterDescription scheduled = printer("q611");
  scheduled.deviceURI = "usb://Kelvo/S1000?serial=1";
  EXPECT_TRUE(caretaker::checkPrinterQueWithPrinterModel(driver, {scheduled}));
  // Only the serial number differs, which is enough to make it another device.
  scheduled.deviceURI = "usb://Kelvo/S1000?serial=2";
  EXPECT_FALSE(caretaker::checkPrinterQueWithPrinterModel(driver, {scheduled}));
  // With the PPD's URI empty too, no source names a device, and the choice is refused.
  scheduled.deviceURI.clear();
  EXPECT_FALSE(caretaker::checkPrinterQueWithPrinterModel(driver, {scheduled}));
}

TEST(PrinterSelectRules, APrinterNeedsAFunctionBesidesLocalMediaSetting) {
  // Model 611 lists MediaSetting alone, model 352 adds Cleaning, and model 999 has no file, which
  // the rows use as the case of an unknown model.
  ScratchBundle bundle{{{"611ZEPPrinterInfo.plist",
                         plistText(Dictionary{{"ID", 611},
                                              {"ZEPUtilitySupportPanel", Array{"MediaSetting"}}})},
                        {"352ZEPPrinterInfo.plist",
                         plistText(Dictionary{{"ID", 352},
                                              {"ZEPUtilitySupportPanel",
                                               Array{"MediaSetting", "Cleaning"}}})}}};
  struct Case {
    std::int64_t modelNumber;
    bool remote, mediaUpdates;
    bool popupFunction, supported;
  };
  // The two results part only where media updates are available: a local 611 then has no popup
  // function but is supported, and so is 999. In the second row the remote queue makes
  // MediaSetting count as a function, so both are true.
  const Case cases[] = {
      {611, false, false, false, false},  // only MediaSetting on a socket queue
      {611, true, false, true, true},
      {611, false, true, false, true},
      {352, false, false, true, true},
      {999, false, false, false, false},  // no model list
      {999, false, true, false, true},
  };
  for (const Case& c : cases) {
    VQUtilityPrinterModel model = record("q", "P", "KLV-S1000");
    // The number picks the model's list, 611 for "611ZEPPrinterInfo.plist"; the model name is the
    // same in all rows and decides nothing here.
    model.zep_modelNumber = c.modelNumber;
    model.zep_printerURI = "socket://10.0.0.5";
    model.zep_isRemote = c.remote;
    model.zep_isMediaUpdateAvailable = c.mediaUpdates;
    EXPECT_EQ(caretaker::checkExistPopupFunctionWithPrinterModel(model), c.popupFunction)
        << c.modelNumber << " remote " << c.remote;
    EXPECT_EQ(caretaker::checkSupportFunctionWithPrinterModel(model), c.supported)
        << c.modelNumber << " remote " << c.remote << " updates " << c.mediaUpdates;
  }
}

}  // namespace
