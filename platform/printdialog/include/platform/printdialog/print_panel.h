// An application's print panel: a sheet on one of its windows over the
// print dialog host (print_dialog.h), opened on the application's print
// info (its printer, print settings, page format and session) and opened
// again, on the same objects, for the queue the user chooses.
//
//   auto panel = PrintPanel::printPanel();
//   panel->setOptions(panel->options() & ~PrintPanel::ShowsPreview);
//   panel->addAccessoryController(accessory);          // one more pane
//   panel->beginSheetWithPrintInfo(printInfo, *window, [](PrintPanel& p, long code) { ... });
//
// The sheet's controls, by identifier (the program's acts name them):
//   printerPopup   the scheduler's printers, titled with the names users see
//                  (printer-info, else the queue name), each carrying its queue
//   panePopup      the panes, each carrying its number from 1: the
//                  application's display name first when an accessory was
//                  added, then the extensions' panels, then the generic pane
//   allPagesCheckBox, fromField, toField   the pages: all, or from-to
//   orientationPopup  portrait (1) or landscape (2)
//   scalePopup     "Scale to fit paper": the printer's papers (the PPD
//                  names), the first item "" the document's own paper
//   copiesField    the number of copies
//   pdfPopup       "Save as PDF" (a save panel of its own, run through the
//                  presenter) and the installed PDF-workflow items; choosing
//                  one prints to it at once
//   printButton, cancelButton
//   panelMessage   why Print kept the panel open, or why the printer's
//                  dialog extensions did not load (its generic pane is shown)
//
// Print: the current pane's edit ends, every accessory commits its edit
// (NO keeps the panel open), the print info's dictionary takes
// "NSPrintAllPages", "NSFirstPage", "NSLastPage" and "NSSavePath" (the
// file of "Save as PDF", the original path of a workflow item, or for a
// printer the job title as a PDF in the user's documents folder), then
// PrintDialog::print without a document (the panels' checks and closing, no
// hand-off: the application's print operation prints); a panel that answers
// NO keeps the sheet, else the sheet ends with 1. Cancel ends it with 0.
//
// Notifications, on the default centre with no sender, posted from the main
// loop (a task of the application's run loop) so that the panel's own work
// is done when they arrive: "PMPrinterChangedNotification" once the print
// info has the new printer; "NSPrintInfoDidChange" whose user info names
// "com.apple.print.preset.Orientation" after an orientation change. The
// host posts "PMPrintDestinationPaperDidChangeNotification" itself, and the
// pop-ups post "NSMenuWillSendActionNotification" and
// "NSMenuDidChangeItemNotification" (user info "MenuItem": the item's index
// in the sending menu) as every pop-up does.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/printdialog/print_dialog.h"
#include "platform/printdialog/print_info.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace platform {

inline constexpr const char* kPMPrinterChangedNotification = "PMPrinterChangedNotification";
inline constexpr const char* kNSPrintInfoDidChangeNotification = "NSPrintInfoDidChange";
inline constexpr const char* kPrintPresetOrientationKey = "com.apple.print.preset.Orientation";
// The print info's dictionary key of where the job goes.
inline constexpr const char* kNSPrintSavePath = "NSSavePath";
// The PDF menu's item that saves the job as a PDF file.
inline constexpr const char* kSaveAsPDFItem = "Save as PDF";

// A pane an application adds to the print panel (a view controller over
// the print info).
class PrintPanelAccessory {
 public:
  virtual ~PrintPanelAccessory() = default;
  // The controller's class name, by which the application finds its own.
  virtual std::string accessoryClassName() const = 0;
  // The pane's view; null when it has none.
  virtual ui::View* accessoryView() = 0;
  // The print info the panel runs on, set when the sheet begins.
  virtual void setRepresentedPrintInfo(std::shared_ptr<PrintInfo> printInfo) = 0;
  struct SummaryItem {
    std::string name;
    std::string description;
  };
  virtual std::vector<SummaryItem> localizedSummaryItems() const = 0;
  virtual std::set<std::string> keyPathsForValuesAffectingPreview() const { return {}; }
  // Asked at Print: NO keeps the panel open.
  virtual bool commitEditing() { return true; }
};

class PrintPanel : public std::enable_shared_from_this<PrintPanel> {
 public:
  // The parts the panel shows (the platform's bits).
  enum Option : unsigned {
    ShowsCopies = 1 << 0,
    ShowsPageRange = 1 << 1,
    ShowsOrientation = 1 << 3,
    ShowsScaling = 1 << 4,
    ShowsPreview = 1 << 17,
  };
  static std::shared_ptr<PrintPanel> printPanel();
  ~PrintPanel();
  PrintPanel(const PrintPanel&) = delete;
  PrintPanel& operator=(const PrintPanel&) = delete;

  unsigned options() const { return options_; }
  void setOptions(unsigned options) { options_ = options; }
  void addAccessoryController(std::shared_ptr<PrintPanelAccessory> accessory);
  const std::vector<std::shared_ptr<PrintPanelAccessory>>& accessoryControllers() const {
    return accessories_;
  }
  // The title of the accessories' pane: the application's display name.
  void setApplicationDisplayName(std::string name) { applicationName_ = std::move(name); }
  // The job's title, which names the default save path.
  void setJobTitle(std::string title) { jobTitle_ = std::move(title); }

  // The end handler may let go of the panel (an alert it shows may run the
  // main loop): the panel keeps itself until the loop's next turn after
  // the end of its sheet.
  using DidEnd = std::function<void(PrintPanel& panel, long returnCode)>;
  // Opens the dialog on the print info's objects and attaches the sheet.
  // The printer is the one the application chose (PrintInfo::setPrinter),
  // else the scheduler's default as it is now, else the first queue whose
  // dialog opens; the print info takes it. A failure (no printer at all, no
  // queue whose dialog opens, the window holds a sheet) leaves the sheet
  // down; its message is a sentence a person can read.
  Status beginSheetWithPrintInfo(std::shared_ptr<PrintInfo> printInfo, ui::Window& window,
                                 DidEnd didEnd);

  const std::shared_ptr<PrintInfo>& printInfo() const { return printInfo_; }
  // The dialog of the current printer; null when the sheet is not up.
  PrintDialog* dialog() const { return dialog_.get(); }
  ui::Window* sheet() const { return sheet_.get(); }

  // What the controls do (each control's action calls one of these).
  Status choosePrinter(const std::string& queue);
  Status showPane(long number);
  Status setOrientation(int orientation);
  void print();
  void cancel();
  // Print once to the file "Save as PDF" writes; nothing happens when the
  // user cancels the save panel. When a pane or an accessory keeps the panel
  // open, its next Print goes to the printer again.
  void saveAsPDF();
  // Print once to the installed PDF-workflow item of that name, as above.
  void printToWorkflowItem(const std::string& name);

 private:
  PrintPanel() = default;
  struct Controls;
  // The queue's dialog on the print info's objects; without its
  // extensions when they do not load (extensionFailure_ says why).
  Result<std::unique_ptr<PrintDialog>> openDialog(const std::string& queue);
  // The dialog of the printer the panel starts on (beginSheetWithPrintInfo).
  Result<std::unique_ptr<PrintDialog>> openStartingPrinter();
  void buildSheet();
  void fillPrinterDependentControls();
  void clearPaneBox();
  void writeRangeAndSavePath();
  // Print to the file or workflow item just chosen; the destination goes
  // back to the printer when the panel stays up.
  void printOnceToChosenDestination();
  void end(long code);

  unsigned options_ = ShowsCopies | ShowsPageRange | ShowsOrientation | ShowsScaling | ShowsPreview;
  std::vector<std::shared_ptr<PrintPanelAccessory>> accessories_;
  std::string applicationName_;
  std::string jobTitle_;
  std::shared_ptr<PrintInfo> printInfo_;
  std::unique_ptr<PrintDialog> dialog_;
  std::shared_ptr<ui::Window> sheet_;
  ui::Window* window_ = nullptr;
  DidEnd didEnd_;
  std::unique_ptr<Controls> controls_;
  std::string extensionFailure_;
};

// The job title as a PDF in the user's documents folder: where a job to a
// printer would be saved.
std::filesystem::path defaultSavePath(const std::string& jobTitle);

}  // namespace platform
