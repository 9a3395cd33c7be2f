// The dialog host's open PPD, printer and print settings.
#include "platform/printing/dialog_host.h"

#include "platform/printing/ppd_marking.h"
#include "platform/printing/printers.h"

namespace platform {

namespace {

Result<ppd::File> openMarked(const std::filesystem::path& path) {
  ppd::File ppd = ppd::open(path.c_str());
  if (ppd == nullptr) {
    // The error is read straight after the failed open, since it describes the latest open and a
    // later one would replace it.
    int line = 0;
    const ppd_status_t status = ppd::lastError(&line);
    return Result<ppd::File>::failure("cannot open the PPD " + path.string() + ": " +
                                      ppd::errorString(status) + " (line " + std::to_string(line) +
                                      ")");
  }
  // A freshly opened PPD has no choices marked. Without this step the search for the marked
  // PageSize in make would find nothing.
  ppd::markDefaults(ppd.get());
  return ppd;
}

}  // namespace

Result<std::unique_ptr<PrintDialogHost>> PrintDialogHost::openQueue(const std::string& printerID) {
  // The PPD is fetched before any host is built, so an unknown queue or one without a PPD ends
  // here with the fetch's own status.
  auto path = copyPrinterPPDPath(printerID);
  if (!path.ok()) return Result<std::unique_ptr<PrintDialogHost>>(path.status());
  return make(*path, DialogPrinter::forQueue(printerID));
}

Result<std::unique_ptr<PrintDialogHost>> PrintDialogHost::openPPDFile(
    const std::filesystem::path& path) {
  return make(path, DialogPrinter::forPPDFile(path));
}

Result<std::unique_ptr<PrintDialogHost>> PrintDialogHost::openLocalPPDFile(
    const std::filesystem::path& path) {
  return make(path, DialogPrinter::forLocalPPDFile(path));
}

// The shared end of the three open calls. The printer passed in decides the session: only one with
// an ID and no PPD path of its own, as forQueue builds it, becomes current.
Result<std::unique_ptr<PrintDialogHost>> PrintDialogHost::make(
    const std::filesystem::path& ppdPath, std::shared_ptr<DialogPrinter> printer) {
  auto ppd = openMarked(ppdPath);
  if (!ppd.ok()) return Result<std::unique_ptr<PrintDialogHost>>(ppd.status());
  std::unique_ptr<PrintDialogHost> host(new PrintDialogHost());
  host->ppd_ = std::move(ppd).value();
  host->printer_ = std::move(printer);
  host->settings_ = std::make_shared<PrintSettings>();
  host->session_ = std::make_shared<PrintSession>();
  // A queue is the session's current printer; a bare or local PPD is none
  // of the scheduler's, so the session has no current printer then.
  if (host->printer_->ppdPath().empty() && host->printer_->printerID())
    host->session_->setCurrentPrinter(*host->printer_->printerID());
  if (ppd_choice_t* paper = ppd::findMarkedChoice(host->ppd_.get(), "PageSize")) {
    PMPaper defaultPaper;
    // A missing PageSize or a paper that cannot be made is no failure of the open: the host is
    // still returned, with pageFormat_ as it was constructed.
    if (PMPaperCreateWithPPDPaperName(host->ppd_.get(), paper->choice, &defaultPaper) ==
        kPMNoError) {
      host->pageFormat_ = PMCreatePageFormatWithPMPaper(defaultPaper);
    }
  }
  return host;
}

// Although const, this can change the PPD's marks and the settings, because the host only points
// to both. It returns false without marking when there are no settings.
bool PrintDialogHost::willChangePPDOptionKeyValue(std::string_view keyword,
                                                  std::optional<std::string_view> choice) const {
  if (settings_ == nullptr) return false;
  return markPPDOptionChoice(ppd_.get(), *settings_, keyword, choice, &ppdOptionIndex_);
}

}  // namespace platform
