// The ink level panel's tables and texts.
#include "caretaker/supplies/ink_level_rules.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "caretaker/report_once.h"
#include "caretaker/windows/ui_check_overrides.h"
#include "text_compare.h"

namespace caretaker::supplies {

namespace {

// Directional marks of a right-to-left tool tip.
constexpr std::string_view kRightToLeftMark = "\u200F";
// This embedding stays open until kPopDirectionalFormatting closes it, so the two are used as a
// pair; an unclosed one would carry its direction into the text that follows.
constexpr std::string_view kLeftToRightEmbedding = "\u202A";
constexpr std::string_view kPopDirectionalFormatting = "\u202C";

// Hexadecimal digits without a prefix or leading zeros: 255 gives "FF" or "ff", and 0 gives "0". A
// 64-bit value needs at most 16 digits and the terminator, so the 24-byte buffer cannot cut it.
std::string hex(std::uint64_t value, bool upper) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, upper ? "%" PRIX64 : "%" PRIx64, value);
  return buffer;
}

// The model name as the purchase page's query takes it: blanks as "+".
std::string plusForBlanks(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '+');
  return text;
}

// The supported name a debug pair names (ignoring case).
bool isSupported(std::string_view name, const std::vector<std::string>& supported) {
  return std::any_of(supported.begin(), supported.end(), [name](const std::string& candidate) {
    return equalIgnoringCase(candidate, name);
  });
}

}  // namespace

// Built on the first call and kept for the life of the program, so the lookups below can return
// views of its rows. They take the first match, so a new row needs a key and a decimal text of its
// own. An empty third field marks a region that has no anchor.
const std::vector<HeadRegion>& headRegionTable() {
  // The decimal text is the region code's characters read as one
  // big-endian number ("JP" = 0x4A50 = 19024).
  static const std::vector<HeadRegion> table = {
      {"ZEPUtilityHRIID_SA", "49", "SA"},
      {"ZEPUtilityHRIID_NA", "50", "NA"},
      {"ZEPUtilityHRIID_Japan", "51", "Japan"},
      {"ZEPUtilityHRIID_RGEB", "52", "RGEB"},
      {"ZEPUtilityHRIID_RGWO", "53", "RGWO"},
      {"ZEPUtilityHRIID_OTHER", "54", "Other"},
      {"ZEPUtilityHRIID_ASIA", "55", "Asia"},
      {"ZEPUtilityHRIID_China", "56", "CHN"},
      {"ZEPUtilityHRIID_PAM", "57", "PAM"},
      {"ZEPUtilityHRIID_ASIACN", "65", ""},
      {"ZEPUtilityHRIID_RGXT", "66", "RGXT"},
      {"ZEPUtilityHRIID_EU", "67", "EU"},
      {"ZEPUtilityHRIID_WEEU", "68", "WEEU"},
      {"ZEPUtilityHRIID_OCEANIA", "69", "OCEANIA"},
      {"ZEPUtilityHRIID_RGXT2", "70", "RGXT2"},
      {"ZEPUtilityHRIID_RGXTNEW", "12592", "RGXTNEW"},
      {"ZEPUtilityHeadRegionID_Korea", "12593", "Korea"},
      {"ZEPUtilityHeadRegionID_RGLP01", "12594", "RGLP01"},
      {"ZEPUtilityHeadRegionID_ASIA_NoCK", "12595", "ASIA_NoCK"},
      {"ZEPUtilityHRIID_RGXT3", "12596", "RGXT3"},
      {"ZEPUtilityHRIID_RGXT4_LATIN", "12597", "RGXT4_LATIN"},
      {"ZEPUtilityHRIID_RGXT_Korea", "12598", "RGXT_Korea"},
      {"ZEPUtilityHRIID_RGXT4_ASIA_NoCK", "12599", "RGXT4_ASIA_NoCK"},
      {"ZEPUtilityHRIID_RGXT5_China", "12600", "RGXT5_China"},
      {"ZEPUtilityHRIID_RGXT6_RGEB", "12601", "RGXT6_RGEB"},
      {"ZEPUtilityHRIID_RGXT7_LATIN", "12609", "RGXT7_LATIN"},
      {"ZEPUtilityHRIID_RGXT4_Korea", "12610", "RGXT4_Korea"},
      {"ZEPUtilityHRIID_NoASIACN", "12611", ""},
      {"ZEPUtilityHRI_JP", "19024", "Japan"},
      {"ZEPUtilityHRI_OTH", "5198920", "Other"},
      {"ZEPUtilityHRI_ASI", "4281161", "Asia"},
      {"ZEPUtilityHRI_PAM", "5259597", "PAM"},
      {"ZEPUtilityHRI_EU", "17749", "EU"},
      {"ZEPUtilityHRI_CHN", "4409422", "CHN"},
  };
  return table;
}

// Finds the row by key, ignoring case. An unknown key and a row with an empty anchor both give
// nullopt, so the caller cannot tell them apart: "ZEPUtilityHRI_CHN" gives "CHN", while
// "ZEPUtilityHRIID_ASIACN" gives nothing.
std::optional<std::string_view> anchorRegionWithHeadRegion(std::string_view key) {
  for (const HeadRegion& region : headRegionTable())
    if (equalIgnoringCase(region.key, key))
      return region.anchorRegion.empty() ? std::nullopt
                                         : std::optional<std::string_view>(region.anchorRegion);
  return std::nullopt;
}

// The number is compared as text, not by value, so "049" does not find the row "49". The key
// returned can go straight to anchorRegionWithHeadRegion: "17749" gives "ZEPUtilityHRI_EU", and
// that gives "EU".
std::optional<std::string_view> headRegionWithDecimalHRI(std::string_view decimal) {
  for (const HeadRegion& region : headRegionTable())
    if (equalIgnoringCase(region.decimal, decimal)) return region.key;
  return std::nullopt;
}

// Joins the parts that are present, and gives an empty string when both are absent.
std::string inkToolTipText(const std::optional<std::string>& markerName,
                           const std::optional<std::string>& errorMessage, bool rightToLeft) {
  if (markerName && errorMessage) {
    if (!rightToLeft) return *markerName + " : " + *errorMessage;
    // The leading mark makes the whole line run from right to left. The embedding keeps the marker
    // name in left-to-right order, and it is closed before the colon so that the message follows
    // the direction of the line again.
    return std::string(kRightToLeftMark) + std::string(kLeftToRightEmbedding) + *markerName +
           std::string(kPopDirectionalFormatting) + " : " + *errorMessage;
  }
  // A marker name alone goes out without directional marks in both directions; a message alone
  // gets the leading mark when the interface runs from right to left.
  if (markerName) return *markerName;
  if (errorMessage)
    return rightToLeft ? std::string(kRightToLeftMark) + *errorMessage : *errorMessage;
  return {};
}

// The views returned point at string literals, so they stay valid after the call.
std::string_view residWithPDRInformation(std::int64_t pdr) {
  switch (pdr) {
    case 1:
      return "JP";
    case 2:
      return "KR";
    case 3:
      return "US";
    case 7:
      return "CN";
    case 8:
      return "TW";
    case 10:
      return "BR";
    case 11:
      return "CA";
    // Takes in every code without a case, such as 0, 4 to 6, 9 and negative values, so the query
    // always has a resid.
    default:
      return "Other";
  }
}

// The region code goes in twice: as upper-case hexadecimal in RES and as a name in resid. A pdr of
// 10 gives "RES=A" and "resid=BR". The two colours are written in lower case, the head region in
// upper case.
std::string inkPurchasePageURL(const PurchasePageRequest& request) {
  const std::string model = plusForBlanks(request.modelName);
  const std::string osVersion = "M" + std::to_string(request.osMajor) + "." +
                                std::to_string(request.osMinor) + "." +
                                std::to_string(request.osPatch);
  return "https://" + request.host +
         "/go.cgi?FNC=EID2&RES=" + hex(static_cast<std::uint64_t>(request.pdr), true) +
         "&DEV=" + model + "&OSV=" + osVersion + "&KLM_SEP=0&mdl=" + model +
         "&low=" + hex(request.inkLowColour, false) + "&out=" + hex(request.inkOutColour, false) +
         "&ac=0&srcmdl=4&resid=" + std::string(residWithPDRInformation(request.pdr)) +
         "&hriid=" + hex(request.headRegion, true);
}

// Turns the override pairs, name first and level second, into an array with the keys that the
// controller's row builder reads.
platform::Array debugInkLevels(const std::vector<std::vector<std::string>>& pairs,
                               const std::vector<std::string>& supportedInks,
                               const std::map<std::string, std::string>& statuses) {
  platform::Array levels;
  for (const auto& pair : pairs) {
    // The size is tested first because pair[1] exists only from two items on. Pairs that are
    // short, have no level text or name an ink outside the supported list are left out.
    if (pair.size() < 2 || pair[1].empty() || !isSupported(pair[0], supportedInks)) continue;
    // The status is looked up under the name as the pair spells it; without an entry the icon is
    // "FLL".
    const auto status = statuses.find(pair[0]);
    levels.emplace_back(
        platform::Dictionary{{"color", pair[0]},
                             {"level", uiCheckIntegerOfValue(pair[1])},
                             {"icon", status != statuses.end() ? platform::Value(status->second)
                                                               : platform::Value("FLL")}});
  }
  return levels;
}

// Works like debugInkLevels, but the name goes under "name" instead of "color", and a missing
// status gives the number 0 instead of a text.
platform::Array debugWasteInkLevels(const std::vector<std::vector<std::string>>& pairs,
                                    const std::vector<std::string>& supportedWasteInks,
                                    const std::map<std::string, std::string>& statuses) {
  platform::Array levels;
  for (const auto& pair : pairs) {
    if (pair.size() < 2 || pair[1].empty() || !isSupported(pair[0], supportedWasteInks)) continue;
    const auto status = statuses.find(pair[0]);
    levels.emplace_back(platform::Dictionary{
        {"name", pair[0]},
        {"level", uiCheckIntegerOfValue(pair[1])},
        {"icon", status != statuses.end() ? platform::Value(status->second) : platform::Value(0)}});
  }
  return levels;
}

std::optional<std::int64_t> shownInkLevel(std::optional<std::int64_t> level,
                                          std::string_view ink, std::string_view queue) {
  // An absent level stays absent, so "unknown" is not turned into 0, and a level within 0 to 100
  // passes without a report.
  if (!level || (*level >= 0 && *level <= 100)) return level;
  // Brings the level to the nearer end of the range: 120 is shown as 100, and -5 as 0. The report
  // names both the level received and the one shown.
  const std::int64_t shown = std::clamp<std::int64_t>(*level, 0, 100);
  reportOnce("the printer of the queue \"" + std::string(queue) + "\" reported the level " +
             std::to_string(*level) + " for the ink \"" + std::string(ink) +
             "\", outside 0 to 100; it is shown as " + std::to_string(shown));
  return shown;
}

// Only reports; the caller still adds the row to its list.
void reportUnknownInk(std::string_view ink, std::int64_t model, std::string_view queue) {
  reportOnce("the printer of the queue \"" + std::string(queue) + "\" reported the ink \"" +
             std::string(ink) + "\", which the model list of model " + std::to_string(model) +
             " does not hold; it is not shown");
}

}  // namespace caretaker::supplies
