// The alert catalogue: its construction, texts, suppression switches and
// presentation, and the warnings that are not paper source or size guides
// (those are in alert_paper_guides.cpp).
#include "dialogpane/alert_catalogue.h"

#include <algorithm>
#include <cmath>

#include "dialogpane/bundle.h"
#include "dialogpane/custom_alert.h"
#include "dialogpane/shell_helpers.h"
#include "dialogshell/resource.h"
#include "platform/core/paper_units.h"
#include "platform/ui/alert.h"
#include "printercore/manual_urls.h"
#include "printercore/paper.h"
#include "printercore/settings.h"

using printmodel::Number;
using printmodel::shortValue;

// Works out whether a warning applies to the chosen print settings, shows it, and reports the
// outcome as a button code or kNotShown. The checks read the printer through printCapabilities_
// and fetch their texts by number through localizedString_. Most plain warnings go through
// runStandard; a one-button notice often has its result replaced by a fixed kSecondButton, because
// its panel has no second button to press. Picture guides test isSuppressed before they appear and
// call suppress when their box is ticked, so both sides must use the same key.
std::shared_ptr<ZEPAlert2> ZEPAlert2::initWithPrintCapabilities(
    std::shared_ptr<ZEPPrintCapabilities2> printCapabilities,
    std::shared_ptr<ZEPLocalizedString2> localizedString) {
  auto alert = std::make_shared<ZEPAlert2>();
  alert->printCapabilities_ = std::move(printCapabilities);
  alert->localizedString_ = std::move(localizedString);
  return alert;
}

// --- texts and presentation --------------------------------------------------------------

std::optional<std::string> ZEPAlert2::message(std::int16_t n) const {
  // Without a localizer the result is empty rather than a failure, so a caller can choose between
  // an empty string and not showing the alert.
  return localizedString_ ? localizedString_->localizeForKey("KLVQPDEMessage", n) : std::nullopt;
}

std::optional<std::string> ZEPAlert2::titleText(std::int16_t n) const {
  return localizedString_ ? localizedString_->localizeForKey("KLVQPDETitle", n) : std::nullopt;
}

// The supply value itself is the index of its name, so Number(44) asks for entry 44 of
// KLVQMediaSupply.
std::optional<std::string> ZEPAlert2::supplyName(const Number& supply) const {
  return localizedString_ ? localizedString_->localizeForKey("KLVQMediaSupply", shortValue(supply))
                          : std::nullopt;
}

// A missing localizer or entry gives an empty code, which is passed on as it stands to the manual
// links.
std::string ZEPAlert2::language() const {
  auto code = localizedString_ ? localizedString_->localizeForKey("LNG", 87) : std::nullopt;
  return code.value_or("");
}

// Without capabilities the model is 0, which is in none of the model lists used by the checks and
// lies below the 368 and 394 thresholds.
std::int16_t ZEPAlert2::model() const {
  return printCapabilities_ ? shortValue(printCapabilities_->modelID()) : 0;
}

// A missing queue name is passed as an empty string and does not stop the link from being built.
// The result can still be empty, so callers test it before using it.
std::optional<std::string> ZEPAlert2::webManualURL(std::string_view anchor) const {
  const auto queue = printCapabilities_ ? printCapabilities_->queueName() : std::nullopt;
  return ZEPUtilsCreateWebManualURLString(model(), anchor, queue.value_or(""), language());
}

// A non-null pictureBundle_ takes precedence over the bundle that holds the extension's classes.
// The guides treat a null picture as a reason not to appear.
std::shared_ptr<platform::ui::Image> ZEPAlert2::picture(const std::string& name) const {
  auto bundle = pictureBundle_ ? pictureBundle_ : dialogshell::bundleHoldingExtensionClasses();
  return bundle ? dialogpane::bundleTIFF(*bundle, name) : nullptr;
}

// Models above 368 qualify without a look at the capabilities; the others need a utilPrefType of
// exactly 2. Model 369 is therefore true with a null type, while model 368 with a null type is
// false.
bool ZEPAlert2::shouldNewPreference() const {
  if (model() > 368) return true;
  if (!printCapabilities_) return false;
  const Number type = printCapabilities_->utilPrefType();
  return !type.isNull() && type.intValue() == 2;
}

namespace {
// The device URI under which a switch is kept: the printer's own when the
// newer preference form applies, else none (the switch holds per model).
std::optional<std::string> switchURI(const ZEPPrintCapabilities2* capabilities, bool perDevice) {
  if (!perDevice || capabilities == nullptr) return std::nullopt;
  return capabilities->deviceURI();
}
}  // namespace

bool ZEPAlert2::isSuppressed(std::string_view key) const {
  // The optional is kept in a local so that the pointer from c_str() stays valid during the call
  // below.
  const auto uri = switchURI(printCapabilities_.get(), shouldNewPreference());
  platform::Value value;
  if (!VQUtilsCopyUtilityCurrentUserSettingsWithDeviceURI(model(), uri ? uri->c_str() : nullptr,
                                                          key, &value))
    return false;  // a failed read counts as not suppressed
  // Only the exact text "Yes" suppresses; a value that yields no string reads as not suppressed.
  const auto* text = value.asString();
  return text != nullptr && *text == "Yes";
}

// Model, URI and key have to be formed just as in isSuppressed; otherwise the choice would be
// stored where the next check does not look for it.
void ZEPAlert2::suppress(std::string_view key) const {
  const auto uri = switchURI(printCapabilities_.get(), shouldNewPreference());
  VQUtilsSetUtilityCurrentUserSettingsWithDeviceURI(model(), uri ? uri->c_str() : nullptr, key,
                                                    platform::Value("Yes"));
}

bool ZEPAlert2::matchesPaperSize(const PMRect& rect, std::int32_t paperSize) const {
  // Both results start at 1, meaning different, so a comparison that leaves them untouched cannot
  // pass as a match. A match needs a zero return value and zero in both dimensions.
  int width = 1;
  int height = 1;
  return QKPaperComparePMPaperRectWithDMSize(static_cast<std::int16_t>(paperSize), &width, &height,
                                             &rect) == 0 &&
         width == 0 && height == 0;
}

bool ZEPAlert2::matchesAnyPaperSize(const PMRect& rect, const printmodel::NumberList& sizes) const {
  // An absent list matches nothing. Callers that want it to mean "unknown" test the list
  // themselves first, as the duplex checks do.
  if (!sizes) return false;
  return std::any_of(sizes->begin(), sizes->end(),
                     [&](const Number& size) { return matchesPaperSize(rect, size.int32Value()); });
}

// Text 74 labels the first button and text 7 the optional second one. Callers that pass false for
// twoButtons get a plain notice.
long ZEPAlert2::runStandard(std::int16_t messageNumber, std::optional<std::string> informative,
                            bool twoButtons) {
  return ZEPRunAlertPanel(message(messageNumber), std::move(informative), message(74),
                          twoButtons ? message(7) : std::nullopt, std::nullopt);
}

// The box is read after the modal run has ended and without regard to the answer, so ticking it
// counts whichever button closed the guide.
long ZEPAlert2::runPictureGuide(std::shared_ptr<ZEPCustomAlert2> alert, std::string_view key) {
  if (alert == nullptr) return kNotShown;
  const long answer = alert->runModal();
  // The member is tested before the accessor is used because a guide may have no suppression
  // button; state 1 means ticked.
  if (alert->suppressionButton_ != nullptr && alert->suppressionButton().state() == 1)
    suppress(key);
  return answer;
}

// --- the plain warnings ------------------------------------------------------------------

long ZEPAlert2::runAlertIfNecessary_GrayscalePrinting() {
  // Only the model is tested. Whether grayscale was chosen is not visible here, so the caller must
  // settle that before calling.
  if (model() != 282) return kNotShown;
  return runStandard(13, message(76), true);
}

long ZEPAlert2::runAlertIfNecessary_Envelope(const Number& paperSize) {
  if (paperSize.isNull() || !printCapabilities_) return kNotShown;
  const auto lower = printCapabilities_->paperSizesForLowerPaperSupport();
  bool applies = false;
  // A non-empty list from the printer replaces the model table completely; the table serves only
  // when the list is missing or empty.
  if (lower && !lower->empty()) {
    applies = std::find(lower->begin(), lower->end(), paperSize) != lower->end();
  } else {
    static constexpr std::int16_t kEnvelopeModels[] = {292, 293, 319, 328, 329, 348, 349,
                                                       356, 357, 358, 385, 341, 340, 339};
    const auto size = paperSize.intValue();
    // The fallback needs both a listed model and a size from 46 to 49 inclusive: model 292 warns
    // for size 47 but not for size 50.
    applies = std::find(std::begin(kEnvelopeModels), std::end(kEnvelopeModels), model()) !=
                  std::end(kEnvelopeModels) &&
              size >= 46 && size <= 49;
  }
  return applies ? runStandard(11, message(75), false) : kNotShown;
}

long ZEPAlert2::runAlertIfNecessary_PaperNotAvailableForAutoDuplex(const Number& duplex,
                                                                   const PMRect* paperRect) {
  if (paperRect == nullptr || !printCapabilities_ || duplex.intValue() != 2) return kNotShown;
  const auto sizes = printCapabilities_->paperSizesAvailableForAutoDuplex();
  // A missing list means nothing is known and gives no warning, whereas an empty list matches no
  // page and so warns for every size.
  if (!sizes || matchesAnyPaperSize(*paperRect, sizes)) return kNotShown;
  runStandard(15, message(16), false);
  return kSecondButton;
}

long ZEPAlert2::runAlertIfNecessary_PaperNotAvailableForSystemDuplex(const Number& duplex,
                                                                     const Number& sysDuplex,
                                                                     const PMRect* paperRect) {
  // The rectangle is required even when the branch below looks only at sysDuplex.
  if (paperRect == nullptr || !printCapabilities_ || !printCapabilities_->isAutoDuplexSupported())
    return kNotShown;
  bool applies = false;
  // With duplex 2 the page size alone decides and sysDuplex is ignored. Otherwise sysDuplex 2 or 3
  // is enough, whatever the size: on a listed size, duplex 1 with sysDuplex 3 warns, but duplex 2
  // with sysDuplex 3 does not.
  if (duplex.intValue() == 2) {
    const auto sizes = printCapabilities_->paperSizesAvailableForAutoDuplex();
    applies = sizes && !matchesAnyPaperSize(*paperRect, sizes);
  } else {
    applies = sysDuplex.intValue() == 2 || sysDuplex.intValue() == 3;
  }
  if (!applies) return kNotShown;
  runStandard(15, message(16), false);
  return kSecondButton;
}

long ZEPAlert2::runAlertIfNecessary_CDR(const Number& cdrProcedure, const Number& supply) {
  const auto procedure = cdrProcedure.intValue();
  // Procedure 2 or 3 and supply 26 must come together. The panel's own button code is returned
  // here, not a fixed kSecondButton.
  if ((procedure != 2 && procedure != 3) || supply.intValue() != 26) return kNotShown;
  return runStandard(25, message(79), false);
}

long ZEPAlert2::runAlert_InvalidStapleMargin(bool tooSmall) {
  return runStandard(17, message(tooSmall ? 18 : 19), false);
}

long ZEPAlert2::runAlert_NeedToInstallhelp() { return runStandard(5, message(6), false); }

long ZEPAlert2::runAlertIfNecessary_NormalMarginWarning(const Number& paperID,
                                                        const Number& mediaType,
                                                        std::int64_t checkBoxState) {
  if (checkBoxState == 1 || !printCapabilities_ || paperID.isNull() || mediaType.isNull())
    return kNotShown;
  const auto recommended = printCapabilities_->paperSizesForMargin25MediaRecommend();
  // Recommended sizes are exempt before the medium's margin type is asked for. A missing list
  // exempts nothing, so the margin type of 25 then decides alone.
  if (recommended &&
      std::find(recommended->begin(), recommended->end(), paperID) != recommended->end())
    return kNotShown;
  if (printCapabilities_->getMediaMarginType(mediaType).intValue() != 25) return kNotShown;
  return runStandard(112, message(113), true);
}

long ZEPAlert2::runAlertIfNecessary_CustomPaperSize(double width, double length,
                                                    const PMRect* paperMargin,
                                                    bool doBannerPrinting) {
  if (paperMargin == nullptr || !printCapabilities_) return kNotShown;
  // 1. The size within the custom limits (compared as whole hundredths).
  const platform::Value info = printCapabilities_->customPaperInfo();
  // The comparison uses the truncated value, but a value within the limits keeps its fraction.
  // With a minimum of 550, 549.9 becomes 550; with a maximum of 1000, 1000.9 stays 1000.9. A limit
  // that is missing leaves its side open.
  auto clampTo = [&](double value, const char* minKey, const char* maxKey) {
    const auto& minimum = info[minKey];
    const auto& maximum = info[maxKey];
    if (!minimum.isNull() && std::trunc(value) < minimum.intValue())
      value = static_cast<double>(minimum.intValue());
    if (!maximum.isNull() && std::trunc(value) > maximum.intValue())
      value = static_cast<double>(maximum.intValue());
    return value;
  };
  width = clampTo(width, "MinCustomWidth", "MaxCustomWidth");
  length = clampTo(length, "MinCustomLength", "MaxCustomLength");
  // 2. The guaranteed margins (hundredths).
  const auto guaranteed = printCapabilities_->guaranteedOnPaper(static_cast<std::int64_t>(width),
                                                                static_cast<std::int64_t>(length));
  if (!guaranteed || guaranteed->size() < 4) return kNotShown;
  const double g0 = static_cast<double>((*guaranteed)[0].intValue());
  const double g1 = static_cast<double>((*guaranteed)[1].intValue());
  const double g2 = static_cast<double>((*guaranteed)[2].intValue());
  const double g3 = static_cast<double>((*guaranteed)[3].intValue());
  // The guaranteed value is converted to points to match the page margins. Starting at 0 means
  // that an untouched result counts as no excess.
  auto exceeds = [&](double guaranteedHundredths, double margin) {
    int result = 0;
    QKPaperCompareLength(&result, platform::units::pointsFromHundredths(guaranteedHundredths),
                         margin);
    return result == 1;
  };
  // 3. A page margin smaller than the guaranteed one.
  const PMRect& m = *paperMargin;
  // The first two values are the left and top insets, the last two the width and height of the
  // area between the margins. With width 1000, g0 30 and g2 940, the right margin is 1000 - 940 -
  // 30 = 30. One side over its page margin is enough to warn.
  if (!exceeds(g1, m.top) && !exceeds(g0, m.left) && !exceeds(length - g3 - g1, m.bottom) &&
      !exceeds(width - g2 - g0, m.right))
    return kNotShown;
  // 4. The informative text.
  std::int16_t informative = 303;
  // Banner printing takes precedence, so zero margins with a banner get text 305, not 304.
  if (doBannerPrinting)
    informative = 305;
  else if (m.top == 0 && m.left == 0 && m.bottom == 0 && m.right == 0 &&
           printCapabilities_->isBorderlessSupported())
    informative = 304;
  // 5. With the web manual's page on custom sizes.
  const auto url = webManualURL("PDG_CUSTOMPAPERSIZE");
  // Without a link the whole warning is dropped, not just its help button.
  if (!url) return kNotShown;
  return ZEPRunAlertPanelWithHelp(message(302), message(informative), message(74), message(7),
                                  std::nullopt, *url);
}

// Nothing is tested here, so the caller must already know that the notice applies.
long ZEPAlert2::runAlertIfNecessary_NotAvailableRotate90Deg() {
  runStandard(308, message(309), false);
  return kSecondButton;
}

long ZEPAlert2::runAlertIfRollFitCustomPaperIsOverMaxMediaHeight() {
  const auto url = webManualURL("PDG_FITROLLPAPER");
  if (!url) return kNotShown;
  return ZEPRunAlertPanelWithHelp(message(315), message(316), message(74), message(7), std::nullopt,
                                  *url);
}

long ZEPAlert2::runAlertIfPaperSizeDoNotMatchRollPaperWidth(
    std::int16_t marginType, const Number& rollFitState, bool isRollFitPopup,
    const Number& paperSizeID, const Number& rollWidthID, std::int64_t rotate90State,
    bool shouldDisablePDE) {
  if (!printCapabilities_) return kNotShown;
  // 1. Only borderless on a roll, and from the roll-fit pop-up only when
  // fitting is off.
  if (marginType != 1 || !printCapabilities_->isCurrentMediaSupplyRollSupported()) return kNotShown;
  if (isRollFitPopup && rollFitState.intValue() != 1) return kNotShown;
  // 2. The paper matches the roll.
  const bool matches =
      rotate90State == 2
          ? printCapabilities_->isPaperLengthMatchedWithRollWidth(paperSizeID, rollWidthID)
          : printCapabilities_->isPaperWidthMatchedWithRollWidth(paperSizeID, rollWidthID);
  // With rotate90State 2 the page length was compared with the roll width, otherwise the page
  // width.
  if (matches) return kNotShown;
  // 3. Another borderless roll would take it.
  const auto rolls = printCapabilities_->rollWidthAvailableForBorderless();
  // Either direction counts in this search, whatever rotate90State says.
  bool anotherRollFits = false;
  if (rolls)
    for (const auto& roll : *rolls)
      if (printCapabilities_->isPaperWidthMatchedWithRollWidth(paperSizeID, roll) ||
          printCapabilities_->isPaperLengthMatchedWithRollWidth(paperSizeID, roll))
        anotherRollFits = true;
  if (anotherRollFits) {
    // shouldDisablePDE silences only the case in which a suitable roll exists; the refusal below
    // is still shown.
    if (shouldDisablePDE) return kNotShown;
    return runStandard(300, message(301), true);
  }
  // 4. No roll takes it.
  runStandard(300, message(311), false);
  return kSecondButton;
}

long ZEPAlert2::runAlert_NoDocumentTitle() {
  runStandard(313, message(314), false);
  return kSecondButton;
}

long ZEPAlert2::runAlert_CorruptPIN() {
  runStandard(317, message(318), false);
  return kSecondButton;
}

long ZEPAlert2::runAlert_FluorescenceSpotNoSelect() {
  runStandard(411, message(412), false);
  return kSecondButton;
}

long ZEPAlert2::runAlert_NotAvailableBorderlessPrint() {
  runStandard(409, message(410), false);
  return kSecondButton;
}

long ZEPAlert2::runAlertIfNecessary_ChangeSize(const Number& mediaType, const Number& supply) {
  if (!printCapabilities_ || supply.isNull() || mediaType.isNull()) return kNotShown;
  const auto media = printCapabilities_->mediaTypesAvailableForMediaSupply(supply);
  // A missing media list gives no warning, but an empty one warns for every medium.
  if (!media || std::find(media->begin(), media->end(), mediaType) != media->end())
    return kNotShown;
  runStandard(59, message(414), false);
  return kSecondButton;
}
