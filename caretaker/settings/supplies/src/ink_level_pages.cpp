// The ink level panel's pages and sheets: the about-ink page by head
// region, the printer's ink message, the EID sheet with its show-once
// choice, and the ink purchase page.
#include <cinttypes>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/supplies/InkLevelViewController.h"
#include "caretaker/supplies/ink_level_rules.h"
#include "platform/core/bundle.h"
#include "platform/core/preferences.h"
#include "platform/core/system.h"
#include "platform/core/text_format.h"
#include "platform/ui/application.h"
#include "printercore/manual_urls.h"
#include "servicekit/Servicekit2.h"
#include "text_compare.h"

namespace caretaker::supplies {

namespace {

// Opens the web pages and shows the sheets that belong to the ink level panel. The about-ink page
// is found from a number in the PPD file or from the printer's head region; the ink message is
// shown as the maintenance object gives it; and the EID sheet leads to the purchase page, or is
// skipped if the user chose so earlier. The PPD numbers are read anew at each use. A sheet that
// ends clears the panel's guidance sheet, whichever button was clicked.
constexpr std::string_view kDFRegion = "ZEPUtilityHRI_DF";

// The manual's language of the program's first localization.
std::string manualLanguage() {
  auto bundle = platform::Bundle::mainBundle();
  if (bundle) {
    const auto localizations = (*bundle)->preferredLocalizations();
    // Only the first localization counts, under its old or its short name; German further down the
    // list still gives "en", as does a missing bundle.
    if (!localizations.empty() &&
        (localizations.front() == "German" || localizations.front() == "de"))
      return "de";
  }
  return "en";
}

// The program's version, as its bundle gives it.
std::string programVersion() {
  auto bundle = platform::Bundle::mainBundle();
  // Without a bundle the version is empty, and the show-once key then ends in a dot.
  if (!bundle) return {};
  return (*bundle)->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
}

}  // namespace

// ---- The about-ink page.

std::int64_t InkLevelViewController::zepHRIInformationFromPPD() const {
  // A file without the number gives kNoHRI, which zepAboutButtonEnabled tests for.
  return VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVHRIInfo",
                                                        zep_printerInformation()->ppdFilePath())
      .value_or(kNoHRI);
}

std::optional<std::string> InkLevelViewController::anchorWithHeadRegion(
    std::string_view key) const {
  // Takes two steps, from the key to an anchor region and from there to the model's anchor; either
  // can end without a result.
  const auto region = anchorRegionWithHeadRegion(key);
  if (!region) return std::nullopt;
  return zep_printerInformation()->aboutInkAnchor(*region);
}

std::optional<std::string> InkLevelViewController::zepAnchorWithDecimalHRIString(
    std::string_view decimal) const {
  const auto key = headRegionWithDecimalHRI(decimal);
  return key ? anchorWithHeadRegion(*key) : std::nullopt;
}

// Whether the printer's first head region is the one with its own pages.
static bool firstHeadRegionIsDF(servicekit::Servicekit2* maintenance) {
  if (maintenance == nullptr) return false;
  // The value stays in a local because the list and its first entry are pointers into it. An
  // answer that is no list, is empty or does not start with a text counts as no.
  const platform::Value regions = maintenance->supportHeadRegions();
  const platform::Array* list = regions.asArray();
  if (list == nullptr || list->empty()) return false;
  const std::string* first = list->front().asString();
  return first != nullptr && equalIgnoringCase(*first, kDFRegion);
}

bool InkLevelViewController::zepAboutButtonEnabled() const {
  // Above this feature level the stored number alone decides. At or below it, either the first
  // head region or an anchor found from the number enables the button. inkHelpURL branches in the
  // same order, and the two have to stay in step so that an enabled button leads to a page.
  if (zep_printerInformation()->printerFeatureLevel() > kPPDHRIAbove) {
    const std::int64_t hri = zepHRIInformationFromPPD();
    return hri != kNoHRI && hri != kHRIWithoutPage;
  }
  if (firstHeadRegionIsDF(zep_printerMaintenance().get())) return true;
  return zepAnchorWithDecimalHRIString(std::to_string(zepHRIInformationFromPPD())).has_value();
}

std::optional<std::string> InkLevelViewController::inkHelpURL() const {
  const auto& printer = *zep_printerInformation();
  const std::string language = manualLanguage();
  // Newer models pass the number itself to the address; older ones need an anchor first.
  if (printer.printerFeatureLevel() > kPPDHRIAbove)
    return ZEPUtilsCreateWebManualInkInfoURLString(static_cast<std::int16_t>(printerModelID()),
                                                   std::to_string(zepHRIInformationFromPPD()),
                                                   language);
  std::optional<std::string> anchor;
  if (firstHeadRegionIsDF(zep_printerMaintenance().get())) {
    // This head region does not use the stored number: the "Japan" anchor is tried first, then
    // "Other" if that is missing or empty.
    anchor = printer.aboutInkAnchor("Japan");
    if (!anchor || anchor->empty()) anchor = printer.aboutInkAnchor("Other");
  } else {
    anchor = zepAnchorWithDecimalHRIString(std::to_string(zepHRIInformationFromPPD()));
  }
  // An empty anchor counts as none, so zepShowInkHelp opens nothing.
  if (!anchor || anchor->empty()) return std::nullopt;
  return ZEPUtilsCreateWebManualOldInkInfoURLString(*anchor, printer.cueName().value_or(""),
                                                    language);
}

void InkLevelViewController::zepShowInkHelp() {
  if (const auto url = inkHelpURL()) platform::ui::Application::shared().openURL(*url);
}

// ---- The printer's ink message.

void InkLevelViewController::inkDetailsButtonClick() {
  const auto& maintenance = zep_printerMaintenance();
  const platform::Value message = maintenance ? maintenance->inkMessage() : platform::Value();
  // Without a maintenance object, or with an answer that is not text, the sheet still opens, with
  // its heading but no message.
  showInkMessageSheet(message.asString() ? std::optional<std::string>(*message.asString())
                                         : std::nullopt);
}

void InkLevelViewController::showInkMessageSheet(const std::optional<std::string>& message) {
  GuidanceSheetRequest request;
  request.hidePrinterImage = false;
  request.messageString = text({"InkMessage", "GuideMsg"});
  request.informativeString = message;
  request.okButtonTitle = text({"InkMessage", "GuideBtnOK"});
  request.hiddenCancelButton = true;
  request.didEnd = [this](GuidanceSheetController*, long) {
    // Clears the selected function as well as the sheet, so the panel no longer counts one as
    // chosen.
    selectedFunction_ = 0;
    setZep_guidanceSheet(nullptr);
  };
  showGuidanceOfView(*this, std::move(request));
}

// ---- The EID sheet and the purchase page.

bool InkLevelViewController::zep_isEIDEnabled() const {
  // Asks whether the number is there, not what it is: a stored 0 still counts as enabled.
  // zep_pdrInformation returns 0 in both cases, so it cannot replace this test.
  return VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVPDRInfo",
                                                        zep_printerInformation()->ppdFilePath())
      .has_value();
}

std::int64_t InkLevelViewController::zep_pdrInformation() const {
  return VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVPDRInfo",
                                                        zep_printerInformation()->ppdFilePath())
      .value_or(0);
}

// The choice is kept per user under the model and the program's version,
// so a new version asks again.
static std::string showOnceKey(std::int64_t modelID) {
  // Model 500 with version 2.1 gives "ShowOnce.500.2.1".
  return "ShowOnce." + std::to_string(modelID) + "." + programVersion();
}

bool InkLevelViewController::checkBoxShowOnceValueFromContainer() const {
  const platform::Dictionary stored =
      platform::UserDefaults::standard().dictionary(showOnceKey(printerModelID()));
  return stored.get("EID").intValue() != 0;
}

void InkLevelViewController::saveShowOnceValueToContainerWithState(long state) const {
  const std::string key = showOnceKey(printerModelID());
  // The stored dictionary is read first and only "EID" replaced, so other entries under the same
  // key survive.
  platform::Dictionary stored = platform::UserDefaults::standard().dictionary(key);
  stored.set("EID", std::to_string(state));
  (void)platform::UserDefaults::standard().set(key, platform::Value(std::move(stored)));
}

void InkLevelViewController::showEIDSheet() {
  // A user who ticked the box earlier goes straight to the page.
  if (checkBoxShowOnceValueFromContainer()) {
    showInkPurchasePage();
    return;
  }
  const auto okTitle = text({"InkEID", "GuideBtnOK"});
  auto checkBox = platform::ui::Button::checkBox(
      text({"InkEID", "CheckBoxShowOnce"}).value_or(""),
      platform::ui::Rect{layout() ? layout()->eIDCheckBoxOrigin() : platform::ui::Point{}, {}});
  checkBox->setFont(platform::ui::Font::systemFont(
      platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Regular)));
  checkBox->setAlignment(platform::ui::TextAlignment::Natural);
  // In a right-to-left interface the box stands to the right of its text.
  checkBox->setImagePosition(platform::ui::Application::shared().userInterfaceLayoutDirection() ==
                                     platform::ui::LayoutDirection::RightToLeft
                                 ? platform::ui::CellImagePosition::ImageRight
                                 : platform::ui::CellImagePosition::ImageLeft);
  // The check box was made with an origin but no size, so it is fitted once its font and image
  // position are set.
  checkBox->sizeToFit();
  // The guide text is a translation: the filler inserts the OK title twice
  // and never reads it as a printf format.
  const std::string guide = platform::fillTextFormat(text({"InkEID", "GuideExtra"}).value_or(""),
                                                     {okTitle.value_or(""), okTitle.value_or("")});
  auto sheet = std::make_shared<GuidanceSheetController>(
      true, layout() ? layout()->eIDsheetSize() : platform::ui::Size{}, std::nullopt, guide,
      okTitle, text({"InkEID", "GuideBtnCancel"}), checkBox);
  sheet->setZep_mainWindow(zep_window());
  sheet->okButtonSetDefault();
  sheet->setHiddenExtraButton(true);
  // The end handler is set, and the panel holds the sheet, before it is shown: the local pointer
  // ends with this method while the sheet may still be open.
  sheet->setEndGuidance(this, [this](GuidanceSheetController& ended, platform::Dictionary*) {
    endEIDSheet(&ended, ended.returnCode());
  });
  setZep_guidanceSheet(sheet);
  sheet->showGuidance();
}

void InkLevelViewController::endEIDSheet(GuidanceSheetController* sheet, long returnCode) {
  // The sheet is released below: whatever is needed of it is read first.
  const auto keep = zep_guidanceSheet();
  // Cancelling opens no page and does not save the tick, even if the box was ticked.
  if (returnCode == 1 && sheet != nullptr) {
    const auto& controls = sheet->zep_controlsDictionary();
    const auto found = controls.find("CheckBox");
    // A missing control, or one that is no button, gives null: no choice is saved, but the page
    // still opens.
    const auto* box = found != controls.end()
                          ? dynamic_cast<const platform::ui::Button*>(found->second.get())
                          : nullptr;
    if (box != nullptr && box->state() != 0) saveShowOnceValueToContainerWithState(1);
    showInkPurchasePage();
  }
  // The local copy keeps the sheet alive until this method returns, although the panel lets go of
  // it here.
  setZep_guidanceSheet(nullptr);
}

void InkLevelViewController::showInkPurchasePage() {
  const auto& maintenance = zep_printerMaintenance();
  const platform::OSVersion os = platform::osVersion();
  PurchasePageRequest request;
  request.host = ZEPUtilsManualRedirectHost();
  request.pdr = zep_pdrInformation();
  request.modelName = zep_printerInformation()->modelName().value_or("");
  request.osMajor = os.major;
  request.osMinor = os.minor;
  request.osPatch = os.patch;
  // Without a maintenance object the ink colours and the head region keep the request's initial
  // values, and the page opens all the same.
  if (maintenance != nullptr) {
    request.inkLowColour = maintenance->eidInkLowColor();
    request.inkOutColour = maintenance->eidInkOutColor();
    request.headRegion = maintenance->eidHeadRegion();
  }
  platform::ui::Application::shared().openURL(inkPurchasePageURL(request));
}

}  // namespace caretaker::supplies
