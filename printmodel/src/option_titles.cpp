// The option-title table of the localized strings framework and the
// framework's bundle, shared by the print dialog's printer information and
// the device-mode libraries'.
#include "printmodel/option_titles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "phrasebook/phrasebook.h"
#include "platform/core/paths.h"

namespace printmodel {

namespace {

// Option keyword -> number of its title in the framework's "KLVQPDETitle"
// table, searched in this order; a check box shares its setting's title.
constexpr std::array<std::pair<std::string_view, std::int16_t>, kAllOptionTitleRows> kOptionTitles =
    {{
        {"KLVQCartridge", 11},
        {"KLVQMediaType", 12},
        {"KLVQMediaSupply", 13},
        {"KLVQPrintMode", 15},
        {"KLVQPrintMode2", 64},
        {"KLVQPrintQuality", 16},
        {"KLVQDitherPattern", 19},
        {"KLVQPQualitySlider", 16},
        {"KLVQHalfToneRadio", 19},
        {"KLVQGrayScale", 20},
        {"KLVQGrayScaleCheckBox", 20},
        {"KLVQPreviewSampleType", 43},
        {"KLVQColorPatternCheckBox", 44},
        {"KLVQGamma2", 40},
        {"KLVQBalanceC", 25},
        {"KLVQBalanceM", 26},
        {"KLVQBalanceY", 27},
        {"KLVQBalanceK", 28},
        {"KLVQDensity", 31},
        {"KLVQPZIllustretch", 45},
        {"KLVQPZIllustretchLevel", 46},
        {"KLVQPZMonotone", 49},
        {"KLVQMonotoneCheckBox", 49},
        {"KLVQMSelectColor", 50},
        {"KLVQPZVividPosiProcess", 51},
        {"KLVQPZNoiseReduction", 52},
        {"KLVQAmountOfExtension", 53},
        {"KLVQDuplexPrinting", 56},
        {"KLVQAutoDuplexCheckBox", 56},
        {"KLVQDuplexPrintArea", 57},
        {"KLVQStapleSide", 58},
        {"KLVQStapleMargin", 61},
        {"KLVQIntent2", 23},
        {"KLVQMonochromeTone", 34},
        {"KLVQContrast", 37},
        {"KLVQClearCoatArea", 68},
        {"KLVQClearPatternType", 69},
        {"KLVQClearFormInvert", 70},
        {"KLVQClearFormApplyMode", 71},
        {"KLVQClearFormName", 72},
        {"KLVQDryingTimePage", 90},
        {"KLVQHeadHeight", 91},
        {"KLVQPaperAdsorptionSetting", 102},
        {"KLVQCalibrationSetting", 92},
        {"KLVQUnidirPrint", 93},
        {"KLVQCancelMarginRegulation", 103},
        {"KLVQPrintPreview", 301},
        {"KLVQPrintPreviewChkBox", 301},
        {"KLVQDryingTimeScan", 304},
        {"KLVQRollPaperSafetyMgn", 305},
        {"KLVQCutSpeed", 306},
        {"KLVQAutomaticCutting", 307},
        {"KLVQRollPaperWidth", 308},
        {"KLVQBannerPrinting", 309},
        {"KLVQBannerPrintingChkBox", 309},
        {"KLVQFitRollPaperWidth", 310},
        {"KLVQNoSpacesTopBtm", 311},
        {"KLVQNoSpacesTopBtmChkBox", 311},
        {"KLVQRotatePage90Deg", 312},
        {"KLVQRotatePage90DegChkBox", 312},
        {"KLVQPrintCentered", 313},
        {"KLVQPrintCenteredChkBox", 313},
        {"KLVQOutputMethod", 314},
        {"KLVQDocumentTitle", 315},
        {"KLVQJobBoxNumber", 316},
        {"KLVQPrintAfterReception", 317},
        {"KLVQPrintAfterReceptionChkBox", 317},
        {"KLVQPrintPurpose", 400},
        {"KLVQThreeSidedBorderless", 406},
        {"KLVQPINPrinting", 421},
        {"KLVQPINPrintingValue", 420},
        {"KLVQMediaOutput", 430},
        {"KLVQFluorescenceSpotColor", 432},
    }};

// The sizes must be compared first: std::equal takes its length from a alone and would read past
// the end of a shorter b.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Each char goes through unsigned char because tolower is undefined for other negative
           // values than EOF.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Searches just the first rows entries of the table, so the order of the table is part of the
// contract: a row inserted early pushes others out of reach of a caller with a smaller count. With
// rows = 2, "KLVQMediaType" gives 12 but "KLVQMediaSupply", the third row, gives no number.
std::optional<std::int16_t> optionTitleNumber(std::string_view keyword, std::size_t rows) {
  // A count larger than the table is cut to its size, which keeps the index in range.
  const std::size_t searched = std::min(rows, kOptionTitles.size());
  for (std::size_t i = 0; i < searched; ++i) {
    // The first match wins and case does not matter, so "klvqgamma2" gives 40. Several keywords
    // may share a number, so a number cannot be turned back into one keyword.
    if (equalIgnoringCase(kOptionTitles[i].first, keyword)) return kOptionTitles[i].second;
  }
  return std::nullopt;
}

// Looks for the framework by its identifier first and opens it from its installed place when that
// fails. Null means that neither way worked, and callers must be ready for it: ZEPPrintInfo_LSfw2
// then gives no names at all from the framework.
std::shared_ptr<const platform::Bundle> stringsFrameworkBundle() {
  if (auto bundle = platform::Bundle::withIdentifier(kPhrasebookBundleIdentifier); bundle.ok()) {
    return std::move(bundle).value();
  }
  // The path goes through resolvePath before it is opened, as the PPD's own paths do in
  // mappedPPDPath.
  const auto path =
      platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Frameworks/Phrasebook2.framework");
  auto bundle = platform::Bundle::open(path);
  // A bundle found by path has not been matched by identifier yet, so that is done here; another
  // bundle in the same place would supply the wrong titles. The ok() test must stay first, because
  // the identifier is read through the result.
  if (!bundle.ok() || (*bundle)->identifier() != kPhrasebookBundleIdentifier) return nullptr;
  return std::move(bundle).value();
}

}  // namespace printmodel
