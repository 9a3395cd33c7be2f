// Steps several items take the same way.
#include "items/item_steps.h"

#include "items/print_option_keys.h"
#include "platform/core/paper_units.h"
#include "printercore/paper.h"
#include "shared/item_constants.h"

using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Holds the steps that item classes call for a cascade, the custom print mode, black adjustment
// and paper measures. The functions keep no state of their own: they read the settings through the
// capabilities and write only to the ticket or to the caller's variables. runCascade comes before
// writeCustomPrintMode in a set, so that the quality written is the one the cascade left.
constexpr std::int16_t kPrinterSettingMedia = 200;
// The 16-bit media ID of the black-adjustment list's "none" entry.
constexpr std::int16_t kNoMediaForBlackAdjustment = 30;
}  // namespace

namespace optionhub2 {

bool runCascade(ZEPPrintCapabilities_ddi2& capabilities, std::int32_t updatedID,
                std::int32_t changeIDOtherwise) {
  // With updatedID 3 and changeIDOtherwise 0, type 1 validates with (3, 2) and any other type with
  // (3, 0).
  const Number changeSettingType = capabilities.changeSettingType();
  if (changeSettingType.isNull()) return false;
  return capabilities.validatePrintSettingsWithUpdatedID(
      updatedID, changeSettingType.intValue() == 1 ? 2 : changeIDOtherwise);
}

bool isPrinterSettingMedia(const ZEPPrintCapabilities_ddi2& capabilities) {
  const auto& settings = capabilities.printSettings();
  // The null tests come first because the conversion needs a medium that is set.
  return settings != nullptr && !settings->mediaType().isNull() &&
         capabilities.convertMediaIDFromNumberToShort(settings->mediaType()) ==
             kPrinterSettingMedia;
}

void writeCustomPrintMode(ZEPPrintCapabilities_ddi2& capabilities, OptionhubCupsIOTicket2& ticket) {
  if (!capabilities.isPrintMode2CustomSupported()) return;
  const auto& settings = capabilities.printSettings();
  if (settings == nullptr) return;
  ticket.writeVQPrintSettings(
      ticket.tblConvertComToTicket("KLVQPQualitySlider", settings->printQuality()),
      "KLVQPQualitySlider");
  const Number mode = isPrinterSettingMedia(capabilities)
                          ? Number(capabilities.createThreePosiPrintQuality())
                          : Number(optionhub2::kCustomPrintMode);
  ticket.writeVQPrintSettings(mode, ticket.properPrintModeKey());
}

BlackAdjustment checkBlackAdjustment(const ZEPPrintCapabilities_ddi2& capabilities) {
  const auto& settings = capabilities.printSettings();
  if (settings == nullptr || settings->mediaType().isNull()) {
    return {false, optionhub::token(optionhub::kRetBadParameter)};
  }
  const auto media = capabilities.mediaTypesAvailableForBlackAdjustment();
  if (!media) return {false, std::nullopt};
  BlackAdjustment answer;
  const auto current = static_cast<std::uint32_t>(settings->mediaType().intValue());
  // The loop has no early exit: a "none" entry behind the matching medium must still set its
  // status.
  for (const auto& entry : *media) {
    if (capabilities.convertMediaIDFromNumberToShort(entry) == kNoMediaForBlackAdjustment) {
      answer.status = optionhub::token(optionhub::kRetNotSupported);
      // Skipping the comparison means that the "none" entry cannot make adjustment available, even
      // if it is the current medium.
      continue;
    }
    if (static_cast<std::uint32_t>(entry.intValue()) == current) answer.available = true;
  }
  // This replaces a "not supported" from the loop. A list with only the "none" entry ends as "not
  // available"; one that also holds the current medium ends available with "not supported".
  if (!answer.available) answer.status = optionhub::token(optionhub::kRetNotAvailable);
  return answer;
}

std::vector<std::int64_t> itemValuesOf(const OptionhubCupsIOTicket2& ticket, std::string_view key,
                                       const printmodel::NumberList& ticketValues) {
  std::vector<std::int64_t> values;
  if (!ticketValues) return values;
  values.reserve(ticketValues->size());
  for (const auto& value : *ticketValues) {
    values.push_back(ticket.tblConvertTicketToDDI(key, value).intValue());
  }
  return values;
}

// Truncation makes this lossy: 1 point gives 35, and toPoint(35) gives about 0.992.
std::int64_t toMetric(double points) {
  return platform::units::hundredthsFromPointsTruncated(points);
}

double toPoint(double hundredthsOfMillimetre) {
  return platform::units::pointsFromHundredths(hundredthsOfMillimetre);
}

bool settingsPaperSize(const ZEPPrintSettings_ddi2& settings, const OptionhubCupsIOTicket2& ticket,
                       double* width, double* height) {
  const Number& size = settings.vqPaperSize();
  // On every NO the caller's width and height stay as they were.
  if (size.isNull() || width == nullptr || height == nullptr) return false;
  if (size.intValue() == optionhub::kCustomPaperSizeID ||
      size.intValue() == optionhub::kRollCustomPaperSizeID) {
    std::string id, name;
    double w = 0, h = 0;
    // The page format gives points, hence the conversion below; the table's sizes further down are
    // taken over as they are. The id and name are fetched only because the call delivers them too.
    if (!ticket.paperInfoForUserCustom(&id, &name, &w, &h)) return false;
    *width = platform::units::hundredthsFromPoints(w);
    *height = platform::units::hundredthsFromPoints(h);
    return true;
  }
  QKPaperSize paper{};
  // Any result other than 0 counts as a failed lookup.
  if (QKPaperGetPaperSize(printmodel::shortValue(size), &paper) != 0) return false;
  *width = static_cast<double>(paper.width);
  *height = static_cast<double>(paper.height);
  return true;
}

}  // namespace optionhub2
