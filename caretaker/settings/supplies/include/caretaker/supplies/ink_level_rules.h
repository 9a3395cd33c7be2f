// The ink level panel's decisions that need no window: the head-region
// table of the about-ink page, the tool-tip text of a tank, the region of
// the ink purchase page, the page's address, and the levels of the user-
// interface check mode (debug mode 2).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace caretaker::supplies {

// The printer information's feature levels where the layout changes.
inline constexpr std::int64_t kEIDLayoutAbove = 20102;     // EID layout above
inline constexpr std::int64_t kEIDButtonUpTo = 20142;      // EID button up to
inline constexpr std::int64_t kDetailButtonAbove = 20070;  // classic Details above
inline constexpr std::int64_t kPPDHRIAbove = 20112;        // the PPD's HRI decides above
// The PPD's head-region number when the queue setup tool wrote none, and
// the value that also means "no about-ink page".
inline constexpr std::int64_t kNoHRI = 48;
inline constexpr std::int64_t kHRIWithoutPage = 5921370;

// A head-region key of the maintenance framework and its decimal HRI text.
struct HeadRegion {
  std::string_view key;
  std::string_view decimal;
  // The about-ink accessor's region (VQPrinterInformation::aboutInkAnchor);
  // empty: the region has no page.
  std::string_view anchorRegion;
};
const std::vector<HeadRegion>& headRegionTable();
// The accessor region of a head-region key (ignoring case); none for an
// unknown key or a region without page.
std::optional<std::string_view> anchorRegionWithHeadRegion(std::string_view key);
// The head-region key whose decimal HRI text equals decimal (ignoring case).
std::optional<std::string_view> headRegionWithDecimalHRI(std::string_view decimal);

// The tool tip of a tank from its marker name and status message; in a
// right-to-left interface the marker is kept left to right between
// directional marks.
std::string inkToolTipText(const std::optional<std::string>& markerName,
                           const std::optional<std::string>& errorMessage, bool rightToLeft);

// The purchase page's region of a PDR number: 1 JP, 2 KR, 3 US, 7 CN,
// 8 TW, 10 BR, 11 CA, every other "Other".
std::string_view residWithPDRInformation(std::int64_t pdr);

struct PurchasePageRequest {
  std::string host;       // the redirect service's host
  std::int64_t pdr = 0;   // the PPD's KLVQDEVPDRInfo
  std::string modelName;  // letters, digits, "-", "_" and blanks
  int osMajor = 0, osMinor = 0, osPatch = 0;
  std::uint32_t inkLowColour = 0, inkOutColour = 0;
  std::uint32_t headRegion = 0;
};
// The ink purchase page: https://<host>/go.cgi with the query in its fixed
// order.
std::string inkPurchasePageURL(const PurchasePageRequest& request);

// One status entry of debug mode 2 from the override file's pairs: each
// pair "name=level" whose name is a supported ink (ignoring case) gives
// {"color": name as written, "level": level, "icon": statuses[name] or
// "FLL"}; pairs without a value are skipped.
platform::Array debugInkLevels(const std::vector<std::vector<std::string>>& pairs,
                               const std::vector<std::string>& supportedInks,
                               const std::map<std::string, std::string>& statuses);
// The same for waste inks: {"name", "level", "icon": statuses[name] or 0}.
platform::Array debugWasteInkLevels(const std::vector<std::vector<std::string>>& pairs,
                                    const std::vector<std::string>& supportedWasteInks,
                                    const std::map<std::string, std::string>& statuses);

// A reported level as a tank shows it: within 0 to 100. A level outside
// that range is written to standard error once (report_once.h), naming the
// ink and the queue; a missing level stays missing.
std::optional<std::int64_t> shownInkLevel(std::optional<std::int64_t> level,
                                          std::string_view ink, std::string_view queue);
// Writes once to standard error that the printer of the queue reported an
// ink the model's list does not hold, so that it is not shown.
void reportUnknownInk(std::string_view ink, std::int64_t model, std::string_view queue);

}  // namespace caretaker::supplies
