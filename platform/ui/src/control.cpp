// Controls, text fields, buttons and matrices.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/control_metrics.h"
#include "platform/ui/formatter.h"
#include "platform/ui/matrix.h"
#include "platform/ui/text_field.h"
#include "platform/ui/user_act.h"

namespace platform::ui {

namespace {

// Passes 0 as the width, where fittedHeight passes the room its text has to fit in.
double textWidth(std::string_view text, const Font& font) {
  return Application::shared().textMeasurer().measure(text, font, 0).width;
}

}  // namespace

// --- Control -------------------------------------------------------------------

Control::Control(Rect frame) : View(frame), cell_(std::make_unique<Cell>()) {
  // The cell points back to its control; setCell and the Matrix constructor set the same link for
  // the cells they take in.
  cell_->owner_.control = this;
}

void Control::setAction(std::string selector, Action call) {
  action_ = std::move(selector);
  call_ = std::move(call);
}

// A call set by setAction wins over the selector and counts as handled whatever it does. Without
// one, the selector goes to the application with the target; an empty selector gives false. A null
// sender stands for the control itself.
bool Control::sendAction(Object* sender) {
  if (sender == nullptr) sender = this;
  UserAct act;
  if (call_) {
    call_(sender);
    return true;
  }
  return !action_.empty() && Application::shared().sendAction(action_, target_, sender);
}

void Control::setEnabled(bool enabled) {
  // Panels set every control again after each change: only a real change
  // is reported (a renderer syncs and repaints what it hears of).
  if (cell_->enabled_ == enabled) return;
  // The control's own cell: one change, "enabled", not a cell change too.
  cell_->enabled_ = enabled;
  ViewObserver::notify(*this, Change::Enabled);
}

void Control::setCell(std::unique_ptr<Cell> cell) {
  // Null is refused because the other methods use cell_ without a check.
  if (cell == nullptr) return;
  // The old cell is destroyed here, and pointers to it end with it. The enabled flag lives in the
  // cell, so the new cell's flag takes over.
  cell_ = std::move(cell);
  cell_->owner_.control = this;
  ViewObserver::notify(*this, Change::Cell);
}

// Cuts the fraction off toward zero: "3.9" gives 3 and "-3.9" gives -3.
long Control::integerValue() const { return static_cast<long>(doubleValue()); }

double Control::doubleValue() const {
  double value = 0;
  const std::string& text = stringValue_;
  // Reads the longest number at the start of the text, with a point as the decimal sign in any
  // locale: "12.5 pt" gives 12.5. Text that doesn't start with a number leaves value at 0; leading
  // spaces are not skipped.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void Control::performClick() {
  assertMainThread();
  if (isEnabled() && !isHiddenOrHasHiddenAncestor()) sendAction();
}

// --- TextField ---------------------------------------------------------------------

TextField::TextField(Rect frame) : Control(frame) { addEditCommands(); }

// A label is a text field with editing, selection and bezel turned off. As it isn't editable,
// offerEdit refuses insertText and replaceText on it, while setStringValue still works.
std::shared_ptr<TextField> TextField::labelWithString(std::string text, Rect frame) {
  auto label = std::make_shared<TextField>(frame);
  label->setEditable(false);
  label->setSelectable(false);
  label->setBezeled(false);
  label->setStringValue(std::move(text));
  return label;
}

double TextField::fittedHeight(double width, double boundingHeight) const {
  const ControlMetric m = ControlMetrics::standard().metric(
      bezeled_ ? ControlKind::TextField : ControlKind::Label, controlSize());
  // Kept at 1 or more, so that a narrow field doesn't end up passing the 0 that
  // intrinsicContentSize uses. A width of 100 with insets of 4 and 4 leaves 92 for the text.
  const double textWidthAvailable = std::max(1.0, width - m.leadingInset - m.trailingInset);
  const Size text =
      Application::shared().textMeasurer().measure(stringValue(), font(), textWidthAvailable);
  // The bounding height caps the result, and a negative bound comes out as 0.
  return std::max(0.0, std::min(text.height + m.topInset + m.bottomInset, boundingHeight));
}

Size TextField::intrinsicContentSize() const {
  const ControlMetric m = ControlMetrics::standard().metric(
      bezeled_ ? ControlKind::TextField : ControlKind::Label, controlSize());
  const Size text = Application::shared().textMeasurer().measure(stringValue(), font(), 0);
  return Size{text.width + m.leadingInset + m.trailingInset,
              text.height + m.topInset + m.bottomInset};
}

void TextField::sizeToFit() {
  assertMainThread();
  setFrameSize(intrinsicContentSize());
}

// Adds at the end of the text, whatever the selection is. Adding "d" to "abc" offers "abcd" with
// the original range {3, 0} and the caret at {4, 0}.
bool TextField::insertText(std::string_view text) {
  std::string proposed = stringValue();
  const TextRange original{proposed.size(), 0};
  proposed.append(text);
  const TextRange caret{proposed.size(), 0};
  return offerEdit(std::move(proposed), caret, original);
}

bool TextField::replaceText(TextRange range, std::string_view text) {
  std::string proposed = stringValue();
  // The range is clamped to the text, in bytes. Replacing {3, 10} in "hello" with "y" becomes {3,
  // 2}, which gives "hely" and the caret at 4. Without the clamp, replace would throw for a
  // location past the end.
  const std::size_t location = std::min(range.location, proposed.size());
  const TextRange original{location, std::min(range.length, proposed.size() - location)};
  proposed.replace(original.location, original.length, text);
  return offerEdit(std::move(proposed), TextRange{location + text.size(), 0}, original);
}

// The common path of insertText and replaceText: the formatter judges the whole proposed text
// before anything is stored, so a refused edit leaves text, selection and editing state as they
// were.
bool TextField::offerEdit(std::string proposed, TextRange proposedSelection, TextRange original) {
  assertMainThread();
  if (!editable_ || !isEnabled()) return false;
  if (formatter() != nullptr) {
    PartialStringCheck check =
        formatter()->checkPartialString(proposed, proposedSelection, stringValue(), original);
    if (!check.accepted) {
      // A formatter may refuse the text but supply its own. That replacement is stored without a
      // second check, and the edit counts as accepted.
      if (!check.replacement) return false;
      proposed = std::move(*check.replacement);
      proposedSelection = check.replacementSelection;
    }
  }
  setStringValue(std::move(proposed));
  selection_ = proposedSelection;
  // The flag is set before the callbacks, so an edit made from inside one of them doesn't announce
  // a second beginning. By the time textDidBeginEditing runs, the new text and selection are
  // already in place.
  const bool beginning = !beingEdited_;
  beingEdited_ = true;
  if (beginning) textDidBeginEditing();
  textDidChange();
  return true;
}

void TextField::setMarkedText(std::string_view text) {
  assertMainThread();
  markedText_.assign(text);
}

void TextField::unmarkText() {
  assertMainThread();
  if (markedText_.empty()) return;
  // The marked text is emptied first, so the callbacks that insertText sets off find no
  // composition under way. The text then passes the formatter like any other insertion.
  const std::string committed = std::exchange(markedText_, std::string());
  insertText(committed);
}

PartialStringCheck Formatter::checkPartialString(std::string_view proposed,
                                                 TextRange proposedSelection, std::string_view,
                                                 TextRange) {
  // Without an override, the verdict rests on isPartialStringValid alone and there is no
  // replacement, so offerEdit drops a text that fails.
  return PartialStringCheck{isPartialStringValid(proposed), std::nullopt, proposedSelection};
}

// Returns true when no edit is open, and false when textShouldEndEditing objects, in which case
// editing goes on. The flag is cleared before textDidEndEditing, so a nested call returns at once.
bool TextField::endEditing() {
  if (!beingEdited_) return true;
  if (!textShouldEndEditing()) return false;
  beingEdited_ = false;
  textDidEndEditing(endingMovement_);
  return true;
}

void TextField::forEachKeystroke(std::string_view text,
                                 const std::function<void(std::string_view)>& keystroke) {
  // In UTF-8 the bytes after the first in a character have the form 10xxxxxx, which the mask 0xC0
  // singles out.
  const auto isContinuation = [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
  };
  for (std::size_t i = 0; i < text.size();) {
    // Starting at 1 means each round moves forward, even on a stray continuation byte. "é" is the
    // bytes C3 A9 and goes out as one keystroke of length 2, so an edit never holds half a
    // character.
    std::size_t length = 1;
    while (i + length < text.size() && isContinuation(text[i + length])) ++length;
    keystroke(text.substr(i, length));
    i += length;
  }
}

// A refused keystroke doesn't stop the ones after it: typing "1a2" into a field whose formatter
// takes digits alone leaves "12" and returns false.
bool TextField::typeKeystrokes(std::string_view text) {
  bool allAccepted = true;
  forEachKeystroke(text, [&](std::string_view keystroke) {
    if (!insertText(keystroke)) allAccepted = false;
  });
  return allAccepted;
}

// --- Button --------------------------------------------------------------------------

Button::Button(Rect frame) : Control(frame) {}

std::shared_ptr<Button> Button::checkBox(std::string title, Rect frame) {
  auto button = std::make_shared<Button>(frame);
  button->setButtonType(ButtonType::Switch);
  button->setBezelStyle(BezelStyle::RegularSquare);
  button->setTitle(std::move(title));
  return button;
}

std::shared_ptr<Button> Button::radioButton(std::string title, Rect frame) {
  // Starts from a check box for its bezel and title, then replaces the type; performClick tells
  // the two apart by that type.
  auto button = checkBox(std::move(title), frame);
  button->setButtonType(ButtonType::Radio);
  return button;
}

std::shared_ptr<Button> Button::pushButton(std::string title, Rect frame) {
  auto button = std::make_shared<Button>(frame);
  button->setTitle(std::move(title));
  return button;
}

std::shared_ptr<Button> Button::disclosureButton(Rect frame) {
  auto button = std::make_shared<Button>(frame);
  button->setButtonType(ButtonType::PushOnPushOff);
  button->setBezelStyle(BezelStyle::Disclosure);
  return button;
}

std::shared_ptr<Button> Button::helpButton(Rect frame) {
  auto button = std::make_shared<Button>(frame);
  button->setBezelStyle(BezelStyle::HelpButton);
  return button;
}

std::shared_ptr<Button> Button::imageButton(std::shared_ptr<Image> image, Rect frame) {
  auto button = std::make_shared<Button>(frame);
  button->setBezelStyle(BezelStyle::ShadowlessSquare);
  // ImageOnly is what makes metricKind choose the image button's measures.
  button->setImagePosition(CellImagePosition::ImageOnly);
  button->setImage(std::move(image));
  return button;
}

void Button::setTitle(std::string title) {
  cell().setTitle(std::move(title));
  ViewObserver::notify(*this, Change::Title);
}

void Button::setAttributedTitle(AttributedTitle title) {
  // The cell gets the plain text, so both forms of the title agree. This has to come before the
  // move below, which empties title.
  cell().setTitle(title.text);
  attributedTitle_ = std::move(title);
  ViewObserver::notify(*this, Change::Title);
}

// The order of the tests matters. The bezel comes first, so a disclosure button is measured as one
// although its type is PushOnPushOff; a switch showing just its image still counts as a check box.
ControlKind Button::metricKind() const {
  if (bezel_ == BezelStyle::Disclosure || bezel_ == BezelStyle::RoundedDisclosure)
    return ControlKind::Disclosure;
  if (bezel_ == BezelStyle::HelpButton) return ControlKind::HelpButton;
  if (type_ == ButtonType::Switch || type_ == ButtonType::Radio) return ControlKind::CheckBox;
  if (imagePosition() == CellImagePosition::ImageOnly) return ControlKind::ImageButton;
  return ControlKind::PushButton;
}

Size Button::intrinsicContentSize() const {
  const ControlKind kind = metricKind();
  const ControlMetric m = ControlMetrics::standard().metric(kind, controlSize());
  // A kind with a fixed width ignores the title. Otherwise a title 50 wide with insets of 20 and
  // 20 gives 90.
  const double width =
      m.width > 0 ? m.width : textWidth(title(), font()) + m.leadingInset + m.trailingInset;
  return Size{width, m.height};
}

void Button::sizeToFit() {
  assertMainThread();
  setFrameSize(intrinsicContentSize());
}

// The state changes before the action goes out, so the receiver reads the new value. A disabled or
// hidden button does neither.
void Button::performClick() {
  assertMainThread();
  if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return;
  switch (type_) {
    case ButtonType::Switch:
    case ButtonType::PushOnPushOff:
    case ButtonType::Toggle:
    case ButtonType::OnOff:
      // Any state other than 1, a mixed one included, becomes 1.
      setState(state() == 1 ? 0 : 1);
      break;
    case ButtonType::Radio:
      // Clicking a radio button that is already on leaves it on. Its neighbours are not turned off
      // here.
      setState(1);
      break;
    default:
      break;
  }
  sendAction();
}

// --- Matrix ----------------------------------------------------------------------------

Matrix::Matrix(Rect frame, int rows, int columns)
    : Control(frame), rows_(std::max(0, rows)), columns_(std::max(0, columns)) {
  // Cells are stored row by row, and negative counts were raised to 0, so there are exactly rows_
  // * columns_ cells. The index sums in the methods below depend on this.
  for (int i = 0; i < rows_ * columns_; ++i) {
    auto cell = std::make_unique<Cell>();
    cell->owner_.control = this;
    cell->setImagePosition(CellImagePosition::ImageLeft);
    cells_.push_back(std::move(cell));
  }
}

// Gives null outside the grid, which the callers use as their range check. With 3 columns, row 2,
// column 1 is cell 7. The matrix keeps ownership of the cell.
Cell* Matrix::cellAtRow(int row, int column) const {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
  return cells_[static_cast<std::size_t>(row * columns_ + column)].get();
}

void Matrix::setIntercellSpacing(Size spacing) {
  spacing_ = spacing;
  ViewObserver::notify(*this, Change::CellFrames);
}

void Matrix::setCellSize(Size size) {
  cellSize_ = size;
  ViewObserver::notify(*this, Change::CellFrames);
}

// A size set by setCellSize wins; otherwise the cells share the frame evenly. A width of 100 with
// 3 columns and a spacing of 5 gives (100 - 10) / 3 = 30. Spacing that exceeds the frame gives 0,
// not a negative size.
Size Matrix::cellSize() const {
  if (cellSize_) return *cellSize_;
  const auto share = [](double length, int count, double spacing) {
    return count > 0 ? std::max(0.0, (length - spacing * (count - 1)) / count) : 0.0;
  };
  return Size{share(frame().width(), columns_, spacing_.width),
              share(frame().height(), rows_, spacing_.height)};
}

// The reverse of the sharing in cellSize: 3 cells of 30 with a spacing of 5 span 3 * 30 + 2 * 5 =
// 100. The frame's origin stays where it is.
void Matrix::sizeToCells() {
  const Size cell = cellSize();
  const auto span = [](int count, double length, double spacing) {
    return count > 0 ? count * length + (count - 1) * spacing : 0.0;
  };
  setFrame(makeRect(frame().minX(), frame().minY(), span(columns_, cell.width, spacing_.width),
                    span(rows_, cell.height, spacing_.height)));
}

void Matrix::describeInto(platform::Dictionary& out) const {
  Control::describeInto(out);
  // The size in effect, so the description also has one when it is worked out from the frame.
  const Size cell = cellSize();
  out.set("cellSize", Value(Array{Value(cell.width), Value(cell.height)}));
  out.set("intercellSpacing", Value(Array{Value(spacing_.width), Value(spacing_.height)}));
}

// Relative to the matrix's own origin: with cells 30 wide and a spacing of 5, column 2 starts at
// 70. An empty rectangle means there is no such cell.
Rect Matrix::cellFrameAtRow(int row, int column) const {
  if (cellAtRow(row, column) == nullptr) return {};
  const Size size = cellSize();
  return makeRect(column * (size.width + spacing_.width), row * (size.height + spacing_.height),
                  size.width, size.height);
}

Cell* Matrix::cellWithTag(long tag) const {
  for (const auto& cell : cells_)
    if (cell->tag() == tag) return cell.get();
  return nullptr;
}

// Outside radio mode several cells can be on; this gives the first in row order, and selectedRow
// gives the row of that same cell.
Cell* Matrix::selectedCell() const {
  for (const auto& cell : cells_)
    if (cell->state() == 1) return cell.get();
  return nullptr;
}

int Matrix::selectedRow() const {
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (cells_[i]->state() == 1) return static_cast<int>(i) / std::max(1, columns_);
  return -1;
}

bool Matrix::selectCellAtRow(int row, int column) {
  Cell* chosen = cellAtRow(row, column);
  if (chosen == nullptr) return false;
  // Radio mode clears all the cells first, the chosen one included, so exactly one is on
  // afterwards. Otherwise the chosen cell joins those already on. No action is sent; that is left
  // to clickCell.
  if (radio_)
    for (auto& cell : cells_) cell->setState(0);
  chosen->setState(1);
  ViewObserver::notify(*this, Change::SelectedCell);
  return true;
}

bool Matrix::selectCellWithTag(long tag) {
  // The first cell with the tag is taken and its index turned back into row and column: with 3
  // columns, 7 becomes row 2, column 1. Having a cell at all means columns_ isn't 0, so the
  // division holds.
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (cells_[i]->tag() == tag)
      return selectCellAtRow(static_cast<int>(i) / columns_, static_cast<int>(i) % columns_);
  return false;
}

void Matrix::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  // Done even if the matrix's own flag didn't change, as single cells may have been set
  // differently. That is also why observers are told below whether or not Control::setEnabled told
  // them.
  for (auto& cell : cells_) cell->setEnabled(enabled);
  ViewObserver::notify(*this, Change::Enabled);
}

bool Matrix::clickCell(int row, int column) {
  assertMainThread();
  Cell* chosen = cellAtRow(row, column);
  if (chosen == nullptr || !isEnabled() || !chosen->isEnabled() || isHiddenOrHasHiddenAncestor())
    return false;
  // Selected before the action is sent, so the receiver can ask selectedCell for the click. The
  // result is true even when no one handles the action.
  selectCellAtRow(row, column);
  sendAction();
  return true;
}

}  // namespace platform::ui
