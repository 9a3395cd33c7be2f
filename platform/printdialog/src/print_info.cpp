/*
 * Keeps the state a print job is set up with: the session that knows the printer, the page format,
 * the print settings, and separate fields for paper, orientation and margins. The paper is held
 * twice, so the two sides must be brought together: setPaperSize() writes the fields into the page
 * format, and updateFromPMPageFormat() reads them back once the format has been changed elsewhere.
 * The current printer is read from the session.
 */
#include "platform/printdialog/print_info.h"

#include "platform/printing/printers.h"

namespace platform {

std::optional<std::string> PrintInfo::defaultPrinterID() {
  auto printers = copyPrinterList();
  if (!printers.ok()) return std::nullopt;
  for (const auto& printer : printers.value()) {
    if (printer.isDefault) return printer.id;
  }
  return std::nullopt;
}

PrintInfo::PrintInfo()
    : session_(std::make_shared<PrintSession>()),
      pageFormat_(std::make_shared<PageFormat>()),
      printSettings_(std::make_shared<PrintSettings>()) {
  if (const auto printer = defaultPrinterID()) session_->setCurrentPrinter(*printer);
}

// The format and settings are copied into new objects, so changing the copy leaves the original
// alone. The session starts fresh and takes over just the printer, not the destination.
PrintInfo::PrintInfo(const PrintInfo& other)
    : session_(std::make_shared<PrintSession>()),
      pageFormat_(std::make_shared<PageFormat>(*other.pageFormat_)),
      printSettings_(std::make_shared<PrintSettings>(*other.printSettings_)),
      dictionary_(other.dictionary_),
      paperName_(other.paperName_),
      paperSize_(other.paperSize_),
      orientation_(other.orientation_),
      topMargin_(other.topMargin_),
      bottomMargin_(other.bottomMargin_),
      leftMargin_(other.leftMargin_),
      rightMargin_(other.rightMargin_),
      horizontalPagination_(other.horizontalPagination_),
      verticalPagination_(other.verticalPagination_),
      horizontallyCentered_(other.horizontallyCentered_),
      verticallyCentered_(other.verticallyCentered_),
      scalingFactor_(other.scalingFactor_),
      printerChosen_(other.printerChosen_) {
  if (const auto printer = other.printerID()) session_->setCurrentPrinter(*printer);
}

PMStatus PrintInfo::setPrinter(std::string_view printerID) {
  const PMStatus status = session_->setCurrentPrinter(printerID);
  // Set for a successful explicit choice. The constructor's default goes straight to the session,
  // so PrintPanel can still look up a newer default.
  if (status == kPMNoError) printerChosen_ = true;
  return status;
}

std::optional<std::string> PrintInfo::printerID() const {
  const auto printer = session_->currentPrinter();
  if (!printer) return std::nullopt;
  return printer->printerID();
}

std::string PrintInfo::printerMakeAndModel() const {
  const auto id = printerID();
  if (!id) return {};
  const auto printer = lookupPrinter(*id);
  return printer.ok() ? printer.value().makeAndModel : std::string();
}

void PrintInfo::setPaperSize(ui::Size size) {
  paperSize_ = size;
  PMPaper paper;
  paper.paperID = paperName_.empty() ? "custom" : paperName_;
  paper.name = paper.paperID;
  paper.width = size.width;
  paper.height = size.height;
  // The margins go in as they are now, so set them before the size.
  paper.margins = {topMargin_, leftMargin_, bottomMargin_, rightMargin_};
  pageFormat_->paper = paper;
}

bool PrintInfo::updateFromPMPageFormat() {
  PMPaper paper;
  if (PMGetPageFormatPaper(*pageFormat_, &paper) != kPMNoError) return false;
  paperName_ = paper.ppdPaperName.empty() ? paper.name : paper.ppdPaperName;
  paperSize_ = {paper.width, paper.height};
  orientation_ = pageFormat_->orientation;
  return true;
}

ui::Rect PrintInfo::imageablePageBounds() const {
  PMPaper paper;
  if (PMGetPageFormatPaper(*pageFormat_, &paper) != kPMNoError) return {};
  const PMRect& m = paper.margins;
  // A 612 by 792 paper with margins of 18 gives origin (18, 18) and size 576 by 756.
  return {{m.left, m.bottom}, {paper.width - m.left - m.right, paper.height - m.top - m.bottom}};
}

}  // namespace platform
