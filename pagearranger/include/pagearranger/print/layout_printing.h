// The layout document's print command: the print operation over a new
// print view, the panel's set-up (paper kinds, cut and full page formats,
// the accessory's starting state), the print panel as a sheet on the
// layout window, and when it ends the completion (refusals, paper, job
// settings, print view) and the print operation's run.
//
//   LayoutPrinting printing(document, [](const std::string& key) { ZEPFLAlert::showAlert(key, false); });
//   printing.printDocument(window);            // the sheet is up
//   ... the user presses Print in the sheet ...
//   printing.lastPrint()->handed               // what the print operation handed over
//
// installLayoutPrintCommand puts it on the document's actions "print:" and
// "printDocument:" (the File menu's Print and the toolbar's item).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "pagearranger/print/ZEPFLPrintpanelAccessoryViewController.h"
#include "pagearranger/print/panel_completion.h"
#include "pagearranger/views/ZEPFLPrintView.h"
#include "platform/printdialog/print_operation.h"
#include "platform/printdialog/print_panel.h"
#include "platform/ui/window.h"

namespace pagearranger {

class LayoutPrinting {
 public:
  // Shows the alert of a text key ("AL_MSG_UNSUPPORTED", ...), OK only.
  using AlertShower = std::function<void(const std::string& key)>;
  // How the last print command ended.
  struct PrintEnd {
    PanelCompletion completion;
    // The print operation ran (completion.print) and handed the job over.
    std::optional<bool> printed;
    std::optional<platform::PrintHandOver> handed;
  };

  LayoutPrinting(ZEPFLLayoutDocument& document, AlertShower showAlert);
  ~LayoutPrinting();
  LayoutPrinting(const LayoutPrinting&) = delete;
  LayoutPrinting& operator=(const LayoutPrinting&) = delete;

  // printDocumentWithSettings:showPrintPanel:...: true when the panel's
  // sheet is up on window (or, without a panel, the operation is made);
  // false when the command stopped: the sheet wider than the default
  // printer prints ("AL_MSG_UNSUPPORTEDPAPERSIZE" shown), or the panel
  // could not open.
  bool printDocument(platform::ui::Window& window, bool showPrintPanel = true);

  // While the sheet is up: the panel and the accessory.
  const std::shared_ptr<platform::PrintPanel>& panel() const { return panel_; }
  const std::shared_ptr<ZEPFLPrintpanelAccessoryViewController>& accessory() const {
    return accessory_;
  }
  const std::shared_ptr<platform::PrintOperation>& printOperation() const { return operation_; }
  const std::shared_ptr<ZEPFLPrintView>& printView() const { return printView_; }
  // The page formats the set-up made, held until the operation has run.
  const std::shared_ptr<platform::PageFormat>& cutSizePageFormat() const { return cutSize_; }
  const std::shared_ptr<platform::PageFormat>& fullSizePageFormat() const { return fullSize_; }
  const std::optional<PrintEnd>& lastPrint() const { return lastPrint_; }
  // Told each time a print command ends (cancelled, refused or run).
  void setPrintEndObserver(std::function<void(const PrintEnd&)> observer) {
    endObserver_ = std::move(observer);
  }

 private:
  void printPanelDidEnd(platform::PrintPanel& panel, long returnCode);
  void documentDidRunModalPrintOperation(bool success);
  void finish(PrintEnd end);

  ZEPFLLayoutDocument& document_;
  AlertShower showAlert_;
  platform::ui::Window* window_ = nullptr;
  std::shared_ptr<platform::PrintOperation> operation_;
  std::shared_ptr<ZEPFLPrintView> printView_;
  std::shared_ptr<platform::PageFormat> cutSize_;
  std::shared_ptr<platform::PageFormat> fullSize_;
  std::shared_ptr<platform::PrintPanel> panel_;
  std::shared_ptr<ZEPFLPrintpanelAccessoryViewController> accessory_;
  std::optional<PrintEnd> lastPrint_;
  std::function<void(const PrintEnd&)> endObserver_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The print command on the document's actions "print:" and
// "printDocument:", for the window window() answers; the command object
// lives with the document's actions. Answers it for the program's acts.
std::shared_ptr<LayoutPrinting> installLayoutPrintCommand(
    ZEPFLLayoutDocument& document, std::function<platform::ui::Window*()> window,
    LayoutPrinting::AlertShower showAlert);

}  // namespace pagearranger
