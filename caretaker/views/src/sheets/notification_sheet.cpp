// The status sheet: loading, the progress bar, showing a message with its
// layout, and ending.
#include <algorithm>
#include <cmath>

#include "caretaker/NotificationSheetController.h"
#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/WindowLinks.h"
#include "caretaker/sheet_nibs.h"
#include "platform/ui/sheet.h"
#include "platform/ui/text_measurer.h"
#include "sheet_layout_support.h"

namespace caretaker {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;

namespace {
// The formats below write out the other distances: 20 from the sheet's
// edges, the bar 8 below the message.
constexpr double kProgressHeight = 20;
constexpr double kMessageFontSize = 12;
}  // namespace

// Loads the sheet at once: window() comes last because the nib table and the "cancelJob:" action
// have to be in place before the button that names them is used. alive_ holds this object's own
// address behind a shared pointer, so a sheet callback can ask whether the controller still
// exists.
NotificationSheetController::NotificationSheetController()
    : ui::WindowController(kNotificationSheetNibName),
      alive_(std::make_shared<NotificationSheetController*>(this)) {
  registerSheetNibs();
  setNibTable(kSheetNibTable);
  addAction("cancelJob:", [this](ui::Object* sender) { cancelJob(sender); });
  window();
}

// The delegated constructor has already loaded the nib when mainWindow_ is set, so nothing that
// runs during loading may count on the target window.
NotificationSheetController::NotificationSheetController(ui::Window* targetWindow)
    : NotificationSheetController() {
  mainWindow_ = targetWindow;
}

// alive_ is cleared first, so an end callback set off by endSheet finds null and does not call
// didEndNotification on an object being destroyed.
NotificationSheetController::~NotificationSheetController() {
  *alive_ = nullptr;
  // endSheet is given the main window, not the sheet, so the attached sheet is compared first;
  // otherwise a sheet that belongs to another controller could be ended here.
  if (isShown_ && mainWindow_ != nullptr && mainWindow_->attachedSheet() == sheetWindow_.get())
    ui::endSheet(*mainWindow_, 0);
}

void NotificationSheetController::loadWindow() {
  ui::WindowController::loadWindow();
  // The built-in nib is only a fallback: sheetWindow_ is set by connectOutlets, so it is still
  // null here when the base class loaded nothing that connected the outlets.
  if (sheetWindow_ == nullptr) loadBuiltInSheetNib(kNotificationSheetNibName, *this);
}

void NotificationSheetController::connectOutlets(Outlets outlets) {
  // Copied rather than moved, because the same window is handed to setWindow below; the controller
  // and its base then share it.
  sheetWindow_ = outlets.window;
  printerImageView_ = std::move(outlets.printerImageView);
  messageField_ = std::move(outlets.messageField);
  button_ = std::move(outlets.button);
  setWindow(std::move(outlets.window));
}

// Needs the outlets connected. The two rectangles kept here are the fixed starting point for later
// layouts: the message's width and least height, and the sheet's width.
void NotificationSheetController::awakeFromNib() {
  if (messageField_ != nullptr) {
    messageField_->setFont(ui::Font::boldSystemFont(kMessageFontSize));
    defaultTextRect_ = messageField_->frame();
  }
  if (sheetWindow_ != nullptr) defaultSheetRect_ = sheetWindow_->frame();
  isShown_ = false;
}

// --- the progress bar ----------------------------------------------------------------------

ui::ProgressIndicator* NotificationSheetController::addProgressIndicator() {
  // The frame is only a starting size. When the sheet is shown with the bar, constraints tie its
  // sides to the message field and its height to 20.
  progress_ = std::make_shared<ui::ProgressIndicator>(
      ui::makeRect(0, 0, defaultSheetRect_.width(), kProgressHeight));
  progress_->setIdentifier("zep_progressIndicator");
  progress_->setMinValue(0);
  progress_->setMaxValue(100);
  progress_->setIndeterminate(true);
  progress_->setStyle(ui::ProgressIndicatorStyle::Bar);
  progress_->setDisplayedWhenStopped(true);
  if (sheetWindow_ != nullptr) sheetWindow_->contentView()->addSubview(progress_);
  progress_->startAnimation();
  // The pointer is borrowed: progress_ keeps the ownership, and removeProgressIndicator gives it
  // up.
  return progress_.get();
}

void NotificationSheetController::removeProgressIndicator() {
  if (progress_ == nullptr) return;
  progress_->removeFromSuperview();
  progress_.reset();
}

// --- showing and ending ----------------------------------------------------------------------

void NotificationSheetController::showSheet(const std::string& message, long type,
                                            const platform::Value& customInfo) {
  // The steps below dereference all three outlets without asking again.
  if (sheetWindow_ == nullptr || messageField_ == nullptr || button_ == nullptr) return;
  if (isShown_) hideSheet();
  // Each message is laid out from nothing. Constraints left from an earlier one would keep asking
  // for its height, or for a bar that is no longer wanted.
  zepRemoveConstraintsWithView(sheetWindow_->contentView());
  zepApplyButtonConstraints();
  // customInfo is only tested for null here; its contents are not read. The bar takes part in the
  // layout when it has been added and some info is given.
  if (progress_ != nullptr && !customInfo.isNull()) {
    progress_->setHidden(false);
    zepApplyMessageConstraintsWithMessage(message, progress_.get());
  } else {
    zepApplyMessageConstraintsWithMessage(message);
  }
  // The title is set before sizeToContent, so the layout is solved with the text the button will
  // show.
  zepPrepareButtonMessageWithSheetType(type);
  sizeToContent();
  // Without a main window the sheet is laid out but not shown, and isShown_ stays false.
  if (mainWindow_ == nullptr) return;
  ui::Window* mainWindow = mainWindow_;
  // The callback may run after the controller is gone, so it holds no owning pointer: lock() fails
  // once alive_ is destroyed, and the inner pointer is null while the destructor runs.
  std::weak_ptr<NotificationSheetController*> alive = alive_;
  const bool begun = ui::beginSheet(sheetWindow_, *mainWindow, [alive, mainWindow](long code) {
    auto self = alive.lock();
    if (self != nullptr && *self != nullptr) (*self)->didEndNotification(mainWindow, code, nullptr);
  });
  // isShown_ stays false when the sheet could not begin, so hideSheet and cancelJob then do
  // nothing.
  if (!begun) return;
  sheetWindow_->makeKeyAndOrderFront();
  isShown_ = true;
}

// Ends with code 0, where cancelJob ends with 1; didEndNotification keeps the code in resultCode_.
// isShown_ is cleared there too, not here.
void NotificationSheetController::hideSheet() {
  if (isShown_ && mainWindow_ != nullptr) ui::endSheet(*mainWindow_, 0);
}

void NotificationSheetController::cancelJob(ui::Object*) {
  if (isShown_ && mainWindow_ != nullptr) ui::endSheet(*mainWindow_, 1);
}

// The state is settled before endSelector_ runs, so the receiver already finds resultCode_ set and
// isShown_ false. The callback made in showSheet passes a null context.
void NotificationSheetController::didEndNotification(ui::Window*, long code,
                                                     platform::Dictionary* context) {
  if (sheetWindow_ != nullptr) sheetWindow_->orderOut();
  isShown_ = false;
  resultCode_ = code;
  if (progress_ != nullptr) {
    progress_->stopAnimation();
    progress_->setHidden(true);
  }
  if (endSelector_) endSelector_(*this, context);
}

// --- layout ---------------------------------------------------------------------------------

void NotificationSheetController::zepRemoveConstraintsWithView(ui::View* view) {
  if (view != nullptr) view->removeAllConstraints();
}

void NotificationSheetController::zepApplyButtonConstraints() {
  Layout::fixCurrentAlignmentRectWithView(button_.get());
  Layout::autoLayoutWithViewDictionary({{"button", button_.get()}}, "[button]-(20)-|");
  // fitWindowToConstraints looks for this tie to the bottom edge and takes its 20 as the margin;
  // without it the window would keep its old height.
  Layout::autoLayoutWithViewDictionary({{"button", button_.get()}}, "V:[button]-(20)-|");
}

// The part both message layouts share. It returns the height the text needs at the default width,
// plus 2, so a text measured at 45 gives 47.
double NotificationSheetController::placeImageAndMessage(const std::string& message) {
  const double width = messageField_->alignmentRectForFrame(defaultTextRect_).width();
  if (printerImageView_ != nullptr) {
    Layout::fixCurrentAlignmentRectWithView(printerImageView_.get());
    Layout::autoLayoutWithViewDictionary({{"imageView", printerImageView_.get()}},
                                         "V:|-(20)-[imageView]");
    Layout::autoLayoutWithViewDictionary({{"imageView", printerImageView_.get()}},
                                         "|-(20)-[imageView]");
    Layout::autoLayoutSpaceWithItem(messageField_.get(), printerImageView_.get(),
                                    ui::LayoutAttribute::Top, ui::LayoutRelation::Equal, 0);
  }
  Layout::autoLayoutWithViewDictionary(
      {{"messageField", messageField_.get()}},
      std::string("[messageField(==") + sheets::number(width) + ")]-(20)-|");
  // The text has to be in the field before the measurement at the end, which reads it from there.
  messageField_->setStringValue(message);
  // Each message starts from the nib's rectangle: a taller earlier message
  // leaves nothing behind.
  messageField_->setFrame(defaultTextRect_);
  return sheets::fittedHeightWithin640(*messageField_, width) + 2;
}

void NotificationSheetController::zepApplyMessageConstraintsWithMessage(
    const std::string& message) {
  const double fitted = placeImageAndMessage(message);
  // The default height is the floor. With the built-in nib's 32, a text needing 19 still gets 32,
  // while one needing 47 gets 47.
  const double height = std::max(fitted, defaultTextRect_.height());
  Layout::autoLayoutWithViewDictionary(
      {{"messageField", messageField_.get()}},
      std::string("V:[messageField(>=") + sheets::number(height) + ")]");
  // Completes the chain from the top edge through the message to the button, which lets the
  // sheet's height be worked out from its content.
  Layout::autoLayoutWithViewDictionary(
      {{"messageField", messageField_.get()}, {"button", button_.get()}},
      "V:[messageField]-[button]");
}

void NotificationSheetController::zepApplyMessageConstraintsWithMessage(
    const std::string& message, ui::ProgressIndicator* progress) {
  const double fitted = placeImageAndMessage(message);
  const ui::View* field = messageField_.get();
  // No default height as a floor here, so a short message keeps the bar close below it. The fitted
  // value is a frame height and is converted to the alignment height that constraints work with.
  const double height = field->alignmentRectForFrame(ui::makeRect(0, 0, 0, fitted)).height();
  Layout::autoLayoutWithViewDictionary(
      {{"messageField", messageField_.get()}},
      std::string("V:[messageField(>=") + sheets::number(height) + ")]");
  Layout::autoLayoutWithViewDictionary(
      {{"messageField", messageField_.get()}, {"progress", progress}},
      "V:[messageField]-(8)-[progress(==20)]");
  // With the trailing edge below, this gives the bar the message's exact width in place of the
  // sheet's width it was created with.
  Layout::autoLayoutSpaceWithItem(progress, messageField_.get(), ui::LayoutAttribute::Leading,
                                  ui::LayoutRelation::Equal, 0);
  Layout::autoLayoutSpaceWithItem(progress, messageField_.get(), ui::LayoutAttribute::Trailing,
                                  ui::LayoutRelation::Equal, 0);
  Layout::autoLayoutWithViewDictionary({{"progress", progress}, {"button", button_.get()}},
                                       "V:[progress]-[button]");
}

void NotificationSheetController::zepPrepareButtonMessageWithSheetType(long type) {
  const VQUtilityLocalize localize(modelIDOf(directorOfWindow(mainWindow_)));
  // Only the title and the default button depend on the type. The built-in nib's button keeps its
  // "cancelJob:" action, so pressing OK on an error also ends the sheet with code 1.
  const bool acknowledges = type == kTypeError;
  button_->setTitle(
      localize
          .localizeStringWithKeyArray({"NotificationSheet", acknowledges ? "BtnOK" : "BtnCancel"})
          .value_or(""));
  // Null also clears the default button left by an earlier error message, so the Return key does
  // not press Cancel.
  sheetWindow_->setDefaultButton(acknowledges ? button_.get() : nullptr);
}

void NotificationSheetController::sizeToContent() {
  // Only the height varies. If a trial solve in a window 124 high puts the button's bottom at 30,
  // the new height is 124 - 30 + 20 = 114.
  sheets::fitWindowToConstraints(*sheetWindow_, defaultSheetRect_.width(), button_.get());
}

}  // namespace caretaker
