// Strings-table reading of untrusted bytes: the text form in UTF-8 or
// UTF-16, and property lists.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/strings_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = platform::StringsTable::parse(std::span(data, size), "fuzz");
  if (table && !table->empty()) (void)table->lookup(table->entries().begin()->key);
  return 0;
}
