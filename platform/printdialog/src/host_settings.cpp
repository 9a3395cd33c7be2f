// The dialog's own settings beside the page format's PPD papers: a custom
// paper within the printer's limits, and the pages to print.
#include <cmath>
#include <cstdio>

#include "platform/printdialog/print_dialog.h"
#include "platform/printing/page_ranges.h"

namespace platform {

namespace {

// Lengths a person types are rounded for showing; a size typed as the limit
// shown still counts as within it.
constexpr double kLimitSlack = 0.01;  // points

std::string points(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::optional<PrintDialog::CustomPaperLimits> PrintDialog::customPaperLimits() const {
  ppd_file_t* ppd = host_->ppdFile();
  if (ppd == nullptr || ppd->variable_sizes == 0) return std::nullopt;
  CustomPaperLimits limits;
  limits.minWidth = ppd->custom_min[0];
  limits.minHeight = ppd->custom_min[1];
  limits.maxWidth = ppd->custom_max[0];
  limits.maxHeight = ppd->custom_max[1];
  // CUPS keeps the margins as left, bottom, right, top.
  limits.margins = PMRect{ppd->custom_margins[3], ppd->custom_margins[0], ppd->custom_margins[1],
                          ppd->custom_margins[2]};
  return limits;
}

Status PrintDialog::setCustomPaper(double width, double height) {
  // Kept to a hundredth of a point: a size typed in millimetres or inches
  // carries the conversion's noise (152.4 mm is 432.00000000000006
  // points), which would otherwise reach the job's PageSize.
  width = std::round(width * 100) / 100;
  height = std::round(height * 100) / 100;
  const auto limits = customPaperLimits();
  if (!limits) return Status::failure("the printer takes no custom paper size");
  const auto within = [](double value, double low, double high) {
    return std::isfinite(value) && value >= low - kLimitSlack && value <= high + kLimitSlack;
  };
  if (!within(width, limits->minWidth, limits->maxWidth) ||
      !within(height, limits->minHeight, limits->maxHeight))
    return Status::failure("a custom paper must be " + points(limits->minWidth) + " to " +
                           points(limits->maxWidth) + " points wide and " +
                           points(limits->minHeight) + " to " + points(limits->maxHeight) +
                           " points high");
  auto printer = host_->PMPrinter();
  PMPaper paper;
  if (printer == nullptr ||
      PMPaperCreateCustom(*printer, customPageSizeOption(width, height), "Custom", width, height,
                          limits->margins, &paper) != kPMNoError)
    return Status::failure("the printer's margins leave nothing of a " + points(width) + " x " +
                           points(height) + " point paper");
  auto pageFormat = PMCreatePageFormatWithPMPaper(paper);
  if (auto old = host_->pageFormat()) PMSetOrientation(*pageFormat, old->orientation);
  host_->setPageFormat(std::move(pageFormat));
  post(Notification::PageFormat);
  return {};
}

Status PrintDialog::setPageRanges(std::string_view typed) {
  auto ranges = parsePageRanges(typed);
  if (!ranges) return ranges.status();
  auto settings = host_->printSettings();
  if (settings == nullptr || PMSetPageRanges(*settings, *ranges) != kPMNoError)
    return Status::failure("the print settings refused the pages \"" + std::string(typed) + "\"");
  return {};
}

}  // namespace platform
