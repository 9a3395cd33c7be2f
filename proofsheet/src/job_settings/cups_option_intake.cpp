// Reading the job: its CUPS options, the defaults of its printer's PPD and
// the job's own values over them, and the predicates the preview asks.
#include <cups/cups.h>

#include <algorithm>
#include <memory>

#include "job_values.h"
#include "option_ranges.h"
#include "platform/core/preferences.h"
#include "platform/printing/papers.h"
#include "platform/printing/print_settings_values.h"
#include "platform/printing/printers.h"
#include "proofsheet/job_settings/cups_option.h"

namespace proofsheet {

using namespace job_values;

namespace {

// The printing manager's description of a printer and what the preview
// needs of it.
constexpr const char* kPreviewKeyword = "KLVQPrintPreview";

// Frees libcups's parsed options when they go out of scope.
struct ParsedOptions {
  int count = 0;
  cups_option_t* options = nullptr;
  ~ParsedOptions() { cupsFreeOptions(count, options); }
};

bool hasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

const std::vector<std::string>& fluorescentSpotColourKeys() {
  static const std::vector<std::string> keys = {
      "KLVQFluorescentSpotColorFF00FF", "KLVQFluorescentSpotColorFF55FF",
      "KLVQFluorescentSpotColorFFAAFF", "KLVQFluorescentSpotColorFF00AA",
      "KLVQFluorescentSpotColorFF55AA", "KLVQFluorescentSpotColorFFAAAA",
      "KLVQFluorescentSpotColorFF0055", "KLVQFluorescentSpotColorFF5555",
      "KLVQFluorescentSpotColorFFAA55", "KLVQFluorescentSpotColorFF5500",
      "KLVQFluorescentSpotColorFFAA00"};
  return keys;
}

ZEPPVCupsOption::ZEPPVCupsOption(JobSettingsHost* host) : host_(host) {
  // loadIccProfileMode: the window's choice of profile, kept by the user.
  iccProfileMode_ = platform::UserDefaults::standard()
                        .dictionary("PreviewConfiguration")
                        .get("IccProfileMode")
                        .int32Value();
}

ZEPPVCupsOption::~ZEPPVCupsOption() = default;

void ZEPPVCupsOption::alert(std::string_view key, std::string_view reason) {
  if (host_ == nullptr) return;
  if (host_->showAlert(key, reason) == kAlertFirstButton) host_->requestTerminate();
}

bool ZEPPVCupsOption::optionsHad(std::string_view key) const {
  return std::find(optionKeys_.begin(), optionKeys_.end(), key) != optionKeys_.end();
}

JobOptionDictionary ZEPPVCupsOption::cupsOptionToPrintSettings(std::string_view optionString) {
  JobOptionDictionary dictionary;
  // A string libcups would only cut short or misread is not a job's: the
  // scheduler never writes control characters into it, and no job's
  // options come near 64 KiB.
  const bool readable =
      optionString.size() <= kMostOptionStringBytes && !hasControlCharacter(optionString);
  ParsedOptions parsed;
  if (readable) {
    const std::string text(optionString);
    parsed.count = cupsParseOptions(text.c_str(), 0, &parsed.options);
  }
  // The job's printer is the scheduler's queue of that name; the session
  // takes it as its current printer only when the scheduler knows it.
  const char* id = cupsGetOption("DestinationPrinterID", parsed.count, parsed.options);
  if (id != nullptr && printSession_.setCurrentPrinter(id) == platform::kPMNoError) {
    printer_ = std::string(id);
    haveSession_ = true;
  }
  if (!printer_) alert(kAlertUnsupported);
  // The PPD read here is the one initializeWithOptions reads next.
  if (printer_) {
    if (auto path = platform::copyPrinterPPDPath(*printer_); path.ok())
      intakePPD_ = platform::ppd::open(path->c_str());
  }
  refusedOptions_.clear();
  if (haveSession_) {
    for (int i = 0; i < parsed.count; ++i) {
      const std::string name = parsed.options[i].name;
      const std::string value = parsed.options[i].value;
      // A name the print settings cannot hold is no option of a job.
      if (!platform::isValidPrintSettingsKey(name)) continue;
      dictionary[name] = value;
    }
    // A number out of its range counts as not given: its default holds,
    // here and in the job printed again.
    for (const RefusedOption& refused : outOfRangeOptions(dictionary, intakePPD_.get())) {
      dictionary.erase(refused.key);
      refusedOptions_.push_back(refused.text());
    }
    for (const auto& [name, value] : dictionary)
      printSettings_.setValue(name, platform::Value(value));
  }
  if (!previewOption(intakePPD_.get())) alert(kAlertUnsupported);
  return dictionary;
}

bool ZEPPVCupsOption::previewOption(const std::optional<std::string>& printerID) {
  if (!printerID) return false;
  auto path = platform::copyPrinterPPDPath(*printerID);
  if (!path.ok()) return false;
  platform::ppd::File ppd = platform::ppd::open(path->c_str());
  return previewOption(ppd.get());
}

bool ZEPPVCupsOption::previewOption(ppd_file_t* ppd) {
  // The keyword stands as an attribute or, in the queue setup tool's PPDs,
  // as an option of its own.
  return ppd != nullptr && (platform::ppd::findAttr(ppd, kPreviewKeyword, nullptr) != nullptr ||
                            platform::ppd::findOption(ppd, kPreviewKeyword) != nullptr);
}

void ZEPPVCupsOption::centerCheck(const JobOptionDictionary& options) {
  if (auto it = options.find("KLVQPrintCentered"); it != options.end())
    centerPrintValue_ = integerOf(it->second) == 2 ? 2 : 1;
}

void ZEPPVCupsOption::rotateCheck(const JobOptionDictionary& options) {
  if (auto it = options.find("KLVQRotatePage90Deg"); it != options.end())
    rotateValue_ = integerOf(it->second) == 2 ? 2 : 1;
}

void ZEPPVCupsOption::noTBSpaceCheck(const JobOptionDictionary& options) {
  if (auto it = options.find("KLVQNoSpacesTopBtm"); it != options.end())
    if (integerOf(it->second) == 2) noTBSpaceValue_ = 1;
}

Text ZEPPVCupsOption::stringValueFromOptions(const JobOptionDictionary& options,
                                             std::string_view key, const Text& fallback) {
  if (auto it = options.find(std::string(key)); it != options.end()) return it->second;
  return fallback;
}

Text ZEPPVCupsOption::updateStringValueFromOptions(const JobOptionDictionary& options,
                                                   std::string_view key, const Text& fallback) {
  if (!fallback) return std::nullopt;
  return stringValueFromOptions(options, key, fallback);
}

double ZEPPVCupsOption::doubleValueFromString(const Text& text) { return doubleOf(text); }

// --- PPD readers ------------------------------------------------------------

std::optional<std::int64_t> ZEPPVCupsOption::defChoiceForKey(std::string_view key,
                                                             ppd_file_t* ppd) {
  const Text text = defStringValueForKey(key, ppd);
  if (!text) return std::nullopt;
  return integerOf(text);
}

Text ZEPPVCupsOption::defStringValueForKey(std::string_view key, ppd_file_t* ppd) {
  if (ppd == nullptr) return std::nullopt;
  ppd_option_t* option = platform::ppd::findOption(ppd, std::string(key).c_str());
  if (option == nullptr) return std::nullopt;
  return std::string(option->defchoice);
}

std::vector<std::int64_t> ZEPPVCupsOption::ChoiceForKey(std::string_view key, ppd_file_t* ppd) {
  std::vector<std::int64_t> choices;
  if (ppd == nullptr) return choices;
  ppd_option_t* option = platform::ppd::findOption(ppd, std::string(key).c_str());
  if (option == nullptr) return choices;
  for (int i = 0; i < option->num_choices; ++i)
    choices.push_back(integerOf(Text(option->choices[i].choice)));
  return choices;
}

Text ZEPPVCupsOption::defPaperName(ppd_file_t* ppd) {
  return defStringValueForKey("PageSize", ppd);
}

// --- defaults and the job's values ------------------------------------------

void ZEPPVCupsOption::setDefaultValues(ppd_file_t* ppd) {
  const auto choice = [&](const char* key) { return textOf(defChoiceForKey(key, ppd)); };
  orientation_ = 1;
  autoCutValue_ = choice("KLVQAutomaticCutting");
  noMarginStr_ = choice("KLVQMarginType");
  mediatype_ = choice("KLVQMediaType");
  mediaName_ = defPaperName(ppd);
  mappingMediaName_ = defPaperName(ppd);
  cyanBalance_ = magentaBalance_ = yellowBalance_ = contrast_ = brightness_ = "0";
  monochrome_ = choice("KLVQGrayScale");
  monochromeType_ = "2";
  monochromeToneX_ = monochromeToneY_ = "0";
  centerPrintStr_ = noTBSpaceStr_ = std::nullopt;
  banaPri_ = choice("KLVQBannerPrinting");
  cutStr_ = std::nullopt;
  rollPaperWidth_ = choice("KLVQRollPaperWidth");
  outPutOrderStr_ = std::nullopt;
  appMatching_ = "0";
  colorSync_ = "AP_VendorColorMatching";
  profilePath_ = std::nullopt;
  profileId_ = "";
  copies_ = "1";
  rollFit_ = choice("KLVQFitRollPaperWidth");
  pdeEnable_ = choice("KLVQPDEEnable");
  mappingType_ = "1";
  fluorescenceSpotColor_ = defStringValueForKey("KLVQFluorescenceSpotColor", ppd);
  for (std::size_t i = 0; i < fluorescentSpotColourKeys().size(); ++i)
    fluorescenceSpotColorSwitches_[i] = defStringValueForKey(fluorescentSpotColourKeys()[i], ppd);
  printPurpose_ = choice("KLVQPrintPurpose");
  availableFluorescenceSpotColorKeyList_.clear();
  resolution_ = "300x300dpi";
  apColorMatchingMode_ = "AP_VendorColorMatching";
  hamidashiryoTop_ = hamidashiryoBtm_ = hamidashiryoLeft_ = hamidashiryoRight_ = std::nullopt;
  documentMgnLeft_ = documentMgnTop_ = documentMgnRight_ = documentMgnBtm_ = std::nullopt;
  documentDstMgnLeft_ = documentDstMgnTop_ = documentDstMgnRight_ = documentDstMgnBtm_ =
      std::nullopt;
  documentWidth_ = documentHeight_ = documentPaperSize_ = std::nullopt;
  expandRatio_ = "1.0000000000";
  expandRatioDesition_ = scalingFactorDesition_ = "1";
  mirrorMedia_ = monochromeMedia_ = "1";
  rgb2GrayConvert_ = "0";
  expansionType_ = std::nullopt;
  advancedMargin_ = choice("KLVQRollPaperSafetyMgn");
  scalingFactor_ = "1";
  profileDescription_ = selectIccProfilePath_ = srcIccProfilePath_ = std::nullopt;
  safeMargin_ = thresholdMargin_ = 0;
  mediaSupply_ = choice("KLVQMediaSupply");
  mediaSupplyList_ = ChoiceForKey("KLVQMediaSupply", ppd);
  paperInfoIsSuggested_ = std::nullopt;
  startFitRollPaperWidth_ = choice("KLVQFitRollPaperWidth");
  printCentered_ = choice("KLVQPrintCentered");
  noSpaceTopBtm_ = choice("KLVQNoSpacesTopBtm");
}

platform::Status ZEPPVCupsOption::openPrinterPPD(platform::ppd::File* ppd) {
  if (!printer_) return platform::Status::failure("the job names no printer");
  if (intakePPD_ != nullptr) {
    // The option intake's copy is current: the scheduler answered for it.
    *ppd = std::move(intakePPD_);
  } else {
    auto path = platform::copyPrinterPPDPath(*printer_);
    if (!path.ok()) return path.status();
    *ppd = platform::ppd::open(path->c_str());
  }
  if (*ppd == nullptr)
    return platform::Status::failure("the PPD of \"" + *printer_ + "\" cannot be read");
  platform::localizePPD(ppd->get());
  return platform::Status::success();
}

std::optional<std::int64_t> ZEPPVCupsOption::orientationOfRequest(std::string_view requested) {
  if (requested == "3") return 1;
  if (requested == "4") return 2;
  if (requested == "5") return 4;
  if (requested == "6") return 3;
  return std::nullopt;
}

void ZEPPVCupsOption::initializeWithOptions(const JobOptionDictionary& options,
                                            const std::filesystem::path& pdfPath) {
  optionKeys_.clear();
  for (const auto& entry : options) optionKeys_.push_back(entry.first);

  platform::ppd::File ppd;
  readPrinterDescription_ = static_cast<bool>(openPrinterPPD(&ppd));
  if (readPrinterDescription_) setDefaultValues(ppd.get());

  if (auto it = options.find("orientation-requested"); it != options.end())
    orientation_ = orientationOfRequest(it->second).value_or(orientation_);
  readJobOptions(options);
  // The job is handed to the preview: the printer's filter knows it started there.
  writeSetting("KLVQStartupPV", "2");
  const auto read = [&](const char* key, Text& field) {
    field = stringValueFromOptions(options, key, field);
  };
  read("KLVQRollPaperWidth", rollPaperWidth_);
  read("OutputOrder", outPutOrderStr_);
  read("KLVQColorMatchingMode", appMatching_);
  read("AP_ColorMatchingMode", colorSync_);
  read("KLVQProfilePath", profilePath_);
  read("KLVQProfileID", profileId_);
  read("copies", copies_);
  read("KLVQFitRollPaperWidth", rollFit_);
  startFitRollPaperWidth_ =
      stringValueFromOptions(options, "KLVQFitRollPaperWidth", startFitRollPaperWidth_);
  read("KLVQPDEEnable", pdeEnable_);
  read("KLVQAmountOfExtensionTop", hamidashiryoTop_);
  read("KLVQAmountOfExtensionBtm", hamidashiryoBtm_);
  read("KLVQAmountOfExtensionLeft", hamidashiryoLeft_);
  read("KLVQAmountOfExtensionRight", hamidashiryoRight_);
  read("KLVQDocumentMgnLeft", documentMgnLeft_);
  read("KLVQDocumentMgnTop", documentMgnTop_);
  read("KLVQDocumentMgnRight", documentMgnRight_);
  read("KLVQDocumentMgnBtm", documentMgnBtm_);
  read("KLVQDstSheetMgnLeft", documentDstMgnLeft_);
  read("KLVQDstSheetMgnTop", documentDstMgnTop_);
  read("KLVQDstSheetMgnRight", documentDstMgnRight_);
  read("KLVQDstSheetMgnBtm", documentDstMgnBtm_);
  read("KLVQDocumentWidth", documentWidth_);
  read("KLVQDocumentHeight", documentHeight_);
  // Step 9: the expansion ratio, else the dialog's scaling in percent.
  if (auto it = options.find("KLVQExpandRatio"); it != options.end()) {
    expandRatio_ = it->second;
  } else if (auto scaling = options.find("com.apple.print.preset.Scaling..n.");
             scaling != options.end()) {
    expandRatio_ = fixed(doubleOf(scaling->second) / 100, 6);
  }
  read("KLVQExpandRatioDesition", expandRatioDesition_);
  read("KLVQScalingFactorDesition", scalingFactorDesition_);
  read("KLVQMirrorImageMedia", mirrorMedia_);
  read("KLVQMirror", mirrorMode_);
  read("KLVQMonochromeAdjustmentMedia", monochromeMedia_);
  read("KLVQRGB2GrayConvert", rgb2GrayConvert_);
  read("KLVQExpansionType", expansionType_);
  read("com.apple.print.PageToPaperMappingType..n.", mappingType_);
  read("PaperInfoIsSuggested..b.", paperInfoIsSuggested_);

  // Step 11: borderless by fitting to the roll.
  if (options.count("KLVQMarginType") != 0) {
    if (integerOf(rollFit_) == 3 && integerOf(noMarginStr_) == 0 &&
        isFitRollPaperWidthOnBorderless())
      noMarginStr_ = "1";
  } else if (integerOf(rollFit_) == 3) {
    if (isFitRollPaperWidthOnBorderless()) noMarginStr_ = "1";
  } else if (integerOf(rollFit_) == 1) {
    if (isBorderlessPaperSize()) noMarginStr_ = "1";
  }
  applyColourRules();
  if (integerOf(rgb2GrayConvert_) == 1) {
    cyanBalance_ = magentaBalance_ = yellowBalance_ = contrast_ = brightness_ = "0";
    monochrome_ = "0";
  }
  getPaperRect(pdfPath, &documentPaperRect_);
  readResolution(options);
  writeSetting(
      "KLVQNoNeedWidthAdjustment",
      integerOf(noMarginStr_) == 1 && integerOf(rollFit_) == 1 && rotateValue_ == 2 ? "2" : "1");
  if (readPrinterDescription_) runPPDStage(options, ppd.get());
  runGeometryPass(options, pdfPath);
}

void ZEPPVCupsOption::readJobOptions(const JobOptionDictionary& options) {
  const auto read = [&](const char* key, Text& field) {
    field = stringValueFromOptions(options, key, field);
  };
  read("KLVQAutomaticCutting", autoCutValue_);
  read("KLVQMarginType", noMarginStr_);
  read("KLVQMediaType", mediatype_);
  read("media", mediaName_);
  // The scheduler takes "PageSize" for the same choice, and the suite's own
  // jobs (the print panel's, the free layout's) name their paper so: without
  // it the preview would keep the PPD's default paper and print the job's
  // page on it, cut off.
  if (options.find("media") == options.end()) read("PageSize", mediaName_);
  read("com.apple.print.PageToPaperMappingMediaName", mappingMediaName_);
  read("KLVQBalanceC", cyanBalance_);
  read("KLVQBalanceM", magentaBalance_);
  read("KLVQBalanceY", yellowBalance_);
  read("KLVQContrast", contrast_);
  read("KLVQBrightness", brightness_);
  read("KLVQGrayScale", monochrome_);
  read("KLVQMonochromeType", monochromeType_);
  read("KLVQMonochromeXAxis", monochromeToneX_);
  read("KLVQMonochromeYAxis", monochromeToneY_);
  read("KLVQPrintCentered", centerPrintStr_);
  read("KLVQNoSpacesTopBtm", noTBSpaceStr_);
  read("KLVQBannerPrinting", banaPri_);
  read("AP_ColorMatchingMode", apColorMatchingMode_);
  // A spot colour counts only where the printer's PPD defines it.
  fluorescenceSpotColor_ =
      updateStringValueFromOptions(options, "KLVQFluorescenceSpotColor", fluorescenceSpotColor_);
  for (std::size_t i = 0; i < fluorescentSpotColourKeys().size(); ++i)
    fluorescenceSpotColorSwitches_[i] = updateStringValueFromOptions(
        options, fluorescentSpotColourKeys()[i], fluorescenceSpotColorSwitches_[i]);
  read("KLVQPrintPurpose", printPurpose_);

  availableFluorescenceSpotColorKeyList_ = checkFluorescenceSpotColorKey();
  read("KLVQMediaSupply", mediaSupply_);
  read("KLVQOutputType", cutStr_);
  read("KLVQDocumentPaperSize", documentPaperSize_);
  // Step 6: the output type the job did not name.
  if (options.count("KLVQOutputType") == 0) {
    cutStr_ = "2";
    if (isCustomMediaName() && !documentPaperSize_) documentPaperSize_ = "256";
    const std::int64_t supply = integerOf(mediaSupply_);
    if ((supply == 70 && (isCustomMediaName() || isCutPaperSize())) ||
        (getCutPaperMediaSupplyID() == 7 && supply == 7))
      cutStr_ = "1";
  }
}

void ZEPPVCupsOption::applyColourRules() {
  if (!colorSync_) return;
  const std::int64_t monochrome = integerOf(monochrome_);
  const bool monochromeMode = monochrome == 1 || monochrome == 3;
  if (isColorSyncMode()) {
    cyanBalance_ = magentaBalance_ = yellowBalance_ = contrast_ = brightness_ = "0";
    if (monochromeMode) monochromeType_ = "2", monochromeToneX_ = monochromeToneY_ = "0";
  } else if (monochromeMode) {
    cyanBalance_ = magentaBalance_ = yellowBalance_ = "0";
    if (monochrome == 3) contrast_ = brightness_ = "0";
    if (integerOf(monochromeMedia_) == 1)
      monochromeType_ = "2", monochromeToneX_ = monochromeToneY_ = "0";
  } else {
    monochromeType_ = "2";
    monochromeToneX_ = monochromeToneY_ = "0";
  }
}

void ZEPPVCupsOption::readResolution(const JobOptionDictionary& options) {
  const Text resolution = stringValueFromOptions(options, "Resolution", std::nullopt);
  const Text printerResolution =
      stringValueFromOptions(options, "printer-resolution", std::nullopt);
  Text built;
  if (!resolution || !printerResolution) {
    const Text h = stringValueFromOptions(options, "KLVQPrinterResolutionH", std::nullopt);
    const Text v = stringValueFromOptions(options, "KLVQPrinterResolutionV", std::nullopt);
    if (h && v) {
      built = *h + "x" + *v + "dpi";
      writeSetting("Resolution", built);
      writeSetting("printer-resolution", built);
    }
  }
  if (resolution) {
    resolution_ = resolution;
  } else if (printerResolution) {
    resolution_ = printerResolution;
  } else if (built) {
    resolution_ = built;
  }
}

void ZEPPVCupsOption::writeSetting(std::string_view key, const Text& value) {
  printSettings_.setValue(key, value ? platform::Value(*value) : platform::Value());
}

// --- predicates ---------------------------------------------------------------

bool ZEPPVCupsOption::isCustom() const {
  if (integerOf(expansionType_) == 4) return contains(mappingMediaName_, "Custom.");
  return integerOf(documentPaperSize_) == 256;
}

bool ZEPPVCupsOption::isCustomMediaName() const { return contains(mediaName_, "Custom."); }
bool ZEPPVCupsOption::isBorderlessPaperSize() const { return endsWith(mediaName_, ".FullBleed"); }
bool ZEPPVCupsOption::isCutPaperSize() const { return endsWith(mediaName_, ".Sheet"); }

bool ZEPPVCupsOption::isOverSizePaperSize() const {
  const bool mapped = integerOf(mappingType_) == 2 && !isPaperInfoSuggested();
  return endsWith(mapped ? mappingMediaName_ : mediaName_, "_OVERSIZE");
}

bool ZEPPVCupsOption::isPaperInfoSuggested() const {
  return !paperInfoIsSuggested_ || equalsIgnoringCase(paperInfoIsSuggested_, "true");
}

bool ZEPPVCupsOption::isFitRollPaperWidthOnBorderless() const {
  const std::int64_t mapping = integerOf(mappingType_);
  return (mapping == 1 || (mapping == 2 && isPaperInfoSuggested())) && isBorderlessPaperSize() &&
         integerOf(mediaSupply_) != getCutPaperMediaSupplyID() && integerOf(banaPri_) == 1;
}

bool ZEPPVCupsOption::isColorSyncMode() const {
  return colorSync_ == std::optional<std::string>("AP_ApplicationColorMatching");
}
bool ZEPPVCupsOption::isApplicationColorMatchingMode() const {
  return integerOf(appMatching_) == 1;
}
bool ZEPPVCupsOption::checkRollPaper() const { return integerOf(cutStr_) != 1; }

std::int64_t ZEPPVCupsOption::getCutPaperMediaSupplyID() const {
  bool sawSeven = false, sawRollSheet = false;
  for (std::int64_t supply : mediaSupplyList_) {
    if (supply == 70) return 70;
    sawSeven = sawSeven || supply == 7;
    sawRollSheet = sawRollSheet || supply == 72 || supply == 73 || supply == 74;
  }
  return sawSeven && sawRollSheet ? 7 : 70;
}

std::vector<std::string> ZEPPVCupsOption::checkFluorescenceSpotColorKey() {
  std::vector<std::string> keys;
  if (!equalsIgnoringCase(fluorescenceSpotColor_, "true")) {
    availableFluorescenceSpotColorKeyList_.clear();
    return keys;
  }
  for (std::size_t i = 0; i < fluorescentSpotColourKeys().size(); ++i)
    if (equalsIgnoringCase(fluorescenceSpotColorSwitches_[i], "true"))
      keys.push_back(fluorescentSpotColourKeys()[i]);
  return keys;
}

}  // namespace proofsheet
