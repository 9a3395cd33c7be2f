// Sheets and alert sheets.
#include "platform/ui/sheet.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/text_field.h"
#include "platform/ui/visual_format.h"

namespace platform::ui {

namespace {

// The alert sheet's geometry (y-up, points): a fixed width, the texts
// measured at that width, the buttons in a row from the right, the first
// (default) one rightmost.
constexpr double kSheetWidth = 420;
constexpr double kButtonHeight = 32;
// A floor, not a fixed width: a button that fits its title in 60 points still gets 82, and one
// that needs 110 keeps 110.
constexpr double kButtonMinWidth = 82;

// Builds the sheet from copies of the alert's texts and buttons and keeps no reference to the
// alert. The buttons do hold a plain pointer to the parent, so the parent must still exist when
// one is pressed.
std::shared_ptr<Window> alertSheetWindow(Alert& alert, Window& parent) {
  const double textWidth = kSheetWidth - 2 * kStandardMargin;
  auto message = TextField::labelWithString(alert.messageText());
  message->setIdentifier("alertMessage");
  message->setFont(Font::boldSystemFont(13));
  auto informative = TextField::labelWithString(alert.informativeText());
  informative->setIdentifier("alertInformative");
  const double messageHeight = message->fittedHeight(textWidth);
  // An empty informative text takes no height, though the spacing above it stays.
  const double informativeHeight =
      alert.informativeText().empty() ? 0 : informative->fittedHeight(textWidth);

  // The sum runs from the top edge down: margin, message, spacing, informative text, margin,
  // button row, margin. The frames below are placed by the same steps, so a change here needs the
  // matching change there.
  const double height = kStandardMargin + messageHeight + kStandardSpacing + informativeHeight +
                        kStandardMargin + kButtonHeight + kStandardMargin;
  auto sheet = std::make_shared<Window>(Size{kSheetWidth, height});
  sheet->setTitle(alert.messageText());
  sheet->setIdentifier("alertSheet");
  sheet->setLevel(parent.level());
  View& content = *sheet->contentView();

  // In y-up coordinates a frame's origin is its lower edge, hence top minus the height for each
  // text.
  double top = height - kStandardMargin;
  message->setFrame(Rect{{kStandardMargin, top - messageHeight}, {textWidth, messageHeight}});
  content.addSubview(message);
  top -= messageHeight + kStandardSpacing;
  informative->setFrame(
      Rect{{kStandardMargin, top - informativeHeight}, {textWidth, informativeHeight}});
  content.addSubview(informative);

  double right = kSheetWidth - kStandardMargin;
  Window* parentWindow = &parent;
  // right is the right edge of the next button and moves left by each button's width and spacing.
  // Buttons do not wrap to a second row.
  for (const auto& original : alert.buttons()) {
    auto button = Button::pushButton(original->title());
    button->sizeToFit();
    const double width = std::max(kButtonMinWidth, button->frame().size.width);
    button->setFrame(Rect{{right - width, kStandardMargin}, {width, kButtonHeight}});
    right -= width + kStandardSpacing;
    button->setTag(original->tag());
    button->setIdentifier("alertButton" + std::to_string(original->tag()));
    // The first button answers to Return whatever key its original had; the others keep their own.
    button->setKeyEquivalent(original->tag() == Alert::FirstButton ? "\r"
                                                                   : original->keyEquivalent());
    const long code = original->tag();
    // The code is captured by value, so the button needs nothing from the original once the sheet
    // is built.
    button->setAction("alertButtonPressed:",
                      [parentWindow, code](Object*) { endSheet(*parentWindow, code); });
    content.addSubview(button);
  }
  return sheet;
}

}  // namespace

// A window carries one sheet at a time. When this returns false, the completion is dropped without
// being called. The sheet and its completion are stored before the window is shown and observers
// are told, so both already find it attached.
bool beginSheet(std::shared_ptr<Window> sheet, Window& window, SheetCompletion completion) {
  assertMainThread();
  if (window.sheet_ != nullptr || sheet == nullptr) return false;
  window.sheet_ = std::move(sheet);
  window.sheetEnd_ = std::move(completion);
  window.sheet_->makeKeyAndOrderFront();
  ViewObserver::notify(window, Change::AttachedSheet);
  return true;
}

// Without an attached sheet this does nothing, so ending a sheet twice runs its completion once.
void endSheet(Window& window, long code) {
  assertMainThread();
  if (window.sheet_ == nullptr) return;
  // Detached first: the completion may begin the next sheet. The sheet
  // window itself lives until the completion has run (its button's action
  // is what is running now).
  std::shared_ptr<Window> sheet = std::exchange(window.sheet_, nullptr);
  SheetCompletion completion = std::exchange(window.sheetEnd_, nullptr);
  sheet->orderOut();
  ViewObserver::notify(window, Change::AttachedSheet);
  if (completion) completion(code);
}

bool beginSheetModalForWindow(std::shared_ptr<Alert> alert, Window& window,
                              SheetCompletion completion) {
  // Checked here as well as in beginSheet, so that no sheet window is built only to be refused.
  if (alert == nullptr || window.attachedSheet() != nullptr) return false;
  return beginSheet(alertSheetWindow(*alert, window), window, std::move(completion));
}

}  // namespace platform::ui
