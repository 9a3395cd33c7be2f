// The job settings' fields as the intake would have left them, for tests of
// single operations; and a host that records what the job settings ask.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "proofsheet/job_settings/cups_option.h"

// As a nested member of ZEPPVCupsOption this struct may reach its private fields and methods
// without a friend declaration. The class has to declare the name, and the definition here
// supplies the body for the tests.
struct proofsheet::ZEPPVCupsOption::TestAccess {
  using O = ZEPPVCupsOption;
// The parameter is the field's name without its final underscore, so JOB_SETTINGS_FIELD(rollFit)
// makes rollFit(o), which returns o.rollFit_. The result is a reference, so a test can assign
// through it, as in Access::rollFit(settings) = "1". Such a write bypasses the intake, and nothing
// derived from the field is worked out again.
#define JOB_SETTINGS_FIELD(name) \
  static auto& name(O& o) { return o.name##_; }
  JOB_SETTINGS_FIELD(mediaName)
  JOB_SETTINGS_FIELD(mappingMediaName)
  JOB_SETTINGS_FIELD(mappingType)
  JOB_SETTINGS_FIELD(expansionType)
  JOB_SETTINGS_FIELD(documentPaperSize)
  JOB_SETTINGS_FIELD(noMarginStr)
  JOB_SETTINGS_FIELD(cutStr)
  JOB_SETTINGS_FIELD(rollFit)
  JOB_SETTINGS_FIELD(rollPaperWidth)
  JOB_SETTINGS_FIELD(customRollWidth)
  JOB_SETTINGS_FIELD(mediaSupply)
  JOB_SETTINGS_FIELD(mediaSupplyList)
  JOB_SETTINGS_FIELD(banaPri)
  JOB_SETTINGS_FIELD(paperInfoIsSuggested)
  JOB_SETTINGS_FIELD(hwMarginSize)
  JOB_SETTINGS_FIELD(documentMgnTop)
  JOB_SETTINGS_FIELD(documentMgnLeft)
  JOB_SETTINGS_FIELD(documentMgnBtm)
  JOB_SETTINGS_FIELD(documentMgnRight)
  JOB_SETTINGS_FIELD(documentWidth)
  JOB_SETTINGS_FIELD(documentHeight)
  JOB_SETTINGS_FIELD(colorSync)
  JOB_SETTINGS_FIELD(monochrome)
  JOB_SETTINGS_FIELD(cyanBalance)
  JOB_SETTINGS_FIELD(contrast)
  JOB_SETTINGS_FIELD(fluorescenceSpotColor)
  JOB_SETTINGS_FIELD(fluorescenceSpotColorSwitches)
  JOB_SETTINGS_FIELD(rotateState)
  JOB_SETTINGS_FIELD(scalingFactor)
  JOB_SETTINGS_FIELD(optionKeys)
  JOB_SETTINGS_FIELD(profilePath)
  JOB_SETTINGS_FIELD(profileId)
  JOB_SETTINGS_FIELD(documentPaperRectLaidOut)
  JOB_SETTINGS_FIELD(maxCustomPaperHeight)
  JOB_SETTINGS_FIELD(minCustomPaperHeight)
  JOB_SETTINGS_FIELD(hamidashiryoTop)
  JOB_SETTINGS_FIELD(hamidashiryoBtm)
  JOB_SETTINGS_FIELD(hamidashiryoLeft)
  JOB_SETTINGS_FIELD(hamidashiryoRight)
  JOB_SETTINGS_FIELD(autoCutValue)
  JOB_SETTINGS_FIELD(orientation)
  JOB_SETTINGS_FIELD(mirrorMedia)
  JOB_SETTINGS_FIELD(advancedMargin)
  JOB_SETTINGS_FIELD(outPutOrderStr)
  JOB_SETTINGS_FIELD(printingRect)
  JOB_SETTINGS_FIELD(documentPageRect)
  JOB_SETTINGS_FIELD(choiceNames)
  JOB_SETTINGS_FIELD(thresholdMargin)
  JOB_SETTINGS_FIELD(safeMargin)
  JOB_SETTINGS_FIELD(minCustomPaperWidth)
  JOB_SETTINGS_FIELD(pdeEnable)
  JOB_SETTINGS_FIELD(choiceRollPapers)
  JOB_SETTINGS_FIELD(choiceRollPapersList)
  JOB_SETTINGS_FIELD(resolution)
  JOB_SETTINGS_FIELD(copies)
  JOB_SETTINGS_FIELD(printCentered)
  JOB_SETTINGS_FIELD(noSpaceTopBtm)
#undef JOB_SETTINGS_FIELD
  static void setDefaultValues(O& o, ppd_file_t* ppd) { o.setDefaultValues(ppd); }
  // These forwarders run one private stage on its own with a description that the caller has
  // opened. They do not close it, so it stays the caller's to release.
  static void runPPDStage(O& o, const JobOptionDictionary& options, ppd_file_t* ppd) {
    o.runPPDStage(options, ppd);
  }
  static void readRollChoices(O& o, ppd_file_t* ppd) { o.readRollChoices(ppd); }
  static void readCustomRollWidth(O& o, const JobOptionDictionary& options, ppd_file_t* ppd) {
    o.readCustomRollWidth(options, ppd);
  }
};

namespace proofsheet::test {

using Access = ZEPPVCupsOption::TestAccess;

// Records the alerts and answers OK to each.
class RecordingHost : public JobSettingsHost {
 public:
  int showAlert(std::string_view key, std::string_view reason) override {
    // Both texts are copied into strings, because a view may refer to a text that is gone by the
    // time a test looks at the alert.
    alerts.emplace_back(std::string(key), std::string(reason));
    return kAlertFirstButton;
  }
  // The request is counted and not obeyed, so the test process goes on and can check how often it
  // was asked.
  void requestTerminate() override { ++terminateRequests; }
  std::vector<std::pair<std::string, std::string>> alerts;
  int terminateRequests = 0;
};

// The text under a print-settings key; nullopt when there is none.
inline Text settingText(const ZEPPVCupsOption& settings, std::string_view key) {
  // A lookup that failed and a key without a value both come back as nullopt, so a test that
  // expects nullopt cannot tell them apart.
  auto value = settings.printSettings().getValue(key);
  if (!value.ok() || !value->has_value()) return std::nullopt;
  return (*value)->stringValue();
}

}  // namespace proofsheet::test
