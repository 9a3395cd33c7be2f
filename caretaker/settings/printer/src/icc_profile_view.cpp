// The ICC profile download panel: its row, the information sheet with its
// skip check box, and the download address.
#include <cinttypes>
#include <cstdio>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/answer_of.h"
#include "platform/core/bundle.h"
#include "platform/core/text_format.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "printer_settings/ICCProfileDLViewController.h"
#include "printercore/manual_urls.h"
#include "printercore/settings.h"

namespace caretaker::settings {

namespace {

namespace ui = platform::ui;

// Only this function name gets a working action in zepCreateUI; a different name in the printer's
// list still produces a row, but its button does nothing.
constexpr std::string_view kICCFunction = "ICCProfileDL";
// Both ways of storing the skip choice use this key, so after a change to it earlier choices are
// no longer found and the sheet appears again.
constexpr std::string_view kShowOnceKey = "ICC";
constexpr std::string_view kSheet = "ICCDLSheet";

// The main bundle's short version string; empty without one.
std::string applicationShortVersion() {
  // The bundle is optional and must be tested before it is dereferenced. The result accompanies
  // the skip choice both when it is read and when it is written on 10.7 and later, so both sides
  // have to take it from here.
  const auto bundle = platform::Bundle::mainBundle();
  return bundle ? (*bundle)->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue()
                : std::string();
}

// The choice is stored as decimal text such as "1" and read back as a number; a result other than
// zero counts as set.
bool isSet(const platform::Value& value) { return value.intValue() != 0; }

}  // namespace

// The result depends on the four arguments alone. For example, system 10.13.6, pdr 255 and model
// "AB 100" give OSV=M10.13.6, RES=FF and mdl=AB+100.
std::string iccProfileDownloadURL(std::string_view host, const platform::OSVersion& system,
                                  std::int32_t pdr, std::string_view modelName) {
  std::string model(modelName);
  for (char& c : model)
    if (c == ' ') c = '+';
  // A 64-bit value needs at most 16 hexadecimal digits and a terminator, 17 bytes, so the text is
  // never cut short.
  char res[24];
  // Widened with its sign: -1 is sixteen F.
  std::snprintf(res, sizeof res, "%" PRIX64,
                static_cast<std::uint64_t>(static_cast<std::int64_t>(pdr)));
  return "https://" + std::string(host) + "/go.cgi?FNC=ICCP&OSV=M" + std::to_string(system.major) +
         "." + std::to_string(system.minor) + "." + std::to_string(system.patch) + "&RES=" + res +
         "&KLM_SEP=0&mdl=" + model;
}

ICCProfileDLViewController::ICCProfileDLViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  // This has to follow the base constructor, which receives the shared objects that zepCreateUI
  // fetches through its accessors.
  zepCreateUI();
}

// Builds one row per supported function, constrains it against the row before, and sizes the view
// once the total height is known.
void ICCProfileDLViewController::zepCreateUI() {
  const auto& printer = zep_printerInformation();
  const auto* rects = layout();
  const platform::Array* functions = printer ? printer->iccProfileDLSupportFunctions() : nullptr;
  // Without a function list or a view the panel stays empty and its frame is left alone.
  if (functions == nullptr || zep_functionView() == nullptr) return;
  const auto& words = zep_localizeInformation();
  // Null for the first row, which has no row above it to be constrained against.
  View* prevButton = nullptr;
  TextField *prevTitle = nullptr, *prevText = nullptr;
  double height = 0;
  for (std::size_t i = 0; i < functions->size(); ++i) {
    const std::string function = (*functions)[i].stringValue();
    ui::Control::Action action;
    // The action captures this, so the controller must live as long as the button can be clicked.
    if (function == kICCFunction) action = [this](ui::Object*) { zepShowIccProfileDLSheet(); };
    const auto imageName =
        answerOf(rects, &VQUtilityICCProfileDLInformation::buttonImage, function);
    Button* button = buttonToViewWithFrame(
        answerOf(rects, &VQUtilityICCProfileDLInformation::functionButtonRectAtIndex, i),
        imageName ? ui::Image::named(*imageName) : nullptr, nullptr,
        action ? "zepShowIccProfileDLSheet" : "", std::move(action));
    if (button != nullptr) button->setIdentifier(function);
    TextField* title = makeTextFieldWithFrame(
        answerOf(rects, &VQUtilityICCProfileDLInformation::buttonTitleRectAtIndex, i),
        answerOf(words, &VQUtilityLocalize::localizeStringWithKeyArray,
                 VQUtilityLocalize::KeyPath{function, "Title"}),
        std::nullopt);
    TextField* text = makeTextFieldWithFrame(
        answerOf(rects, &VQUtilityICCProfileDLInformation::textRectAtIndex, i),
        answerOf(words, &VQUtilityLocalize::localizeStringWithKeyArray,
                 VQUtilityLocalize::KeyPath{function, "Text"}),
        std::nullopt);
    // The call attaches the row and also returns the height to add for it, so it must run exactly
    // once per row.
    height += applyFunctionButtonConstraintsWithButton(button, title, text, prevButton, prevTitle,
                                                       prevText);
    prevButton = button, prevTitle = title, prevText = text;
  }
  // Two rows that return 60 each give a view height of 40 + 120 = 160.
  ui::Rect frame = zep_functionView()->frame();
  frame.size.height = 40 + height;
  zep_functionView()->setFrame(frame);
  // Layout runs after the new frame is set, so the constraints are resolved against the final
  // height.
  zep_functionView()->layoutSubtreeIfNeeded();
}

// ---- The skip choice.

bool ICCProfileDLViewController::checkBoxShowOnceValue() const {
  const auto& printer = zep_printerInformation();
  platform::Value value;
  // The order of the tests matters: the printer is checked before it is used, and value is
  // examined only after the copy call reports success. Otherwise the answer is false and the sheet
  // is shown.
  return printer != nullptr &&
         VQUtilsCopyUtilityCurrentUserSettingsWithDeviceURI(
             static_cast<std::int16_t>(printer->modelID()),
             printer->deviceURI() ? printer->deviceURI()->c_str() : nullptr, kShowOnceKey, &value) &&
         isSet(value);
}
// Stores under the same model ID, device URI and key that checkBoxShowOnceValue reads; the two
// must change together. Without a printer nothing is stored.
void ICCProfileDLViewController::saveShowOnceValueWithState(long state) const {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  VQUtilsSetUtilityCurrentUserSettingsWithDeviceURI(
      static_cast<std::int16_t>(printer->modelID()),
      printer->deviceURI() ? printer->deviceURI()->c_str() : nullptr, kShowOnceKey,
      platform::Value(std::to_string(state)));
}
// The variant for 10.7 and later passes the application version in place of the device URI, so two
// queues of the same model make identical lookups.
bool ICCProfileDLViewController::checkBoxShowOnceValueFromContainer() const {
  const auto& printer = zep_printerInformation();
  platform::Value value;
  const std::string version = applicationShortVersion();
  return printer != nullptr &&
         VQUtilsCopyUtilityCurrentUserSettingsWithVersion(
             static_cast<std::int16_t>(printer->modelID()), version.c_str(), kShowOnceKey, &value) &&
         isSet(value);
}
void ICCProfileDLViewController::saveShowOnceValueToContainerWithState(long state) const {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  const std::string version = applicationShortVersion();
  VQUtilsSetUtilityCurrentUserSettingsWithVersion(static_cast<std::int16_t>(printer->modelID()),
                                                  version.c_str(), kShowOnceKey,
                                                  platform::Value(std::to_string(state)));
}

// ---- The sheet.

void ICCProfileDLViewController::zepShowIccProfileDLSheet() {
  // endICCSheet repeats this version test when it saves. The two must agree, or the choice would
  // be written to one store and looked for in the other.
  const bool skip = platform::osVersionIsAtLeast(10, 7) ? checkBoxShowOnceValueFromContainer()
                                                        : checkBoxShowOnceValue();
  if (skip) {
    openICCProfileDLSite();
    return;
  }
  const auto* words = texts();
  const auto text = [words](std::string_view key) {
    return answerOf(words, &VQUtilityLocalizeICCProfileDL::localizeCustomStringWithArray,
                    VQUtilityLocalize::KeyPath{std::string(kSheet), std::string(key)});
  };
  const auto ok = text("GuideBtnOK");
  const auto cancel = text("GuideBtnCancel");
  // The translation is a format with two object places for the OK title;
  // it is filled, never handed to printf.
  const auto extra = text("GuideExtra");
  // Stays without a value when there is no translation; a missing OK title merely leaves the
  // places in the text empty.
  std::optional<std::string> informative;
  if (extra) informative = platform::fillTextFormat(*extra, {ok.value_or(""), ok.value_or("")});

  const auto* rects = layout();
  // The box is sized to its title before it is placed, and its identifier is the key under which
  // endICCSheet looks it up.
  auto box = ui::Button::checkBox(text("CheckBoxShowOnce").value_or(""));
  box->setIdentifier("CheckBox");
  box->sizeToFit();
  if (rects != nullptr) box->setFrameOrigin(rects->checkBoxOrigin());

  // Lets go of the previous sheet, which endICCSheet kept alive past its own callback.
  endedSheet_.reset();
  sheet_ = std::make_shared<GuidanceSheetController>(
      true, answerOf(rects, &VQUtilityICCProfileDLInformation::sheetSize), std::nullopt,
      informative, ok, cancel, box);
  sheet_->setZep_mainWindow(zep_window());
  // The callback is installed before showGuidance, so that the end of the sheet cannot go
  // unnoticed.
  sheet_->setEndGuidance(this, [this](GuidanceSheetController& sheet, platform::Dictionary*) {
    endICCSheet(sheet);
  });
  sheet_->okButtonSetDefault();
  sheet_->setHiddenExtraButton(true);
  setZep_guidanceSheet(sheet_);
  sheet_->showGuidance();
}

// Reads the return code and the check box first, then detaches the sheet, and acts on the answers
// last.
void ICCProfileDLViewController::endICCSheet(GuidanceSheetController& sheet) {
  const long code = sheet.zep_returnCode();
  const auto found = sheet.zep_controlsDictionary().find("CheckBox");
  const auto* box = found != sheet.zep_controlsDictionary().end()
                        ? dynamic_cast<const ui::Button*>(found->second.get())
                        : nullptr;
  const bool skipFromNowOn = box != nullptr && box->state() == 1;
  setZep_guidanceSheet(nullptr);
  // A ticked box counts only together with return code 1; with another code neither the choice is
  // saved nor the page opened.
  if (code == 1) {
    if (skipFromNowOn) {
      if (platform::osVersionIsAtLeast(10, 7))
        saveShowOnceValueToContainerWithState(1);
      else
        saveShowOnceValueWithState(1);
    }
    openICCProfileDLSite();
  }
  // This runs inside a callback that the sheet itself holds. Destroying the sheet here would
  // destroy code still running, so it is parked until the next sheet is shown.
  endedSheet_ = std::move(sheet_);
}

// ---- The page.

std::optional<std::string> ICCProfileDLViewController::iccProfileDLSiteURL() const {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return std::nullopt;
  // Used when neither source below supplies a number; the address then carries RES=1.
  std::int32_t pdr = 1;
  if (platform::osVersionIsAtLeast(10, 7)) {
    const auto& ppd = printer->ppdFilePath();
    if (const auto stored = VQUtilityPPDManager::savedNumberFromPPDWithKey(
            "KLVQDEVPDRInfo", ppd ? std::optional<std::string_view>(*ppd) : std::nullopt))
      pdr = static_cast<std::int32_t>(*stored);
  } else {
    std::int32_t value = 0;
    // A return of 0 means success here; otherwise value is ignored and pdr stays 1.
    if (QKUtilsGetPDRInfo(printer->modelName().value_or(""), &value) == 0) pdr = value;
  }
  // A stored 0 means no address at all, unlike a missing number, which falls back to 1.
  if (pdr == 0) return std::nullopt;
  return iccProfileDownloadURL(ZEPUtilsManualRedirectHost(), platform::osVersion(), pdr,
                               printer->modelName().value_or(""));
}

void ICCProfileDLViewController::openICCProfileDLSite() {
  // Without a printer or a usable number there is no address, and the click has no visible effect.
  if (const auto url = iccProfileDLSiteURL()) ui::Application::shared().openURL(*url);
}

}  // namespace caretaker::settings
