// An application's print operation: it draws a print view, page by page,
// into one PDF on the print info's paper and hands that PDF to where the
// print info's session sends the job.
//
//   auto operation = PrintOperation::printOperationWithView(view, printInfo);
//   operation->setJobTitle("Floor plan");
//   operation->setShowsPrintPanel(false);
//   operation->runOperationModalForWindow(window, [](bool printed) { ... });
//
// Pages: the view is cut into strips of the imageable height (the paper
// less the print info's margins), counted from the view's top; printed page
// k shows strip k, moved so the strip's lower-left corner is the imageable
// area's and clipped to that area. The view's drawRect is called once per
// printed page with the strip's rectangle, in order. The pages printed are
// the print info's range: its dictionary's "NSPrintAllPages" (absent: all),
// else "NSFirstPage" to "NSLastPage", kept inside the view's pages. The PDF
// holds only those pages, so the job goes without "page-ranges".
//
// Destinations (the session's destination type):
//  - 1, a printer: the print info's queue gets the PDF with the print
//    settings and page format (PMPrinterSubmitJob), the job title as the
//    job's name. A queue that is gone, stopped or not accepting jobs gets
//    nothing: the scheduler's reason is shown;
//  - 2, a file ("Save as PDF"): the PDF is written at the location's path;
//  - 5, a PDF-workflow item: the item runs with the PDF (runWorkflowItem).
// A failure is shown in an alert (through the presenter) and the
// completion hears false; nothing is reported as printed.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/result.h"
#include "platform/graphics/pdf_writer.h"
#include "platform/printdialog/print_info.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform {

// The print info's dictionary keys of the page range (from 1).
inline constexpr const char* kNSPrintAllPages = "NSPrintAllPages";
inline constexpr const char* kNSPrintFirstPage = "NSFirstPage";
inline constexpr const char* kNSPrintLastPage = "NSLastPage";

// The pages of a print: first to last, from 1; empty when first > last.
struct PrintPageRange {
  long first = 1;
  long last = 0;
  bool empty() const { return first > last; }
};

// The paper as pages are printed on it: the print info's upright paper and
// margins, turned a quarter in landscape as the page format turns them (the
// upright left margin becomes the top). A landscape sheet thus gets
// landscape pages, its view laid out across their width.
struct PrintedSheet {
  ui::Size paper;
  double left = 0, bottom = 0, right = 0, top = 0;
  // The part inside the margins, y up from the paper's lower-left corner.
  ui::Rect imageableArea() const {
    return ui::makeRect(left, bottom, paper.width - left - right, paper.height - bottom - top);
  }
};
PrintedSheet printedSheet(const PrintInfo& printInfo);

// The strips of the imageable height the view's frame makes (at least one
// when it has any height); 0 when the paper leaves no imageable area.
long printViewPageCount(const ui::View& view, const PrintInfo& printInfo);

// Draws pages range.first to range.last of the view onto new pages of the
// writer, each of the print info's paper (see above). A failure, nothing
// drawn, when the paper leaves no imageable area.
Status drawPrintViewPages(ui::View& view, const PrintInfo& printInfo, PrintPageRange range,
                          PdfWriter& writer);

// Where a print went.
struct PrintHandOver {
  int destinationType = 0;
  std::optional<int> jobID;        // a printer's job
  std::filesystem::path file;      // the file written ("Save as PDF")
  std::string workflowItemOutput;  // what the workflow item printed
};

class PrintOperation {
 public:
  using Completion = std::function<void(bool success)>;

  static std::shared_ptr<PrintOperation> printOperationWithView(
      std::shared_ptr<ui::View> view, std::shared_ptr<PrintInfo> printInfo);

  ui::View& view() const { return *view_; }
  PrintInfo& printInfo() const { return *printInfo_; }
  void setPrintInfo(std::shared_ptr<PrintInfo> printInfo) { printInfo_ = std::move(printInfo); }
  const std::string& jobTitle() const { return jobTitle_; }
  void setJobTitle(std::string title) { jobTitle_ = std::move(title); }
  // Whether running it shows its own print panel first. This system's
  // print operation has no panel of its own (applications open the print
  // panel themselves), so a run never shows one.
  bool showsPrintPanel() const { return showsPrintPanel_; }
  void setShowsPrintPanel(bool shows) { showsPrintPanel_ = shows; }

  // The pages the run prints: the print info's range inside the view's.
  PrintPageRange pageRange() const;

  // Draws the range into one PDF and hands it over; a failure names why
  // nothing (more) happened.
  Result<PrintHandOver> run();
  // Runs it for the window (whose modal session it is); a failure is shown
  // in an alert, then the completion hears whether the job was handed over.
  void runOperationModalForWindow(ui::Window* window, const Completion& completion);
  // What the last run handed over (none before a run, or after a failure).
  const std::optional<PrintHandOver>& lastHandOver() const { return lastHandOver_; }

 private:
  PrintOperation(std::shared_ptr<ui::View> view, std::shared_ptr<PrintInfo> printInfo)
      : view_(std::move(view)), printInfo_(std::move(printInfo)) {}
  Result<PrintHandOver> handOver(const std::filesystem::path& pdf);

  std::shared_ptr<ui::View> view_;
  std::shared_ptr<PrintInfo> printInfo_;
  std::string jobTitle_;
  bool showsPrintPanel_ = true;
  std::optional<PrintHandOver> lastHandOver_;
};

// Whether the queue takes a job now: a failure with the scheduler's reason
// (its state message, else its state reasons) when it is unknown, stopped
// or not accepting jobs.
Status queueReadyForJob(const std::string& printerID);

}  // namespace platform
