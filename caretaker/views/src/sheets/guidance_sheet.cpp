// The guidance sheet: its fields, showing and ending, the button actions
// and the control factories. The layout is in guidance_sheet_layout.cpp.
#include <cmath>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/sheet_nibs.h"
#include "platform/ui/sheet.h"
#include "platform/ui/text_measurer.h"
#include "sheet_layout_support.h"

namespace caretaker {

namespace ui = platform::ui;

GuidanceSheetController::GuidanceSheetController() : GuidanceSheetController(true) {}

// alive_ is a shared cell that holds this pointer. The end callback gets a weak reference to the
// cell and can so find out whether the controller still exists.
GuidanceSheetController::GuidanceSheetController(bool hidePrinterImage)
    : ui::WindowController(kGuidanceSheetNibName),
      hidePrinterImage_(hidePrinterImage),
      alive_(std::make_shared<GuidanceSheetController*>(this)) {
  // Nothing here loads the window. That waits for the first window() call, so the constructors
  // below still have time to fill in the fields the layout reads.
  registerSheetNibs();
  setNibTable(kSheetNibTable);
  registerActions();
}

// A missing text is not the same as an empty one: without a message its field is taken out of the
// sheet and without a cancel title the button is hidden, while "" keeps both.
GuidanceSheetController::GuidanceSheetController(bool hidePrinterImage, ui::Size sheetSize,
                                                 Text message, Text informative, Text okTitle,
                                                 Text cancelTitle, Text extraTitle,
                                                 unsigned long extraBezelStyle, Text extra2Title)
    : GuidanceSheetController(hidePrinterImage) {
  sheetSize_ = sheetSize;
  message_ = std::move(message);
  informative_ = std::move(informative);
  okTitle_ = std::move(okTitle);
  cancelTitle_ = std::move(cancelTitle);
  extraTitle_ = std::move(extraTitle);
  extraBezelStyle_ = extraBezelStyle;
  extra2Title_ = std::move(extra2Title);
}

GuidanceSheetController::GuidanceSheetController(bool hidePrinterImage, ui::Size sheetSize,
                                                 Text message, Text informative, Text okTitle,
                                                 Text cancelTitle,
                                                 std::shared_ptr<ui::Button> checkBox)
    : GuidanceSheetController(hidePrinterImage) {
  sheetSize_ = sheetSize;
  message_ = std::move(message);
  informative_ = std::move(informative);
  okTitle_ = std::move(okTitle);
  cancelTitle_ = std::move(cancelTitle);
  // The layout looks for this key and places the box when the printer image is hidden. It also
  // adds the box to the content view, which does not exist yet at this point.
  if (checkBox != nullptr) controls_["CheckBox"] = std::move(checkBox);
}

GuidanceSheetController::~GuidanceSheetController() {
  // A sheet still attached is taken off its window; its end finds no
  // controller any more and does nothing.
  *alive_ = nullptr;
  // The cell has to be null before this call, or the callback could run didEndGuide on an object
  // under destruction. Testing attached_ first keeps isShown() from following the main window's
  // pointer once the end has been handled.
  if (attached_ && isShown()) ui::endSheet(*mainWindow_, 0);
  if (sheetWindow_ != nullptr) sheetWindow_->update();
}

void GuidanceSheetController::registerActions() {
  addAction("closeSheetWithOK:", [this](ui::Object* sender) { closeSheetWithOK(sender); });
  addAction("closeSheetWithCancel:", [this](ui::Object* sender) { closeSheetWithCancel(sender); });
  addAction("extraButtonClick:", [this](ui::Object* sender) { extraButtonClick(sender); });
  addAction("extra2ButtonClick:", [this](ui::Object* sender) { extra2ButtonClick(sender); });
}

void GuidanceSheetController::connectOutlets(Outlets outlets) {
  // Copied here and moved in the last line, so that this class and the base class both hold the
  // window.
  sheetWindow_ = outlets.window;
  printerImage_ = std::move(outlets.printerImage);
  messageField_ = std::move(outlets.messageField);
  informativeField_ = std::move(outlets.informativeField);
  okButton_ = std::move(outlets.okButton);
  cancelButton_ = std::move(outlets.cancelButton);
  extraButton_ = std::move(outlets.extraButton);
  extra2Button_ = std::move(outlets.extra2Button);
  setWindow(std::move(outlets.window));
}

void GuidanceSheetController::loadWindow() {
  ui::WindowController::loadWindow();
  // The registry's nib gave no window: the built-in one still shows.
  if (sheetWindow_ == nullptr) loadBuiltInSheetNib(kGuidanceSheetNibName, *this);
  if (sheetWindow_ == nullptr) return;
  // The width is asked for after loading because awakeFromNib may have raised sheetSize_ to make
  // room for the button row.
  sheets::fitWindowToConstraints(*sheetWindow_, maxSheetSize().width, okButton_.get());
}

// Null until a window is loaded, and unlike the setters below it does not load one. A control made
// before that is returned to the caller but sits in no view.
ui::View* GuidanceSheetController::contentView() const {
  return sheetWindow_ != nullptr ? sheetWindow_->contentView() : nullptr;
}

// The receiver is not owned and extraButtonClick calls it, so it must stay alive as long as the
// sheet can be clicked.
void GuidanceSheetController::setEndGuidance(GuidanceEndReceiver* receiver, EndSelector selector) {
  endReceiver_ = receiver;
  endSelector_ = std::move(selector);
}

// --- the loaded buttons ---------------------------------------------------------------

void GuidanceSheetController::setHiddenCancelButton(bool hidden) {
  // Loads the sheet on first use. Without this the outlet would still be null and the setting
  // would be lost.
  window();
  if (cancelButton_ != nullptr) cancelButton_->setHidden(hidden);
}

void GuidanceSheetController::setHiddenExtraButton(bool hidden) {
  window();
  if (extraButton_ != nullptr) extraButton_->setHidden(hidden);
}

void GuidanceSheetController::setHiddenExtra2Button(bool hidden) {
  window();
  if (extra2Button_ != nullptr) extra2Button_->setHidden(hidden);
}

void GuidanceSheetController::setOkButtonEnabled(bool enabled) {
  window();
  if (okButton_ != nullptr) okButton_->setEnabled(enabled);
}

void GuidanceSheetController::okButtonSetDefault() {
  if (ui::Window* sheet = window()) sheet->setDefaultButton(okButton_.get());
}

void GuidanceSheetController::cancelButtonSetDefault() {
  if (ui::Window* sheet = window()) sheet->setDefaultButton(cancelButton_.get());
}

// --- showing and ending ------------------------------------------------------------------

bool GuidanceSheetController::isShown() const {
  // The main window must name this very sheet as its attached one: if it shows another sheet, this
  // one counts as not shown.
  return mainWindow_ != nullptr && sheetWindow_ != nullptr &&
         mainWindow_->attachedSheet() == sheetWindow_.get();
}

void GuidanceSheetController::showGuidance() {
  window();
  // Without a main window or a loaded sheet nothing is begun, and the end selector is not called
  // either.
  if (mainWindow_ == nullptr || sheetWindow_ == nullptr) return;
  // The callback gets the window the sheet was begun on, even if mainWindow_ is set to another one
  // in the meantime.
  ui::Window* mainWindow = mainWindow_;
  std::weak_ptr<GuidanceSheetController*> alive = alive_;
  const bool begun = ui::beginSheet(sheetWindow_, *mainWindow, [alive, mainWindow](long code) {
    auto self = alive.lock();
    // Two cases: the cell is gone with the controller, or the destructor has emptied it but not
    // yet released it.
    if (self == nullptr || *self == nullptr) return;
    GuidanceSheetController& sheet = **self;
    sheet.attached_ = false;
    // An end that comes from hideGuidance takes the sheet off the screen without storing a code or
    // calling the end selector, so the sheet can be shown again.
    if (sheet.hiding_) {
      sheet.hiding_ = false;
      sheet.sheetWindow_->orderOut();
      return;
    }
    // Nothing may touch the controller after this call, since the end selector may release it.
    sheet.didEndGuide(mainWindow, code, &sheet.guideInfo_);
  });
  if (begun) {
    attached_ = true;
    sheetWindow_->makeKeyAndOrderFront();
  }
}

void GuidanceSheetController::hideGuidance() {
  if (!isShown()) return;
  // The flag is up just while endSheet runs, so hiding relies on the callback being run inside
  // that call. The code 0 is not passed on to the end selector.
  hiding_ = true;
  ui::endSheet(*mainWindow_, 0);
  hiding_ = false;
}

// Merges the entries into guideInfo_: keys from earlier calls stay, and the end selector gets the
// merged dictionary when the sheet ends again.
void GuidanceSheetController::zepGuidanceEnd(const platform::Dictionary& contextInfo) {
  for (const auto& [key, value] : contextInfo) guideInfo_.set(key, value);
  showGuidance();
}

// A click runs from here through ui::endSheet and the callback in showGuidance to didEndGuide,
// which stores the code. OK gives 1, Cancel 2, the extra button 3 and the second extra button 4. A
// sheet that is not shown ignores the call.
void GuidanceSheetController::endSheetWithCode(long code) {
  if (isShown()) ui::endSheet(*mainWindow_, code);
}

void GuidanceSheetController::closeSheetWithOK(ui::Object*) { endSheetWithCode(1); }

void GuidanceSheetController::closeSheetWithCancel(ui::Object*) { endSheetWithCode(2); }

void GuidanceSheetController::extraButtonClick(ui::Object*) {
  // A target of its own needs a selector too. It then replaces the built-in behaviour entirely,
  // whatever tryToPerform returns, and the sheet stays up unless the target ends it.
  if (extraTarget_ != nullptr && !extraSelector_.empty()) {
    extraTarget_->tryToPerform(extraSelector_, this);
    return;
  }
  const std::optional<std::string> panel =
      endReceiver_ != nullptr ? endReceiver_->panelNameString() : std::nullopt;
  // A missing receiver gives no panel name, so this return also covers the use of endReceiver_
  // below.
  if (!panel) return;
  // On the head alignment panel the button answers the sheet with 3; on another named panel it
  // opens help and leaves the sheet up.
  if (*panel == kHeadAlignmentPanelName)
    endSheetWithCode(3);
  else
    endReceiver_->initialCheckHelpOpen();
}

void GuidanceSheetController::extra2ButtonClick(ui::Object*) {
  if (extra2Target_ != nullptr && !extra2Selector_.empty()) {
    extra2Target_->tryToPerform(extra2Selector_, this);
    return;
  }
  // Unlike the first extra button, this one needs no receiver to end the sheet.
  endSheetWithCode(4);
}

void GuidanceSheetController::didEndGuide(ui::Window*, long code, platform::Dictionary* context) {
  if (sheetWindow_ != nullptr) sheetWindow_->orderOut();
  // Stored before the selector runs, because the end target reads it through returnCode().
  returnCode_ = code;
  if (endSelector_) endSelector_(*this, context);
}

// --- control factories ----------------------------------------------------------------------

namespace {

// "Right", "Left", "Center", none: the alignment; another word: none.
std::optional<ui::TextAlignment> alignmentNamed(const GuidanceSheetController::Text& align,
                                                bool withCenter) {
  // A missing word gives Natural, an unknown one nullopt, and the callers then leave the label's
  // alignment as it was created. The case of the letters counts: "right" is unknown.
  if (!align) return ui::TextAlignment::Natural;
  if (*align == "Right") return ui::TextAlignment::Right;
  if (*align == "Left") return ui::TextAlignment::Left;
  if (withCenter && *align == "Center") return ui::TextAlignment::Center;
  return std::nullopt;
}

std::shared_ptr<ui::TextField> plainLabel(ui::Rect frame, const std::string& text) {
  auto label = ui::TextField::labelWithString(text, frame);
  label->setFont(
      ui::Font::systemFont(ui::Font::systemFontSizeForControlSize(ui::ControlSize::Regular)));
  label->setControlSize(ui::ControlSize::Regular);
  return label;
}

}  // namespace

std::shared_ptr<ui::TextField> GuidanceSheetController::makeTextFieldHorizontalWithFrame(
    ui::Rect frame, const Text& text, const Text& align) {
  auto label = plainLabel(frame, text.value_or(""));
  if (auto alignment = alignmentNamed(align, true)) label->setAlignment(*alignment);
  // Comes after text and font because it measures both; the size given in frame yields to the
  // text's.
  label->sizeToFit();
  if (ui::View* content = contentView()) content->addSubview(label);
  return label;
}

std::shared_ptr<ui::TextField> GuidanceSheetController::makeTextFieldVariableVerticalWithFrame(
    ui::Rect frame, const Text& text, const Text& align) {
  // The empty field is just a stand-alone result and is not added to the content view.
  if (!text) return std::make_shared<ui::TextField>(frame);
  auto label = plainLabel(frame, *text);
  if (auto alignment = alignmentNamed(align, false)) label->setAlignment(*alignment);
  // The width is kept and the height follows the text: a fitted height of 32 gives 34.
  frame.size.height = sheets::fittedHeightWithin640(*label, frame.width()) + 2;
  label->setFrame(frame);
  if (ui::View* content = contentView()) content->addSubview(label);
  return label;
}

// Grows the frame when the text exceeds it by at least allowableError. With a height of 17, a
// fitted height of 34 and an error of 5, the excess is 17 and the growth trunc(17 + 2) = 19, so
// the height becomes 36; without changeTopMargin, y goes from 100 to 81.
std::shared_ptr<ui::TextField> GuidanceSheetController::makeTextFieldVariableVerticalWithFrame(
    ui::Rect frame, const Text& text, const Text& align, bool changeTopMargin, double* heightGap,
    double allowableError) {
  auto label = plainLabel(frame, text.value_or(""));
  // "Center" and unknown words give Natural here, while the overload above leaves the alignment
  // alone for them.
  label->setAlignment(align && *align == "Right"  ? ui::TextAlignment::Right
                      : align && *align == "Left" ? ui::TextAlignment::Left
                                                  : ui::TextAlignment::Natural);
  const double excess = sheets::fittedHeightWithin640(*label, frame.width()) - frame.height();
  double growth = 0;
  if (excess >= allowableError) {
    growth = std::trunc(excess + 2);
    frame.size.height += growth;
    // y-up: growing upwards keeps the bottom edge, downwards the top edge.
    if (!changeTopMargin) frame.origin.y -= growth;
  }
  // Tells the caller how far to move neighbouring controls; 0 means the frame was kept.
  if (heightGap != nullptr) *heightGap = growth;
  label->setFrame(frame);
  if (ui::View* content = contentView()) content->addSubview(label);
  return label;
}

std::shared_ptr<ui::Matrix> GuidanceSheetController::createRadioWithFrame(
    ui::Rect frame, bool radioMode, int rows, int columns, double /*space: not used*/,
    int defaultRow, int defaultColumn, const Text& key) {
  auto matrix = std::make_shared<ui::Matrix>(frame, rows, columns);
  matrix->setRadioMode(radioMode);
  matrix->selectCellAtRow(defaultRow, defaultColumn);
  // addRadioText looks under "Radio" alone, so a matrix stored under another key has to get its
  // titles from the caller.
  addControlObject(matrix, key ? key : Text("Radio"));
  return matrix;
}

void GuidanceSheetController::addRadioText(const std::string& text, int row, int column) {
  auto found = controls_.find("Radio");
  auto* matrix =
      found != controls_.end() ? dynamic_cast<ui::Matrix*>(found->second.get()) : nullptr;
  // Also reached when the control stored under the key is no matrix; the text is then dropped.
  if (matrix == nullptr) return;
  if (ui::Cell* cell = matrix->cellAtRow(row, column)) cell->setTitle(text);
  // A longer title needs a larger cell, so the matrix is sized again after each text.
  matrix->sizeToCells();
}

void GuidanceSheetController::addControlObject(std::shared_ptr<ui::View> control, const Text& key) {
  if (control == nullptr || !key) return;
  if (ui::View* content = contentView()) content->addSubview(control);
  // Moved last, since addSubview above still needs the pointer. A second control with the same key
  // takes over the entry.
  controls_[*key] = std::move(control);
}

}  // namespace caretaker
