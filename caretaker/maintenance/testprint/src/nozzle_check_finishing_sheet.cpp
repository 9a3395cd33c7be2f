// The nozzle-check result sheet: the two sample pictures side by side under
// the texts, their explanations starting at one height, the page-range
// label and the buttons below the taller explanation.
#include "caretaker/testprint/NozzleCheckFinishingSheetController.h"

#include <cstdio>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "platform/ui/image.h"

namespace caretaker::testprint {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;

namespace {

// The layout strings below spell this distance as (20), so both must change together or the
// computed sheet width no longer fits the constraints.
constexpr double kPictureEdge = 20;        // pictures from the sheet's edges
constexpr double kPictureGap = 10;  // between a picture and its explanation
// This enters only the sheet's width. No constraint joins the two pictures; the gap is what
// remains after each is pinned to its own edge.
constexpr double kBetweenPictures = 10;
constexpr std::int64_t kPagesPerBlock = 50;

}  // namespace

NozzleCheckFinishingSheetController::NozzleCheckFinishingSheetController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    Text cartridgeType, bool imageLess, std::int64_t printNumber)
    : GuidanceSheetController(true),
      viewInfo_(std::move(viewInfo)),
      printerInfo_(std::move(printerInfo)),
      localize_(std::move(localize)),
      cartridgeType_(std::move(cartridgeType)),
      imageLess_(imageLess),
      printNumber_(printNumber) {}

std::string NozzleCheckFinishingSheetController::pageRangeText(std::int64_t printCount) {
  // A count that closes a block (50, 100, ...) belongs to that block.
  std::int64_t count = printCount;
  // The lower bound keeps 0 in the first block. Counts 1 to 50 give "1-50 Pages", 51 and 100 both
  // give "51-100 Pages"; without the step back, 100 would give "101-150 Pages".
  if (count >= kPagesPerBlock && count % kPagesPerBlock == 0) count -= kPagesPerBlock;
  const std::int64_t first = count / kPagesPerBlock * kPagesPerBlock;
  char text[64];
  std::snprintf(text, sizeof text, "%lld-%lld Pages", static_cast<long long>(first + 1),
                static_cast<long long>(first + kPagesPerBlock));
  return text;
}

GuidanceSheetController::Text NozzleCheckFinishingSheetController::patternText(
    const char* key) const {
  if (localize_ == nullptr) return std::nullopt;
  return localize_->localizeStringWithKeyArray(
      {"ZEPUtilityNozzleCheck", "ZEPUtilityCheckNozzleCheckPattern", key});
}

GuidanceSheetController::Text NozzleCheckFinishingSheetController::explanation(
    const char* number) const {
  if (localize_ == nullptr) return std::nullopt;
  const auto byCartridge = localize_->localizeStringDicWithKeyArray(
      {"ZEPUtilityNozzleCheck", "ZEPUtilityCheckNozzleCheckPattern", "GuideExtra", number});
  if (!byCartridge) return std::nullopt;
  // The cartridge's own text comes first, and "Normal" serves both a missing cartridge type and a
  // type without an entry. An entry that is not a string gives no text and does not fall back to
  // "Normal".
  const platform::Value* entry = cartridgeType_ ? byCartridge->find(*cartridgeType_) : nullptr;
  if (entry == nullptr) entry = byCartridge->find("Normal");
  if (entry == nullptr || !entry->isString()) return std::nullopt;
  return *entry->asString();
}

void NozzleCheckFinishingSheetController::awakeFromNib() {
  // The image-less sheet ends in the base class's awakeFromNib. The picture sheet does not call it
  // and applies the button and message constraints itself.
  if (imageLess_)
    createImageLessUI();
  else
    zepCreateUI_Normal();
}

void NozzleCheckFinishingSheetController::createImageLessUI() {
  setMessage(patternText("GuideMsg"));
  setExplanation(explanation("1"));
  setOkButtonTitle(patternText("GuideBtnOK"));
  setCancelButtonTitle(patternText("GuideBtnCancel"));
  setExtraButtonTitle(patternText("GuideBtnInitialCheck"));
  // The base layout; the extra button has no target, so it asks the view
  // for its initial-check help and the sheet stays open.
  GuidanceSheetController::awakeFromNib();
}

std::shared_ptr<ui::ImageView> NozzleCheckFinishingSheetController::zepPrepareImageView(
    const char* entry, const char* key) {
  // Missing printer information, a missing name and an image that cannot be loaded all give null.
  // The callers take null as "no picture" and lay out the rest without it.
  if (printerInfo_ == nullptr) return nullptr;
  const auto name = printerInfo_->nozzleCheckPatternBMP(entry, cartridgeType_);
  auto image = name ? ui::Image::named(*name) : nullptr;
  if (image == nullptr) return nullptr;
  // The view takes the image's own size, since the sheet width and the text positions are later
  // computed from its frame.
  auto view = std::make_shared<ui::ImageView>(ui::Rect{{0, 0}, image->size()});
  view->setImage(image);
  view->setIdentifier(key);
  addControlObject(view, std::string(key));
  return view;
}

std::shared_ptr<ui::TextField> NozzleCheckFinishingSheetController::zepPrepareTextField(
    ui::ImageView* image, const char* number, const char* key) {
  // An explanation belongs to its picture: without the picture there is no width to wrap to, and
  // the text is left out.
  if (image == nullptr) return nullptr;
  const double width = Layout::alignmentCurrentRectWithView(image).width();
  // The width is fixed to the picture's and the height starts at zero, because the wrapped text
  // decides it.
  auto field = makeTextFieldVariableVerticalWithFrame(ui::makeRect(0, 0, width, 0),
                                                      explanation(number), std::nullopt);
  // A field that did not end up in a view cannot take constraints, so it counts as not made.
  if (field == nullptr || field->superview() == nullptr) return nullptr;
  field->setIdentifier(key);
  return field;
}

double NozzleCheckFinishingSheetController::zepSheetWidthWithOKImageView() const {
  const double ngWidth = ngImage_ != nullptr ? ngImage_->frame().width() : 0;
  // The gap between the pictures is counted even when one is missing. Pictures 200 and 180 wide
  // give 200 + 40 + 10 + 180 = 430; the NG picture alone gives 230.
  if (okImage_ == nullptr) return 2 * kPictureEdge + kBetweenPictures + ngWidth;
  return okImage_->frame().width() + 2 * kPictureEdge + kBetweenPictures + ngWidth;
}

void NozzleCheckFinishingSheetController::zepPrepareMessage_Normal() {
  setMessage(patternText("GuideMsg"));
  setExplanation(explanation("1"));
  setOkButtonTitle(patternText("GuideBtnOK"));
  setCancelButtonTitle(patternText("GuideBtnCancel"));
  // This sheet offers no extra button: the title is cleared here and both extra buttons are hidden
  // below.
  setExtraButtonTitle(std::nullopt);
  applyButtonConstraints();
  applyMessageConstraints();
  if (zep_extraButton() != nullptr) zep_extraButton()->setHidden(true);
  if (zep_extra2Button() != nullptr) zep_extra2Button()->setHidden(true);
  // Fields without text leave the sheet only after the constraints are applied.
  // zepPlaceControls_Normal tests the same strings, so it does not anchor to a removed field.
  if (!zep_messageString() && zep_messageField() != nullptr)
    zep_messageField()->removeFromSuperview();
  if (!zep_informativeString() && zep_informativeField() != nullptr)
    zep_informativeField()->removeFromSuperview();
}

void NozzleCheckFinishingSheetController::zepCreateUI_Normal() {
  // The order matters: the explanations take their width from the pictures, the sheet width is
  // summed from both pictures, and the placement needs the message texts and the page label in
  // place.
  okImage_ = zepPrepareImageView("OK", kOKImageKey);
  ngImage_ = zepPrepareImageView("NG", kNGImageKey);
  okText_ = zepPrepareTextField(okImage_.get(), "2", kOKTextKey);
  ngText_ = zepPrepareTextField(ngImage_.get(), "3", kNGTextKey);
  // A print number of -1 means no page range; pageRange_ then stays unset and the placement skips
  // it.
  if (printNumber_ != -1) {
    pageRange_ = makeTextFieldHorizontalWithFrame(ui::Rect{}, getPrintNumber(), std::nullopt);
    pageRange_->setIdentifier(kPageRangeKey);
  }
  setZep_sheetSize(ui::Size{zepSheetWidthWithOKImageView(), 0});
  zepPrepareMessage_Normal();
  zepPlaceControls_Normal();
}

void NozzleCheckFinishingSheetController::zepPlaceControls_Normal() {
  // The controls hang under the lowest text present: the informative text, else the message, else
  // nothing, in which case the pictures are pinned to the top of the sheet.
  ui::View* anchor = zep_informativeString() ? static_cast<ui::View*>(zep_informativeField())
                     : zep_messageString()   ? static_cast<ui::View*>(zep_messageField())
                                             : nullptr;
  // The gap text carries its own closing dash: "(10)-" builds "V:[upper]-(10)-[lower]", while an
  // empty gap builds "V:[upper]-[lower]", the standard spacing. A null view on either side makes
  // the call do nothing.
  auto below = [](ui::View* upper, ui::View* lower, const std::string& gap) {
    if (upper == nullptr || lower == nullptr) return;
    Layout::autoLayoutWithViewDictionary({{"upper", upper}, {"lower", lower}},
                                         "V:[upper]-" + gap + "[lower]");
  };
  for (ui::View* image : {static_cast<ui::View*>(okImage_.get()),
                          static_cast<ui::View*>(ngImage_.get())}) {
    if (image == nullptr) continue;
    // The picture's present size is fixed before it is tied to its neighbours, so the constraints
    // move it and do not stretch it.
    Layout::fixCurrentAlignmentRectWithView(image);
    if (anchor != nullptr)
      below(anchor, image, "");
    else
      Layout::autoLayoutWithViewDictionary({{"image", image}}, "V:|-(20)-[image]");
  }
  if (okImage_ != nullptr)
    Layout::autoLayoutWithViewDictionary({{"okImage", okImage_.get()}}, "|-(20)-[okImage]");
  if (ngImage_ != nullptr)
    Layout::autoLayoutWithViewDictionary({{"ngImage", ngImage_.get()}}, "[ngImage]-(20)-|");

  // Both explanations start at one height: 10 under the taller picture.
  const double okHeight = okImage_ != nullptr ? okImage_->frame().height() : 0;
  // A missing picture counts as height 0 and so cannot be the taller one unless both are missing.
  const double ngHeight = ngImage_ != nullptr ? ngImage_->frame().height() : 0;
  const double taller = std::max(okHeight, ngHeight);
  auto placeText = [&](ui::ImageView* image, ui::TextField* text, double height) {
    if (image == nullptr || text == nullptr) return;
    Layout::fixCurrentAlignmentRectWithView(text);
    char gap[32];
    // The shorter picture's text gets the difference added. With heights 120 and 100 the OK text
    // sits 10 under its picture and the NG text 30 under its own, so both start 130 below the
    // pictures' common top.
    std::snprintf(gap, sizeof gap, "(%g)-", kPictureGap + (taller - height));
    below(image, text, gap);
    Layout::autoLayoutSpaceWithItem(text, image, ui::LayoutAttribute::Leading,
                                    ui::LayoutRelation::Equal, 0);
  };
  placeText(okImage_.get(), okText_.get(), okHeight);
  placeText(ngImage_.get(), ngText_.get(), ngHeight);

  // The buttons under the taller explanation (the NG one when equal), or
  // under the taller picture when there is no explanation.
  ui::View* lowest = nullptr;
  // Comparing heights is enough to find the lower text because both start at the same height; the
  // same holds for the pictures, which share their top.
  if (okText_ != nullptr && ngText_ != nullptr)
    lowest = okText_->frame().height() > ngText_->frame().height() ? okText_.get() : ngText_.get();
  else if (ngText_ != nullptr || okText_ != nullptr)
    lowest = ngText_ != nullptr ? ngText_.get() : okText_.get();
  else if (okImage_ != nullptr || ngImage_ != nullptr)
    lowest = okHeight > ngHeight ? static_cast<ui::View*>(okImage_.get())
                                 : static_cast<ui::View*>(ngImage_ ? ngImage_.get() : okImage_.get());
  // With neither texts nor pictures, the message itself carries what follows.
  if (lowest == nullptr) lowest = anchor;
  if (pageRange_ != nullptr) {
    Layout::fixCurrentAlignmentRectWithView(pageRange_.get());
    Layout::autoLayoutWithViewDictionary({{"label", pageRange_.get()}}, "|-(20)-[label]");
    if (lowest != nullptr)
      below(lowest, pageRange_.get(), "");
    else
      Layout::autoLayoutWithViewDictionary({{"label", pageRange_.get()}}, "V:|-(20)-[label]");
    // The label becomes the lowest control, so the OK button is placed under it and not beside it.
    lowest = pageRange_.get();
  }
  // If nothing at all was laid out, the OK button gets no vertical constraint from here.
  if (lowest != nullptr) below(lowest, zep_okButton(), "");
}

}  // namespace caretaker::testprint
