// Value delivery into the caller's memory.
#include "value_delivery.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/core/text_encoding.h"
#include "platform/printing/pm_objects.h"

namespace optionhub {

namespace {

// Booleans count as numbers, so a list may mix both and still be delivered.
bool isNumber(const platform::Value& v) { return v.isNumber() || v.isBool(); }

// The list's elements as numbers; nullopt when it is not a list of numbers.
std::optional<std::vector<std::int64_t>> numbersOf(const platform::Value& list) {
  const platform::Array* elements = list.asArray();
  if (elements == nullptr) return std::nullopt;
  std::vector<std::int64_t> numbers;
  for (const auto& element : *elements) {
    // One element of another type rejects the whole list. The store functions call this before
    // writing, so a bad list leaves the caller's memory untouched; an empty list is valid and
    // writes nothing.
    if (!isNumber(element)) return std::nullopt;
    numbers.push_back(element.intValue());
  }
  return numbers;
}

// Converts UTF-8 into the codeset with iconv; nullopt when a character has
// no form there (or the codeset is unknown).
std::optional<std::string> convert(std::string_view utf8, const std::string& codeset) {
  iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
  // iconv_open reports failure as -1 cast to its handle type, not as null.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  char buffer[256];
  // iconv's signature wants a non-const pointer, though it only advances the pointer and leaves
  // the text unchanged.
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    // E2BIG only means the 256-byte buffer is full: its bytes were appended above, and the next
    // round continues from the advanced input with an empty buffer. Other errors, such as an
    // unconvertible character or a cut-off sequence, end the conversion.
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  if (ok) {  // a stateful encoding shifts back to its initial state at the end
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // A null input asks iconv for the closing shift sequence, such as ESC ( B after Japanese text
    // in ISO-2022-JP; stateless codesets add nothing.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) ok = false;
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
  }
  // Failures above leave by break or flag instead of returning, so the descriptor is closed on
  // those paths too.
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

// Byte offsets where the UTF-8 text's characters begin, and its end.
std::vector<std::size_t> characterBoundaries(std::string_view utf8) {
  std::vector<std::size_t> boundaries;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and start no character. For the bytes 61 C3
    // A9 the result is 0, 1, 3.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) boundaries.push_back(i);
  }
  boundaries.push_back(utf8.size());
  return boundaries;
}

}  // namespace

void storeInt32(void* pItem, std::int64_t value) {
  const auto v = static_cast<std::int32_t>(value);
  // Copying bytes works at an address not aligned for a 32-bit integer; the value keeps only its
  // low 32 bits.
  std::memcpy(pItem, &v, sizeof v);
}

void storeDouble(void* pItem, double value) { std::memcpy(pItem, &value, sizeof value); }

StatusToken storeNumberList(void* pItem, const platform::Value& list) {
  const auto numbers = numbersOf(list);
  if (!numbers) return token(kRetBadParameter);
  auto* out = static_cast<unsigned char*>(pItem);
  for (std::size_t i = 0; i < numbers->size(); ++i) {
    storeInt32(out + i * sizeof(std::int32_t), (*numbers)[i]);
  }
  return std::nullopt;
}

StatusToken storeNumberPairs(void* pItem, const platform::Value& twoLists) {
  const auto first = numbersOf(twoLists[std::size_t{0}]);
  const auto second = numbersOf(twoLists[std::size_t{1}]);
  // Both lists are checked, lengths included, before the first write. Lists {1, 2} and {10, 20}
  // are then stored interleaved as 1, 10, 2, 20, taking eight bytes a pair.
  if (!first || !second || first->size() != second->size()) return token(kRetBadParameter);
  auto* out = static_cast<unsigned char*>(pItem);
  for (std::size_t i = 0; i < first->size(); ++i) {
    storeInt32(out + (2 * i) * sizeof(std::int32_t), (*first)[i]);
    storeInt32(out + (2 * i + 1) * sizeof(std::int32_t), (*second)[i]);
  }
  return std::nullopt;
}

StatusToken storeUnsignedList(void* pItem, const platform::Value& list) {
  const auto numbers = numbersOf(list);
  if (!numbers) return token(kRetBadParameter);
  auto* out = static_cast<unsigned char*>(pItem);
  for (std::size_t i = 0; i < numbers->size(); ++i) {
    // The conversion wraps modulo 2^32, so 4294967295 and -1 store the same four bytes.
    const auto v = static_cast<std::uint32_t>((*numbers)[i]);
    std::memcpy(out + i * sizeof v, &v, sizeof v);
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> namesOf(const platform::Value& names) {
  const platform::Array* elements = names.asArray();
  if (elements == nullptr) return std::nullopt;
  std::vector<std::string> result;
  for (const auto& element : *elements) {
    if (!element.isString()) return std::nullopt;
    result.push_back(*element.asString());
  }
  return result;
}

std::string applicationCodeset() {
  std::string_view locale;
  // The first variable that is set and not empty wins, following the POSIX precedence for the
  // character type.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  const auto dot = locale.find('.');
  if (dot == std::string_view::npos) return "UTF-8";
  std::string_view codeset = locale.substr(dot + 1);
  // A modifier after the codeset is dropped: "de_DE.ISO-8859-15@euro" gives "ISO-8859-15". Without
  // an '@', find returns npos and substr keeps the rest.
  codeset = codeset.substr(0, codeset.find('@'));
  return codeset.empty() ? "UTF-8" : std::string(codeset);
}

// maxBytes leaves out the terminator, which the caller must reserve. A name that cannot be
// converted gives nullopt, while one that is merely too long is shortened.
std::optional<std::string> encodeNameForSlot(std::string_view utf8, std::string_view codeset,
                                             std::size_t maxBytes) {
  const std::string target(codeset);
  auto whole = convert(utf8, target);
  if (!whole) return std::nullopt;
  if (whole->size() <= maxBytes) return whole;
  // The longest run of whole characters whose conversion fits: converting
  // each prefix anew keeps stateful encodings' shift sequences whole.
  const auto boundaries = characterBoundaries(utf8);
  std::size_t low = 0, high = boundaries.size() - 1;  // prefix of `low` characters fits
  std::string best;
  while (low < high) {
    // Rounding up makes each round progress: with low 3 and high 4, mid is 4, whereas rounding
    // down would repeat 3 forever. For ten single-byte characters and maxBytes 4, mid runs 5, 2,
    // 3, 4 and four characters remain.
    const std::size_t mid = (low + high + 1) / 2;
    auto prefix = convert(utf8.substr(0, boundaries[mid]), target);
    if (prefix && prefix->size() <= maxBytes) {
      low = mid;
      // best always belongs to the current low, so it stays empty when not even one character
      // fits.
      best = std::move(*prefix);
    } else {
      high = mid - 1;
    }
  }
  return best;
}

StatusToken storeNamesAsText(void* pItem, const std::vector<std::string>& names) {
  const std::string codeset = applicationCodeset();
  auto* out = static_cast<char*>(pItem);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // One byte of the slot is kept for the terminating zero. A failure here leaves the names of
    // earlier slots already written.
    const auto encoded = encodeNameForSlot(names[i], codeset, kNameSlotBytes - 1);
    if (!encoded) return token(kRetBadParameter);
    char* slot = out + i * kNameSlotBytes;
    std::memcpy(slot, encoded->data(), encoded->size());
    slot[encoded->size()] = '\0';
  }
  return std::nullopt;
}

StatusToken storeNamesAsUTF16(void* pItem, const std::vector<std::string>& names) {
  auto* out = static_cast<unsigned char*>(pItem);
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto encoded = platform::encodeText(names[i], platform::TextEncoding::Utf16LE);
    if (!encoded.ok()) return token(kRetBadParameter);
    std::vector<std::uint16_t> units;
    // Testing b + 1 avoids unsigned underflow on empty text and never reads past a lone last byte.
    for (std::size_t b = 0; b + 1 < encoded->size(); b += 2) {
      units.push_back(static_cast<std::uint16_t>((*encoded)[b] | ((*encoded)[b + 1] << 8)));
    }
    // The last unit of the slot is reserved for the zero appended below, so longer names are cut
    // to kNameSlotUnits - 1 units.
    if (units.size() > kNameSlotUnits - 1) {
      units.resize(kNameSlotUnits - 1);
      // A high surrogate left without its low one goes too.
      if (units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
    }
    units.push_back(0);
    // Only the used units are copied; the remainder of the slot keeps its previous contents.
    std::memcpy(out + i * kNameSlotUnits * 2, units.data(), units.size() * 2);
  }
  return std::nullopt;
}

void storeNamesAsArray(void* pItem, std::vector<std::string> names) {
  PMStringArray array = platform::PMStringArrayCreate(std::move(names));
  // The slot receives the array handle itself, not the names' text, and nothing here releases it.
  std::memcpy(pItem, &array, sizeof array);
}

StatusToken storeFileURL(void* pItem, std::string_view path) {
  PMFileURL url = platform::PMFileURLCreateWithPath(path);
  // On failure pItem is left unwritten, so the caller must check the status before reading a URL
  // from it.
  if (url == nullptr) return token(kRetBadParameter);
  std::memcpy(pItem, &url, sizeof url);
  return std::nullopt;
}

}  // namespace optionhub
