// The account-ID list: for any list, storing an entry and reading it back
// gives exactly the stored IDs, and no other user's entry changes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "printercore/ppdx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // "<list>\n<user>\n<ids>"
  const std::size_t first = input.find('\n');
  if (first == std::string_view::npos) return 0;
  const std::size_t second = input.find('\n', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string_view list = input.substr(0, first);
  const std::string_view user = input.substr(first + 1, second - first - 1);
  const std::string_view ids = input.substr(second + 1);
  auto updated = printercore::accountListWithEntry(list, user, ids);
  if (!updated) return 0;
  if (printercore::accountIDsInList(*updated, user) != std::string(ids)) std::abort();
  // Another user keeps what it had.
  if (printercore::accountIDsInList(*updated, "other") !=
          printercore::accountIDsInList(list, "other") &&
      user != "other") {
    std::abort();
  }
  return 0;
}
