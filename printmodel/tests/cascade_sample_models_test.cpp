// The dependency cascade on both sample models, over the accessor library's
// own back ends: which change steps run, in which order, with which
// arguments, and what each changes.
#include <gtest/gtest.h>

#include "suitetest/cascade_recorder.h"
#include "platform/core/paths.h"
#include "suitetest/ppd_variants.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/scoped_environment.h"

namespace {

using printmodeltest::CascadeRecorder;
using Steps = std::vector<std::string>;

constexpr const char* kCommandTableModel = "kelvo-klv-l6200.ppd";       // 352
constexpr const char* kMediaDatabaseModel = "kelvo-klv-s1000-pro.ppd";  // 611

class CascadeOnSampleModel : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const auto path = suitetest::ppdFixtureDirectory() / GetParam();
    auto host = platform::PrintDialogHost::openPPDFile(path);
    ASSERT_TRUE(host.ok()) << host.message();
    info_ = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
    ASSERT_NE(info_, nullptr);
    model_ = ZEPPrintCapabilities2::initWithZEPPrintInfo(info_, path.c_str());
    ASSERT_NE(model_, nullptr);
    model_->setPrintSettings(settings_);
  }

  bool mediaDatabase() const { return model_->paramModuleType().intValue() == 2; }

  // The duplex steps this model runs (both sample models offer no driver
  // duplex control, so the system's duplex is validated).
  Steps duplexSteps() const {
    if (model_->pdeDuplexPrintingUIType().intValue() != 1) return {"changeDuplexPrinting"};
    if (model_->isAutoDuplexSupported()) return {"changeSysDuplexPrinting", "changeStapleSide"};
    return {"changeSysDuplexPrinting"};
  }

  // The steps from changeFitRoll on, as IDs 0-7 run them.
  Steps rollAndLaterSteps(const std::string& halftone, bool mediaChanged) const {
    Steps steps = {"changeFitRoll", "changeAutoCut", "changeRollWidth"};
    if (mediaDatabase()) steps.push_back("changeCartridge");
    for (auto& s : duplexSteps()) steps.push_back(s);
    for (const char* s :
         {"changeVQPaperSize", halftone.c_str(), "changeSpecialInkUsageType", "changeOutputBin"}) {
      steps.emplace_back(s);
    }
    if (mediaChanged) steps.emplace_back("changePaperDetailsSettingToDefault");
    return steps;
  }

  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        std::string(PRINTMODEL_INSTALL_DIR)};
  std::shared_ptr<ZEPCupsPrintInfo2> info_;
  std::shared_ptr<ZEPPrintCapabilities2> model_;
  std::shared_ptr<ZEPPrintSettings2> settings_ = std::make_shared<ZEPPrintSettings2>();
};

TEST_P(CascadeOnSampleModel, FullValidationRunsEveryStepInOrderAndEachSeesTheRepairsBefore) {
  CascadeRecorder recorder(*model_);
  EXPECT_TRUE(model_->validatePrintSettingsWithUpdatedID(0, 1));

  const auto* media = recorder.find("changeMediaType");
  ASSERT_NE(media, nullptr) << recorder.log();
  // Unset settings are never allowed: the media type takes the accessor's
  // default, so the media counts as changed and the paper details reset.
  EXPECT_TRUE(media->before.mediaType().isNull());
  EXPECT_FALSE(media->after.mediaType().isNull()) << recorder.log();
  const bool mediaChanged = !media->changes.empty();

  Steps expected;
  if (!mediaDatabase()) expected.push_back("changeCartridge");
  for (const char* s : {"changeMediaType", "changeGrayscale", "changeMarginType",
                        "changePrintPurpose:0", "changeMonochromeBitmap:0", "changePrintQuality:1",
                        "changeMediaSupply", "changeOutputType"}) {
    expected.emplace_back(s);
  }
  for (auto& s : rollAndLaterSteps("changeHalfTone:1", mediaChanged)) expected.push_back(s);
  EXPECT_EQ(recorder.calls(), expected) << recorder.log();
  RecordProperty("steps", recorder.log());  // in the test's XML report

  // Every step starts from what the one before it left, and the run ends
  // with the last step's settings.
  for (std::size_t i = 1; i < recorder.steps.size(); ++i) {
    EXPECT_EQ(recorder.steps[i].before, recorder.steps[i - 1].after) << recorder.steps[i].step;
  }
  EXPECT_EQ(*settings_, recorder.steps.back().after);

  // A second full validation finds nothing more to repair.
  const ZEPPrintSettings2 repaired = *settings_;
  recorder.clear();
  model_->validatePrintSettingsWithUpdatedID(0, 1);
  EXPECT_EQ(*settings_, repaired) << recorder.log();
  EXPECT_EQ(recorder.find("changePaperDetailsSettingToDefault"), nullptr) << recorder.log();
}

TEST_P(CascadeOnSampleModel, EntryPointsAndArgumentsFollowTheChangedSetting) {
  model_->validatePrintSettingsWithUpdatedID(0, 1);  // a consistent start
  const ZEPPrintSettings2 start = *settings_;
  struct Case {
    std::uint64_t updated;
    std::uint64_t change;
    Steps head;            // the steps before changeFitRoll
    std::string halftone;  // the halftone call
    bool paperDetails;     // whether the paper details reset
  };
  const std::vector<Case> cases = {
      // A new media type with the strict setting resets quality and halftone
      // and always the paper details.
      {3,
       2,
       {"changeMarginType", "changePrintPurpose:3", "changeMonochromeBitmap:3",
        "changePrintQuality:2", "changeMediaSupply", "changeOutputType"},
       "changeHalfTone:2",
       true},
      // Gray scale, duplex or preview: nothing else changed, so the strict
      // setting keeps quality and halftone while allowed.
      {2,
       2,
       {"changeMarginType", "changePrintPurpose:2", "changeMonochromeBitmap:2",
        "changePrintQuality:1", "changeMediaSupply", "changeOutputType"},
       "changeHalfTone:1",
       false},
      {2,
       1,
       {"changeMarginType", "changePrintPurpose:2", "changeMonochromeBitmap:2",
        "changePrintQuality:1", "changeMediaSupply", "changeOutputType"},
       "changeHalfTone:1",
       false},
      // The purpose resets quality, but the halftone only with a new media
      // or cartridge.
      {4,
       2,
       {"changeMonochromeBitmap:4", "changePrintQuality:2", "changeMediaSupply",
        "changeOutputType"},
       "changeHalfTone:1",
       false},
      {5,
       0,
       {"changePrintQuality:0", "changeMediaSupply", "changeOutputType"},
       "changeHalfTone:0",
       false},
      {6, 2, {}, "changeHalfTone:1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("updated-setting ID " + std::to_string(c.updated) + ", change-setting ID " +
                 std::to_string(c.change));
    *settings_ = start;
    CascadeRecorder recorder(*model_);
    EXPECT_TRUE(model_->validatePrintSettingsWithUpdatedID(c.updated, c.change));
    Steps expected = c.head;
    for (auto& s : rollAndLaterSteps(c.halftone, c.paperDetails)) expected.push_back(s);
    EXPECT_EQ(recorder.calls(), expected) << recorder.log();
  }

  // Roll fit starts after the fit step; quality and print-quality updates
  // re-check only halftone, special ink and output bin; a supply update only
  // the output bin; halftone and unused IDs nothing; 12 on is refused.
  const std::vector<std::tuple<std::uint64_t, std::uint64_t, Steps, bool>> tails = {
      {7, 1, {}, true},
      {8, 2, {"changeHalfTone:1", "changeSpecialInkUsageType", "changeOutputBin"}, true},
      {9, 2, {"changeOutputBin"}, true},
      {10, 2, {}, true},
      {11, 2, {}, true},
      {12, 0, {}, false},
  };
  for (const auto& [updated, change, expectedSteps, accepted] : tails) {
    SCOPED_TRACE("updated-setting ID " + std::to_string(updated));
    *settings_ = start;
    CascadeRecorder recorder(*model_);
    EXPECT_EQ(model_->validatePrintSettingsWithUpdatedID(updated, change), accepted);
    Steps expected = expectedSteps;
    if (updated == 7) {
      expected = rollAndLaterSteps("changeHalfTone:1", false);
      expected.erase(expected.begin());  // no changeFitRoll
    }
    EXPECT_EQ(recorder.calls(), expected) << recorder.log();
    if (updated >= 10) {
      EXPECT_EQ(*settings_, start);
    }
  }
}

TEST_P(CascadeOnSampleModel, ANewMediaTypeBringsItsOwnQualityAndHalftone) {
  model_->validatePrintSettingsWithUpdatedID(0, 1);
  const auto media = model_->capabilityValuesForKey("KLVQMediaType");
  ASSERT_TRUE(media.has_value());
  // Pick a media other than the current one, with an impossible quality and
  // halftone: the steps put the accessor's defaults in their place.
  for (const auto& candidate : *media) {
    if (candidate == settings_->mediaType()) continue;
    settings_->setMediaType(candidate);
    break;
  }
  settings_->setPrintQuality(std::int16_t{-77});
  settings_->setHalftone(std::int16_t{-77});
  CascadeRecorder recorder(*model_);
  model_->validatePrintSettingsWithUpdatedID(3, 1);
  const auto* quality = recorder.find("changePrintQuality:");
  ASSERT_NE(quality, nullptr);
  EXPECT_EQ(quality->after.printQuality(), model_->getCapabilityValueFromCommonAccessor(92, 3))
      << recorder.log();
  EXPECT_NE(settings_->printQuality(), printmodel::Number(std::int16_t{-77})) << recorder.log();
  EXPECT_NE(settings_->halftone(), printmodel::Number(std::int16_t{-77})) << recorder.log();
}

INSTANTIATE_TEST_SUITE_P(SampleModels, CascadeOnSampleModel,
                         ::testing::Values(kCommandTableModel, kMediaDatabaseModel),
                         [](const auto& info) {
                           return std::string(info.param) == kCommandTableModel
                                      ? "CommandTables352"
                                      : "MediaDatabase611";
                         });

}  // namespace
