// Table files on disk, read once per path and kept while they do not change.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "tables.h"

namespace commandtables {

inline constexpr const char* kTablesFileName = "Commandtables2.plist";
inline constexpr const char* kGroupFileName = "Commandtables2-group.plist";

// The tables of <folder>/Commandtables2.plist; null when the file is missing,
// unreadable or refused. Accessors on several threads share the cache.
std::shared_ptr<const CommandTables> loadTables(const std::string& folder);

// The group file of a group bundle (<path>/Commandtables2-group.plist, or
// the file itself); none when missing or refused.
std::optional<std::map<std::int16_t, std::int16_t>> loadGroups(const std::string& path);

}  // namespace commandtables
