// The readable source of a media table file.
//
//   # comment (to the end of the line)
//   version "text of the version block"
//   table <id> <kind> [data=<data kind>] [channels=<c1>,<c2>,...] [element=<bytes>] [count=<n>]
//     <key> <key> ... : <value> <value> ...      one record; "*" is a key that matches anything
//   table <id> raw [data=<data kind>]
//     : <word> <word> ...                        32-bit words of the raw block
//   database <id>
//     : <word> <word> ...                        a type-8 table of 32-bit words
//
// <kind> is redirect, raw, first or all. A record has one key per channel and
// <count> values of <element> bytes (1, 2 or 4; default 2 x 3, one item).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mediatables_writer/table_writer.h"

namespace mediatables::writer {

// The file the source describes, or none with *error saying which line is
// wrong and why.
std::optional<TableFile> parseTableSource(std::string_view text, std::string* error);

}  // namespace mediatables::writer
