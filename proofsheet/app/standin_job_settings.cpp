// The stand-in job settings (standin_job_settings.h).
#include "standin_job_settings.h"

#include "handover.h"
#include "platform/graphics/pdf_document.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/printers.h"

namespace proofsheet {

// Fails only when the printer lookup does. A queue without a PPD still succeeds, but the path is
// cleared so that previewOption cannot read the previous printer's file.
bool StandInJobSettings::createPrinterWithID(const std::string& printerID) {
  if (!platform::lookupPrinter(printerID).ok()) return false;
  auto ppd = platform::copyPrinterPPDPath(printerID);
  ppdPath_ = ppd.ok() ? std::optional<std::filesystem::path>(*ppd) : std::nullopt;
  return true;
}

bool StandInJobSettings::previewOption() {
  if (!ppdPath_) return false;
  ppd_file_t* ppd = platform::ppd::openFile(ppdPath_->c_str());
  if (ppd == nullptr) return false;
  // The main keyword, as an option ("*OpenUI *KLVQPrintPreview") or a plain
  // attribute.
  const bool found = platform::ppd::findOption(ppd, "KLVQPrintPreview") != nullptr ||
                     platform::ppd::findAttr(ppd, "KLVQPrintPreview", nullptr) != nullptr;
  // Both lookups give pointers, reduced to a bool above, so nothing from the PPD is used once it
  // is closed.
  platform::ppd::close(ppd);
  return found;
}

// Besides parsing, this selects the printer that previewOption later asks about. The result of the
// selection is dropped: an unknown queue leaves the earlier path in place.
platform::Dictionary StandInJobSettings::cupsOptionToPrintSettings(const std::string& options) {
  platform::Dictionary parsed = parseCupsOptions(options);
  if (const platform::Value* printer = parsed.find("DestinationPrinterID");
      printer != nullptr && printer->isString())
    createPrinterWithID(printer->stringValue());
  return parsed;
}

void StandInJobSettings::initializeWithOptions(const platform::Dictionary& options,
                                               const std::string&) {
  // A missing or non-string value keeps the current mode, which starts as "0".
  if (const platform::Value* matching = options.find("KLVQColorMatchingMode");
      matching != nullptr && matching->isString())
    appMatching_ = matching->stringValue();
}

std::uint64_t StandInJobSettings::getPDFPage(const std::string& pdfPath) {
  auto document = platform::PdfDocument::open(pdfPath);
  // 0 stands for a file that could not be opened.
  return document.ok() ? static_cast<std::uint64_t>(document->pageCount()) : 0;
}

}  // namespace proofsheet
