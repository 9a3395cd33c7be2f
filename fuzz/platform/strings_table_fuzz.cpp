// Strings-table reading of untrusted bytes: the text form in UTF-8 or
// UTF-16, and property lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/core/strings_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = platform::StringsTable::parse(std::span(data, size), "fuzz");
  if (!table) return 0;
  // Every key is found, with the text of its entry (a key read twice has one
  // entry, holding the later text).
  for (const auto& entry : table->entries())
    if (table->find(entry.key) != entry.text) std::abort();
  (void)table->lookup("not a key of the table");
  return 0;
}
