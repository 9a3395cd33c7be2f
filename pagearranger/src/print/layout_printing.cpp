// The layout document's print command (layout_printing.h).
#include "pagearranger/print/layout_printing.h"

#include "pagearranger/ZEPFLPrinterList.h"
#include "pagearranger/print/print_completion.h"
#include "pagearranger/print/print_setup.h"
#include "platform/ui/application.h"

namespace pagearranger {

namespace {

// The first of the scheduler's queues, by name, whose model the layout
// prints to.
std::optional<std::string> firstSupportedQueue() {
  auto printers = platform::copyPrinterList();
  if (!printers.ok()) return std::nullopt;
  for (const auto& printer : printers.value())
    if (ZEPFLPrinterList::checkPrinterType(printer.makeAndModel)) return printer.id;
  return std::nullopt;
}

}  // namespace

LayoutPrinting::LayoutPrinting(ZEPFLLayoutDocument& document, AlertShower showAlert)
    : document_(document), showAlert_(std::move(showAlert)) {}

LayoutPrinting::~LayoutPrinting() {
  if (accessory_ != nullptr) accessory_->removeObserver();
}

bool LayoutPrinting::printDocument(platform::ui::Window& window, bool showPrintPanel) {
  // The print works on a copy of the document's print info: the set-up and
  // the completion put the paper printed on (the full sheet, or a paper cut
  // to the used length) into it, and that must not become the layout's
  // sheet, which only Page Setup changes. The panel's printer is taken back
  // when the panel ends.
  const auto printInfo = std::make_shared<platform::PrintInfo>(document_.printInfo());
  ZEPFLLayoutData& layout = document_.pageData();
  LayoutPrintOperation made = makeLayoutPrintOperation(printInfo, &layout, localizedText("MB_100"));
  operation_ = made.operation;
  printView_ = made.view;
  // This system's print operation has no panel of its own: the layout
  // opens the print panel itself.
  operation_->setShowsPrintPanel(false);
  if (!showPrintPanel) return true;

  auto accessory = std::make_shared<ZEPFLPrintpanelAccessoryViewController>(document_.userDefaults());
  const std::optional<std::string> defaultType = document_.defaultPrinterType();
  const PrintPanelSetUp setUp = setUpPrintPanel(*printInfo, &layout, defaultType);
  if (setUp.unsupportedPaperSize) {
    showAlert_("AL_MSG_UNSUPPORTEDPAPERSIZE");
    accessory->removeObserver();
    return false;
  }
  cutSize_ = setUp.cutSize;
  fullSize_ = setUp.fullSize;
  accessory->setEnabled(setUp.noPrintEnabled);
  accessory->setPageFormat(fullSize_, cutSize_);
  accessory->setStartUp();
  const std::string type = defaultType.value_or("");
  if (!ZEPFLPrinterList::checkPrinterType(type)) {
    accessory->setNoPrint(false);
    accessory->setEnabled(false);
  }
  if (!accessory->checkPrinterHeight(type)) accessory->updateFullSizePageFormatAndGrayOutNoPrint();

  // Without a printer of the layout's own or a default one, the panel opens
  // on a queue the layout prints to, not on the first of all.
  if (!printInfo->hasChosenPrinter() && !platform::PrintInfo::defaultPrinterID())
    if (const auto supported = firstSupportedQueue()) printInfo->setPrinter(*supported);
  auto panel = platform::PrintPanel::printPanel();
  // The layout shows no preview in the panel.
  panel->setOptions(panel->options() & ~platform::PrintPanel::ShowsPreview);
  panel->setApplicationDisplayName(kApplicationDisplayName);
  panel->setJobTitle(operation_->jobTitle());
  panel->addAccessoryController(accessory);
  window_ = &window;
  std::weak_ptr<bool> alive = alive_;
  const platform::Status begun = panel->beginSheetWithPrintInfo(
      printInfo, window, [this, alive](platform::PrintPanel& ended, long code) {
        if (!alive.expired()) printPanelDidEnd(ended, code);
      });
  if (!begun) {
    accessory->removeObserver();
    showAlert_(begun.message());
    return false;
  }
  panel_ = std::move(panel);
  accessory_ = std::move(accessory);
  return true;
}

void LayoutPrinting::printPanelDidEnd(platform::PrintPanel& panel, long returnCode) {
  // The application's own accessory, found by its class name.
  ZEPFLPrintpanelAccessoryViewController* accessory = nullptr;
  for (const auto& candidate : panel.accessoryControllers())
    if (candidate->accessoryClassName() == "ZEPFLPrintpanelAccessoryViewController") {
      accessory = dynamic_cast<ZEPFLPrintpanelAccessoryViewController*>(candidate.get());
      break;
    }
  if (returnCode == 1) {
    document_.updateHwMargin(panel.printInfo()->printerMakeAndModel());
    if (const auto printer = panel.printInfo()->printerID())
      document_.printInfo().setPrinter(*printer);
  }
  PanelCompletionRequest request;
  request.returnCode = returnCode;
  request.accessory = accessory;
  request.panelInfo = panel.printInfo().get();
  request.printInfo = &operation_->printInfo();
  request.layout = &document_.pageData();
  request.printView = printView_.get();
  request.cutSize = &cutSize_;
  request.fullSize = &fullSize_;
  PrintEnd end;
  end.completion = completePrintPanel(request);
  // The panel's own call is still running: it goes once that has returned.
  platform::ui::Application::shared().runLoop().post(
      [keep = std::move(panel_), accessory = std::move(accessory_)] {});
  if (end.completion.refusal) showAlert_(*end.completion.refusal);
  if (!end.completion.print) {
    finish(std::move(end));
    return;
  }
  auto pending = std::make_shared<PrintEnd>(std::move(end));
  operation_->runOperationModalForWindow(window_, [this, pending](bool success) {
    pending->printed = success;
    pending->handed = operation_->lastHandOver();
    documentDidRunModalPrintOperation(success);
    finish(std::move(*pending));
  });
}

void LayoutPrinting::documentDidRunModalPrintOperation(bool /*success*/) {
  cutSize_.reset();
  fullSize_.reset();
}

void LayoutPrinting::finish(PrintEnd end) {
  lastPrint_ = std::move(end);
  if (endObserver_) endObserver_(*lastPrint_);
}

std::shared_ptr<LayoutPrinting> installLayoutPrintCommand(
    ZEPFLLayoutDocument& document, std::function<platform::ui::Window*()> window,
    LayoutPrinting::AlertShower showAlert) {
  auto printing = std::make_shared<LayoutPrinting>(document, std::move(showAlert));
  for (const char* selector : {"print:", "printDocument:"})
    document.addAction(selector, [printing, window](platform::ui::Object*) {
      if (platform::ui::Window* shown = window()) printing->printDocument(*shown);
    });
  return printing;
}

}  // namespace pagearranger
