// Shared pieces of the look-ups.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bundle.h"
#include "platform/printing/papers.h"

namespace phrasebook {

inline constexpr std::string_view kTableVQ = "VQLocalizable";
inline constexpr std::string_view kTableCLS = "CLSLocalizable";
inline constexpr std::string_view kMissing = "NONE";  // the sentinel default of a look-up

// The framework's own bundle, at its installed place; null when missing.
std::shared_ptr<const platform::Bundle> ownBundle();

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// True from system version 10.5 on, where the platform reads strings tables
// itself and PPD translations are used.
bool systemHasPPDTranslations();

// The value of key in the text of a strings file (see the parser's notes).
std::optional<std::string> parseStringsText(std::string_view text, std::string_view key);

// createLocalizedNameFromPPD of a PPD already localized.
std::optional<std::string> nameFromLocalizedPPD(std::string_view keyword, int16_t value,
                                                ppd_file_t* ppd);

// The names a paper-size ID goes by (empty when table A lacks it).
std::vector<std::string> paperNameCandidates(int16_t paperSizeID);
// The localized name of the first paper whose name is a candidate.
std::optional<std::string> paperNameFromPapers(bool flag,
                                               const std::vector<platform::Paper>& papers,
                                               int16_t paperSizeID);

// The entry of key in a bundle's table; fallback when the table lacks it or
// its entry is the "NONE" sentinel (ignoring case).
std::string lookupOr(const platform::Bundle& bundle, std::string_view table, std::string_view key,
                     std::string_view fallback);
// The entry of key, or the key itself.
std::string lookup(const platform::Bundle& bundle, std::string_view table, std::string_view key);

}  // namespace phrasebook
