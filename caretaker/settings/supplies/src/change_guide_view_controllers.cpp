// The change panels: function rows and their guide sheets.
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/answer_of.h"
#include "caretaker/supplies/ChangeGuideViewControllers.h"
#include "platform/ui/image.h"
#include "panel_support.h"
#include "text_compare.h"

namespace caretaker::supplies {

namespace {
// Builds one row for each named function the printer supports, with a picture button, a title and
// a text, and opens a guide sheet when a button is clicked. The base class lays out the rows and
// shows the sheet. The two derived panels differ in what they pass to createUI from their
// constructors: the printer's function list, and a rule that turns a function name into the guide
// to show.
constexpr std::string_view kChangeBlack = "ZEPUtilityChangeBlackInkTank";
constexpr std::string_view kChangeColour = "ZEPUtilityChangeColorInkTank";
constexpr std::string_view kChangeAllColours = "ZEPUtilityChangeAllColorInkTank";
constexpr std::string_view kChangeCartridge = "ZEPUtilityChangeCartridge";
}  // namespace

ChangeGuideViewController::ChangeGuideViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {}

// Without a function list the panel stays empty. The guide rule runs once per row while the panel
// is built, not at the click.
void ChangeGuideViewController::createUI(
    const platform::Array* functions,
    const std::function<std::optional<std::string>(const std::string&)>& guideOf) {
  if (functions == nullptr) return;
  const auto* layout = this->layout();
  const VQUtilityFunctionTexts* texts = this->texts();
  for (std::size_t i = 0; i < functions->size(); ++i) {
    const std::string* function = (*functions)[i].asString();
    // A skipped entry still uses up its index, so its row stays blank and the later rows keep
    // their places: with a text, a number and a text, rows 0 and 2 are filled.
    if (function == nullptr) continue;
    const auto imageName =
        answerOf(layout, &VQUtilityFunctionButtonInformation::buttonImage, *function);
    const auto guide = guideOf(*function);
    Button* button = buttonToViewWithFrame(
        answerOf(layout, &VQUtilityFunctionButtonInformation::functionButtonRectAtIndex, i),
        imageName ? platform::ui::Image::named(*imageName) : nullptr, nullptr);
    // Without a button the row's title and text are left out too.
    if (button == nullptr) continue;
    // A function without a guide keeps its button, but a click does nothing. The closure takes its
    // own copy of the name, since the local one ends with this pass of the loop.
    if (guide) {
      button->setAction("changeGuide:",
                        [this, guide = *guide](platform::ui::Object*) { showChangeGuide(guide); });
    }
    buttons_.push_back(button);
    makeTextFieldWithFrame(
        answerOf(layout, &VQUtilityFunctionButtonInformation::buttonTitleRectAtIndex, i),
        answerOf(texts, &VQUtilityFunctionTexts::buttonTitle, *function), std::nullopt);
    makeTextFieldWithFrame(
        answerOf(layout, &VQUtilityFunctionButtonInformation::textRectAtIndex, i),
        answerOf(texts, &VQUtilityFunctionTexts::buttonText, *function), std::nullopt);
  }
}

// The name passed in is the guide's, not necessarily the row's; all three texts of the sheet are
// looked up under it.
void ChangeGuideViewController::showChangeGuide(const std::string& function) {
  const VQUtilityFunctionTexts* texts = this->texts();
  GuidanceSheetRequest request;
  request.hidePrinterImage = true;
  request.messageString = answerOf(texts, &VQUtilityFunctionTexts::guideMessage, function);
  request.okButtonTitle = answerOf(texts, &VQUtilityFunctionTexts::guideOKButtonText, function);
  request.cancelButtonTitle =
      answerOf(texts, &VQUtilityFunctionTexts::guideCancelButtonText, function);
  // OK and Cancel end alike: the return code is ignored and the panel lets go of the sheet, as the
  // guide only informs.
  request.didEnd = [this](GuidanceSheetController*, long) { setZep_guidanceSheet(nullptr); };
  showGuidanceOfView(*this, std::move(request));
}

ChangeInkTankViewController::ChangeInkTankViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : ChangeGuideViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                                mainView) {
  // Without printer information the list is null and createUI adds no rows.
  createUI(zep_printerInformation() ? zep_printerInformation()->changeInkTankSupportFunctions()
                                    : nullptr,
           [](const std::string& function) { return guideOfFunction(function); });
}

// Letter case is ignored, but the result has the constant's spelling, under which the texts are
// looked up. A name that is neither black nor colour gets the guide for all colours, so each row
// here has one.
std::string ChangeInkTankViewController::guideOfFunction(const std::string& function) {
  if (equalIgnoringCase(function, kChangeBlack)) return std::string(kChangeBlack);
  if (equalIgnoringCase(function, kChangeColour)) return std::string(kChangeColour);
  return std::string(kChangeAllColours);
}

ChangeQKCartridgeViewController::ChangeQKCartridgeViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : ChangeGuideViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                                mainView) {
  createUI(zep_printerInformation() ? zep_printerInformation()->changeQKCartridgeSupportFunctions()
                                    : nullptr,
           [](const std::string& function) { return guideOfFunction(function); });
}

std::optional<std::string> ChangeQKCartridgeViewController::guideOfFunction(
    const std::string& function) {
  // Unlike the ink tank panel there is no fallback: another function gives no guide, and its
  // button stays without an action.
  if (equalIgnoringCase(function, kChangeCartridge)) return std::string(kChangeCartridge);
  return std::nullopt;
}

}  // namespace caretaker::supplies
