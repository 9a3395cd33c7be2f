// The print dialog host: one print dialog for one printer, with the panels
// of the printer's dialog extensions and a generic pane for the PPD options
// no panel shows.
//
//   auto dialog = platform::PrintDialog::openQueue("klv_s1000");
//   dialog->showPanel(0);                       // the first extension panel
//   dialog->setOption("KLVQMediaType", "50");   // as the generic pane would
//   auto options = dialog->jobOptions();        // what the job will carry
//
// The order of the calls on the panels (the dialog extension interface does
// not fix it; this host does, and platform/printdialog/README.md repeats it):
//
//   open       load each extension of the PPD's *APDialogExtension lines in
//              order; PDEPanelsForType; of each panel in array order
//              panelName, panelKind, supportedPPDOptionKeys
//   show P     the edit in progress in the current panel's view ends (its
//              field's delegate hears controlTextShouldEndEditing); the
//              current panel's shouldHide (NO keeps it shown and P is
//              not shown); P's panelView (the first time), then willShow
//   outside    an option changed by the generic pane or the harness: marked
//   change     through the host (marking contract of ppd_marking.h), then
//              PPDOptionKeyValueDidChange, then restoreValuesAndReturnError
//              (the panel's own settings take the new choice) to each panel
//              listing the key, in order. A change an extension makes
//              itself through the host callback is not echoed back to any
//              panel.
//   preset     saveValuesAndReturnError on every panel, the preset's values
//              loaded, restoreValuesAndReturnError on every panel
//   paper,     the print settings or page format updated first, then the
//   duplex...  print dialog notification posted (pde_interface.h)
//   summary    summaryInfo of every panel
//   Help       the current panel's shouldShowHelp; YES: the dialog shows its
//              own help
//   Print      the edit in progress ends as for show P; shouldPrint on
//              every panel in order, stopping at the first
//              NO (the dialog stays open); then saveValuesAndReturnError on
//              every panel, printWindowWillClose(YES) on every panel, the
//              job's options, and the hand-off: destination 1 (printer)
//              through PMPrinterSubmitJob, the job name as its title;
//              destination 5 (PDF workflow) to the item at the session's
//              location, run as "<item> TITLE OPTIONS PDF PRINTER-ID"
//   Cancel     printWindowWillClose(NO) on every panel
//
// Conflicts between marked choices are reported (conflicts()), never refused.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/printdialog/extension_loader.h"
#include "platform/printdialog/pde_interface.h"
#include "platform/printing/dialog_host.h"
#include "platform/printing/job_submission.h"

namespace platform {

// The job's options as one string in the syntax cupsParseOptions reads.
std::string jobOptionsLine(const JobOptions& options);

class PrintDialog {
 public:
  struct Options {
    // Load this extension instead of those the PPD names (an original path
    // or one below the installed-data folder); an empty name loads none (a
    // dialog whose extension failed to load still offers the generic pane).
    std::optional<std::string> extension;
    // The job's objects to work on instead of the dialog's own (an
    // application's print panel opens the dialog on its print info's):
    // the print settings, whose choices of the PPD's options are marked
    // over the PPD's defaults; the page format; the print session.
    std::shared_ptr<PrintSettings> printSettings;
    std::shared_ptr<PageFormat> pageFormat;
    std::shared_ptr<PrintSession> session;
  };

  struct Panel {
    std::shared_ptr<PDEPanel> panel;
    std::string name;  // empty when the panel has none
    std::string kind;
    std::vector<std::string> keys;
    bool viewLoaded = false;
  };

  enum class Notification { DestinationPaper, Duplex, PageFormat, ColorMatching };

  // A dialog for a queue of the scheduler, or for a bare PPD file (a
  // process-local printer). A failure names what could not be opened or
  // which extension could not be loaded; nothing is kept then.
  static Result<std::unique_ptr<PrintDialog>> openQueue(const std::string& queue,
                                                        const Options& options = {});
  static Result<std::unique_ptr<PrintDialog>> openPPDFile(const std::filesystem::path& ppd,
                                                          const Options& options = {});
  // Cancels (printWindowWillClose(NO)) unless that was done, then lets go
  // of the panels before the extensions whose code they run.
  ~PrintDialog();
  PrintDialog(const PrintDialog&) = delete;
  PrintDialog& operator=(const PrintDialog&) = delete;

  PrintDialogHost& host() const { return *host_; }
  const std::vector<Panel>& panels() const { return panels_; }
  const std::vector<LoadedExtension>& extensions() const { return extensions_; }
  // A panel by its kind, or by its 1-based number; nullopt when none is.
  std::optional<std::size_t> findPanel(std::string_view kindOrNumber) const;
  std::optional<std::size_t> currentPanel() const { return current_; }
  // Shows panel index; false when the current panel refused to hide, the
  // index is out of range or its view could not be loaded.
  bool showPanel(std::size_t index);
  // The current panel's view, laid out; null before a panel is shown.
  ui::View* currentPanelView() const;
  // Ends the edit in progress in the current panel's view (a typed value is
  // taken over, and checked, before the dialog acts on it).
  void endCurrentEditing();

  // An outside change of a PPD option (see the order above); a failure,
  // with nothing changed, when the host refuses the choice.
  Status setOption(std::string_view keyword, std::string_view choice);
  // The page format's paper (a PPD paper name), then the page-format
  // notification.
  Status setPaper(std::string_view ppdPaperName);
  // The destination sheet (the dialog's "scale to fit" paper, a PPD paper
  // name): the print settings map the page onto it, then the
  // destination-paper notification. The margin kind of a cut-sheet job
  // follows this sheet. An empty name maps the page onto no other sheet
  // (the document's paper is printed on), also followed by the
  // notification.
  Status setDestinationPaper(std::string_view ppdPaperName);

  // The custom page sizes the printer takes, in points.
  struct CustomPaperLimits {
    double minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    PMRect margins{0, 0, 0, 0};  // the hardware margins of a custom size
  };
  // nullopt when the PPD offers no custom page size.
  std::optional<CustomPaperLimits> customPaperLimits() const;
  // The page format's paper becomes a custom paper of width x height
  // points, kept to a hundredth of a point (the job's PageSize=Custom.WxH),
  // then the page-format
  // notification. A size outside the limits, or a printer without custom
  // sizes, is refused naming the limits, and nothing changes.
  Status setCustomPaper(double width, double height);
  // The pages to print as typed ("1-3,5"; empty for all pages, see
  // page_ranges.h). A refusal names the wrong entry; nothing changes.
  Status setPageRanges(std::string_view typed);
  // The print settings' duplex mode (1, 2 or 3), then the duplex
  // notification.
  Status setDuplex(std::uint32_t mode);
  void post(Notification notification);
  // Saves on every panel, loads values into the print settings, restores on
  // every panel.
  void applyPreset(const Dictionary& values);

  // Panel name -> its summaryInfo, in panel order.
  Dictionary summary();
  // True when the current panel left the help to the dialog (which then
  // shows its own); false when the panel opened its page or none is shown.
  bool help();
  void cancel();
  // What pressing Print did.
  struct PrintOutcome {
    // Refused: the document cannot go to this printer (its type, read by
    // content, is none the scheduler converts or the queue takes); nothing
    // was asked of the panels, the dialog is as it was.
    enum class Status { Printed, KeptOpen, Failed, Refused };
    Status status = Status::Printed;
    std::string keptOpenBy;  // the kind of the panel that answered NO
    int destinationType = 1;
    std::optional<std::string> destinationLocation;
    JobOptions options;
    std::optional<int> jobID;  // a job submitted to the queue
    std::string message;       // why the hand-off failed or the document was refused
    // What the PDF-workflow item printed (the preview item: its job's folder).
    std::string workflowItemOutput;
  };
  // Presses Print (order above). Without a document everything but the
  // hand-off happens. A document goes with the MIME type its content shows
  // (document_type.h); a workflow item takes a PDF only. A failed hand-off leaves the dialog's panels closed
  // but reports the failure.
  PrintOutcome print(const std::optional<std::filesystem::path>& document);

  // The options the job would carry (PMJobOptions of the print settings and
  // page format).
  JobOptions jobOptions() const;
  // "<option>=<choice>" of every option whose marked choice conflicts.
  std::vector<std::string> conflicts() const;
  // The generic pane ("Printer Options"): one pop-up (identifier = keyword)
  // per PPD option that no panel lists and the dialog's own settings do not
  // cover, its items the choices (represented object = choice), texts in
  // the user's language. Left out as well: the options the queue setup
  // tool writes for itself (untitled: the keyword without its four-letter
  // prefix as title, each choice titled by its own number) and the group
  // of installable options.
  ui::View& genericPane();
  // The keywords the generic pane shows, in PPD order; empty when it has
  // nothing to show (the dialog then offers no such pane).
  std::vector<std::string> genericPaneKeywords() const;
  // How often a panel told the dialog its view changed size.
  int resizeCount() const { return *resizes_; }
  // Every call the host made on a panel, "<kind>.<operation>", in order.
  const std::vector<std::string>& callLog() const { return log_; }

 private:
  PrintDialog() = default;
  static Result<std::unique_ptr<PrintDialog>> open(std::unique_ptr<PrintDialogHost> host,
                                                   const Options& options);
  std::string tag(std::size_t index, std::string_view operation);
  void buildGenericPane();

  std::shared_ptr<PrintDialogHost> host_;
  std::vector<LoadedExtension> extensions_;
  std::vector<Panel> panels_;
  std::optional<std::size_t> current_;
  std::shared_ptr<ui::View> genericPane_;
  std::shared_ptr<int> resizes_ = std::make_shared<int>(0);
  std::vector<std::string> log_;
  bool closed_ = false;
};

}  // namespace platform
