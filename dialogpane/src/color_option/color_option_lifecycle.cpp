// ColorOptionBPDE2: construction, the layout choice, the keys, restore,
// print and the summary.
#include "color_option_shared.h"
#include "dialogpane/color_option_pde.h"
#include "printmodel/number.h"
#include "printmodel/settings_categories.h"
#include "printmodel/ticket_categories.h"

namespace {
using platform::Value;

// A missing list and an empty one both count as 0, so the tests against 2 need no separate case.
std::size_t choiceCount(const printmodel::NumberList& list) { return list ? list->size() : 0; }
}  // namespace

// Chooses the layout from the passed facts alone, with no panel state, so the same facts always
// give the same name. The tests run from the coarsest fact down, and later branches rely on the
// earlier ones having returned.
std::string colorOptionNibName(const ColorLayoutFacts& f) {
  const std::size_t i = f.intentChoices;
  const std::size_t s = f.sampleChoices;
  if (f.colorAdjustMode == 0) return i < 2 ? "ColorOptionB0_2" : "ColorOptionB0";
  // Here the adjust mode is already known not to be 0. Two intents with new brightness give
  // "ColorOptionB5"; one intent ignores brightness and looks at the samples, so one sample gives
  // "ColorOptionB2_3" and two give "ColorOptionB2_2".
  if (f.blackAdjustment != 1) {
    if (i > 1) return f.newBrightness ? "ColorOptionB5" : "ColorOptionB2";
    return s < 2 ? "ColorOptionB2_3" : "ColorOptionB2_2";
  }
  // A monochrome adjustment of 16 stands apart in this panel: it leads to the layouts below, where
  // the type popup and two axes replace the single tone value.
  if (f.monochromeAdjustment != 16) {
    if (i > 1) return "ColorOptionB";
    return s < 2 ? "ColorOptionB_2_2" : "ColorOptionB_2";
  }
  // New brightness wins over the intent count here, so even one intent gives "ColorOptionB5"; the
  // count decides between the B4 names otherwise.
  if (f.newBrightness) return "ColorOptionB5";
  return i < 2 ? "ColorOptionB4_2" : "ColorOptionB4";
}

// Text lookup -> resource reader -> warning catalogue -> the colour settings
// view over a read-only category-A view -> the colour ticket writer over a
// read-only category-A writer.
bool ColorOptionBPDE2::makeSettingsAndTicket(const dialogpane::PanelArguments& a) {
  resource_ = printCapabilities_->extensionResource();
  if (resource_ == nullptr) return false;
  alert_ = ZEPAlert2::initWithPrintCapabilities(printCapabilities_, localizedString_);
  if (alert_ == nullptr || a.store == nullptr || a.ticket == nullptr) return false;
  if (!coloroption::makeColorSettingsAndTicket(a, printCapabilities_, currentSettings_, ticket_))
    return false;
  // Runs last, once the helpers exist, and fills the three mode values that nibName passes on;
  // asking for the layout earlier would use unset facts.
  initializeAttributes();
  return true;
}

void ColorOptionBPDE2::initializeAttributes() {
  coloroption::readColorAdjustDefaults(*printCapabilities_, colorAdjustMode_, blackAdjustment_);
  monochromeAdjustment_ = printCapabilities_->pdeMonochromeUIType().intValue();
}

std::string ColorOptionBPDE2::nibName() const {
  // The facts are given by position, so their order must follow the fields of ColorLayoutFacts.
  // Swapping two numbers of the same type could compile and pick a wrong layout.
  return colorOptionNibName(
      {colorAdjustMode_, blackAdjustment_, monochromeAdjustment_,
       choiceCount(printCapabilities_->defValuesForKey("KLVQIntent2")),
       choiceCount(printCapabilities_->defValuesForKey("KLVQPreviewSampleType")),
       printCapabilities_->isNewBrightnessSupported()});
}

std::vector<std::string> ColorOptionBPDE2::supportedPPDOptionKeys() {
  std::vector<std::string> keys;
  // When the matching method belongs to the other panel, this one does not claim the intent key.
  // summaryInfo makes the same test before listing it.
  if (!printCapabilities_->isMatchingMethodAtQMPanelSupported()) keys.emplace_back("KLVQIntent2");
  for (const char* key :
       {"KLVQBalanceC", "KLVQBalanceM", "KLVQBalanceY", "KLVQBalanceK", "KLVQMonochromeTone",
        "KLVQDensity", "KLVQContrast", "KLVQGamma2", "KLVQPZVividPosiProcess", "KLVQMonochromeC",
        "KLVQMonochromeM", "KLVQMonochromeY", "KLVQBlackAdjustment", "KLVQPreviewSampleType",
        "KLVQColorPatternCheckBox", "KLVQMonochromeXAxis", "KLVQMonochromeYAxis",
        "KLVQMonochromeType", "KLVQBrightness"})
    keys.emplace_back(key);
  return keys;
}

bool ColorOptionBPDE2::isGrayMode() const {
  return stored("KLVQGrayScale") == 1 || stored("KLVQCartridge") == 2;
}

// Decides whether the chosen media may use black adjustment. Lack of information counts as
// permission: a null media type, a missing list or an empty list gives true, and just a filled
// list without the media gives false.
bool ColorOptionBPDE2::isCurMediaBlackAdjustment() const {
  const Value media = currentSettings_->valueForKey("KLVQMediaType");
  if (media.isNull()) return true;
  const auto allowed = printCapabilities_->mediaTypesAvailableForBlackAdjustment();
  if (!allowed || allowed->empty()) return true;
  for (const auto& entry : *allowed)
    if (entry.intValue() == media.intValue()) return true;
  return false;
}

// A popup with fewer than two choices offers nothing to pick, so it counts as hidden; so does a
// panel that has no capabilities yet.
bool ColorOptionBPDE2::isColorModePopupHidden() const {
  return printCapabilities_ == nullptr ||
         choiceCount(printCapabilities_->defValuesForKey("KLVQIntent2")) < 2;
}

// The printer must support the panel type and show the spot setting, and the stored spot colour
// must be 2. When this holds, summaryInfo leaves out its adjustment lines.
bool ColorOptionBPDE2::isFluorescentSpotEffective() const {
  return printCapabilities_->isfluorescencePanelTypeSupported() &&
         printCapabilities_->isVisibleFluorescenceSpot() &&
         stored("KLVQFluorescenceSpotColor") == 2;
}

bool ColorOptionBPDE2::restoreValuesAndReturnError() {
  ticket_->restoreValues();
  // Media and supply are reconciled right after the restore and before updateUI, so the controls
  // are refreshed from the reconciled pair.
  dialogpane::reconcileMediaSupply(*ticket_, *currentSettings_, *printCapabilities_);
  readPDEEnable();
  // The local axis values are reloaded from the user-settings keys, which are separate from the
  // "KLVQMonochromeXAxis" and "KLVQMonochromeYAxis" keys used for the summary and the preview.
  XAxisLocalIntValue_ = ticket_->vqSettingForKey("KLVQMonochromeXAxisForUserSettings").intValue();
  YAxisLocalIntValue_ = ticket_->vqSettingForKey("KLVQMonochromeYAxisForUserSettings").intValue();
  updateUI();
  return true;
}

// The base call is made for its effects; its result is dropped and printing is not blocked here.
// The monochrome adjustment goes into the ticket just before printing, provided black adjustment
// is 1 and the panel is enabled.
bool ColorOptionBPDE2::shouldPrint() {
  PanelSkeleton::shouldPrint();
  if (blackAdjustment_ == 1 && !shouldDisablePDE_)
    ticket_->setVQSetting(Value(static_cast<std::int16_t>(monochromeAdjustment_)),
                          "kKLVQMonochromeAdjustment");
  return true;
}

// Collects the lines in a dictionary and their sequence in an array beside it. The cached mode
// values are read again first, because the summary may be wanted without a preceding updateUI.
platform::Dictionary ColorOptionBPDE2::summaryInfo() {
  platform::Dictionary summary;
  platform::Array order;
  isGrayMode_ = isGrayMode();
  isCurMediaBlackAdjustment_ = isCurMediaBlackAdjustment();
  monochromeAdjustment_ = printCapabilities_->pdeMonochromeUIType().intValue();
  const bool byApplication =
      ticket_->colorMatchingMode() == std::optional<std::string>("AP_ApplicationColorMatching");
  // Skipping this block still leaves a valid result: the dictionary then holds just the display
  // order, as an empty array.
  if (!byApplication && !isFluorescentSpotEffective()) {
    ZEPPrintCapabilities2& model = *printCapabilities_;
    const std::int16_t grayScale = stored("KLVQGrayScale");
    auto title = [this](std::int16_t number) -> std::optional<std::string> {
      if (localizedString_ == nullptr) return std::nullopt;
      return localizedString_->localizeForKey("KLVQPDETitle", number);
    };
    auto number = [this](const char* key) -> std::optional<std::string> {
      // A null setting becomes an absent value and not the text "0", so an unset number cannot
      // pass for a real zero.
      const Value value = currentSettings_->valueForKey(key);
      if (value.isNull()) return std::nullopt;
      return std::to_string(value.intValue());
    };
    auto line = [&](std::optional<std::string> name, std::optional<std::string> value) {
      addSummaryLine(summary, order, name, value);
    };
    if (!isColorModePopupHidden() && !model.isMatchingMethodAtQMPanelSupported())
      addSummaryLine(summary, order, "KLVQIntent2", currentSettings_->valueForKey("KLVQIntent2"));
    if (isGrayMode_) {
      if (model.isBlackAdjustmentSupported() && isCurMediaBlackAdjustment_) {
        // The rows follow the layout: one tone number normally, or the type and both axis numbers
        // when the adjustment is 16.
        if (monochromeAdjustment_ != 16) {
          line(title(34), number("KLVQMonochromeTone"));
        } else {
          line(title(83),
               model.choiceNameForKey("KLVQMonochromeType",
                                      currentSettings_->valueForKey("KLVQMonochromeType")));
          line(title(84), number("KLVQMonochromeXAxis"));
          line(title(85), number("KLVQMonochromeYAxis"));
        }
      }
    } else if (grayScale != 3) {
      // A gray scale value of 3 is not gray mode by itself, yet it drops the balance lines here
      // and the new brightness and contrast lines below.
      line(title(25), number("KLVQBalanceC"));
      line(title(26), number("KLVQBalanceM"));
      line(title(27), number("KLVQBalanceY"));
      if (model.isBalanceKSupported()) line(title(28), number("KLVQBalanceK"));
    }
    // The two brightness schemes exclude each other: the new one lists "KLVQBrightness", the older
    // one lists the gamma choice together with density.
    if (model.isNewBrightnessSupported()) {
      if (grayScale != 3) line(title(40), number("KLVQBrightness"));
    } else {
      addSummaryLine(summary, order, "KLVQGamma2", currentSettings_->valueForKey("KLVQGamma2"));
      line(title(31), number("KLVQDensity"));
    }
    if (model.isContrastSupported() && grayScale != 3) line(title(37), number("KLVQContrast"));
  }
  // The array is moved into the dictionary, so this has to come after the last line has been
  // added.
  summary.set("Summary Display Order", Value(std::move(order)));
  return summary;
}
