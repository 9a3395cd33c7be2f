// The layout's page setup: a sheet on the layout window in which the user
// chooses the printer, a paper size of that printer's PPD (its page sizes,
// then one sheet per roll width the PPD offers, as long as the printer's
// longest print) and the orientation. OK hands a new print info holding
// them to the layout document's shouldChangePrintInfo, which keeps the old
// sheet (and shows "AL_MSG_UNSUPPORTEDPAPERSIZE") when the new one is
// outside the printer's limits; Cancel changes nothing.
//
// The sheet's controls, by identifier (the program's acts name them):
//   pageSetupPrinterPopup      the scheduler's queues, each carrying its name
//   pageSetupPaperPopup        the papers, each carrying its identifier (the
//                              PPD page size name; "Roll.<choice>" for a roll)
//   pageSetupOrientationPopup  portrait (1) or landscape (2)
//   pageSetupOKButton, pageSetupCancelButton
//   pageSetupMessage           why the chosen printer has no papers
//
// installLayoutPageSetupCommand puts it on the document's action
// "runPageLayout:" (the File menu's Page Setup...).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "platform/core/result.h"
#include "platform/printdialog/print_info.h"
#include "platform/printing/page_format.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace pagearranger {

// One paper the page setup offers for a queue.
struct PageSetupPaper {
  std::string identifier;  // the PPD page size name, or "Roll.<choice>"
  std::string title;       // as the user sees it
  platform::PMPaper paper;
};

// The queue's papers: the PPD's page sizes in PPD order (without the
// variable "Custom" size), then its roll widths ("KLVQRollPaperWidth"
// choices that name a width in millimetres) as sheets of the printer's
// longest print, with the PPD's hardware margins. A failure when the queue
// or its PPD cannot be read.
platform::Result<std::vector<PageSetupPaper>> pageSetupPapers(const std::string& queue);

class PageSetupSheet {
 public:
  // Told when the sheet ends: the print info the user set up (OK), or
  // nothing (Cancel).
  using DidEnd = std::function<void(std::shared_ptr<platform::PrintInfo> chosen)>;

  PageSetupSheet() = default;
  PageSetupSheet(const PageSetupSheet&) = delete;
  PageSetupSheet& operator=(const PageSetupSheet&) = delete;

  // Opens on a copy of current: its printer (else the scheduler's default,
  // else the first queue), its paper (offered first, marked "(in use)",
  // when a printer's papers lack it), its orientation. A failure (no queue at all, the window shows a sheet)
  // leaves everything as it was.
  platform::Status beginSheet(const platform::PrintInfo& current, platform::ui::Window& window,
                              DidEnd didEnd);

  // What the controls do.
  platform::Status choosePrinter(const std::string& queue);
  void ok();
  void cancel();

  platform::ui::Window* sheet() const { return sheet_.get(); }
  const std::vector<PageSetupPaper>& papers() const { return papers_; }

 private:
  void buildSheet();
  void end(long code);

  std::shared_ptr<platform::PrintInfo> edited_;
  std::vector<PageSetupPaper> papers_;
  // The sheet the layout uses, as a paper of its own ("arch-d (in use)").
  std::optional<PageSetupPaper> inUse_;
  std::shared_ptr<platform::ui::Window> sheet_;
  std::shared_ptr<platform::ui::PopUpButton> printer_, paper_, orientation_;
  std::shared_ptr<platform::ui::TextField> message_;
  platform::ui::Window* window_ = nullptr;
  DidEnd didEnd_;
};

// The document's "runPageLayout:": the page-setup sheet on the window the
// getter names; OK goes through shouldChangePrintInfo. showProblem shows why
// the sheet could not open.
std::shared_ptr<PageSetupSheet> installLayoutPageSetupCommand(
    ZEPFLLayoutDocument& document, std::function<platform::ui::Window*()> window,
    std::function<void(const std::string& problem)> showProblem);

}  // namespace pagearranger
