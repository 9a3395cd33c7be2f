// The preview's job settings over ZEPPVCupsOption (cups_option_job_settings.h).
#include "cups_option_job_settings.h"

#include <algorithm>

#include "platform/printing/printers.h"

namespace proofsheet {

namespace {

// The intake hands the options on as texts; both forms hold the same pairs.
platform::Dictionary toDictionary(const JobOptionDictionary& options) {
  platform::Dictionary dictionary;
  for (const auto& [name, value] : options) dictionary.set(name, platform::Value(value));
  return dictionary;
}

// Entries that are not text are dropped: {"copies": "2", "flag": true} becomes just copies = "2".
// What toDictionary made comes back whole, since it stores text values.
JobOptionDictionary toJobOptions(const platform::Dictionary& dictionary) {
  JobOptionDictionary options;
  for (const auto& [name, value] : dictionary)
    if (value.isString()) options.emplace(name, value.stringValue());
  return options;
}

}  // namespace

// The member order matters at the end as well: cupsOption_ is destroyed before host_, so its
// pointer stays valid through its own destructor.
CupsOptionJobSettings::CupsOptionJobSettings() : cupsOption_(&host_) {}

// The lookup only tests that the printer exists. A failed one returns before the assignment, so
// checkedPrinter_ keeps the last printer that was found.
bool CupsOptionJobSettings::createPrinterWithID(const std::string& printerID) {
  if (!platform::lookupPrinter(printerID).ok()) return false;
  checkedPrinter_ = printerID;
  return true;
}

// Needs an earlier successful createPrinterWithID; without one the answer is false and no PPD
// question is asked.
bool CupsOptionJobSettings::previewOption() {
  return checkedPrinter_ && ZEPPVCupsOption::previewOption(checkedPrinter_);
}

platform::Dictionary CupsOptionJobSettings::cupsOptionToPrintSettings(const std::string& options) {
  return toDictionary(cupsOption_.cupsOptionToPrintSettings(options));
}

// As in the other checks and initializeWithOptions, the dictionary is converted afresh for this
// call, so changes the caller made to it since the last step are seen.
void CupsOptionJobSettings::centerCheck(const platform::Dictionary& options) {
  cupsOption_.centerCheck(toJobOptions(options));
}

void CupsOptionJobSettings::rotateCheck(const platform::Dictionary& options) {
  cupsOption_.rotateCheck(toJobOptions(options));
}

void CupsOptionJobSettings::noTBSpaceCheck(const platform::Dictionary& options) {
  cupsOption_.noTBSpaceCheck(toJobOptions(options));
}

void CupsOptionJobSettings::useFirstPageOf(const std::string& pdfPath,
                                           const platform::PdfPageBoxes& boxes) {
  cupsOption_.useFirstPageOf(pdfPath, boxes);
}

void CupsOptionJobSettings::initializeWithOptions(const platform::Dictionary& options,
                                                  const std::string& pdfPath) {
  cupsOption_.initializeWithOptions(toJobOptions(options), pdfPath);
}

std::uint64_t CupsOptionJobSettings::getPDFPage(const std::string& pdfPath) {
  // The count is signed, so it is raised to 0 before the cast; a -1 cast directly would become
  // 18446744073709551615 pages.
  return static_cast<std::uint64_t>(std::max(ZEPPVCupsOption::getPDFPage(pdfPath), 0));
}

platform::ui::Rect CupsOptionJobSettings::documentPaperRect() const {
  return cupsOption_.documentPaperRect();
}

platform::ui::Rect CupsOptionJobSettings::documentPageRect() const {
  return cupsOption_.documentPageRect();
}

HardwareMargins CupsOptionJobSettings::hwMarginSize() const {
  // HardwareMargins is filled by position, so the order top, left, bottom, right must match its
  // field order.
  const PMRect& margins = cupsOption_.hwMarginSize();
  return HardwareMargins{margins.top, margins.left, margins.bottom, margins.right};
}

}  // namespace proofsheet
