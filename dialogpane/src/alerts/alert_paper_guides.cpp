// The alert catalogue's paper source and paper size guides: the cassette and
// supply checks, the automatic-selection, postcard, front-tray,
// no-sideways and envelope guides with their pictures, and the paper
// support tests and cassette mappings the print-time checks share.
#include <algorithm>
#include <array>

#include "dialogpane/alert_catalogue.h"
#include "dialogpane/custom_alert.h"
#include "dialogpane/shell_helpers.h"
#include "dialogpane/text_format.h"
#include "platform/core/paper_units.h"
#include "platform/ui/alert.h"
#include "printercore/paper.h"

using printmodel::Number;
using printmodel::NumberList;
using printmodel::shortValue;

namespace {

// Checks whether a paper supply can take the chosen page, and shows notices or picture guides
// about feeding it. The size tests look the page up in the supply's PaperSizeList, where an entry
// of 256 opens the range in CustomPaperInfo; the supply notices and the automatic-selection guide
// build on them. The automatic cassette, 31, is first mapped to a concrete one from the printer's
// default choices. The picture guides test paper and feeder first, then the user's switch, then
// load the picture, and store the switch if the box was ticked.
constexpr std::int32_t kGuideCustomPaperSize = 256;
constexpr std::int32_t kAutomaticCassette = 31;

// withAutomatic decides whether 31 itself counts as a cassette; the two mappings below differ in
// this flag.
bool isCassette(std::int64_t supply, bool withAutomatic) {
  return supply == 27 || supply == 28 || supply == 32 || supply == 34 ||
         (withAutomatic && supply == kAutomaticCassette);
}

// A missing list holds nothing, so a caller for which "unknown" differs from "not listed" must
// test the list first.
bool guideListHas(const NumberList& list, const Number& value) {
  return list && std::find(list->begin(), list->end(), value) != list->end();
}

// A rectangle's size against a paper record of the custom limits.
void compareWithLimits(const PMRect& rect, std::int64_t width, std::int64_t height,
                       int* widthResult, int* heightResult) {
  // The limits are wrapped in a temporary nameless paper record so that the library's comparison
  // can be used. Callers read a negative result as smaller than the limit and a positive one as
  // larger.
  QKPaper paper{nullptr, kGuideCustomPaperSize, width, height, 0};
  QKPaperComparePMRectsWithQKPaper(&rect, &paper, widthResult, heightResult);
}

const platform::Array* paperSizeList(const platform::Value& info) {
  return info["PaperSizeList"].asArray();
}

// The first default supply other than `except` that is a cassette supply.
std::optional<Number> firstOtherCassette(const ZEPPrintCapabilities2& capabilities,
                                         const Number& except, bool withAutomatic) {
  // The printer's own order decides: the first cassette in its default values wins. Skipping
  // `except` makes the search yield a different supply or nothing.
  const auto choices = capabilities.defValuesForKey("KLVQMediaSupply");
  if (!choices) return std::nullopt;
  for (const auto& choice : *choices)
    if (!(choice == except) && isCassette(choice.intValue(), withAutomatic)) return choice;
  return std::nullopt;
}

}  // namespace

// --- S1 to S3 -----------------------------------------------------------------------------

bool ZEPAlert2::isPaperSizeSupportedForMediaSupply(const Number& supply, PMRect* paperRect) const {
  // The rectangle is both input and output, since a page too narrow for a roll is widened in
  // place. Callers that still need the original page must pass a copy.
  if (!printCapabilities_ || paperRect == nullptr) return false;
  const platform::Value info = printCapabilities_->paperSizeInfoForMediaSupply(supply);
  // No information about the supply counts as support, while information without a usable size
  // list counts as a refusal.
  if (info.isNull()) return true;
  const auto* sizes = paperSizeList(info);
  if (sizes == nullptr || sizes->empty()) return false;
  for (const auto& size : *sizes) {
    // An entry other than 256 is one fixed size and must match exactly; 256 stands for the whole
    // custom range handled below.
    if (size.intValue() != kGuideCustomPaperSize) {
      if (matchesPaperSize(*paperRect, size.int32Value())) return true;
      continue;
    }
    const auto& limits = info["CustomPaperInfo"];
    if (!limits.isDictionary()) continue;
    int width = 0;
    int height = 0;
    compareWithLimits(*paperRect, limits["MinCustomWidth"].intValue(),
                      limits["MinCustomLength"].intValue(), &width, &height);
    // A page below the minimum length is turned down at once, because only the width can be made
    // up.
    if (height < 0) continue;
    if (width < 0) {
      // Only a roll of a roll-output printer takes a narrower page, widened
      // to the minimum width.
      if (!printCapabilities_->isOutputTypeRollSupported() ||
          !printCapabilities_->isCurrentMediaSupplyRollSupported(supply))
        continue;
      // Only the right edge moves, so the page keeps its left edge and its height.
      paperRect->right =
          paperRect->left + platform::units::pointsFromHundredths(
                                static_cast<double>(limits["MinCustomWidth"].intValue()));
      // The results still describe the narrow page, so the widened one is measured again before it
      // goes on.
      compareWithLimits(*paperRect, limits["MinCustomWidth"].intValue(),
                        limits["MinCustomLength"].intValue(), &width, &height);
      if (width < 0 || height < 0) continue;
    }
    // The upper limits are tested against the rectangle as it now stands, so a widened page has to
    // fit them too. A page exactly at a limit passes.
    compareWithLimits(*paperRect, limits["MaxCustomWidth"].intValue(),
                      limits["MaxCustomLength"].intValue(), &width, &height);
    if (width <= 0 && height <= 0) return true;
  }
  return false;
}

// An ID other than 256 is decided by list membership alone, and the rectangle is then neither
// needed nor read. For 256 the rectangle decides, and without one the answer is no. As in the test
// above, missing supply information counts as support.
bool ZEPAlert2::isPaperIDOrCustomSizeRectSupportedForMediaSupply(const Number& supply,
                                                                 const Number& paperID,
                                                                 const PMRect* paperRect) const {
  if (!printCapabilities_) return false;
  const platform::Value info = printCapabilities_->paperSizeInfoForMediaSupply(supply);
  if (info.isNull()) return true;
  const auto* sizes = paperSizeList(info);
  if (sizes == nullptr || sizes->empty()) return false;
  if (paperID.intValue() != kGuideCustomPaperSize)
    return std::find(sizes->begin(), sizes->end(), paperID) != sizes->end();
  if (paperRect == nullptr) return false;
  // A custom page passes if it equals a listed fixed size or lies within both limits, ends
  // included. Nothing is widened here, so a page below the minimum width does not pass the range
  // test even on a roll.
  for (const auto& size : *sizes) {
    if (size.intValue() == kGuideCustomPaperSize) {
      const auto& limits = info["CustomPaperInfo"];
      if (!limits.isDictionary()) continue;
      int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
      compareWithLimits(*paperRect, limits["MinCustomWidth"].intValue(),
                        limits["MinCustomLength"].intValue(), &minWidth, &minHeight);
      compareWithLimits(*paperRect, limits["MaxCustomWidth"].intValue(),
                        limits["MaxCustomLength"].intValue(), &maxWidth, &maxHeight);
      if (minWidth >= 0 && minHeight >= 0 && maxWidth <= 0 && maxHeight <= 0) return true;
    } else if (matchesPaperSize(*paperRect, size.int32Value())) {
      return true;
    }
  }
  return false;
}

// Only 31 is replaced, by the first of 27, 28, 32 or 34 among the defaults. Other supplies come
// back unchanged, and so does 31 when the defaults hold no such cassette.
Number ZEPAlert2::cassetteMapping(const Number& supply) const {
  if (supply.isNull() || supply.intValue() != kAutomaticCassette || !printCapabilities_)
    return supply;
  return firstOtherCassette(*printCapabilities_, supply, false).value_or(supply);
}

// Unlike cassetteMapping, this replaces whatever supply it is given, and 31 is an acceptable
// answer. With defaults 27, 28 it turns 28 into 27, so callers must pass only supplies that are
// meant to be exchanged. For 31 both mappings give the same result.
Number ZEPAlert2::cassetteMapping2(const Number& supply) const {
  if (supply.isNull() || !printCapabilities_) return supply;
  return firstOtherCassette(*printCapabilities_, supply, true).value_or(supply);
}

// --- A1 and A2: the supply cannot take the paper --------------------------------------

long ZEPAlert2::runAlertIfNecessary_NotAvailablePaperSizeForMediaSupply(const Number& supply,
                                                                        const Number& mediaType,
                                                                        const PMRect* paperRect) {
  if (supply.isNull() || paperRect == nullptr || !printCapabilities_) return kNotShown;
  if (!isCassette(supply.intValue(), true)) return kNotShown;
  const Number mapped = cassetteMapping(supply);
  // The support test may widen the rectangle, so it works on a copy and the caller's page stays as
  // it was.
  PMRect rect = *paperRect;
  // For supply 27 the size list is not consulted: sizes 3, 8 and 13 pass, and other sizes go on to
  // a notice.
  if (supply.intValue() == 27) {
    for (std::int32_t discException : {3, 8, 13})
      if (matchesPaperSize(rect, discException)) return kNotShown;
  } else if (isPaperSizeSupportedForMediaSupply(mapped, &rect)) {
    return kNotShown;
  }
  const auto frontMedia = printCapabilities_->mediaTypesAvailableForMediaSupply(Number(7));
  // A medium that supply 7 does not offer gets texts 3 and 4 before the cassette is considered.
  // Otherwise the mapped cassette chooses the text: 31 mapped to 34 gives texts 2 and 10. A
  // missing media list skips the first branch.
  if (frontMedia && !guideListHas(frontMedia, mediaType)) {
    runStandard(3, message(4), false);
  } else if (mapped.intValue() == 32 || mapped.intValue() == 34) {
    runStandard(2, message(10), false);
  } else {
    runStandard(1, message(9), false);
  }
  // The three notices have one button, so the answer is fixed here, not taken from the panel.
  return kSecondButton;
}

// Goes further than the check above: after finding that the supply cannot take the page, it looks
// for another supply that can and names it. A notice leads to kSecondButton whatever the panel
// returns, and kNotShown means that there was no objection.
long ZEPAlert2::runAlertIfNecessary_NotAvailablePaperSizeForMediaSupply2(
    const Number& supply, const Number& /*mediaType*/, const PMRect* paperRect,
    const Number& /*coatArea*/, const Number& /*customMode*/) {
  // 1. Supplies the check never concerns.
  if (supply.isNull() || paperRect == nullptr || !printCapabilities_) return kNotShown;
  const auto value = supply.intValue();
  if (value == 36 || value == 26 || value == 3300 || value == 40 || value == 46) return kNotShown;
  // 2. and 3. The supply (or the cassette it stands for) takes the paper.
  const Number mapped =
      (value == 29 || value == kAutomaticCassette) ? cassetteMapping2(supply) : supply;
  // Supplies 29 and 31 are judged by the cassette they were mapped to. The copy keeps the page
  // unwidened for the candidate search further down.
  PMRect rect = *paperRect;
  if (value == 27) {
    static constexpr std::int16_t kDiscTrayModels[] = {186, 187, 190, 191, 192, 193, 202, 203, 208};
    // On models outside this list supply 27 is not checked at all; on listed ones sizes other than
    // 3, 8 and 13 lead to a notice.
    if (std::find(std::begin(kDiscTrayModels), std::end(kDiscTrayModels), model()) ==
        std::end(kDiscTrayModels))
      return kNotShown;
    for (std::int32_t discException : {3, 8, 13})
      if (matchesPaperSize(rect, discException)) return kNotShown;
  } else if (isPaperSizeSupportedForMediaSupply(mapped, &rect)) {
    return kNotShown;
  }
  // 4. Roll printers point at the custom size page of the manual.
  if (printCapabilities_->isOutputTypeRollSupported() &&
      !printCapabilities_->isProductTypeNimbraSeries()) {
    // The answer remains kSecondButton even when no link can be built and no panel appears.
    if (const auto url = webManualURL("PDG_CUSTOMPAPERSIZE"))
      ZEPRunAlertPanelWithHelp(message(306), message(307), message(74), std::nullopt, std::nullopt,
                               *url);
    return kSecondButton;
  }
  // 5. No supply choices: an empty notice.
  const auto choices = printCapabilities_->capabilityValuesForKey("KLVQMediaSupply");
  if (!choices) {
    ZEPRunAlertPanel(std::nullopt, std::nullopt, message(74), std::nullopt, std::nullopt);
    return kSecondButton;
  }
  // 6. The other supplies, the automatic cassette standing for its cassette.
  std::vector<Number> candidates;
  bool hadAutomatic = false;
  for (const auto& choice : *choices) {
    const auto c = choice.intValue();
    // The rejected supply is left out, as are three supplies that this check itself exempts, so
    // none of them is suggested from the list directly.
    if (choice == supply || c == 36 || c == 3300 || c == 46) continue;
    if (c == kAutomaticCassette) {
      hadAutomatic = true;
      continue;
    }
    candidates.push_back(choice);
  }
  if (hadAutomatic) candidates.push_back(cassetteMapping2(Number(kAutomaticCassette)));
  // 7. Suggest the first that takes the paper.
  for (const auto& candidate : candidates) {
    // Each candidate gets a fresh copy; otherwise a page widened for one roll would be tested at
    // the wrong width against the next supply.
    PMRect candidateRect = *paperRect;
    if (!isPaperSizeSupportedForMediaSupply(candidate, &candidateRect)) continue;
    const std::string informative = dialogpane::fillTextFormat(
        message(9).value_or(""), {titleText(13).value_or(""), supplyName(candidate).value_or("")});
    // The main text names the mapped supply, so for 31 the user reads the name of the concrete
    // cassette, while the informative text names the candidate.
    const std::string text =
        dialogpane::fillTextFormat(message(58).value_or(""), {supplyName(mapped).value_or("")});
    ZEPRunAlertPanel(text, informative, message(74), std::nullopt, std::nullopt);
    return kSecondButton;
  }
  // Reached when no candidate takes the page, so the notice makes no suggestion.
  runStandard(59, message(60), false);
  return kSecondButton;
}

// --- A4: automatic selection would take the cassette ---------------------------------

long ZEPAlert2::runAlertIfNecessary_AutoSelect(const Number& paperID, const PMRect* paperRect) {
  if (!printCapabilities_ || paperID.isNull() || paperRect == nullptr) return kNotShown;
  if (isSuppressed(kDisableAutoSelectGuide)) return kNotShown;
  const Number cassette = printCapabilities_->availableCassetteType();
  if (cassette.isNull()) return kNotShown;
  // The guide is meant for paper that the available cassette does not take, so a supported page
  // ends the check.
  if (isPaperIDOrCustomSizeRectSupportedForMediaSupply(cassette, paperID, paperRect))
    return kNotShown;
  // A paperInfoDisplay of 1 turns the guide off; a null value does not.
  const Number display = printCapabilities_->paperInfoDisplay();
  if (!display.isNull() && display.intValue() == 1) return kNotShown;

  platform::ui::Alert alert;
  if (auto text = message(23)) alert.setMessageText(*text);
  const auto paperName = localizedString_->localizeForKey("PageSize", shortValue(paperID));
  const auto mediaName = localizedString_->localizeForKey("KLVQMediaType", 0);
  alert.setInformativeText(dialogpane::fillTextFormat(
      message(78).value_or(""), {mediaName.value_or(""), paperName.value_or("")}));
  // Text 74 is added before text 7, the same order as in runStandard's panel. A button whose text
  // is missing is left out.
  if (auto text = message(74)) alert.addButtonWithTitle(*text);
  if (auto text = message(7)) alert.addButtonWithTitle(*text);
  alert.setShowsSuppressionButton(true);
  if (auto text = message(20)) alert.suppressionButton().setTitle(*text);
  const long code = alert.runModal();
  // The switch is stored before the answer is looked at, so ticking the box counts with either
  // button.
  if (alert.suppressionButton().state() == 1) suppress(kDisableAutoSelectGuide);
  // A modal run that ends with a code other than the two buttons is reported as not shown.
  return (code == kFirstButton || code == kSecondButton) ? code : kNotShown;
}

// --- A5: postcards ------------------------------------------------------------------------

namespace {

// Media class of a postcard medium; -1 for any other medium.
int postCardClass(std::int32_t mediaType) {
  // The class is the first index into the title and text tables, so 0 to 2 must stay in step with
  // their rows. The front tray guide uses only the sign, to recognise postcard media.
  switch (mediaType) {
    case 7:
      return 0;
    case 56:
    case 70:
    case 71:
    case 72:
      return 1;
    case 27:
    case 54:
    case 55:
      return 2;
    default:
      return -1;
  }
}

// Reduces the supply, and in two cases the model, to a kind from 0 to 7 that selects texts and
// pictures. Supply 39 is kind 3 on models 425 and 426 and kind 1 elsewhere. Model 449 matters only
// for supplies without a case of their own: supply 7 is kind 7 there and kind 0 on other models,
// but supply 40 is kind 2 on both.
int feederKind(std::int32_t supply, std::int16_t modelID) {
  switch (supply) {
    case 40:
      return 2;
    case 39:
      return (modelID == 425 || modelID == 426) ? 3 : 1;
    case 44:
    case 46:
      return 4;
    case 43:
      return 5;
    case 47:
      return 6;
    default:
      return modelID == 449 ? 7 : 0;
  }
}

// Kind groups of the guide texts: X (0, 7), Y (1, 3), Z (2, 4, 5, 6).
int kindGroup(int kind) {
  if (kind == 0 || kind == 7) return 0;
  if (kind == 1 || kind == 3) return 1;
  return 2;
}

// Guide texts of postcard size 20 by [class][group][orientation - 1].
constexpr std::int16_t kPostCardTexts[3][3][4] = {
    {{81, 89, 80, 90}, {64, 91, 65, 92}, {95, 93, 96, 94}},
    {{83, 82, 82, 83}, {66, 67, 67, 66}, {97, 98, 98, 97}},
    {{85, 85, 84, 84}, {68, 68, 69, 69}, {99, 99, 100, 100}},
};
// Size 57 by [group]: orientations 1 and 2, then 3 and 4.
constexpr std::int16_t kReturnPostCardTexts[3][2] = {{88, 87}, {70, 71}, {101, 102}};

// Picture set numbers by kind and column (size 20 class 1, class 0,
// class 2, size 57); kinds 3 and 6 use the shared set instead.
int pictureSet(int kind, int column) {
  // A kind with its own pictures owns four consecutive sets, one per column: kind 2 with column 1
  // gives 9 + 1 = 10. The zeros for kinds 3 and 6 are not used, because postCardGuide returns
  // before it gets here with them.
  static constexpr int kFirstSetOfKind[8] = {1, 5, 9, 0, 17, 13, 0, 21};
  return kFirstSetOfKind[kind] + column;
}

}  // namespace

// A table look-up that shows nothing and changes no state. For size 20, medium 7, supply 40 and
// orientation 2, the class is 0, the kind 2 and the group 2, which gives title 29 and text 93. The
// picture is set 9 + 1 = 10 with suffix 3, so "PostCard10_3".
std::optional<ZEPAlert2::PostCardGuide> ZEPAlert2::postCardGuide(std::int32_t paperSize,
                                                                 std::int32_t mediaType,
                                                                 std::int32_t supply,
                                                                 std::int32_t orientation) const {
  const int mediaClass = postCardClass(mediaType);
  // These limits guard the table indexes below: a class of -1 or an orientation outside 1 to 4
  // would read beyond the arrays.
  if (mediaClass < 0 || orientation < 1 || orientation > 4) return std::nullopt;
  if (paperSize != 20 && paperSize != 57) return std::nullopt;
  const int kind = feederKind(supply, model());
  const int group = kindGroup(kind);
  const auto o = static_cast<std::size_t>(orientation - 1);
  PostCardGuide guide{};
  if (paperSize == 57) {
    // Size 57 has one title for the three media classes, and its text depends only on the feeder
    // group and on the orientation pair, 1 and 2 or 3 and 4.
    guide.title = 37;
    guide.guideText = kReturnPostCardTexts[group][o < 2 ? 0 : 1];
  } else {
    static constexpr std::int16_t kTitles[3] = {29, 62, 63};
    guide.title = kTitles[mediaClass];
    guide.guideText = kPostCardTexts[mediaClass][group][o];
  }
  // The picture: the shared set for kinds 3 and 6, else set n with suffix s.
  using Row = std::array<int, 4>;
  // Kinds 3 and 6 have no numbered set and must leave here. Size 57 with orientation 3, for
  // example, gives "PostCard_9".
  if (kind == 3 || kind == 6) {
    static constexpr Row kShared20[3] = {{4, 6, 3, 5}, {2, 1, 1, 2}, {8, 8, 7, 7}};
    static constexpr Row kShared57 = {10, 10, 9, 9};
    const int m = paperSize == 57 ? kShared57[o] : kShared20[mediaClass][o];
    guide.picture = "PostCard_" + std::to_string(m);
    return guide;
  }
  int column = 0;
  Row suffix{};
  // Matters only for class 0, where it exchanges suffixes 3 and 4 between orientations 2 and 4.
  const bool lowerFeeder = kind == 2 || kind == 4 || kind == 5;
  if (paperSize == 57) {
    column = 3;
    suffix = {2, 2, 1, 1};
  } else if (mediaClass == 1) {
    column = 0;
    suffix = {2, 1, 1, 2};
  } else if (mediaClass == 0) {
    column = 1;
    suffix = lowerFeeder ? Row{2, 3, 1, 4} : Row{2, 4, 1, 3};
  } else {
    column = 2;
    // Kinds 0 and 7 have a picture for each orientation; the other kinds that get this far share
    // one between orientations 1 and 2 and another between 3 and 4.
    suffix = (kind == 0 || kind == 7) ? Row{2, 4, 1, 3} : Row{2, 2, 1, 1};
  }
  guide.picture =
      "PostCard" + std::to_string(pictureSet(kind, column)) + "_" + std::to_string(suffix[o]);
  return guide;
}

long ZEPAlert2::runAlertIfNecessary_PostCard(const Number& paperSize, const Number& mediaType,
                                             const Number& supply, const Number& orientation,
                                             bool /*isHelpExist*/) {
  // 1. and 2. Arguments, the postcard media of the printer and the switch.
  if (paperSize.isNull() || mediaType.isNull() || supply.isNull() || orientation.isNull() ||
      !printCapabilities_)
    return kNotShown;
  const auto addressMedia = printCapabilities_->mediaTypesAvailableForPostCardAddress();
  // Only the first entry is compared with 30; that value, like a missing or empty list, rules the
  // guide out for the whole printer.
  if (!addressMedia || addressMedia->empty() || addressMedia->front().intValue() == 30)
    return kNotShown;
  // 3. to 5. The guide of the paper, medium, feeder and orientation.
  const auto guide = postCardGuide(paperSize.int32Value(), mediaType.int32Value(),
                                   supply.int32Value(), orientation.int32Value());
  if (!guide) return kNotShown;
  // The user's switch is read from the preference file only when there is a
  // guide to show: every press on a printer without postcards would
  // otherwise pay for a file look-up (the checks before it only read).
  if (isSuppressed(kDisablePostCardGuide)) return kNotShown;
  // 6. The texts.
  const std::string guideText = message(guide->guideText).value_or("");
  std::string informative = guideText;
  // For size 20, models below 394 get text 86 added under the guide text, while models from 394 on
  // get the manual page further down instead. Size 57 gets neither. The two conditions share the
  // threshold and should change together.
  if (paperSize.intValue() == 20 && model() < 394)
    informative = dialogpane::fillTextFormat("%@\n\n%@", {guideText, message(86).value_or("")});
  // 7. The picture.
  auto image = picture(guide->picture);
  // The guide does not appear without its picture, and the user's switch stays as it was.
  if (image == nullptr) return kNotShown;
  // 8. The guide, with the manual's postcard page on newer models.
  const ZEPCustomAlert2::Texts texts{message(guide->title).value_or(""),
                                     informative,
                                     message(74).value_or(""),
                                     message(7),
                                     message(20),
                                     image};
  std::shared_ptr<ZEPCustomAlert2> alert;
  if (model() >= 394 && paperSize.intValue() == 20) {
    const auto queue = printCapabilities_->queueName();
    alert = ZEPCustomAlert2::initWithMessageText(texts, model(), queue.value_or(""), language(),
                                                 "PDG_HAGAKI");
  } else {
    alert = ZEPCustomAlert2::initWithMessageText(texts);
  }
  return runPictureGuide(alert, kDisablePostCardGuide);
}

// --- A6: special paper from the front tray ---------------------------------------------

long ZEPAlert2::runAlertIfNecessary_SpecialPaperFromFrontTray(const Number& paperSize,
                                                              const Number& supply,
                                                              const Number& mediaType) {
  if (supply.intValue() != 39 || mediaType.isNull() || mediaType.intValue() == 0) return kNotShown;
  const auto size = paperSize.intValue();
  // A postcard medium on size 20 or 57 is left to the postcard guide. The same medium on another
  // size can still get this one.
  if (postCardClass(mediaType.int32Value()) >= 0 && (size == 20 || size == 57)) return kNotShown;
  if (model() == 425 || model() == 426) return kNotShown;
  if (isSuppressed(kDisableFrontTrayGuide)) return kNotShown;
  auto image = picture("facedown_guide");
  if (image == nullptr) return kNotShown;
  auto alert = ZEPCustomAlert2::initWithMessageText(
      {message(72).value_or(""), message(73).value_or(""), message(74).value_or(""), message(7),
       message(20), image});
  return runPictureGuide(alert, kDisableFrontTrayGuide);
}

// --- A7: sizes that must not be fed sideways ---------------------------------------------

long ZEPAlert2::runAlertIfNecessary_NoSidewaysSize(const Number& paperID, const Number& supply) {
  if (!printCapabilities_ || paperID.isNull()) return kNotShown;
  const auto sizes = printCapabilities_->paperSizesForNoSideways();
  // The paper and feeder are tested before the switch, so the stored preference is read only when
  // the guide could apply.
  if (!sizes || sizes->empty() || !guideListHas(sizes, paperID)) return kNotShown;
  const auto feeder = supply.intValue();
  if (feeder != 7 && feeder != 40) return kNotShown;
  if (isSuppressed(kDisableNoSidewaysGuide)) return kNotShown;
  // The feeder selects picture and text together: 7 takes text 107, 40 takes text 109. A missing
  // main text stops this guide just as a missing picture does, while the button texts may fall
  // back to empty strings.
  auto image = picture(feeder == 7 ? "NoSidewaysSizeGuide" : "NoSidewaysSizeGuide2");
  const auto text = message(feeder == 7 ? 107 : 109);
  if (image == nullptr || !text) return kNotShown;
  // The empty fourth text leaves the guide without a label for a second button.
  auto alert = ZEPCustomAlert2::initWithMessageText({*text, message(108).value_or(""),
                                                     message(74).value_or(""), std::nullopt,
                                                     message(20), image});
  if (alert == nullptr) return kNotShown;
  const long answer = alert->runModal();
  if (alert->suppressionButton_ != nullptr && alert->suppressionButton().state() == 1) {
    // Ticking the box changes the result to kNotShown. runPictureGuide would return the button
    // code in that case, so it cannot simply take the place of these lines.
    suppress(kDisableNoSidewaysGuide);
    return kNotShown;
  }
  return answer;
}

// --- A8: long envelopes ----------------------------------------------------------------------

long ZEPAlert2::runAlertIfNecessary_EnvNagagata(const Number& paperID, const Number& supply) {
  if (!printCapabilities_ || paperID.isNull() || supply.isNull()) return kNotShown;
  // 1. Sizes whose data is rotated.
  const auto rotated = printCapabilities_->paperSizesForRotateData();
  if (!rotated || rotated->empty() || !guideListHas(rotated, paperID)) return kNotShown;
  // 2. The feeder it comes from; only the sheet feeder and the two
  // cassettes have a guide (asked first: the feeder's size list below is a
  // media-table query, and a roll never needs it).
  std::int64_t effective = supply.intValue();
  // Supply 46 is treated as 44 and 36 as 7 from here on, so picture, size list and name all follow
  // the mapped feeder. For supply 46 the text therefore names supply 44.
  if (effective == 46) effective = 44;
  if (effective == 36) effective = 7;
  const char* pictureName = nullptr;
  switch (effective) {
    case 7:
      pictureName = "EnvPrint_asf";
      break;
    case 43:
      pictureName = "EnvPrint_cassette1";
      break;
    case 44:
      pictureName = "EnvPrint_cassette2";
      break;
    default:
      return kNotShown;
  }
  // 3. A printer that reports source size errors lists the feeder's sizes.
  const Number reportsErrors = printCapabilities_->paperSourceSizeErrSupported();
  // The size list is consulted only when the printer reports exactly 1. Missing supply information
  // then lets the guide through, but information without the paper in its list stops it.
  if (!reportsErrors.isNull() && reportsErrors.intValue() == 1) {
    const platform::Value info = printCapabilities_->paperSizeInfoForMediaSupply(Number(effective));
    if (!info.isNull()) {
      const auto* sizes = paperSizeList(info);
      if (sizes == nullptr || std::find(sizes->begin(), sizes->end(), paperID) == sizes->end())
        return kNotShown;
    }
  }
  // 4. The switch.
  if (isSuppressed(kDisableEnvelopeGuide)) return kNotShown;
  // 5. The picture and the text naming the feeder.
  auto image = picture(pictureName);
  if (image == nullptr) return kNotShown;
  // Feeder 7 takes text 202 and the two cassettes text 201, each filled with the name of the
  // mapped feeder.
  const std::string informative =
      dialogpane::fillTextFormat(message(effective == 7 ? 202 : 201).value_or(""),
                                 {supplyName(Number(effective)).value_or("")});
  // 6. With the manual's envelope page.
  const auto queue = printCapabilities_->queueName();
  auto alert = ZEPCustomAlert2::initWithMessageText(
      {message(200).value_or(""), informative, message(74).value_or(""), message(7), message(20),
       image},
      model(), queue.value_or(""), language(), "PDG_ENVELOP");
  return runPictureGuide(alert, kDisableEnvelopeGuide);
}
