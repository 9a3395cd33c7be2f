// The print panel's sheet: its controls, what they do, and the panes shown
// in it (print_panel.h).
#include <algorithm>

#include "platform/printdialog/workflow_items.h"
#include "platform/printing/page_format.h"
#include "platform/printing/printers.h"
#include "print_panel_controls.h"

namespace platform {

namespace {

// Builds the print sheet and keeps its menus in step with the dialog. buildSheet creates the
// controls at fixed positions and wires their actions; fillPrinterDependentControls then reloads
// what depends on the printer, so it needs both the controls and a dialog in place. Menu items
// carry a value beside their title, and the actions act on that value, not on the text. Panes are
// known by a number counted from 1, shared by the pane menu, showPane and shownPane.
constexpr double kSheetWidth = 600;
constexpr double kSheetHeight = 520;
constexpr double kPaneTop = 350;
constexpr double kPaneBottom = 60;

std::shared_ptr<ui::TextField> label(const std::string& text, double x, double y, double width) {
  return ui::TextField::labelWithString(text, ui::makeRect(x, y, width, 22));
}

std::shared_ptr<ui::TextField> numberField(const std::string& id, long value, double x, double y) {
  auto field = std::make_shared<ui::TextField>(ui::makeRect(x, y, 56, 22));
  field->setIdentifier(id);
  field->setStringValue(std::to_string(value));
  return field;
}

std::shared_ptr<ui::PopUpButton> popup(const std::string& id, double x, double y, double width,
                                       bool pullsDown = false) {
  auto made = std::make_shared<ui::PopUpButton>(ui::makeRect(x, y, width, 26), pullsDown);
  made->setIdentifier(id);
  return made;
}

// The value is attached to the menu's last item, which is the one just added. It is what
// chosenValue hands back when the user picks the item.
void addItem(ui::PopUpButton& popup, const std::string& title, Value carries) {
  popup.addItemWithTitle(title);
  popup.lastItem()->setRepresentedObject(std::move(carries));
}

// The carried value of the item the user chose.
Value chosenValue(const ui::PopUpButton& popup) {
  // With nothing selected the result is an empty Value, so callers test for the type they expect.
  const ui::MenuItem* item = popup.selectedItem();
  return item != nullptr ? item->representedObject() : Value();
}

// Zero and negative numbers give the fallback, so the result is at least 1 whenever the fallback
// is.
long fieldNumber(const ui::TextField& field, long fallback) {
  const long value = field.integerValue();
  return value > 0 ? value : fallback;
}

}  // namespace

// A reversed range is raised to a single page: from 5 to 3 gives first 5 and last 5. The range is
// filled in even when all is true, so a reader has to look at all first.
PageChoice PrintPanel::Controls::pages() const {
  PageChoice choice;
  choice.all = allPages->state() == 1;
  choice.first = fieldNumber(*from, 1);
  choice.last = std::max(choice.first, fieldNumber(*to, choice.first));
  choice.copies = fieldNumber(*copies, 1);
  return choice;
}

void PrintPanel::buildSheet() {
  // The actions below capture only this and reach the controls through controls_ when they fire,
  // so the panel has to outlive their use.
  controls_ = std::make_unique<Controls>();
  Controls& c = *controls_;
  sheet_ = std::make_shared<ui::Window>(ui::Size{kSheetWidth, kSheetHeight});
  sheet_->setTitle("Print");
  sheet_->setIdentifier("printPanel");
  ui::View& content = *sheet_->contentView();

  content.addSubview(label("Printer:", 20, 478, 78));
  c.printer = popup("printerPopup", 100, 476, 320);
  c.printer->setAction("selectPrinter:", [this](ui::Object*) {
    const Value queue = chosenValue(*controls_->printer);
    if (const std::string* id = queue.asString(); id != nullptr && !choosePrinter(*id))
      // The printer stays as it was; so does the menu.
      if (const auto current = printInfo_->printerID())
        controls_->printer->selectItemAtIndex(
            controls_->printer->indexOfItemWithRepresentedObject(Value(*current)));
  });
  content.addSubview(c.printer);

  content.addSubview(label("Copies:", 20, 440, 78));
  c.copies = numberField("copiesField", 1, 100, 440);
  content.addSubview(c.copies);
  c.allPages = ui::Button::checkBox("All pages", ui::makeRect(180, 440, 100, 22));
  c.allPages->setIdentifier("allPagesCheckBox");
  c.allPages->setState(1);
  content.addSubview(c.allPages);
  content.addSubview(label("From:", 290, 440, 44));
  c.from = numberField("fromField", 1, 336, 440);
  content.addSubview(c.from);
  content.addSubview(label("to:", 400, 440, 24));
  c.to = numberField("toField", 1, 426, 440);
  content.addSubview(c.to);
  // Controls hidden by the option bits still exist with their starting values. Unless something
  // else changes them, pages() then reports all pages and one copy.
  const bool showsRange = (options_ & ShowsPageRange) != 0;
  for (ui::View* view : {static_cast<ui::View*>(c.allPages.get()), static_cast<ui::View*>(c.from.get()),
                         static_cast<ui::View*>(c.to.get())})
    view->setHidden(!showsRange);
  c.copies->setHidden((options_ & ShowsCopies) == 0);

  content.addSubview(label("Orientation:", 12, 402, 86));
  c.orientation = popup("orientationPopup", 100, 400, 130);
  addItem(*c.orientation, "Portrait", Value(static_cast<long long>(kPMPortrait)));
  addItem(*c.orientation, "Landscape", Value(static_cast<long long>(kPMLandscape)));
  c.orientation->setAction("selectOrientation:", [this](ui::Object*) {
    setOrientation(static_cast<int>(chosenValue(*controls_->orientation).intValue()));
  });
  c.orientation->setHidden((options_ & ShowsOrientation) == 0);
  content.addSubview(c.orientation);
  content.addSubview(label("Scale to fit paper:", 250, 402, 120));
  c.scale = popup("scalePopup", 372, 400, 208);
  c.scale->setAction("selectDestinationPaper:", [this](ui::Object*) {
    const Value paper = chosenValue(*controls_->scale);
    const std::string* name = paper.asString();
    // Only a failure writes to the message field; a success leaves its text alone.
    if (Status set = dialog_->setDestinationPaper(name != nullptr ? *name : ""); !set)
      controls_->showMessage(set.message());
  });
  c.scale->setHidden((options_ & ShowsScaling) == 0);
  content.addSubview(c.scale);

  c.pane = popup("panePopup", 20, 362, 300);
  c.pane->setAction("selectPane:", [this](ui::Object*) {
    showPane(static_cast<long>(chosenValue(*controls_->pane).intValue()));
  });
  content.addSubview(c.pane);
  // The box is 560 wide and 290 high. It runs from 60 to 350, between the buttons at the bottom
  // and the pane menu at 362; showPane places its views by this height.
  c.paneBox = std::make_shared<ui::View>(
      ui::makeRect(20, kPaneBottom, kSheetWidth - 40, kPaneTop - kPaneBottom));
  c.paneBox->setIdentifier("paneBox");
  content.addSubview(c.paneBox);

  c.pdf = popup("pdfPopup", 20, 16, 124, true);
  c.pdf->addItemWithTitle("PDF");
  addItem(*c.pdf, kSaveAsPDFItem, Value(kSaveAsPDFItem));
  // The installed items are listed once, while the sheet is built. fillPrinterDependentControls
  // leaves this menu alone, so a change of printer does not list them again.
  for (const std::string& item : installedWorkflowItems()) addItem(*c.pdf, item, Value(item));
  c.pdf->selectItemAtIndex(0);  // a pull-down shows its first item as its title
  c.pdf->setAction("selectPDFItem:", [this](ui::Object*) {
    const Value chosen = chosenValue(*controls_->pdf);
    const std::string* name = chosen.asString();
    // The "PDF" title item was added without a carried value, so choosing it ends here.
    if (name == nullptr) return;
    if (*name == kSaveAsPDFItem)
      saveAsPDF();
    else
      printToWorkflowItem(*name);
  });
  content.addSubview(c.pdf);
  c.message = label("", 154, 20, 226);
  c.message->setIdentifier("panelMessage");
  content.addSubview(c.message);
  c.cancelButton = ui::Button::pushButton("Cancel", ui::makeRect(390, 14, 90, 32));
  c.cancelButton->setIdentifier("cancelButton");
  c.cancelButton->setAction("cancel:", [this](ui::Object*) { cancel(); });
  content.addSubview(c.cancelButton);
  c.printButton = ui::Button::pushButton("Print", ui::makeRect(490, 14, 90, 32));
  c.printButton->setIdentifier("printButton");
  c.printButton->setKeyEquivalent("\r");
  c.printButton->setAction("print:", [this](ui::Object*) { print(); });
  content.addSubview(c.printButton);
}

// Reloads the printer, orientation, paper and pane menus from printInfo_ and dialog_. It uses
// controls_ and dialog_ without a null check, so both must be set before the call.
void PrintPanel::fillPrinterDependentControls() {
  Controls& c = *controls_;
  // This replaces any message left from before, also when extensionFailure_ is empty.
  c.showMessage(extensionFailure_);
  // The printers, by the names users see.
  c.printer->removeAllItems();
  // If the listing fails, the menu stays empty and the other controls are still filled. The item
  // carries the printer's id, which the menu's action passes to choosePrinter.
  if (auto printers = copyPrinterList(); printers.ok())
    for (const auto& printer : printers.value())
      addItem(*c.printer, printer.info.empty() ? printer.id : printer.info, Value(printer.id));
  if (const auto current = printInfo_->printerID())
    c.printer->selectItemAtIndex(c.printer->indexOfItemWithRepresentedObject(Value(*current)));

  // Index 1 is Landscape because buildSheet adds Portrait first; the two places must keep the same
  // order. An orientation other than kPMLandscape shows as Portrait.
  c.orientation->selectItemAtIndex(printInfo_->pageFormat().orientation == kPMLandscape ? 1 : 0);

  // The new printer's papers for "Scale to fit paper".
  c.scale->removeAllItems();
  addItem(*c.scale, "Document paper", Value(""));
  // Without a PPD the menu holds just the "Document paper" item.
  if (ppd_file_t* ppd = dialog_->host().ppdFile())
    for (int i = 0; i < ppd->num_sizes; ++i) {
      // Shown by the PPD's text for the paper ("A4 (Oversize)"), chosen by
      // its name.
      const std::string name = ppd->sizes[i].name;
      PMPaper paper;
      // A paper that cannot be created from the PPD is still offered, under its plain name;
      // paper.name is read only after a success.
      const bool listed = PMPaperCreateWithPPDPaperName(ppd, name, &paper) == kPMNoError;
      addItem(*c.scale, listed ? paper.name : name, Value(name));
    }
  c.scale->selectItemAtIndex(0);

  // The panes: the accessories' first, then the new dialog's.
  const long before = c.shownPane;
  c.pane->removeAllItems();
  // The numbers must follow the order in which showPane takes them apart: accessories, panels,
  // generic pane. With accessories and three panels, the panels are 2 to 4 and "Printer Options"
  // is 5.
  long number = 0;
  if (!accessories_.empty())
    addItem(*c.pane, applicationName_, Value(static_cast<long long>(++number)));
  for (const auto& panel : dialog_->panels())
    addItem(*c.pane, panel.name.empty() ? panel.kind : panel.name,
            Value(static_cast<long long>(++number)));
  if (!dialog_->genericPaneKeywords().empty())
    addItem(*c.pane, "Printer Options", Value(static_cast<long long>(++number)));
  c.shownPane = 0;
  // The number is kept, not the pane itself. If pane 3 was shown, it is 3 again when there are
  // four panes now, but 1 when there are two.
  showPane(before >= 1 && before <= number ? before : 1);
}

// Does nothing before the sheet is built, so it can be called at any stage of the panel's life.
void PrintPanel::clearPaneBox() {
  if (controls_ == nullptr) return;
  // The list is copied because removing a view changes the box's own list while the loop runs.
  const auto shown = controls_->paneBox->subviews();
  for (const auto& view : shown) view->removeFromSuperview();
  controls_->shownPane = 0;
}

// Finds the new view before it empties the box, so a bad number or a panel that refuses leaves the
// current pane in place. The menu and shownPane are updated last, once the change has gone
// through.
Status PrintPanel::showPane(long number) {
  if (dialog_ == nullptr) return Status::failure("the print panel is not up");
  Controls& c = *controls_;
  const long accessoryPanes = accessories_.empty() ? 0 : 1;
  const long panels = static_cast<long>(dialog_->panels().size());
  const bool generic = !dialog_->genericPaneKeywords().empty();
  if (number < 1 || number > accessoryPanes + panels + (generic ? 1 : 0))
    return Status::failure("no pane " + std::to_string(number));
  ui::View* view = nullptr;
  if (number <= accessoryPanes) {
    view = accessories_.front()->accessoryView();
  } else if (number <= accessoryPanes + panels) {
    // Turns the pane number into an index from 0: with one accessory pane, number 3 is panel index
    // 1.
    const auto index = static_cast<std::size_t>(number - accessoryPanes - 1);
    // showPanel has to come first, since currentPanelView gives the view of whichever panel is
    // current.
    if (!dialog_->showPanel(index)) return Status::failure("the current pane stays shown");
    view = dialog_->currentPanelView();
  } else {
    view = &dialog_->genericPane();
  }
  clearPaneBox();
  if (view != nullptr) {
    // Coordinates run upwards from the bottom, so this lines the view up with the box's top edge.
    // In the box of height 290, a view 200 high starts at 90; one higher than the box starts below
    // 0.
    view->setFrameOrigin({0, c.paneBox->frame().size.height - view->frame().size.height});
    // shared_from_this requires that a shared_ptr already owns the view.
    c.paneBox->addSubview(view->shared_from_this());
  }
  c.shownPane = number;
  // The menu is set here too, so that it also follows a pane chosen by code and not by the user.
  c.pane->selectItemAtIndex(c.pane->indexOfItemWithRepresentedObject(
      Value(static_cast<long long>(number))));
  return Status::success();
}

}  // namespace platform
