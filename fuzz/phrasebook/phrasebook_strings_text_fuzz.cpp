// Fuzzes the raw strings-file reader of the localization look-up: the first
// byte's length of key, then the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "phrasebook_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t keyLength = data[0] % 16;
  if (size < 1 + keyLength) return 0;
  const std::string_view key(reinterpret_cast<const char*>(data + 1), keyLength);
  const std::string_view text(reinterpret_cast<const char*>(data + 1 + keyLength),
                              size - 1 - keyLength);
  phrasebook::parseStringsText(text, key);
  return 0;
}
