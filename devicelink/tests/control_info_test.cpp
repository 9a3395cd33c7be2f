// The control switches: the model's entry, the defaults, a list that is
// missing or damaged, the bundle found by identifier, and the lists shipped
// with the sample models against the command builder and the simulator.
#include <devicelink/UtilityNames.h>
#include <devicelink/VQUtilityControlInfo.h>
#include <gtest/gtest.h>
#include <platform/core/bundle.h>
#include <platform/core/plist.h>
#include <printercore/model.h>
#include <suitetest/fixture_files.h>
#include <suitetest/temp_root.h>

#include <set>
#include <sstream>

namespace devicelink {
namespace {

platform::Dictionary sampleSwitches() {
  return platform::Dictionary{
      {"0", platform::Dictionary{{"SendSilent", true}, {"CommandType", "Command2"}}},
      {"405", platform::Dictionary{{"CommandType", "Command1"}, {"UpdateFile", true}}},
      {"406", platform::Dictionary{{"CommandType", "command2"}, {"SendSilent", false}}},
      {"-5", platform::Dictionary{{"SendPowerOn", true}}},
  };
}

struct SwitchCase {
  std::int16_t modelID;
  bool silent, powerOn, updatesFile, tolm;
};

TEST(ControlInfo, ModelEntryFirstThenTheDefaultsKeyByKey) {
  const SwitchCase cases[] = {
      // Only CommandType and UpdateFile of its own: SendSilent from "0".
      {405, true, false, true, false},
      // Other case of "Command2" is not the XML format.
      {406, false, false, false, false},
      // A negative ID is looked up under its text with the minus sign.
      {-5, true, true, false, true},
      // No entry: every switch from "0".
      {999, true, false, false, true},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.modelID);
    const VQUtilityControlInfo info(sampleSwitches(), c.modelID);
    EXPECT_EQ(info.sendsSilent(), c.silent);
    EXPECT_EQ(info.sendsPowerOn(), c.powerOn);
    EXPECT_EQ(info.updatesFile(), c.updatesFile);
    EXPECT_EQ(info.commandIsTOLM(), c.tolm);
    // The per-object lists are never kept.
    EXPECT_FALSE(info.sendsPWDetection());
    EXPECT_FALSE(info.sendsPMDetection());
    EXPECT_FALSE(info.printerIsTOLM());
  }
}

// The drying levels a model's settings may store: each end looked up key
// by key like a switch; a range that is not whole (an end missing, not a
// number, or the ends the wrong way round) is none.
TEST(ControlInfo, TheDryingLevelRangeIsWholeOrNone) {
  using platform::Dictionary;
  const Dictionary list{
      {"0", Dictionary{{"DryLevelMinimum", 1}, {"DryLevelMaximum", 5}}},
      {"10", Dictionary{{"DryLevelMaximum", 9}}},
      {"11", Dictionary{{"DryLevelMinimum", 6}}},
      {"12", Dictionary{{"DryLevelMaximum", "7"}}},
  };
  struct Case {
    std::int16_t modelID;
    std::optional<std::pair<std::int64_t, std::int64_t>> range;
  };
  for (const Case& c : {Case{999, std::pair{1, 5}}, Case{10, std::pair{1, 9}},
                        Case{11, std::nullopt}, Case{12, std::nullopt}}) {
    SCOPED_TRACE(c.modelID);
    const auto range = VQUtilityControlInfo(list, c.modelID).dryLevelRange();
    ASSERT_EQ(range.has_value(), c.range.has_value());
    if (range) {
      EXPECT_EQ(std::pair(range->minimum, range->maximum), *c.range);
    }
  }
  EXPECT_EQ(VQUtilityControlInfo(Dictionary{}, 611).dryLevelRange(), std::nullopt);
}

TEST(ControlInfo, MissingOrDamagedListsReadAsFramedTextWithEverySwitchOff) {
  suitetest::TempRoot root;
  const auto damaged = root.path() / "damaged.plist";
  suitetest::writeTextFile(damaged, "<plist><dict><key>0</key>");
  const auto array = root.path() / "array.plist";
  ASSERT_TRUE(platform::writePropertyListFile(array, platform::Array{platform::Value("0")}));
  for (const auto& file : {root.path() / "missing.plist", damaged, array}) {
    SCOPED_TRACE(file.string());
    const auto info = VQUtilityControlInfo::initWithFile(file, 405);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->zepControlInfoForKey("CommandType").isNull());
    EXPECT_FALSE(info->sendsSilent());
    EXPECT_FALSE(info->commandIsTOLM());
  }
  const auto unknown = VQUtilityControlInfo::initWithBundleID("org.example.no-such-bundle", 405);
  ASSERT_NE(unknown, nullptr);
  EXPECT_FALSE(unknown->commandIsTOLM());
}

TEST(ControlInfo, ReadsTheResourceOfTheBundleWithThatIdentifier) {
  suitetest::TempRoot root;
  const auto contents = root.path() / "plugins" / "Switches.bundle" / "Contents";
  suitetest::writeTextFile(contents / "Info.plist",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                           "<key>CFBundleIdentifier</key><string>org.example.switches</string>"
                           "</dict></plist>");
  std::filesystem::create_directories(contents / "Resources");
  ASSERT_TRUE(platform::writePropertyListFile(contents / "Resources" / "ZEPUtilityControl.plist",
                                              sampleSwitches()));
  platform::Bundle::addSearchFolder(root.path() / "plugins");
  const auto info = VQUtilityControlInfo::initWithBundleID("org.example.switches", -5);
  platform::Bundle::clearSearchFolders();
  EXPECT_TRUE(info->sendsPowerOn());
  EXPECT_TRUE(info->commandIsTOLM());
}

// The command builder's list of framed-text models ("Command1").
std::set<std::int16_t> framedTextModels() {
  const auto file = std::filesystem::path(DEVICELINK_SOURCE_DATA) /
                    "install/QKPrinter/Plugins/ZEPUtility/Commandforge2.bundle/Contents/"
                    "Resources/ZEPCommandInfo.ucmd";
  const auto list = platform::readPropertyListFile(file);
  EXPECT_TRUE(list) << list.message();
  std::set<std::int16_t> models;
  if (!list) return models;
  std::istringstream text((*list)["ZEPUtilityCommandType"]["Command1"].stringValue());
  for (std::string item; std::getline(text, item, ',');) models.insert(std::stoi(item));
  return models;
}

TEST(ControlInfo, ShippedSwitchesAgreeWithTheCommandBuilderAndTheSimulator) {
  const auto file = std::filesystem::path(DEVICELINK_SOURCE_BUNDLE) /
                    "Contents/Resources/ZEPUtilityControl.plist";
  const std::set<std::int16_t> framedText = framedTextModels();
  ASSERT_FALSE(framedText.empty());
  for (const QKModelTableRow& row : printercore::modelTable()) {
    const auto info = VQUtilityControlInfo::initWithFile(file, row.modelID);
    EXPECT_EQ(info->commandIsTOLM(), !framedText.contains(row.modelID)) << row.modelID;
  }
  // Every simulator scenario's command family is the one the switches give.
  const auto scenarios = std::filesystem::path(DEVICELINK_SOURCE_DATA) / "sim";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scenarios)) {
    if (entry.path().extension() != ".plist") continue;
    const auto scenario = platform::readPropertyListFile(entry.path());
    ASSERT_TRUE(scenario) << scenario.message();
    const auto modelID = static_cast<std::int16_t>((*scenario)["Model"]["ID"].intValue());
    const auto info = VQUtilityControlInfo::initWithFile(file, modelID);
    EXPECT_EQ((*scenario)["Model"]["Family"].stringValue(), info->commandIsTOLM() ? "TOLM" : "QKL")
        << entry.path();
    // The printer's drying level (its setting E) is one the switches let
    // the queue store.
    const auto dryLevels = info->dryLevelRange();
    ASSERT_TRUE(dryLevels) << entry.path();
    EXPECT_TRUE(dryLevels->holds((*scenario)["Settings"]["E"].intValue())) << entry.path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace devicelink
