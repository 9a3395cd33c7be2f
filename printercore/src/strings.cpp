// String joining, percent encoding and the user's language.
#include <string>

#include "platform/bundle.h"
#include "platform/system.h"
#include "printercore/status.h"
#include "printercore/utils.h"

namespace {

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

// Whether bytes are well-formed UTF-8 (no overlong forms or surrogates).
bool isUTF8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra;
    std::uint32_t code;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { extra = 1; code = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; code = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; code = c & 0x07; }
    else return false;
    if (extra > bytes.size() - 1 - i) return false;  // truncated sequence
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

void QKUtilsCreateCFStringFromCFStrings(std::optional<std::string>* slot,
                                        std::optional<std::string_view> first,
                                        std::optional<std::string_view> second) {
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
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (!isUTF8(out)) return kPCErrGeneric;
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
