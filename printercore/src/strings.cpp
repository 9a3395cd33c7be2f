// String joining, percent encoding and the user's language.
#include <string>

#include "platform/core/bundle.h"
#include "platform/core/system.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "text.h"

namespace {

// Joins strings, converts text to and from percent escapes byte by byte, and picks a language
// code. The functions with an output build their result in a local string and move it out only on
// success, so a failed call leaves the caller's value alone. The encoder writes capital hex
// digits, while the decoder takes either case.
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void QKUtilsCreateCFStringFromCFStrings(std::optional<std::string>* slot,
                                        std::optional<std::string_view> first,
                                        std::optional<std::string_view> second) {
  // A missing part differs from an empty one: two empty strings still store an empty result.
  if (slot == nullptr || !first || !second) return;
  std::string joined(*first);
  joined += *second;
  *slot = std::move(joined);
}

int ZEPUtilsAddingPercentEncoding(std::string_view text, std::string* encoded) {
  if (encoded == nullptr) return kPCErrBadParam;
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // A plain char may be negative, which would make the shift below index outside kHex. Byte 0xC3
    // gives digits 12 and 3, so "%C3".
    const auto u = static_cast<unsigned char>(c);
    if (isUnreserved(u)) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  *encoded = std::move(out);
  return kPCNoErr;
}

int ZEPUtilsRemovingPercentEncoding(std::string_view text, std::string* decoded) {
  if (decoded == nullptr) return kPCErrBadParam;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (text.size() - i < 3) return kPCErrGeneric;  // "%" without two digits
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return kPCErrGeneric;
    // For "%2F" this is 2 * 16 + 15 = 47, a slash.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // Checked on the whole result because one character may span several escapes: "%C3%A9" passes,
  // "%C3" alone fails.
  if (!printercore::isUTF8(out)) return kPCErrGeneric;
  *decoded = std::move(out);
  return kPCNoErr;
}

std::string ZEPUtilsGetBundleLang() {
  // The main bundle's localization that the user prefers; a program that is
  // not a bundle answers with the user's own first language.
  if (auto bundle = platform::Bundle::mainBundle(); bundle.ok()) {
    const auto localizations = (*bundle)->preferredLocalizations();
    if (!localizations.empty()) return localizations.front();
  }
  const auto languages = platform::preferredLanguages();
  return languages.empty() ? std::string("en") : languages.front();
}
