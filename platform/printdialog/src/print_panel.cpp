// The application print panel: the sheet's life, the printer change, Print
// and Cancel, and the notifications the accessories hear (print_panel.h).
#include "platform/printdialog/print_panel.h"

#include "platform/core/notification_center.h"
#include "platform/core/paths.h"
#include "platform/printdialog/print_operation.h"
#include "platform/printdialog/save_panel.h"
#include "platform/printdialog/workflow_items.h"
#include "platform/printing/print_session.h"
#include "platform/printing/printers.h"
#include "platform/ui/application.h"
#include "platform/ui/sheet.h"
#include "print_panel_controls.h"

namespace platform {

namespace {

// Posted from the main loop: whoever changed what the notification tells
// has finished when it arrives.
void postFromMainLoop(std::string name, Dictionary userInfo = {}) {
  ui::Application::shared().runLoop().post([name = std::move(name), userInfo = std::move(userInfo)] {
    NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
  });
}

}  // namespace

std::filesystem::path defaultSavePath(const std::string& jobTitle) {
  return homeDir() / "Documents" / ((jobTitle.empty() ? std::string("Untitled") : jobTitle) + ".pdf");
}

std::shared_ptr<PrintPanel> PrintPanel::printPanel() {
  return std::shared_ptr<PrintPanel>(new PrintPanel());
}

PrintPanel::~PrintPanel() {
  // The panes' views belong to the dialog's panels: out of the sheet first.
  clearPaneBox();
}

void PrintPanel::addAccessoryController(std::shared_ptr<PrintPanelAccessory> accessory) {
  if (accessory != nullptr) accessories_.push_back(std::move(accessory));
}

Result<std::unique_ptr<PrintDialog>> PrintPanel::openDialog(const std::string& queue) {
  PrintDialog::Options options;
  options.printSettings = printInfo_->sharedPrintSettings();
  options.pageFormat = printInfo_->sharedPageFormat();
  options.session = printInfo_->sharedPrintSession();
  auto opened = PrintDialog::openQueue(queue, options);
  if (opened) return opened;
  // An extension that does not load leaves the printer's generic pane.
  options.extension = std::string();
  auto plain = PrintDialog::openQueue(queue, options);
  if (plain) extensionFailure_ = opened.message();
  return plain;
}

Result<std::unique_ptr<PrintDialog>> PrintPanel::openStartingPrinter() {
  // The printer the application chose stays; otherwise the default is read
  // now, since one may have been set (or changed) after the print info was
  // made; without a default, the first queue whose dialog opens.
  std::vector<std::string> candidates;
  if (printInfo_->hasChosenPrinter()) {
    if (const auto chosen = printInfo_->printerID()) candidates.push_back(*chosen);
  } else if (const auto defaultQueue = PrintInfo::defaultPrinterID()) {
    candidates.push_back(*defaultQueue);
  } else if (auto printers = copyPrinterList(); printers.ok()) {
    for (const auto& printer : printers.value()) candidates.push_back(printer.id);
  } else {
    return Result<std::unique_ptr<PrintDialog>>::failure(
        "The printers cannot be listed: " + printers.message());
  }
  if (candidates.empty())
    return Result<std::unique_ptr<PrintDialog>>::failure(
        "No printer is set up: add a printer to print.");
  const std::optional<std::string> before = printInfo_->printerID();
  std::string firstFailure;
  for (const std::string& queue : candidates) {
    if (printInfo_->printerID() != queue &&
        printInfo_->printSession().setCurrentPrinter(queue) != kPMNoError) {
      if (firstFailure.empty()) firstFailure = "No print queue \"" + queue + "\".";
      continue;
    }
    auto opened = openDialog(queue);
    if (opened) return opened;
    if (firstFailure.empty()) firstFailure = capitalized(opened.message());
  }
  // Nothing opened: the print info keeps the printer it had.
  if (before && printInfo_->printerID() != before) printInfo_->printSession().setCurrentPrinter(*before);
  return Result<std::unique_ptr<PrintDialog>>::failure(firstFailure);
}

Status PrintPanel::beginSheetWithPrintInfo(std::shared_ptr<PrintInfo> printInfo,
                                           ui::Window& window, DidEnd didEnd) {
  if (printInfo == nullptr) return Status::failure("The print panel needs a print info.");
  if (window.attachedSheet() != nullptr)
    return Status::failure("The window shows another sheet already.");
  printInfo_ = std::move(printInfo);
  extensionFailure_.clear();
  auto opened = openStartingPrinter();
  if (!opened) {
    printInfo_.reset();
    return Status::failure(opened.message());
  }
  dialog_ = std::move(opened).value();
  // A panel starts out printing to the printer.
  printInfo_->printSession().setDestination(kPMDestinationPrinter, "", std::nullopt);
  for (const auto& accessory : accessories_) accessory->setRepresentedPrintInfo(printInfo_);
  buildSheet();
  fillPrinterDependentControls();
  window_ = &window;
  didEnd_ = std::move(didEnd);
  if (!ui::beginSheet(sheet_, window, [this](long code) {
        if (didEnd_) std::exchange(didEnd_, nullptr)(*this, code);
      })) {
    clearPaneBox();
    dialog_.reset();
    sheet_.reset();
    return Status::failure("The window shows another sheet already.");
  }
  return Status::success();
}

Status PrintPanel::choosePrinter(const std::string& queue) {
  if (dialog_ == nullptr) return Status::failure("The print panel is not up.");
  if (printInfo_->printerID() == queue) return Status::success();
  // The new queue's dialog first: a queue whose dialog does not open
  // leaves the printer as it was.
  extensionFailure_.clear();
  auto opened = openDialog(queue);
  if (!opened) {
    const std::string message = capitalized(opened.message());
    controls_->showMessage(message);
    return Status::failure(message);
  }
  if (printInfo_->setPrinter(queue) != kPMNoError) {
    const std::string message = "No print queue \"" + queue + "\".";
    controls_->showMessage(message);
    return Status::failure(message);
  }
  clearPaneBox();
  dialog_->cancel();
  dialog_ = std::move(opened).value();
  fillPrinterDependentControls();
  postFromMainLoop(kPMPrinterChangedNotification);
  return Status::success();
}

Status PrintPanel::setOrientation(int orientation) {
  if (orientation != kPMPortrait && orientation != kPMLandscape)
    return Status::failure("No orientation " + std::to_string(orientation) + " (1 or 2).");
  PMSetOrientation(printInfo_->pageFormat(), static_cast<std::uint16_t>(orientation));
  printInfo_->updateFromPMPageFormat();
  printInfo_->setOrientation(static_cast<PMOrientation>(orientation));
  postFromMainLoop(kNSPrintInfoDidChangeNotification,
                   {{kPrintPresetOrientationKey, Value(static_cast<long>(orientation))}});
  return Status::success();
}

void PrintPanel::writeRangeAndSavePath() {
  Dictionary& values = printInfo_->dictionary();
  const PageChoice pages = controls_->pages();
  values.set(kNSPrintAllPages, Value(pages.all));
  values.set(kNSPrintFirstPage, Value(pages.first));
  values.set(kNSPrintLastPage, Value(pages.last));
  if (pages.copies > 0)
    printInfo_->printSettings().setValue("copies", Value(std::to_string(pages.copies)));
  // Where the job goes, as the platform fills it in.
  PrintSession& session = printInfo_->printSession();
  const auto location = session.destinationLocation();
  const auto path = location ? pathOfFileURL(*location) : std::nullopt;
  if (session.destinationType() != kPMDestinationPrinter && path)
    values.set(kNSPrintSavePath, Value(*path));
  else
    values.set(kNSPrintSavePath, Value(defaultSavePath(jobTitle_).string()));
}

void PrintPanel::print() {
  if (dialog_ == nullptr) return;
  dialog_->endCurrentEditing();
  for (const auto& accessory : accessories_)
    if (!accessory->commitEditing()) {
      controls_->showMessage("The settings of \"" + applicationName_ + "\" are not complete.");
      return;
    }
  writeRangeAndSavePath();
  const PrintDialog::PrintOutcome outcome = dialog_->print(std::nullopt);
  if (outcome.status == PrintDialog::PrintOutcome::Status::KeptOpen) {
    controls_->showMessage("The pane \"" + outcome.keptOpenBy + "\" kept the panel open.");
    return;
  }
  end(1);
}

void PrintPanel::cancel() {
  if (dialog_ == nullptr) return;
  dialog_->cancel();
  end(0);
}

void PrintPanel::saveAsPDF() {
  if (dialog_ == nullptr) return;
  const auto file = runSavePanel(defaultSavePath(jobTitle_).filename().string());
  if (!file) return;
  printInfo_->printSession().setDestination(kPMDestinationFile, "application/pdf",
                                            fileURLWithPath(file->string()));
  printOnceToChosenDestination();
}

void PrintPanel::printToWorkflowItem(const std::string& name) {
  if (dialog_ == nullptr) return;
  if (Status chosen = chooseWorkflowItem(*dialog_, name); !chosen) {
    controls_->showMessage(chosen.message());
    return;
  }
  printOnceToChosenDestination();
}

void PrintPanel::printOnceToChosenDestination() {
  print();
  // The PDF menu's file or item is for this one press: when a pane or an
  // accessory kept the panel open, a later Print goes to the printer again.
  if (dialog_ != nullptr)
    printInfo_->printSession().setDestination(kPMDestinationPrinter, "", std::nullopt);
}

void PrintPanel::end(long code) {
  // The end handler may let the panel go, and an alert it shows runs the
  // main loop, where its owner's release can run before this call and the
  // control's action that made it have returned: the panel keeps itself
  // until the loop's next turn after them.
  std::shared_ptr<PrintPanel> self = shared_from_this();
  // The sheet lets go of the panes before the dialog that owns them; the
  // dialog stays for the end handler to read.
  clearPaneBox();
  if (window_ != nullptr) ui::endSheet(*window_, code);
  window_ = nullptr;
  dialog_.reset();
  ui::Application::shared().runLoop().post([self = std::move(self)] {});
}

}  // namespace platform
