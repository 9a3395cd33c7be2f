// The print operation's run: the range drawn into one PDF, then handed to
// the session's destination.
#include "platform/printdialog/print_operation.h"

#include <cups/cups.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/paths.h"
#include "platform/printdialog/print_dialog.h"
#include "platform/printdialog/workflow_items.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/page_ranges.h"
#include "platform/printing/print_settings_values.h"
#include "platform/printing/printers.h"
#include "platform/ui/alert.h"

namespace platform {

namespace {

struct IppFree {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

// The temporary PDF of one run, removed with it.
class RunFile {
 public:
  static Result<RunFile> create() {
    auto folder = userTemporaryDir();
    if (!folder.ok()) return Result<RunFile>::failure(folder.message());
    std::string name = (*folder / "print-XXXXXX.pdf").string();
    // mkstemps replaces the X's inside name itself and creates the file, so the name is taken from
    // then on. The 4 is the length of ".pdf", the part after the X's that must stay.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0)
      return Result<RunFile>::failure("cannot make the job's PDF in " + folder->string() + ": " +
                                      std::strerror(errno));
    // The path is all that is needed from here on; the PDF writer opens the file by name.
    close(fd);
    return RunFile(name);
  }
  // The source's path is cleared because its destructor runs too, and would otherwise delete the
  // file the new owner still needs.
  RunFile(RunFile&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  RunFile& operator=(RunFile&&) = delete;
  ~RunFile() {
    std::error_code ignored;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    if (!path_.empty()) std::filesystem::remove(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  explicit RunFile(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace

std::shared_ptr<PrintOperation> PrintOperation::printOperationWithView(
    std::shared_ptr<ui::View> view, std::shared_ptr<PrintInfo> printInfo) {
  return std::shared_ptr<PrintOperation>(new PrintOperation(std::move(view), std::move(printInfo)));
}

// Pages count from 1 and both ends belong to the range. Without an entry for "all pages" the whole
// view is printed. Otherwise the ends are held to the view: of 5 pages, 2 to 9 becomes 2 to 5,
// while 7 to 9 becomes 7 to 5, which holds no page and makes run() fail. A view without pages
// gives 1 to 0.
PrintPageRange PrintOperation::pageRange() const {
  const long count = printViewPageCount(*view_, *printInfo_);
  PrintPageRange range{1, count};
  const Dictionary& values = printInfo_->dictionary();
  const Value* all = values.find(kNSPrintAllPages);
  if (all == nullptr || all->boolValue()) return range;
  if (const Value* first = values.find(kNSPrintFirstPage))
    range.first = std::max(1L, static_cast<long>(first->intValue()));
  if (const Value* last = values.find(kNSPrintLastPage))
    range.last = std::min(count, static_cast<long>(last->intValue()));
  return range;
}

Result<PrintHandOver> PrintOperation::run() {
  // Cleared first, so after a failed run no result of an earlier one is left to be read.
  lastHandOver_.reset();
  const PrintPageRange range = pageRange();
  if (range.empty()) return Result<PrintHandOver>::failure("there is no page to print");
  PdfWriter writer;
  if (Status drawn = drawPrintViewPages(*view_, *printInfo_, range, writer); !drawn)
    return Result<PrintHandOver>::failure(drawn.message());
  // The file lasts until run() returns, by whatever path. handOver() must therefore be finished
  // with the PDF when it returns and may not leave its path for later use.
  auto file = RunFile::create();
  if (!file.ok()) return Result<PrintHandOver>::failure(file.message());
  // The run's own file, removed after the hand-over: no need to make it
  // survive a crash.
  if (Status written = writer.finishIntoScratchFile(file->path()); !written)
    return Result<PrintHandOver>::failure(written.message());
  auto handed = handOver(file->path());
  if (handed.ok()) lastHandOver_ = *handed;
  return handed;
}

Result<PrintHandOver> PrintOperation::handOver(const std::filesystem::path& pdf) {
  PrintSession& session = printInfo_->printSession();
  PrintHandOver handed;
  handed.destinationType = session.destinationType();
  // The job's own settings: the PDF holds the range's pages only.
  PrintSettings settings(printInfo_->printSettings());
  // Pages 3 to 5 of the view are pages 1 to 3 of the PDF, so a range of 3 to 5 left in place would
  // select again and print one page. It is cleared in a copy; the print info keeps its own ranges.
  PMSetPageRanges(settings, {});
  if (!jobTitle_.empty()) PMPrintSettingsSetJobName(settings, jobTitle_);
  const auto location = session.destinationLocation();
  // No location, or one that is not a file URL, leaves path empty. That is an error for the file
  // and workflow destinations below; the printer does not use it.
  const auto path = location ? pathOfFileURL(*location) : std::nullopt;

  if (handed.destinationType == kPMDestinationFile) {
    if (!path) return Result<PrintHandOver>::failure("\"Save as PDF\" names no file");
    std::error_code error;
    // A file already at the path is replaced without a question here, so asking the user is up to
    // the caller.
    std::filesystem::copy_file(pdf, *path, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
      return Result<PrintHandOver>::failure("cannot save the PDF as " + *path + ": " +
                                            error.message());
    handed.file = *path;
    return handed;
  }
  if (handed.destinationType == kPMDestinationProcessPDF) {
    const auto item = path ? resolvePath(*path) : std::filesystem::path();
    if (item.empty())
      return Result<PrintHandOver>::failure("the job's PDF-workflow item has no usable location");
    std::string title;
    // The title is the job name if there is one, else the file name of the temporary PDF, so the
    // item does not get an empty title.
    if (PMPrintSettingsGetJobName(settings, &title) != kPMNoError || title.empty())
      title = pdf.filename().string();
    const auto options = PMJobOptions(settings, &printInfo_->pageFormat());
    // A workflow item can run without a printer; it then gets an empty printer name.
    auto ran = runWorkflowItem(
        item, {title, jobOptionsLine(options), pdf.string(), printInfo_->printerID().value_or("")});
    if (!ran.ok()) return Result<PrintHandOver>::failure(ran.message());
    handed.workflowItemOutput = *ran;
    return handed;
  }
  // Destination types other than the two above are all treated as the printer.
  const auto printer = printInfo_->printerID();
  if (!printer) return Result<PrintHandOver>::failure("no printer is chosen: nothing was printed");
  // Asked before submitting, because CUPS can accept a job for a stopped queue and let it wait
  // there, which would look like success to the caller.
  if (Status ready = queueReadyForJob(*printer); !ready)
    return Result<PrintHandOver>::failure(ready.message());
  auto job =
      PMPrinterSubmitJob(*printer, settings, &printInfo_->pageFormat(), pdf, "application/pdf");
  if (!job.ok()) return Result<PrintHandOver>::failure(job.message());
  handed.jobID = *job;
  return handed;
}

void PrintOperation::runOperationModalForWindow(ui::Window* /*window*/,
                                                const Completion& completion) {
  auto handed = run();
  if (!handed.ok()) {
    ui::Alert alert;
    alert.setMessageText("The document could not be printed.");
    alert.setInformativeText(handed.message());
    alert.addButtonWithTitle("OK");
    alert.runModal();
  }
  // Runs after success and failure alike. On failure the alert is modal, so the handler is called
  // once the user has closed it.
  if (completion) completion(handed.ok());
}

Status queueReadyForJob(const std::string& printerID) {
  // Checked before the name becomes part of the request's URI.
  if (!isValidPrinterID(printerID)) return Status::failure("no print queue \"" + printerID + "\"");
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", printerID.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kAsked[] = {"printer-state", "printer-state-message",
                                       "printer-state-reasons", "printer-is-accepting-jobs"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kAsked)), nullptr, kAsked);
  // cupsDoRequest frees the request itself, so the response is the one message that needs an owner
  // here.
  std::unique_ptr<ipp_t, IppFree> response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  // The successful IPP status codes end at this value, so an answer with ignored or conflicting
  // attributes still counts as an answer.
  if (response == nullptr || cupsLastError() > IPP_STATUS_OK_CONFLICTING)
    return Status::failure("no print queue \"" + printerID + "\": " + cupsLastErrorString());
  ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
  ipp_attribute_t* accepting =
      ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  // A queue is held back on a clear statement alone: if the answer lacks either attribute, that
  // attribute does not stop the job.
  const bool stopped = state != nullptr && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
  const bool refuses = accepting != nullptr && !ippGetBoolean(accepting, 0);
  if (!stopped && !refuses) return Status::success();
  // The scheduler's own words: its state message, else its state reasons.
  std::string reason;
  if (ipp_attribute_t* message =
          ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT);
      message != nullptr && ippGetString(message, 0, nullptr) != nullptr)
    reason = ippGetString(message, 0, nullptr);
  if (reason.empty()) {
    ipp_attribute_t* reasons =
        ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD);
    for (int i = 0; reasons != nullptr && i < ippGetCount(reasons); ++i) {
      if (!reason.empty()) reason += ", ";
      // Several reasons are joined into one line, such as "media-empty-error, cover-open".
      reason += ippGetString(reasons, i, nullptr);
    }
  }
  // When the queue is both stopped and refusing jobs, the refusal is the one named. The reason
  // follows a colon if the scheduler gave one.
  return Status::failure("the print queue \"" + printerID + "\" " +
                         (refuses ? "is not accepting jobs" : "is stopped") +
                         (reason.empty() ? std::string() : ": " + reason));
}

}  // namespace platform
