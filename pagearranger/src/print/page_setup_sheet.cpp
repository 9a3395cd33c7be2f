// The layout's page-setup sheet (page_setup_sheet.h).
#include "pagearranger/print/page_setup_sheet.h"

#include <algorithm>

#include <charconv>
#include <cstring>

#include "pagearranger/ZEPFLPrinterList.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/printers.h"
#include "platform/ui/sheet.h"

namespace pagearranger {

namespace {

using platform::Value;

constexpr const char* kRollWidthKeyword = "KLVQRollPaperWidth";
constexpr const char* kRollIdentifierPrefix = "Roll.";
// A point is 1/72 inch and an inch is 25.4 mm, so a 1117.6 mm roll is 1117.6 * 72 / 25.4 = 3168
// points wide.
constexpr double kPointsPerMillimetre = 72 / 25.4;

// The width a roll choice's text names ("1117.6 mm (44 in)"); none for a
// choice that names no width ("Custom Width").
std::optional<double> rollWidthMillimetres(const char* text) {
  const char* end = text + std::strlen(text);
  double millimetres = 0;
  // from_chars reads the number with a point as decimal mark whatever the locale, and leaves rest
  // just behind it: " mm (44 in)" for "1117.6 mm (44 in)". A text that starts with a word gives an
  // error.
  const auto [rest, error] = std::from_chars(text, end, millimetres);
  if (error != std::errc() || std::strncmp(rest, " mm", 3) != 0 || !(millimetres > 0))
    return std::nullopt;
  return millimetres;
}

std::string pageSizeTitle(ppd_file_t* ppd, const char* name) {
  ppd_option_t* option = platform::ppd::findOption(ppd, "PageSize");
  ppd_choice_t* choice = option != nullptr ? platform::ppd::findChoice(option, name) : nullptr;
  return choice != nullptr && choice->text[0] != '\0' ? choice->text : name;
}

// The PPD's hardware margins (HWMargins: left, bottom, right, top).
PMRect hardwareMargins(const ppd_file_t& ppd) {
  // PMRect runs top, left, bottom, right, hence the shuffled indices: margins of 9, 14, 10, 8 in
  // the PPD's order become top 8, left 9, bottom 14, right 10.
  return {ppd.custom_margins[3], ppd.custom_margins[0], ppd.custom_margins[1],
          ppd.custom_margins[2]};
}

std::shared_ptr<platform::ui::TextField> label(const std::string& text, double x, double y) {
  return platform::ui::TextField::labelWithString(text, platform::ui::makeRect(x, y, 90, 22));
}

std::shared_ptr<platform::ui::PopUpButton> popup(const std::string& id, double x, double y) {
  auto made = std::make_shared<platform::ui::PopUpButton>(platform::ui::makeRect(x, y, 300, 26));
  made->setIdentifier(id);
  return made;
}

// The title is only for show; the represented object is what chosenValue() reads back, such as a
// queue id, a paper identifier or an orientation.
void addItem(platform::ui::PopUpButton& popup, const std::string& title, Value carries) {
  popup.addItemWithTitle(title);
  popup.lastItem()->setRepresentedObject(std::move(carries));
}

Value chosenValue(const platform::ui::PopUpButton& popup) {
  const platform::ui::MenuItem* item = popup.selectedItem();
  return item != nullptr ? item->representedObject() : Value();
}

// The queue the sheet opens on: the print info's, else the default, else
// the first.
std::optional<std::string> startingQueue(const platform::PrintInfo& current) {
  if (auto chosen = current.printerID()) return chosen;
  auto printers = platform::copyPrinterList();
  if (!printers.ok() || printers.value().empty()) return std::nullopt;
  for (const auto& printer : printers.value())
    if (printer.isDefault) return printer.id;
  return printers.value().front().id;
}

}  // namespace

// Lists the PPD's page sizes first and then its rolls, each in PPD order. Only a PPD that cannot
// be located or opened is a failure; one that yields no paper gives an empty list, which
// choosePrinter() turns into a message.
platform::Result<std::vector<PageSetupPaper>> pageSetupPapers(const std::string& queue) {
  auto path = platform::copyPrinterPPDPath(queue);
  if (!path.ok()) return platform::Result<std::vector<PageSetupPaper>>::failure(path.message());
  const platform::ppd::File ppd = platform::ppd::open(path.value().c_str());
  if (ppd == nullptr)
    return platform::Result<std::vector<PageSetupPaper>>::failure("the PPD of \"" + queue +
                                                                  "\" cannot be read");
  std::vector<PageSetupPaper> papers;
  for (int i = 0; i < ppd->num_sizes; ++i) {
    const char* name = ppd->sizes[i].name;
    PageSetupPaper entry;
    // "Custom" stands for dimensions still to be entered, so it is no paper to offer; a size the
    // library cannot turn into a paper is left out too, without failing the list.
    if (std::strcmp(name, "Custom") == 0 ||
        platform::PMPaperCreateWithPPDPaperName(ppd.get(), name, &entry.paper) != platform::kPMNoError)
      continue;
    entry.identifier = name;
    entry.title = pageSizeTitle(ppd.get(), name);
    papers.push_back(std::move(entry));
  }
  // A roll is as long as the printer's longest print.
  ppd_option_t* rolls = platform::ppd::findOption(ppd.get(), kRollWidthKeyword);
  if (rolls != nullptr) {
    std::string type;
    if (auto printer = platform::lookupPrinter(queue); printer.ok()) type = printer.value().makeAndModel;
    // Starts at the default so that a length is set even if heightMaxOnDevice() writes none for
    // the type, which is empty when the queue is not found.
    double length = kDefaultMaximumHeight;
    ZEPFLPrinterList::heightMaxOnDevice(type, &length);
    const auto printer = platform::DialogPrinter::forQueue(queue);
    for (int i = 0; i < rolls->num_choices; ++i) {
      const auto millimetres = rollWidthMillimetres(rolls->choices[i].text);
      if (!millimetres) continue;
      PageSetupPaper entry;
      entry.identifier = std::string(kRollIdentifierPrefix) + rolls->choices[i].choice;
      entry.title = std::string("Roll ") + rolls->choices[i].text;
      if (platform::PMPaperCreateCustom(*printer, entry.identifier, entry.title,
                                        *millimetres * kPointsPerMillimetre, length,
                                        hardwareMargins(*ppd), &entry.paper) != platform::kPMNoError)
        continue;
      papers.push_back(std::move(entry));
    }
  }
  return papers;
}

// Builds a new window and controls for each opening. The button and pop-up handlers capture this,
// so the PageSetupSheet must live as long as the window can call them.
void PageSetupSheet::buildSheet() {
  using platform::ui::makeRect;
  sheet_ = std::make_shared<platform::ui::Window>(platform::ui::Size{440, 200});
  sheet_->setTitle("Page Setup");
  sheet_->setIdentifier("pageSetupPanel");
  platform::ui::View& content = *sheet_->contentView();

  content.addSubview(label("Printer:", 20, 152));
  printer_ = popup("pageSetupPrinterPopup", 112, 150);
  printer_->setAction("selectPrinter:", [this](platform::ui::Object*) {
    const Value chosen = chosenValue(*printer_);
    if (const std::string* queue = chosen.asString()) choosePrinter(*queue);
  });
  content.addSubview(printer_);

  content.addSubview(label("Paper Size:", 20, 116));
  paper_ = popup("pageSetupPaperPopup", 112, 114);
  content.addSubview(paper_);

  content.addSubview(label("Orientation:", 20, 80));
  orientation_ = popup("pageSetupOrientationPopup", 112, 78);
  // beginSheet() selects by index, 0 for portrait and 1 for landscape, so these two items must
  // keep this order.
  addItem(*orientation_, "Portrait", Value(static_cast<long long>(platform::kPMPortrait)));
  addItem(*orientation_, "Landscape", Value(static_cast<long long>(platform::kPMLandscape)));
  content.addSubview(orientation_);

  message_ = platform::ui::TextField::labelWithString("", makeRect(20, 48, 400, 22));
  message_->setIdentifier("pageSetupMessage");
  content.addSubview(message_);

  auto cancel = platform::ui::Button::pushButton("Cancel", makeRect(230, 12, 90, 32));
  cancel->setIdentifier("pageSetupCancelButton");
  cancel->setAction("cancel:", [this](platform::ui::Object*) { this->cancel(); });
  content.addSubview(cancel);
  auto ok = platform::ui::Button::pushButton("OK", makeRect(330, 12, 90, 32));
  ok->setIdentifier("pageSetupOKButton");
  ok->setKeyEquivalent("\r");
  ok->setAction("ok:", [this](platform::ui::Object*) { this->ok(); });
  content.addSubview(ok);
}

platform::Status PageSetupSheet::beginSheet(const platform::PrintInfo& current,
                                            platform::ui::Window& window, DidEnd didEnd) {
  // Checked before any member changes, so a second call while the sheet is up leaves the running
  // edit and its controls untouched.
  if (window.attachedSheet() != nullptr)
    return platform::Status::failure("the window shows another sheet already");
  const auto queue = startingQueue(current);
  if (!queue)
    return platform::Status::failure("Page setup needs a printer: the scheduler lists no queue.");
  // The edits go to this copy; the caller's print info stays as it is, and the copy reaches didEnd
  // only after OK.
  edited_ = std::make_shared<platform::PrintInfo>(current);
  // The sheet in use is offered first wherever a printer's papers lack it,
  // so that OK without a choice keeps it rather than the first paper.
  inUse_.reset();
  if (const auto& paper = current.pageFormat().paper)
    inUse_ = PageSetupPaper{paper->paperID, (paper->name.empty() ? paper->paperID : paper->name) + " (in use)",
                            *paper};
  buildSheet();
  if (auto printers = platform::copyPrinterList(); printers.ok())
    for (const auto& printer : printers.value())
      addItem(*printer_, printer.info.empty() ? printer.id : printer.info, Value(printer.id));
  orientation_->selectItemAtIndex(current.pageFormat().orientation == platform::kPMLandscape ? 1 : 0);
  // The paper shown is the sheet's own when the printer has it.
  const std::string currentPaper =
      current.pageFormat().paper ? current.pageFormat().paper->paperID : std::string();
  choosePrinter(*queue);  // a printer without papers says so in the sheet
  // choosePrinter() has just selected the first paper, so the current one can be selected only
  // now; if it is not in the list the index is negative and the first stays.
  const long shown = paper_->indexOfItemWithRepresentedObject(Value(currentPaper));
  if (shown >= 0) paper_->selectItemAtIndex(shown);
  // Set before the sheet begins, as its end handler and end() read them; a sheet that fails to
  // begin clears them again.
  window_ = &window;
  didEnd_ = std::move(didEnd);
  if (!platform::ui::beginSheet(sheet_, window, [this](long code) {
        auto chosen = code == 1 ? edited_ : nullptr;
        // didEnd_ is emptied before it is called, so it runs at most once per opening, and a new
        // one set during the call is not wiped.
        if (didEnd_) std::exchange(didEnd_, nullptr)(std::move(chosen));
      })) {
    window_ = nullptr;
    didEnd_ = nullptr;
    return platform::Status::failure("the window shows another sheet already");
  }
  return platform::Status::success();
}

// Switches the edit to another queue and refills the paper pop-up. A failure is also shown in the
// sheet, which stays up with no paper to choose until a printer that has some is picked.
platform::Status PageSetupSheet::choosePrinter(const std::string& queue) {
  if (edited_ == nullptr) return platform::Status::failure("the page setup is not up");
  printer_->selectItemAtIndex(printer_->indexOfItemWithRepresentedObject(Value(queue)));
  // The old papers go before anything can fail; otherwise OK could pair the new printer with a
  // paper of the previous one.
  paper_->removeAllItems();
  papers_.clear();
  if (edited_->setPrinter(queue) != platform::kPMNoError) {
    message_->setStringValue("No print queue \"" + queue + "\".");
    return platform::Status::failure("no print queue \"" + queue + "\"");
  }
  auto papers = pageSetupPapers(queue);
  if (!papers.ok() || papers.value().empty()) {
    const std::string why = papers.ok() ? "its PPD lists no paper" : papers.message();
    message_->setStringValue("The printer offers no paper: " + why + ".");
    return platform::Status::failure(why);
  }
  message_->setStringValue("");
  papers_ = std::move(papers).value();
  // Compared by identifier, so a printer that has the sheet in use does not list it twice. When
  // added it goes to the front, which is the item selected below.
  if (inUse_ && std::none_of(papers_.begin(), papers_.end(), [this](const PageSetupPaper& paper) {
        return paper.identifier == inUse_->identifier;
      }))
    papers_.insert(papers_.begin(), *inUse_);
  for (const PageSetupPaper& paper : papers_) addItem(*paper_, paper.title, Value(paper.identifier));
  paper_->selectItemAtIndex(0);
  return platform::Status::success();
}

void PageSetupSheet::ok() {
  const Value chosen = chosenValue(*paper_);
  const std::string* identifier = chosen.asString();
  const PageSetupPaper* paper = nullptr;
  for (const PageSetupPaper& candidate : papers_)
    if (identifier != nullptr && candidate.identifier == *identifier) paper = &candidate;
  if (paper == nullptr) {
    message_->setStringValue("Choose a paper size.");
    return;
  }
  const auto orientation = static_cast<std::uint16_t>(chosenValue(*orientation_).intValue());
  // Paper and orientation go into the page format first because updateFromPMPageFormat() takes the
  // print info's values from there.
  edited_->pageFormat().paper = paper->paper;
  platform::PMSetOrientation(edited_->pageFormat(), orientation);
  edited_->updateFromPMPageFormat();
  edited_->setOrientation(static_cast<platform::PMOrientation>(orientation));
  end(1);
}

void PageSetupSheet::cancel() { end(0); }

// Emptying window_ first makes a second call do nothing. endSheet() brings the code to the handler
// given in beginSheet(), where 1 passes the edited copy on and another code passes null.
void PageSetupSheet::end(long code) {
  platform::ui::Window* window = std::exchange(window_, nullptr);
  if (window != nullptr) platform::ui::endSheet(*window, code);
}

std::shared_ptr<PageSetupSheet> installLayoutPageSetupCommand(
    ZEPFLLayoutDocument& document, std::function<platform::ui::Window*()> window,
    std::function<void(const std::string& problem)> showProblem) {
  auto sheet = std::make_shared<PageSetupSheet>();
  // The action holds the sheet by shared_ptr, so it lives at least as long as the action does, but
  // the document only by reference: the document must outlive both the action and a sheet still
  // up.
  document.addAction("runPageLayout:", [&document, shown = sheet, window, showProblem](platform::ui::Object*) {
    platform::ui::Window* onto = window();
    if (onto == nullptr) return;
    const platform::Status begun = shown->beginSheet(
        document.printInfo(), *onto, [&document](std::shared_ptr<platform::PrintInfo> chosen) {
          // The document keeps its sheet when the new one is refused.
          if (chosen != nullptr) document.shouldChangePrintInfo(std::move(chosen));
        });
    if (!begun && showProblem) showProblem(begun.message());
  });
  return sheet;
}

}  // namespace pagearranger
