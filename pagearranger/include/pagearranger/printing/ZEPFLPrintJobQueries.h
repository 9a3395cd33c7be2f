// What the layout document knows about a print while it is being prepared:
// the job's settings, the destination's PPD and capability accessor, the
// document's page formats; and what it works out of them: the paper and
// option queries, the borderless scaling factor with the sheet and document
// margins written into the job, and the roll fit with its custom roll paper.
//
// The print panel's completion fills ZEPFLPrintSources with the print
// panel's print settings, the destination queue's open PPD and the accessor
// made for it, and hands them to ZEPFLPrintJobQueries. Every query answers
// an empty value (nullopt, false or 0) when its source is missing or
// refuses; none reports an error.
//
// Units: points unless a name says otherwise; "hundredths" are hundredths
// of a millimetre (the paper tables' unit). Rectangles and margins are
// PMRect records (top, left, bottom, right). Numbers written into the job
// settings are texts in the C locale.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/page_format.h"
#include "platform/printing/pm_rect.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings.h"

class CommonAccessor;

namespace pagearranger {

// The paper size ID of a custom paper.
inline constexpr std::int64_t kCustomPaperSizeID = 256;
// Points to hundredths of a millimetre.
inline constexpr double kHundredthsPerPoint = 2540.0 / 72.0;
// One millimetre and ten millimetres in points.
inline constexpr double kOneMillimetreInPoints = 2.8346456692913384;
inline constexpr double kTenMillimetresInPoints = 28.346456692913385;

struct ZEPFLPrintSources {
  // The print panel's print settings (read and written; not owned).
  std::shared_ptr<platform::PrintSettings> printSettings;
  // The destination queue's PPD, open while the print is prepared (not owned).
  ppd_file_t* ppd = nullptr;
  // The capability accessor made for the destination (not owned).
  CommonAccessor* accessor = nullptr;
  // The custom paper cut to the used length, and its copy for the document.
  std::shared_ptr<platform::PageFormat> cutSizePageFormat;
  std::shared_ptr<platform::PageFormat> documentSizePageFormat;
  // The print info's print session (validation, destination type); may be null.
  platform::PrintSession* session = nullptr;
  // The document print info's printer: its make and model, and the name
  // shown to users (the custom roll paper is made for it).
  std::string printerType;
  std::string printerName;
};

// The custom-size limits of a media supply (hundredths).
struct ZEPFLCustomSizeLimits {
  std::int64_t minWidth = 0, maxWidth = 0, minLength = 0, maxLength = 0;
};

struct ZEPFLPaperSizeInfo {
  std::vector<std::int64_t> paperSizeList;  // 16-bit paper size IDs, in order
  ZEPFLCustomSizeLimits customPaperInfo;
};

// Numbers as texts in the C locale: "%f" (six decimals) and the shortest
// form that reads back as the same double (2 -> "2", 1.0125 -> "1.0125").
std::string fixedText(double value);
std::string shortestText(double value);

class ZEPFLPrintJobQueries {
 public:
  explicit ZEPFLPrintJobQueries(ZEPFLPrintSources sources);
  const ZEPFLPrintSources& sources() const { return sources_; }

  // ---- Job settings ----
  // The 32-bit integer reading of the key's value (a text's leading
  // integer; "True" reads 0); 0 when absent, of another kind (a list, a
  // dictionary, data), or when there are no print settings.
  std::int32_t getPrintSettingsValue(std::string_view key) const;
  std::optional<platform::Value> readNonPPDSettingsFromPrintSettingsForKey(
      std::string_view key) const;
  // Raw "com.apple.print.PageToPaperMappingType", else the number 1.
  platform::Value pageToPaperMappingType() const;
  // Raw "PaperInfoIsSuggested", else false.
  platform::Value paperInfoIsSuggested() const;

  // ---- Paper of the job ----
  std::optional<std::string> defPaperName() const;
  std::optional<std::vector<std::string>> paperNames() const;
  std::optional<std::string> paperName() const;
  std::optional<std::string> pageFormatPaperName() const;
  std::optional<std::int64_t> paperID() const;
  bool isCutSheetPaperSize() const;
  bool isOverSizePaperSize() const;
  bool isBorderlessPaperSize() const { return false; }
  bool isCurrentPaperSizeCutPaperSupported(std::optional<std::int64_t> paperSizeID) const;

  // ---- PPD options and attributes ----
  std::optional<std::string> attributeForKey(std::string_view key) const;
  std::optional<std::int64_t> modelID() const;
  std::optional<std::int64_t> choiceNumberForKey(std::string_view key,
                                                 std::string_view choice) const;
  std::optional<std::int64_t> defChoiceForKey(std::string_view key) const;
  std::optional<std::vector<std::int64_t>> choicesForKey(std::string_view key) const;
  std::optional<std::vector<std::int64_t>> defValuesForKey(std::string_view key) const;
  std::optional<std::int64_t> defValueForKey(std::string_view key) const;

  // ---- Capability accessor ----
  std::optional<std::vector<std::int64_t>> getAvailableValues(std::int16_t item) const;
  std::optional<std::int64_t> getDefaultValue(std::int16_t item) const;
  std::optional<std::vector<std::int64_t>> mediaSupplyList() const;
  std::optional<std::vector<std::int64_t>> getCmcmDefValuesForDuplexPrinting() const;
  std::optional<std::int64_t> getCmcmDefValueForDuplexPrinting() const;
  std::optional<std::vector<std::int64_t>> paperSizeAvailableForMediaSupply(
      std::optional<std::int64_t> supply) const;
  std::optional<ZEPFLPaperSizeInfo> paperSizeInfoForMediaSupply(
      std::optional<std::int64_t> supply) const;
  std::uint32_t convertMediaIDFrom16bitTo32bit(std::int16_t mediaID) const;

  // ---- Geometry of the document's page formats and the destination ----
  double pageFormatWidth() const;  // hundredths; 0 without a cut-size paper
  double pageFormatHeight() const;
  double documentPageFormatWidth() const;
  double documentPageFormatHeight() const;
  bool pageFormatMargins(PMRect* margins) const;
  bool documentPaperRect(PMRect* rect) const;
  bool hwMargins(PMRect* margins) const;
  bool paperRect(PMRect* rect) const;
  bool destinationPaperMargins(PMRect* margins) const;
  bool isTheSameSizeDocumentAndDestination() const;
  PMRect overMarginRollExtension(std::int16_t extension) const;
  bool getOverMarginRollFromComCom(std::int16_t extension, PMRect* margins) const;
  std::int16_t getOverSizeMarginType() const;
  // The PPD's custom-size limits (width, height; points); false without a PPD.
  bool minPaperSize(float size[2]) const;
  bool maxPaperSize(float size[2]) const;
  bool checkOverCustomMaxHeight(double length) const;
  bool checkUnderCustomMinHeight(double length) const;

  // ---- Borderless scaling ----
  // The factor for the paper rectangle and margins. Ticket type 1 writes
  // the ratios, factor, sheet and document sizes and margins into the job;
  // 2 only the sizes and margins; 0 nothing. A ratio or factor that is not
  // finite (a zero size) is neither written nor used: the answer is then 1.
  double calculateBorderlessScalingFactor(const PMRect& paperRect, const PMRect& margins,
                                          std::int16_t doWriteTicketType,
                                          bool isCalculating) const;

  // ---- Roll fit ----
  bool calculateRollFitcustomPaperSize(std::int32_t fitRoll, double* customPaperWidth,
                                       double* customPaperHeight, PMRect* outputMargins) const;
  bool createRollFitcustomPaper(double customPaperWidth, double customPaperHeight,
                                const PMRect& outputMargins) const;
  bool paperWidthEqualToRollWidth(std::optional<std::int64_t> paperID,
                                  std::int64_t rollWidthID, std::int32_t rotate90State) const;
  std::int64_t checkOverMaxRollWidthAndUnderMinRollWidth(std::int64_t customRollWidth) const;
  bool isTheSameSizeWithSupportedRegularSize(double width, double height, double* addSize) const;
  static double calculatePointValueFromMm(std::int64_t hundredths);

 private:
  // The chosen paper name and its rectangle (paper of the job).
  std::optional<std::string> chosenPaperName(std::optional<PMRect>* rect) const;
  const platform::Value* settingsValue(std::string_view key) const;
  void setSetting(std::string_view key, platform::Value value) const;

  ZEPFLPrintSources sources_;
};

}  // namespace pagearranger
