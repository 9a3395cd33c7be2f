// ZEPPVCupsOption: the job settings of one preview job, everything the
// preview knows about the job outside its PDF.
//
// Made by the intake for every accepted job and owned by the job's
// document. Filled in this order:
//   1. cupsOptionToPrintSettings(option string): the job's CUPS options
//      (argument 5 of a filter) parsed by libcups; "DestinationPrinterID"
//      names the scheduler queue, which becomes the current printer of a
//      platform::PrintSession, and every option is copied into the print
//      settings over the session's defaults, except numbers out of their
//      range (option_ranges.h), which count as not given (refusedOptions);
//   2. centerCheck / rotateCheck / noTBSpaceCheck;
//   3. initializeWithOptions(options, PDF path): the PPD's defaults (the
//      queue's PPD fetched by copyPrinterPPDPath and localized), the job's
//      options over them, the PPD stage (capability accessor, roll choices,
//      profile list, custom limits, margins, extension amounts, spot
//      colours) and the geometry pass over the PDF's first page.
//
// Values are kept as the text of their CUPS option or PPD choice (nullopt:
// none); boolean vendor options are "2" on and "1" off. Texts are read as
// numbers by their leading number ("12abc" is 12, "abc" 0, "1e999" 0);
// numbers are written in the C locale, and a value that is not finite is
// never written into the job. Lengths of settings are hundredths of a
// millimetre, geometry is in points (x * 72 / 2540).
//
// Write-back: the setters write the preview's decisions into the print
// settings; print() submits the window's print file to the queue and posts
// "CloseWindow" only once the scheduler took the job (otherwise the host
// shows "AL_MSG_PRINT_FAILED" with the reason and the window stays).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accessors/common_accessor.h"
#include "platform/core/result.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pdf_document.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/page_format.h"
#include "platform/printing/pm_rect.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings.h"
#include "proofsheet/job_settings/job_settings_host.h"

namespace proofsheet {

// A text value of the job; nullopt when there is none.
using Text = std::optional<std::string>;
// The job's options by name, as the intake hands them on.
using JobOptionDictionary = std::map<std::string, std::string>;

// The option string a job may bring: larger ones are refused whole.
inline constexpr std::size_t kMostOptionStringBytes = 64 * 1024;

// The notification the job settings post once the scheduler took the
// reprinted job, with the window's number as text under "windowNum".
inline constexpr const char* kCloseWindowNotification = "CloseWindow";
// The print file of a window: in the user's temporary folder, named by the
// window number followed directly by this.
inline constexpr const char* kPrintFileSuffix = "Kelvo lumaTRAVE Preview.pdf";

// A size and its four margins (points): the output sheet of the preview.
struct PaperSpec {
  double width = 0;
  double height = 0;
  float topMargin = 0;
  float bottomMargin = 0;
  float leftMargin = 0;
  float rightMargin = 0;
  bool operator==(const PaperSpec&) const = default;
};

// The eleven fluorescent spot-colour keys, in their family's order.
const std::vector<std::string>& fluorescentSpotColourKeys();

class ZEPPVCupsOption {
 public:
  // `host` receives the alerts and the request to end; it must outlive the
  // object (null: alerts are not shown).
  explicit ZEPPVCupsOption(JobSettingsHost* host = nullptr);
  ~ZEPPVCupsOption();
  ZEPPVCupsOption(const ZEPPVCupsOption&) = delete;
  ZEPPVCupsOption& operator=(const ZEPPVCupsOption&) = delete;

  // --- intake -------------------------------------------------------------
  JobOptionDictionary cupsOptionToPrintSettings(std::string_view optionString);
  void centerCheck(const JobOptionDictionary& options);
  void rotateCheck(const JobOptionDictionary& options);
  void noTBSpaceCheck(const JobOptionDictionary& options);
  void initializeWithOptions(const JobOptionDictionary& options,
                             const std::filesystem::path& pdfPath);
  // The first page's boxes of the PDF at pdfPath, from a document already
  // open: the next initializeWithOptions for that path takes its geometry
  // from them instead of reading the file again.
  void useFirstPageOf(const std::filesystem::path& pdfPath, const platform::PdfPageBoxes& boxes);
  // The orientation a job's "orientation-requested" value sets (1 portrait,
  // 2 landscape, 3 reverse portrait, 4 reverse landscape); none for a value
  // that sets none, which leaves the default (1).
  static std::optional<std::int64_t> orientationOfRequest(std::string_view requested);
  // Whether the queue's PPD has the main keyword KLVQPrintPreview.
  static bool previewOption(const std::optional<std::string>& printerID);
  // The same for an open PPD.
  static bool previewOption(ppd_file_t* ppd);

  // --- readers of the job's options ---------------------------------------
  static Text stringValueFromOptions(const JobOptionDictionary& options, std::string_view key,
                                     const Text& fallback);
  static Text updateStringValueFromOptions(const JobOptionDictionary& options, std::string_view key,
                                           const Text& fallback);
  static double doubleValueFromString(const Text& text);

  // --- PPD readers --------------------------------------------------------
  static std::optional<std::int64_t> defChoiceForKey(std::string_view key, ppd_file_t* ppd);
  static Text defStringValueForKey(std::string_view key, ppd_file_t* ppd);
  static std::vector<std::int64_t> ChoiceForKey(std::string_view key, ppd_file_t* ppd);
  static Text defPaperName(ppd_file_t* ppd);
  static std::optional<std::int16_t> modelID(ppd_file_t* ppd);
  std::optional<std::int64_t> defValueForKey(std::string_view key, ppd_file_t* ppd);

  // --- accessor queries ---------------------------------------------------
  std::optional<std::int64_t> getDefaultValue(std::int16_t item);
  std::optional<std::int64_t> getCmcmDefValueForDuplexPrinting();
  bool isFluorescenceSpotSupported();
  int getAvailablePurpose(std::int16_t* list);
  std::vector<std::string> checkFluorescenceSpotColorKey();
  void setCustomRollWidth(const Text& wholeMillimetres);

  // --- predicates ---------------------------------------------------------
  bool isCustom() const;
  bool isCustomMediaName() const;
  bool isBorderlessPaperSize() const;
  bool isCutPaperSize() const;
  bool isOverSizePaperSize() const;
  bool isPaperInfoSuggested() const;
  bool isFitRollPaperWidthOnBorderless() const;
  bool isColorSyncMode() const;
  bool isApplicationColorMatchingMode() const;
  bool checkRollPaper() const;
  bool isPrintCenteredSupported() const { return printCentered_.has_value(); }
  bool isNoSpaceTopBtmSupported() const { return noSpaceTopBtm_.has_value(); }
  bool isFluorescenceSpotColor() const { return isFluorescenceSpotColor_; }
  std::int64_t getCutPaperMediaSupplyID() const;

  // --- geometry -----------------------------------------------------------
  static platform::Result<platform::PdfRect> getPDFPageRect(const std::filesystem::path& path);
  // The same from the page's boxes as read already.
  static platform::Result<platform::PdfRect> pageRectOf(const std::filesystem::path& path,
                                                        const platform::PdfPageBoxes& boxes);
  static int getPDFPage(const std::filesystem::path& path);
  bool getPaperRect(const std::filesystem::path& pdfPath, PMRect* out);
  bool getUnadjustedPaperRect(PMRect* out, const platform::PdfRect& rect);
  double getDocumentMgnLeft() const;
  double getDocumentMgnTop() const;
  double getDocumentMgnRight() const;
  double getDocumentMgnBtm() const;
  double documentMgnLeft() const;
  double documentMgnTop() const;
  double documentMgnRight() const;
  double documentMgnBtm() const;
  double getDocumentDstMgnLeft() const;
  double getDocumentDstMgnTop() const;
  double getDocumentDstMgnRight() const;
  double getDocumentDstMgnBtm() const;
  double getDocumentWidth() const;
  double getDocumentHeight() const;
  double getHamidashiryouTop() const;
  double getHamidashiryouBtm() const;
  double getHamidashiryouLeft() const;
  double getHamidashiryouRight() const;
  double getExpandRatio() const;
  double getDocumentPaperSize() const;
  std::int64_t getExpandRatioDesition() const;
  std::int64_t getScalingFactorDesition() const;
  PaperSpec currentPaperSpec() const;
  bool isTheSameSizeDocumentAndDestination() const;
  bool isRotatePage90DegSupported(double ignored, double length) const;
  bool paperWidthEqualToRollWidth(const Text& paperID, const Text& rollWidthID,
                                  std::int64_t rotate90State) const;
  double calculateBorderlessScalingFactor(PMRect paper, PMRect margin) const;
  // The width of a roll (hundredths of mm): the catalogue's for its ID, the
  // custom width given for the custom roll; nullopt when unknown.
  static std::optional<double> rollWidthOfRoll(const Text& rollID, const Text& customRollWidth);

  // --- write-back ---------------------------------------------------------
  void setCenteringValueToPrintSettings(const Text& text);
  void setNoTBSpaceValueToPrintSettings(const Text& text);
  void setRotateValueToPrintSettings(const Text& text);
  void setRotateStatetoPrintSettings(const Text& text);
  void setDstSheetMgn(const PMRect& margins);
  void dstSheetMgn();
  void setDocumentMgn();
  void setDocumentWidth(double width);
  void setDocumentHeight(double height);
  void setExpandRatio(double ratio);
  void setExpandRatioDesition(double value);
  void setScalingFactorDesition(double value);
  void setCupsBorderlessScalingFactor(double factor);
  void setDocumentPaperSizeId(int paperID);
  void setDstSheetOriginalPaperID(int paperID);
  void setExpansionType(int type);
  void setFitRollPaperWidth(std::int16_t mode);
  void setNoNeedWidthAdjustment(std::int16_t value);
  void setCustomPaper(double width, double height);
  void setCorrectOutputSize(double width, double height);
  // Prints the window's print file; see above. Answers whether the
  // scheduler took the job.
  bool print();
  std::shared_ptr<platform::PageFormat> pageFormatSetValue(const platform::PdfRect& rect);
  std::shared_ptr<platform::PageFormat> getPmPaper();
  static bool runningOn109();
  // The job the scheduler took for the last print(); nullopt before one.
  std::optional<int> submittedJobID() const { return submittedJobID_; }
  // The title print() gives the job at the queue: the document's name as
  // handed over (the print file's name is the preview's own).
  void setJobTitle(std::string title) { jobTitle_ = std::move(title); }
  // The job's options the intake treated as not given, their values out of
  // range ("KEY=VALUE (REASON)"), from the last cupsOptionToPrintSettings.
  const std::vector<std::string>& refusedOptions() const { return refusedOptions_; }
  // The window's print file (fails when the user's temporary folder is
  // refused).
  platform::Result<std::filesystem::path> printFilePath() const;

  // --- plain values ---------------------------------------------------------
  const platform::PrintSettings& printSettings() const { return printSettings_; }
  const std::optional<std::string>& printerID() const { return printer_; }
  std::int64_t orientation() const { return orientation_; }
  std::int64_t getCenterPrint() const { return centerPrintValue_; }
  void setCenterPrint(std::int64_t value) { centerPrintValue_ = value; }
  std::int64_t getNoTBSpace() const { return noTBSpaceValue_; }
  std::int64_t getRotate() const { return rotateValue_; }
  void setRotateValue(std::int64_t value) { rotateValue_ = value; }
  const Text& getAutoCut() const { return autoCutValue_; }
  const Text& getNoMarginPrint() const { return noMarginStr_; }
  const Text& pdeEnable() const { return pdeEnable_; }
  // The expansion settings: no job option or PPD value sets them.
  std::int64_t getExpansion() const { return expansionValue_; }
  std::int64_t getExpansionMethod() const { return expansionMethodValue_; }
  std::int64_t getExpansionRate() const { return expansionRateValue_; }
  const Text& getRollFit() const { return rollFit_; }
  void setRollFitMode(Text mode) { rollFit_ = std::move(mode); }
  const Text& getStartFitRollPaperWidth() const { return startFitRollPaperWidth_; }
  const Text& getCenterPrintStr() const { return centerPrintStr_; }
  const Text& getNoTBSpaceStr() const { return noTBSpaceStr_; }
  // The preview window's set-up turns these off for cut sheets, borderless
  // jobs and banners.
  void setCenterPrintStr(Text value) { centerPrintStr_ = std::move(value); }
  void setNoTBSpaceStr(Text value) { noTBSpaceStr_ = std::move(value); }
  void setBanner(Text value) { banaPri_ = std::move(value); }
  void setStartFitRollPaperWidth(Text value) { startFitRollPaperWidth_ = std::move(value); }
  const Text& getMonochrome() const { return monochrome_; }
  const Text& getMonochromeType() const { return monochromeType_; }
  const Text& getMonochromeToneX() const { return monochromeToneX_; }
  const Text& getMonochromeToneY() const { return monochromeToneY_; }
  const Text& getCyan() const { return cyanBalance_; }
  const Text& getMagenta() const { return magentaBalance_; }
  const Text& getYellow() const { return yellowBalance_; }
  const Text& getContrast() const { return contrast_; }
  const Text& getBrightness() const { return brightness_; }
  const Text& getOutPutOrder() const { return outPutOrderStr_; }
  const Text& getColorSync() const { return colorSync_; }
  const Text& getScalingFactor() const { return scalingFactor_; }
  const Text& getAdvacedMargin() const { return advancedMargin_; }
  const Text& getProfilePath() const { return profilePath_; }
  void setProfilePath(Text path) { profilePath_ = std::move(path); }
  const Text& getBanner() const { return banaPri_; }
  const Text& getMediaType() const { return mediatype_; }
  const Text& getCut() const { return cutStr_; }
  const Text& mappingMediaName() const { return mappingMediaName_; }
  const Text& mappingType() const { return mappingType_; }
  const Text& mirrorMedia() const { return mirrorMedia_; }
  const Text& copies() const { return copies_; }
  const Text& resolution() const { return resolution_; }
  const Text& getRollPaperWidth() const { return rollPaperWidth_; }
  // The roll width (points) the preview's settings snapshot keeps here.
  double getRollPaperwidth() const { return rollPaperwidthValue_; }
  void setRollPaperWidth(double width) { rollPaperwidthValue_ = width; }
  // Flags the preview's layout keeps here for the banner placement: the
  // records up to the first with content are empty, only one record has
  // content, the record with content is the last one.
  bool isCutEmptyRect() const { return isCutEmptyRect_; }
  void setCutEmptyRect(bool flag) { isCutEmptyRect_ = flag; }
  bool isOnlyDataObject() const { return isOnlyDataObject_; }
  void setOnlyDataObject(bool flag) { isOnlyDataObject_ = flag; }
  bool isLastDataObject() const { return isLastDataObject_; }
  void setLastDataObject(bool flag) { isLastDataObject_ = flag; }
  const std::vector<std::string>& getRollPapers() const { return choiceRollPapers_; }
  const std::vector<std::string>& getRollPapersList() const { return choiceRollPapersList_; }
  const std::vector<std::string>& availableFluorescenceSpotColorKeyList() const {
    return availableFluorescenceSpotColorKeyList_;
  }
  std::int64_t getRotateState() const { return rotateState_; }
  void setRotateState(std::int64_t state) { rotateState_ = state; }
  std::int64_t getWindowNum() const { return windowNum_; }
  void setWindowNum(std::int64_t number) { windowNum_ = number; }
  const Text& getExpansionType() const { return expansionType_; }
  const Text& mediaName() const { return mediaName_; }
  const Text& documentPaperSizeId() const { return documentPaperSize_; }
  const Text& selectIccProfilePath() const { return selectIccProfilePath_; }
  void setSelectIccProfilePath(Text path) { selectIccProfilePath_ = std::move(path); }
  const Text& srcIccProfilePath() const { return srcIccProfilePath_; }
  void setSrcICCProfilePath(Text path) { srcIccProfilePath_ = std::move(path); }
  std::int32_t iccProfileMode() const { return iccProfileMode_; }
  void setIccProfileMode(std::int32_t mode) { iccProfileMode_ = mode; }
  void setAppMatchingMode(Text mode) { appMatching_ = std::move(mode); }
  double safeMargin() const { return safeMargin_; }
  double thresholdMargin() const { return thresholdMargin_; }
  const Text& customRollWidth() const { return customRollWidth_; }
  const Text& mirrorMode() const { return mirrorMode_; }
  const std::optional<std::vector<std::string>>& choicesPaperNames() const { return choiceNames_; }
  bool isEqualRollPaperWidth() const { return isEqualRollPaperWidth_; }
  const Text& printPurpose() const { return printPurpose_; }
  const Text& mediaSupply() const { return mediaSupply_; }
  const std::vector<std::int64_t>& mediaSupplyList() const { return mediaSupplyList_; }
  const Text& extensionTop() const { return hamidashiryoTop_; }
  const Text& extensionBtm() const { return hamidashiryoBtm_; }
  const Text& extensionLeft() const { return hamidashiryoLeft_; }
  const Text& extensionRight() const { return hamidashiryoRight_; }
  const platform::PdfRect& documentPaperRect() const { return documentPaperRectLaidOut_; }
  const platform::PdfRect& documentPageRect() const { return documentPageRect_; }
  const platform::PdfRect& printingRect() const { return printingRect_; }
  const PMRect& unadjustedPaperRect() const { return documentPaperRect_; }
  const PMRect& hwMarginSize() const { return hwMarginSize_; }
  const PMRect& cutPaperMargins() const { return cutPaperMargins_; }
  double maxCustomPaperWidth() const { return maxCustomPaperWidth_; }
  double maxCustomPaperHeight() const { return maxCustomPaperHeight_; }
  double minCustomPaperWidth() const { return minCustomPaperWidth_; }
  double minCustomPaperHeight() const { return minCustomPaperHeight_; }
  bool hasAccessor() const { return base_ != nullptr; }
  // Whether the queue's PPD was read (its defaults and the PPD stage).
  bool readPrinterDescription() const { return readPrinterDescription_; }

  // For tests of the geometry and the write-back without a scheduler: the
  // fields as the intake would have left them.
  struct TestAccess;

 private:
  friend struct TestAccess;
  void alert(std::string_view key, std::string_view reason = {});
  bool optionsHad(std::string_view key) const;
  platform::Status openPrinterPPD(platform::ppd::File* ppd);
  void setDefaultValues(ppd_file_t* ppd);
  void readJobOptions(const JobOptionDictionary& options);
  void applyColourRules();
  void readResolution(const JobOptionDictionary& options);
  void runPPDStage(const JobOptionDictionary& options, ppd_file_t* ppd);
  void readCustomRollWidth(const JobOptionDictionary& options, ppd_file_t* ppd);
  void readRollChoices(ppd_file_t* ppd);
  void readProfileList(ppd_file_t* ppd);
  void readCustomSizeLimits(ppd_file_t* ppd);
  void readExtensionAmounts(const JobOptionDictionary& options, ppd_file_t* ppd);
  void decideFluorescentSpotColours();
  void runGeometryPass(const JobOptionDictionary& options, const std::filesystem::path& pdfPath);
  double effectiveMargin(const Text& jobMargin, double hardwareMargin) const;
  // The roll width of the job (hundredths of mm); nullopt when unknown.
  std::optional<double> rollWidthOf(const Text& rollID) const;
  bool rollBorderlessState() const;
  void writeSetting(std::string_view key, const Text& value);
  std::shared_ptr<platform::PageFormat> customPageFormat(double width, double height,
                                                         const PMRect& margins,
                                                         const char* identifier);
  bool submitPrintFile(std::string* failure);

  JobSettingsHost* host_;
  platform::PrintSettings printSettings_;
  platform::PrintSession printSession_;
  bool haveSession_ = false;
  std::optional<std::string> printer_;
  std::unique_ptr<CommonAccessor> base_;
  bool readPrinterDescription_ = false;

  std::int64_t orientation_ = 0;
  Text cyanBalance_, magentaBalance_, yellowBalance_, contrast_, brightness_;
  std::int64_t centerPrintValue_ = 0;
  std::int64_t noTBSpaceValue_ = 0;
  std::int64_t rotateValue_ = 0;
  Text advancedMargin_, autoCutValue_, rollFit_, pdeEnable_;
  Text centerPrintStr_, noTBSpaceStr_, outPutOrderStr_;
  Text mediaName_, mediatype_, mappingMediaName_, colorSync_, appMatching_, banaPri_, cutStr_;
  Text rollPaperWidth_, profilePath_, profileId_, copies_, scalingFactor_, mappingType_;
  Text fluorescenceSpotColor_;
  std::vector<Text> fluorescenceSpotColorSwitches_ = std::vector<Text>(11);
  Text printPurpose_, resolution_, apColorMatchingMode_;
  Text mirrorMedia_, rgb2GrayConvert_, monochromeMedia_, printCentered_, noSpaceTopBtm_;
  Text monochrome_, monochromeType_, monochromeToneX_, monochromeToneY_, noMarginStr_;
  std::vector<std::string> choiceRollPapers_, choiceRollPapersList_;
  double rollPaperwidthValue_ = 0;
  std::int64_t expansionValue_ = 0, expansionMethodValue_ = 0, expansionRateValue_ = 0;
  bool isCutEmptyRect_ = false, isOnlyDataObject_ = false, isLastDataObject_ = false;
  std::int64_t rotateState_ = 1;
  platform::PdfRect documentPageRect_, documentPaperRectLaidOut_, printingRect_;
  PMRect hwMarginSize_{0, 0, 0, 0};
  double maxCustomPaperWidth_ = 0, maxCustomPaperHeight_ = 0;
  double minCustomPaperWidth_ = 0, minCustomPaperHeight_ = 0;
  Text hamidashiryoTop_, hamidashiryoBtm_, hamidashiryoLeft_, hamidashiryoRight_;
  Text documentMgnLeft_, documentMgnTop_, documentMgnRight_, documentMgnBtm_;
  Text documentDstMgnLeft_, documentDstMgnTop_, documentDstMgnRight_, documentDstMgnBtm_;
  Text expandRatio_, documentWidth_, documentHeight_, documentPaperSize_;
  Text expandRatioDesition_, scalingFactorDesition_;
  std::int64_t windowNum_ = 0;
  PMRect documentPaperRect_{0, 0, 0, 0};
  PMRect cutPaperMargins_{0, 0, 0, 0};
  std::optional<std::vector<std::string>> choiceNames_;
  Text expansionType_;
  std::vector<std::string> optionKeys_;
  bool isEqualRollPaperWidth_ = false;
  bool isFluorescenceSpotColor_ = false;
  Text profileDescription_, selectIccProfilePath_, srcIccProfilePath_;
  std::int32_t iccProfileMode_ = 0;
  double safeMargin_ = 0, thresholdMargin_ = 0;
  Text mediaSupply_, paperInfoIsSuggested_, startFitRollPaperWidth_, customRollWidth_, mirrorMode_;
  std::vector<std::string> availableFluorescenceSpotColorKeyList_;
  std::vector<std::int64_t> mediaSupplyList_;
  std::optional<int> submittedJobID_;
  std::string jobTitle_;
  std::vector<std::string> refusedOptions_;
  // The queue's PPD as the option intake opened it, handed on to
  // initializeWithOptions so that one intake reads it once.
  platform::ppd::File intakePPD_;
  // The first page of the PDF last asked about, read once per intake.
  std::optional<std::pair<std::filesystem::path, platform::Result<platform::PdfRect>>> firstPage_;
  const platform::Result<platform::PdfRect>& firstPageRect(const std::filesystem::path& path);
};

}  // namespace proofsheet
