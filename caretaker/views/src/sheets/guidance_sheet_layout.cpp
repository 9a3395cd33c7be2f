// The guidance sheet's layout: the button row, the message block and the
// buttons under the text, all as constraints (VQUtilityAutoLayoutManager).
// Distances in points; the standard spacing between siblings is 8, the
// standard margin to the sheet's edge 20.
#include <algorithm>
#include <cmath>
#include <functional>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "platform/ui/text_measurer.h"
#include "sheet_layout_support.h"

namespace caretaker {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;

namespace {

// The distances the formats below write out.
constexpr double kEdge = 20;       // from the sheet's edges
// The formats repeat these numbers as text, so a change here has to be made there as well, or the
// computed widths no longer match the constraints.
constexpr double kImageGap = 8;    // between the printer image and the texts
constexpr double kTextGap = 10;    // between the message and the informative text
constexpr double kButtonGap = 10;  // between neighbouring buttons
// 8 + 2 * 20 = 48: the left edge, the gap after the image and the right edge.
constexpr double kImageMarginsAndGap = kImageGap + 2 * kEdge;
// The same 48, so a missing image counts like one of width 0.
constexpr double kMissingImageMargins = 48;

// The button's width: the larger of its width in the nib and its fitted
// width for its title; then its size is fixed.
double fixButtonWidth(ui::Button& button, bool nibWidthCounts) {
  // The fitted width depends on title and bezel, so both must be set before the call. A nib width
  // of 82 and a fitted width of 104 give 104, a fitted width of 60 gives 82, or 60 if the nib's
  // width does not count.
  const double fitted = button.intrinsicContentSize().width;
  const double width = nibWidthCounts ? std::max(button.frame().width(), fitted) : fitted;
  // The frame comes first because the next call reads the size to fix from it.
  button.setFrameSize(ui::Size{width, button.frame().height()});
  Layout::fixCurrentAlignmentRectWithView(&button);
  return width;
}

}  // namespace

// --- maximum size and message width -------------------------------------------------

ui::Size GuidanceSheetController::maxSheetSize() {
  // A size of 0 by 0 means that none was asked for, and the window's content size is used instead.
  // One side other than 0 is enough for the stored size to be returned as it is.
  if (sheetSize_.width != 0 || sheetSize_.height != 0) return sheetSize_;
  return sheetWindow_ != nullptr ? sheetWindow_->contentSize() : ui::Size{};
}

// The width left for the texts. With a maximum of 420 it is 380 when the image is hidden, 308
// beside an image 64 wide (420 - (64 + 48)) and 372 when the image is missing.
double GuidanceSheetController::messageWidth() {
  const double maxWidth = maxSheetSize().width;
  if (hidePrinterImage_) return maxWidth - 2 * kEdge;
  if (printerImage_ == nullptr) return maxWidth - kMissingImageMargins;
  return maxWidth - (printerImage_->frame().width() + kImageMarginsAndGap);
}

// --- the base layout -------------------------------------------------------------------

void GuidanceSheetController::awakeFromNib() {
  const ui::Size maximum = maxSheetSize();
  // The row comes before the texts: it may widen the sheet, and messageWidth() then has to see the
  // new width.
  const double rowWidth = applyButtonConstraints();
  // The sheet widens to hold the buttons: a maximum of 400 and a row of 430 make it 432 wide. The
  // height is written along with it, so that sheetSize_ stays a complete size.
  if (maximum.width < rowWidth) sheetSize_ = ui::Size{rowWidth + 2, maximum.height};
  applyMessageConstraints();
  applyMessage_ButtonConstraints();
  // A field without text can go now, since the constraint steps above skipped it by the same test.
  if (!message_ && messageField_ != nullptr) messageField_->removeFromSuperview();
  if (!informative_ && informativeField_ != nullptr) informativeField_->removeFromSuperview();
  // The hidden button keeps its constraints and its share of the row's width, so
  // setHiddenCancelButton(false) can bring it back without a new layout.
  if (cancelButton_ != nullptr) cancelButton_->setHidden(!cancelTitle_.has_value());
}

// --- the button row ----------------------------------------------------------------------

double GuidanceSheetController::applyButtonConstraints() {
  // Adds up the width the row needs while it places the buttons, the extra ones from the left edge
  // and OK with Cancel from the right. awakeFromNib compares the sum with the sheet's width.
  double rowWidth = 0;
  if (extraButton_ != nullptr) {
    // A help button carries no title, and its width in the nib is ignored, so it keeps the size
    // that fits its bezel.
    const bool helpBezel = extraBezelStyle_ == kHelpButtonBezelStyle;
    if (helpBezel) {
      extraButton_->setBezelStyle(ui::BezelStyle::HelpButton);
      extraButton_->setTitle("");
    } else {
      extraButton_->setTitle(extraTitle_.value_or(""));
    }
    const double width = fixButtonWidth(*extraButton_, !helpBezel);
    Layout::autoLayoutWithViewDictionary({{"extraButton", extraButton_.get()}},
                                         "|-(20)-[extraButton]");
    Layout::autoLayoutWithViewDictionary({{"extraButton", extraButton_.get()}},
                                         "V:[extraButton]-(20)-|");
    rowWidth = width + kEdge;
  }
  // The second button takes part if it has a title or if the nib left it visible.
  const bool secondExtra =
      extra2Button_ != nullptr && (extra2Title_.has_value() || !extra2Button_->isHidden());
  if (secondExtra) {
    extra2Button_->setTitle(extra2Title_.value_or(""));
    const double width = fixButtonWidth(*extra2Button_, true);
    Layout::autoLayoutWithViewDictionary(
        {{"extraButton", extraButton_.get()}, {"extra2Button", extra2Button_.get()}},
        "[extraButton]-(10)-[extra2Button]");
    // Its height in the sheet comes from the first extra button, which alone of the two is tied to
    // the bottom edge.
    Layout::autoLayoutSpaceWithItem(extra2Button_.get(), extraButton_.get(),
                                    ui::LayoutAttribute::CenterY, ui::LayoutRelation::Equal, 0);
    rowWidth += width + kButtonGap;
  }
  double okWidth = 0;
  if (okButton_ != nullptr) {
    okButton_->setTitle(okTitle_.value_or(""));
    okWidth = fixButtonWidth(*okButton_, true);
    // OK is the anchor of the right half: Cancel is placed against it, and the text block above is
    // tied to it as well.
    Layout::autoLayoutWithViewDictionary({{"okButton", okButton_.get()}}, "[okButton]-(20)-|");
    Layout::autoLayoutWithViewDictionary({{"okButton", okButton_.get()}}, "V:[okButton]-(20)-|");
  }
  double cancelWidth = 0;
  if (cancelButton_ != nullptr) {
    cancelButton_->setTitle(cancelTitle_.value_or(""));
    cancelWidth = fixButtonWidth(*cancelButton_, true);
    Layout::autoLayoutWithViewDictionary(
        {{"cancelButton", cancelButton_.get()}, {"okButton", okButton_.get()}},
        "[cancelButton]-(10)-[okButton]");
    Layout::autoLayoutSpaceWithItem(cancelButton_.get(), okButton_.get(),
                                    ui::LayoutAttribute::CenterY, ui::LayoutRelation::Equal, 0);
    // The gap of at least 10 takes up the slack when the sheet is wider than the row. It starts at
    // the extra button nearest to Cancel, which is the second one if there is one.
    if (secondExtra)
      Layout::autoLayoutWithViewDictionary(
          {{"extra2Button", extra2Button_.get()}, {"cancelButton", cancelButton_.get()}},
          "[extra2Button]-(>=10)-[cancelButton]");
    else
      Layout::autoLayoutWithViewDictionary(
          {{"extraButton", extraButton_.get()}, {"cancelButton", cancelButton_.get()}},
          "[extraButton]-(>=10)-[cancelButton]");
  }
  // 30 is the right edge of 20 plus the 10 between Cancel and OK; the last 10 is the smallest gap
  // to the extra buttons. Three buttons of 80 give 100 + 80 + 30 + 80 + 10 = 300. The fixed
  // distances count even if a button is missing.
  return rowWidth + okWidth + 30 + cancelWidth + 10;
}

// --- the message block ---------------------------------------------------------------------

void GuidanceSheetController::preparePrinterImage() {
  // The image is hidden but stays in the sheet; the layout for a hidden image does not refer to
  // it.
  if (printerImage_ != nullptr && hidePrinterImage_) printerImage_->setHidden(true);
}

void GuidanceSheetController::prepareMessageWithString(const Text& text, double width) {
  if (!text || messageField_ == nullptr) return;
  // Font and text are set before measuring, as the fitted height depends on both.
  messageField_->setFont(
      ui::Font::boldSystemFont(ui::Font::systemFontSizeForControlSize(ui::ControlSize::Regular)));
  messageField_->setStringValue(*text);
  // Two points are added and the fraction is cut off: a fitted height of 31.5 gives 33.
  const double height = std::trunc(sheets::fittedHeightWithin640(*messageField_, width) + 2);
  // The origin does not matter, because constraints place the field. Its size does: it is fixed
  // later and compared with the image's height.
  messageField_->setFrame(ui::makeRect(0, 0, width, height));
  messageField_->setAutoresizingMask(ui::Autoresizing::HeightSizable);
}

void GuidanceSheetController::prepareInformativeWithString(const Text& text, double width) {
  if (!text || informativeField_ == nullptr) return;
  informativeField_->setFont(
      ui::Font::systemFont(ui::Font::systemFontSizeForControlSize(ui::ControlSize::Regular)));
  informativeField_->setStringValue(*text);
  const double height = std::trunc(sheets::fittedHeightWithin640(*informativeField_, width) + 2);
  informativeField_->setFrame(ui::Rect{informativeField_->frame().origin, ui::Size{width, height}});
  informativeField_->setAutoresizingMask(ui::Autoresizing::HeightSizable);
}

void GuidanceSheetController::applyMessageConstraints() {
  preparePrinterImage();
  // Taken once for both texts, after the row may have widened the sheet. The fields get their
  // frames first, since the steps below and the button placement read sizes from them.
  const double width = messageWidth();
  prepareMessageWithString(message_, width);
  prepareInformativeWithString(informative_, width);
  if (hidePrinterImage_) {
    zepApplyMessageHorizontalConstraints_PrinterImageIsHide();
    zepApplyMessageVerticalConstraints_PrinterImageIsHide();
  } else {
    if (printerImage_ != nullptr) {
      // Size and top are settled here; the horizontal place follows from the format that joins the
      // image to a text.
      Layout::fixCurrentAlignmentRectWithView(printerImage_.get());
      Layout::autoLayoutWithViewDictionary({{"imageView", printerImage_.get()}},
                                           "V:|-(20)-[imageView]");
    }
    zepApplyMessageHorizontalConstraints_PrinterImageIsNotHide();
    zepApplyMessageVerticalConstraints_PrinterImageIsNotHide();
  }
  zepApplyMessageSizeConstraints_Common();
}

// The margins and the fixed field width together give the sheet its width: 20 + 380 + 20 = 420.
void GuidanceSheetController::zepApplyMessageHorizontalConstraints_PrinterImageIsHide() {
  if (message_)
    Layout::autoLayoutWithViewDictionary({{"messageField", messageField_.get()}},
                                         "|-(20)-[messageField]-(20)-|");
  if (informative_)
    Layout::autoLayoutWithViewDictionary({{"informativeField", informativeField_.get()}},
                                         "|-(20)-[informativeField]-(20)-|");
}

void GuidanceSheetController::zepApplyMessageHorizontalConstraints_PrinterImageIsNotHide() {
  // The formats below start from the image, so without one there is nothing to tie the texts to.
  if (printerImage_ == nullptr) return;
  if (message_)
    Layout::autoLayoutWithViewDictionary(
        {{"imageView", printerImage_.get()}, {"messageField", messageField_.get()}},
        "|-(20)-[imageView]-(8)-[messageField]-(20)-|");
  if (informative_)
    Layout::autoLayoutWithViewDictionary(
        {{"imageView", printerImage_.get()}, {"informativeField", informativeField_.get()}},
        "|-(20)-[imageView]-(8)-[informativeField]-(20)-|");
}

namespace {

// The message's top where placeTop puts it, the informative text 10 below
// the message, or where placeTop puts it without a message.
void stackTexts(bool hasMessage, bool hasInformative, ui::TextField* messageField,
                ui::TextField* informativeField, const std::function<void(ui::View*)>& placeTop) {
  if (hasMessage) placeTop(messageField);
  if (!hasInformative) return;
  // The informative text hangs on the message when there is one, so a taller message pushes it
  // down.
  if (hasMessage)
    Layout::autoLayoutWithViewDictionary(
        {{"messageField", messageField}, {"informativeField", informativeField}},
        "V:[messageField]-(10)-[informativeField]");
  else
    placeTop(informativeField);
}

}  // namespace

void GuidanceSheetController::zepApplyMessageVerticalConstraints_PrinterImageIsHide() {
  // 20 below the sheet's top.
  stackTexts(message_.has_value(), informative_.has_value(), messageField_.get(),
             informativeField_.get(), [](ui::View* text) {
               Layout::autoLayoutWithViewDictionary({{"text", text}}, "V:|-(20)-[text]");
             });
}

void GuidanceSheetController::zepApplyMessageVerticalConstraints_PrinterImageIsNotHide() {
  // Level with the image's top.
  ui::View* image = printerImage_.get();
  stackTexts(message_.has_value(), informative_.has_value(), messageField_.get(),
             informativeField_.get(), [image](ui::View* text) {
               // The image itself sits 20 below the sheet's top, so the text starts at the same
               // height as in the layout without an image.
               Layout::autoLayoutSpaceWithItem(text, image, ui::LayoutAttribute::Top,
                                               ui::LayoutRelation::Equal, 0);
             });
}

// Fixes the sizes measured in the prepare steps, so it has to run after them.
void GuidanceSheetController::zepApplyMessageSizeConstraints_Common() {
  if (message_) Layout::fixCurrentAlignmentRectWithView(messageField_.get());
  if (informative_) Layout::fixCurrentAlignmentRectWithView(informativeField_.get());
}

// --- the buttons under the text -------------------------------------------------------------

bool GuidanceSheetController::hasCheckBoxLayout() const {
  // Both conditions are needed: with the printer image shown, a check box passed to the
  // constructor is not placed by this layout.
  return hidePrinterImage_ && controls_.contains("CheckBox");
}

// Closes the vertical chain from the sheet's top through the texts to the OK button and its 20 at
// the bottom. The sheet's height follows from that chain.
void GuidanceSheetController::applyMessage_ButtonConstraints() {
  if (hasCheckBoxLayout())
    zepApplyMessage_CheckBox_ButtonConstraints_PrinterImageIsHide();
  else if (hidePrinterImage_)
    zepApplyMessage_ButtonVerticalConstraints_PrinterImageIsHide();
  else
    zepApplyMessage_ButtonVerticalConstraints_PrinterImageIsNotHide();
}

namespace {

// "V:[upper]-[okButton]": the OK button at the standard spacing below upper.
void okButtonBelow(const char* name, ui::View* upper, ui::Button* okButton) {
  // A dash without a number is the standard spacing of 8. Cancel needs no such constraint, since
  // its centre follows the OK button's.
  Layout::autoLayoutWithViewDictionary({{name, upper}, {"okButton", okButton}},
                                       std::string("V:[") + name + "]-[okButton]");
}

}  // namespace

void GuidanceSheetController::zepApplyMessage_ButtonVerticalConstraints_PrinterImageIsHide() {
  // The informative text is the lower of the two, so it decides where the buttons go if it is
  // there.
  if (informative_)
    okButtonBelow("informativeField", informativeField_.get(), okButton_.get());
  else if (message_)
    okButtonBelow("messageField", messageField_.get(), okButton_.get());
}

// Places the buttons below the taller of image and texts. Both begin at the same height, so
// comparing heights is enough. With an image of 64, a message of 18 and an informative text of 34,
// 18 + 10 + 34 = 62 picks the image; with 40 instead of 34 it is 68 and the text is picked.
void GuidanceSheetController::zepApplyMessage_ButtonVerticalConstraints_PrinterImageIsNotHide() {
  const double imageHeight = printerImage_ != nullptr ? printerImage_->frame().height() : 0;
  if (informative_ && informativeField_ != nullptr) {
    double textHeight = informativeField_->frame().height();
    if (message_)
      textHeight += (messageField_ != nullptr ? messageField_->frame().height() : 0) + kTextGap;
    // A tie goes to the text, so a missing image, counted as 0 high, is not chosen.
    if (textHeight >= imageHeight)
      okButtonBelow("informativeField", informativeField_.get(), okButton_.get());
    else
      okButtonBelow("imageView", printerImage_.get(), okButton_.get());
  } else if (message_ && messageField_ != nullptr) {
    // The same comparison for a message alone, without the gap of 10.
    if (messageField_->frame().height() >= imageHeight)
      okButtonBelow("messageField", messageField_.get(), okButton_.get());
    else
      okButtonBelow("imageView", printerImage_.get(), okButton_.get());
  }
}

void GuidanceSheetController::zepApplyMessage_CheckBox_ButtonConstraints_PrinterImageIsHide() {
  auto found = controls_.find("CheckBox");
  if (found == controls_.end() || found->second == nullptr) return;
  ui::View* checkBox = found->second.get();
  // Has to come before the formats: they take their container from the superview, and a box
  // without one would get no constraints.
  if (ui::View* content = contentView()) content->addSubview(found->second);
  // The left edge alone is tied, at the standard margin of 20; the box keeps its own width.
  Layout::autoLayoutWithViewDictionary({{"checkBox", checkBox}}, "|-[checkBox]");
  // The lowest text present, which the box goes under.
  ui::View* upper = informative_ ? static_cast<ui::View*>(informativeField_.get())
                    : message_   ? static_cast<ui::View*>(messageField_.get())
                                 : nullptr;
  // One chain of text, box and button, with the standard 8 between neighbours, takes the place of
  // okButtonBelow here.
  if (upper != nullptr)
    Layout::autoLayoutWithViewDictionary(
        {{"upper", upper}, {"checkBox", checkBox}, {"okButton", okButton_.get()}},
        "V:[upper]-[checkBox]-[okButton]");
  else
    Layout::autoLayoutWithViewDictionary({{"checkBox", checkBox}, {"okButton", okButton_.get()}},
                                         "V:[checkBox]-[okButton]");
}

}  // namespace caretaker
