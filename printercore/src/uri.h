// A strict split of a device URI into its parts, for the address records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace printercore {

struct URIParts {
  std::string scheme;             // lower-cased
  std::string authority;          // after "//", up to the path; may be empty
  std::string path;               // as written (percent escapes kept)
  std::string resourceSpecifier;  // what follows the path: "?query", "#fragment"
};

// nullopt for a URI that is malformed: no scheme, a character that a URI
// cannot hold (control characters, space, non-ASCII, "<>\"\\^`{|}"), or a "%"
// that is not followed by two hexadecimal digits.
std::optional<URIParts> splitURI(std::string_view uri);

}  // namespace printercore
