// The option titles of the localized strings framework: which number each
// option keyword's title has in its "KLVQPDETitle" table (a check box
// shares its setting's title), and the framework's bundle, found by its
// identifier among the bundles opened, else at its installed place.
//
// The print dialog searches the whole table; the device-mode libraries
// search its first rows, the table they were given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/bundle.h"

namespace printmodel {

inline constexpr std::size_t kAllOptionTitleRows = 73;
inline constexpr std::size_t kDeviceModeOptionTitleRows = 40;

// The title number of an option keyword among the table's first `rows`
// rows (keywords compared without regard to case); nullopt for others.
std::optional<std::int16_t> optionTitleNumber(std::string_view keyword,
                                              std::size_t rows = kAllOptionTitleRows);
// The framework's bundle; null when it is not installed.
std::shared_ptr<const platform::Bundle> stringsFrameworkBundle();

}  // namespace printmodel
