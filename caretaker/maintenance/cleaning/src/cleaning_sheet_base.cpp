// What the cleaning sheets share: their texts, the titles of the group
// controls and the report of the chosen group.
#include <cstdio>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/maintenance/CleaningSheets.h"
#include "cleaning_sheet_layout.h"

namespace caretaker {

namespace ui = platform::ui;

// Fills a guidance sheet with the localized texts of one cleaning function and supplies the pieces
// a sheet built on it adds: group titles, wrapping texts, check boxes and their placement. The
// texts come from the localize object, the group keys from the printer information, and either may
// be null. zepPrepareCommonUI sets the texts before it lays out the buttons and the message. The
// free functions then hang further controls below the lowest text left. endWithGroup closes the
// round by handing the chosen group key to the sheet's owner through the context.
CleaningSheetBase::CleaningSheetBase(bool hidePrinterImage,
                                     std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                                     std::shared_ptr<VQPrinterInformation> printerInfo,
                                     std::shared_ptr<VQUtilityLocalizeCleaning> localize)
    : GuidanceSheetController(hidePrinterImage),
      cleaningInformation_(std::move(viewInfo)),
      printerInformation_(std::move(printerInfo)),
      localizeCleaning_(std::move(localize)) {}

// Without a localize object the sheet keeps the texts it already has, but the layout steps below
// still run.
void CleaningSheetBase::zepPrepareCommonUI(std::string_view function, bool showExtraButton) {
  if (localizeCleaning_ != nullptr) {
    const VQUtilityLocalizeCleaning& texts = *localizeCleaning_;
    setMessage(texts.guideMessage(function));
    const auto explanations = texts.guideExplanations(function);
    // The first explanation becomes the informative text and bottomText returns the second. An
    // empty list clears the informative text.
    setExplanation(explanations.empty() ? Text() : Text(explanations.front()));
    setOkButtonTitle(texts.guideOKButtonText(function));
    setCancelButtonTitle(texts.guideCancelButtonText(function));
  }
  // As the base sheet does: a button row wider than the sheet widens it.
  const ui::Size maximum = maxSheetSize();
  const double rowWidth = applyButtonConstraints();
  // With a maximum width of 400, a row of 420 gives a sheet 422 wide, while a row of exactly 400
  // changes nothing. The height stays at the maximum.
  if (maximum.width < rowWidth) setZep_sheetSize(ui::Size{rowWidth + 2, maximum.height});
  applyMessageConstraints();
  // A field without a string is taken out of the sheet altogether, which is why lowestText asks
  // for the strings and not for the fields.
  if (!zep_messageString() && zep_messageField() != nullptr)
    zep_messageField()->removeFromSuperview();
  if (!zep_informativeString() && zep_informativeField() != nullptr)
    zep_informativeField()->removeFromSuperview();
  if (zep_cancelButton() != nullptr) zep_cancelButton()->setHidden(!zep_cancelButtonTitle());
  if (zep_extraButton() != nullptr) zep_extraButton()->setHidden(!showExtraButton);
}

GuidanceSheetController::Text CleaningSheetBase::bottomText(std::string_view function) const {
  if (localizeCleaning_ == nullptr) return std::nullopt;
  const auto explanations = localizeCleaning_->guideExplanations(function);
  return explanations.size() > 1 ? Text(explanations[1]) : std::nullopt;
}

GuidanceSheetController::Text CleaningSheetBase::groupControlTitle(std::string_view function,
                                                                   std::string_view group) const {
  if (localizeCleaning_ == nullptr) return std::nullopt;
  const VQUtilityLocalizeCleaning& texts = *localizeCleaning_;
  if (group == kCleaningGroupAll) return texts.groupTitle(function, group);
  // For the title "Color" and the text "C, M, Y" the result is "Color   C, M, Y". A missing part
  // counts as empty, so the three blanks remain even when both are missing; an unknown group key
  // gives no title at all.
  const char* textKey = group == kCleaningGroup1   ? "ZEPUtilityCleaningGroup1Text"
                        : group == kCleaningGroup2 ? "ZEPUtilityCleaningGroup2Text"
                        : group == kCleaningGroup3 ? "ZEPUtilityCleaningGroup3Text"
                                                   : nullptr;
  if (textKey == nullptr) return std::nullopt;
  // Title, three blanks, text.
  return texts.groupTitle(function, group).value_or("") + "   " +
         texts.groupText(function, textKey).value_or("");
}

// Keeps the printer's order and any duplicates, and skips entries that are not strings. No printer
// information or no group list gives an empty result.
std::vector<std::string> CleaningSheetBase::groupKeys(std::string_view function) const {
  std::vector<std::string> keys;
  const platform::Array* groups =
      printerInformation_ != nullptr ? printerInformation_->cleaningGroups(function) : nullptr;
  if (groups == nullptr) return keys;
  for (const platform::Value& group : *groups)
    if (const std::string* key = group.asString()) keys.push_back(*key);
  return keys;
}

std::shared_ptr<ui::TextField> CleaningSheetBase::addWrappingText(const Text& text, double width) {
  if (!text) return nullptr;
  auto field = makeTextFieldVariableVerticalWithFrame(ui::makeRect(0, 0, width, 0), text,
                                                      std::nullopt);
  VQUtilityAutoLayoutManager::fixCurrentAlignmentRectWithView(field.get());
  return field;
}

void CleaningSheetBase::endWithGroup(ui::Window* mainWindow, long code,
                                     platform::Dictionary* context, const Text& group) {
  // reportedGroup in the cleaning view reads this entry back, and takes a null context as no
  // group.
  if (group && context != nullptr) {
    context->set(kCleaningGroupKey, *group);
  } else {
    context = nullptr;  // nothing chosen: the owner gets no context at all
  }
  GuidanceSheetController::didEndGuide(mainWindow, code, context);
}

namespace cleaningsheets {

// %g drops trailing zeros and keeps six significant digits, so 168.0 becomes "168". From a million
// on it switches to an exponent ("1e+06"), so distances have to stay below that.
std::string formatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}


std::shared_ptr<ui::Button> groupCheckBox(const GuidanceSheetController::Text& title,
                                          std::string_view group) {
  auto box = ui::Button::checkBox(title.value_or(""));
  box->setFont(ui::Font::systemFont(ui::Font::systemFontSizeForControlSize(ui::ControlSize::Regular)));
  box->setAlignment(ui::TextAlignment::Natural);
  box->setImagePosition(imageSideOfLayoutDirection());
  box->cell().setRepresentedObject(platform::Value(std::string(group)));
  box->setIdentifier(std::string(group));
  // Comes after the title and the font, since the fitted size depends on both.
  box->sizeToFit();
  return box;
}

ui::CellImagePosition imageSideOfLayoutDirection() {
  const bool leftToRight = ui::Application::shared().userInterfaceLayoutDirection() ==
                           ui::LayoutDirection::LeftToRight;
  return leftToRight ? ui::CellImagePosition::ImageLeft : ui::CellImagePosition::ImageRight;
}

ui::View* lowestText(GuidanceSheetController& sheet) {
  if (sheet.zep_informativeString()) return sheet.zep_informativeField();
  if (sheet.zep_messageString()) return sheet.zep_messageField();
  return nullptr;
}

// upper may be the null that lowestText returns for a sheet without texts. In that form "|" means
// the superview's edge, so view must already have a superview.
void placeBelow(ui::View* upper, ui::View* view) {
  using Layout = VQUtilityAutoLayoutManager;
  if (upper != nullptr)
    Layout::autoLayoutWithViewDictionary({{"upper", upper}, {"view", view}}, "V:[upper]-[view]");
  else
    Layout::autoLayoutWithViewDictionary({{"view", view}}, "V:|-(20)-[view]");
}

void leadingWith(ui::View* view, ui::View* reference) {
  using Layout = VQUtilityAutoLayoutManager;
  if (reference != nullptr)
    Layout::autoLayoutSpaceWithItem(view, reference, ui::LayoutAttribute::Leading,
                                    ui::LayoutRelation::Equal, 0);
  else
    Layout::autoLayoutWithViewDictionary({{"view", view}}, "|-(20)-[view]");
}

}  // namespace cleaningsheets

}  // namespace caretaker
