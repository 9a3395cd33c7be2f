// The print dialog host: what the dialog extension and the models behind
// its panels read of the dialog.
//
// ZEPPDEPluginCallback is the host callback object every panel, the printer
// information and the ticket receive. It lends the open PPD of the selected
// printer, the printer itself and the job's print settings; each is read on
// every call and may be absent (null) while the dialog has none.
//
// PrintDialogHost owns those three for one dialog and is the callback:
//   auto host = platform::PrintDialogHost::openQueue("klv_t1000");  // or openPPDFile(path)
//   ZEPCupsPrintInfo2::initWithCallback(*host);
// A queue's PPD is fetched from the scheduler into the user's cache folder,
// opened and marked with its defaults; a bare PPD file is opened in place.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/dialog_printer.h"
#include "platform/printing/page_format.h"
#include "platform/printing/ppd_marking.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings.h"

namespace platform {

class ZEPPDEPluginCallback {
 public:
  virtual ~ZEPPDEPluginCallback() = default;
  // The open PPD of the selected printer, lent; null when there is none.
  // The same PPD for the object's life (a dialog for another printer has a
  // callback object of its own), so a holder of the object may keep what it
  // worked out from it.
  virtual ppd_file_t* ppdFile() const = 0;
  // The selected printer; null when there is none.
  virtual std::shared_ptr<DialogPrinter> PMPrinter() const = 0;
  // The job's print settings; null when there are none.
  virtual std::shared_ptr<PrintSettings> printSettings() const = 0;
  // The job's page format; null when there is none.
  virtual std::shared_ptr<PageFormat> pageFormat() const = 0;
  // Marks choice for the PPD option keyword and keeps it in the print
  // settings (see ppd_marking.h); true when the host took it. The host's
  // job changes, not the callback object, hence const.
  virtual bool willChangePPDOptionKeyValue(std::string_view keyword,
                                           std::optional<std::string_view> choice) const = 0;
  // The dialog's print session; null when the dialog has none.
  virtual std::shared_ptr<PrintSession> printSession() const { return nullptr; }
  // A panel's view changed its size: the dialog lays itself out again.
  virtual void panelViewDidResize() const {}
};

class PrintDialogHost : public ZEPPDEPluginCallback {
 public:
  // A dialog for a queue of the scheduler; a failure when the queue is
  // unknown, has no PPD or its PPD does not open.
  static Result<std::unique_ptr<PrintDialogHost>> openQueue(const std::string& printerID);
  // A dialog for a bare PPD file; a failure when it does not open.
  static Result<std::unique_ptr<PrintDialogHost>> openPPDFile(const std::filesystem::path& path);
  // A dialog for a bare PPD file whose printer is a process-local printer
  // (local_printers.h): it has an ID, and its PPD path is the file.
  static Result<std::unique_ptr<PrintDialogHost>> openLocalPPDFile(
      const std::filesystem::path& path);

  ppd_file_t* ppdFile() const override { return ppd_.get(); }
  std::shared_ptr<DialogPrinter> PMPrinter() const override { return printer_; }
  std::shared_ptr<PrintSettings> printSettings() const override { return settings_; }
  std::shared_ptr<PageFormat> pageFormat() const override { return pageFormat_; }
  bool willChangePPDOptionKeyValue(std::string_view keyword,
                                   std::optional<std::string_view> choice) const override;
  // The session: destination printer, the queue its current printer (none
  // for a bare or local PPD).
  std::shared_ptr<PrintSession> printSession() const override { return session_; }
  void panelViewDidResize() const override {
    if (resizeObserver_) resizeObserver_();
  }
  // Told each panelViewDidResize.
  void setPanelViewResizeObserver(std::function<void()> observer) {
    resizeObserver_ = std::move(observer);
  }

  // Replaces the job's print settings (null: the dialog has none).
  void setPrintSettings(std::shared_ptr<PrintSettings> settings) {
    settings_ = std::move(settings);
  }
  // Replaces the job's page format (null: the dialog has none). A new
  // dialog's page format is the PPD's default paper, portrait.
  void setPageFormat(std::shared_ptr<PageFormat> pageFormat) {
    pageFormat_ = std::move(pageFormat);
  }

  // Replaces the dialog's print session (null: the dialog has none).
  void setPrintSession(std::shared_ptr<PrintSession> session) { session_ = std::move(session); }

 private:
  PrintDialogHost() = default;
  // Opens and marks the PPD at ppdPath for a dialog on printer.
  static Result<std::unique_ptr<PrintDialogHost>> make(const std::filesystem::path& ppdPath,
                                                       std::shared_ptr<DialogPrinter> printer);
  ppd::File ppd_;
  // Where the options of ppd_ are (it is opened once, with the host).
  mutable PPDOptionIndex ppdOptionIndex_;
  std::shared_ptr<DialogPrinter> printer_;
  std::shared_ptr<PrintSettings> settings_;
  std::shared_ptr<PageFormat> pageFormat_;
  std::shared_ptr<PrintSession> session_;
  std::function<void()> resizeObserver_;
};

}  // namespace platform
