// The platen and sheet cleaning sheets: the function's picture below the
// texts and its instructions beside the picture.
#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/maintenance/CleaningSheets.h"
#include "cleaning_sheet_layout.h"
#include "platform/ui/image.h"

namespace caretaker {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;
using namespace cleaningsheets;

// Shows a function's picture below the common texts, with its instructions to the right or left as
// the layout direction has it, and ends without an ink group. The base class does the whole layout
// in awakeFromNib and asks pictureName for the image; the two derived classes supply only the
// function key and the picture's name. The picture is placed first because its width decides how
// much room the instructions get to wrap in.
CleaningPictureSheetController::CleaningPictureSheetController(
    std::string function, std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo,
    std::shared_ptr<VQUtilityLocalizeCleaning> localize)
    : CleaningSheetBase(true, std::move(viewInfo), std::move(printerInfo), std::move(localize)),
      function_(std::move(function)) {}

double CleaningPictureSheetController::zepProcessTextWidthWithImageRect(ui::Rect imageRect) {
  // What is left of the widest sheet after the picture, both outer margins and the gap between
  // picture and text. With a sheet of 500, a picture 120 wide, a margin of 20 and a spacing of 8,
  // the text gets 500 - 120 - 40 - 8 = 332.
  return maxSheetSize().width - imageRect.width() - 2 * kMargin - kSpacing;
}

void CleaningPictureSheetController::awakeFromNib() {
  zepPrepareCommonUI(function_, false);
  ui::View* text = lowestText(*this);

  // A missing picture is an empty one of size zero.
  const Text name = pictureName();
  std::shared_ptr<ui::Image> image = name ? ui::Image::named(*name) : nullptr;
  const ui::Size imageSize = image != nullptr ? image->size() : ui::Size{};
  // The view is made even without an image, so the constraints below have an item to refer to; at
  // width zero the instructions get the picture's share of the width too.
  picture_ = std::make_shared<ui::ImageView>(ui::makeRect(0, 0, imageSize.width, imageSize.height));
  picture_->setImage(std::move(image));
  picture_->setIdentifier("zep_picture");
  contentView()->addSubview(picture_);
  Layout::fixCurrentAlignmentRectWithView(picture_.get());
  placeBelow(text, picture_.get());
  leadingWith(picture_.get(), text);

  instructions_ =
      addWrappingText(bottomText(function_), zepProcessTextWidthWithImageRect(picture_->frame()));
  // OK has to clear the taller of the two columns. The picture counts as the lowest view until the
  // instructions prove at least as tall; this comparison works because their tops are aligned.
  ui::View* lowest = picture_.get();
  if (instructions_ != nullptr) {
    instructions_->setIdentifier("zep_instructions");
    Layout::autoLayoutWithViewDictionary(
        {{"picture", picture_.get()}, {"instructions", instructions_.get()}},
        "[picture]-(8)-[instructions]");
    Layout::autoLayoutSpaceWithItem(instructions_.get(), picture_.get(), ui::LayoutAttribute::Top,
                                    ui::LayoutRelation::Equal, 0);
    // Equally tall: below the text.
    if (instructions_->frame().height() >= imageSize.height) lowest = instructions_.get();
  }
  placeBelow(lowest, zep_okButton());
}

void CleaningPictureSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                                 platform::Dictionary*) {
  // The choice here is only between the end codes, so the context is not passed on and no group is
  // reported.
  endWithGroup(mainWindow, code, nullptr, std::nullopt);
}

// The name of the picture is not passed to the base constructor. The base calls pictureName later,
// from awakeFromNib, when the override of the finished object can be reached.
PlatenOpeningSheetController::PlatenOpeningSheetController(
    std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo,
    std::shared_ptr<VQUtilityLocalizeCleaning> localize)
    : CleaningPictureSheetController("ZEPUtilityPlatenCleaning", std::move(viewInfo),
                                     std::move(printerInfo), std::move(localize)) {}

GuidanceSheetController::Text PlatenOpeningSheetController::pictureName() const {
  // Without printer information there is no name, and awakeFromNib then shows the empty picture.
  return zep_printerInformation() != nullptr ? zep_printerInformation()->platenCleaningBMP()
                                             : std::nullopt;
}

SheetCleaningSheetController::SheetCleaningSheetController(
    std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo,
    std::shared_ptr<VQUtilityLocalizeCleaning> localize)
    : CleaningPictureSheetController("ZEPUtilitySheetCleaning", std::move(viewInfo),
                                     std::move(printerInfo), std::move(localize)) {}

GuidanceSheetController::Text SheetCleaningSheetController::pictureName() const {
  return zep_printerInformation() != nullptr ? zep_printerInformation()->sheetCleaningBMP()
                                             : std::nullopt;
}

}  // namespace caretaker
