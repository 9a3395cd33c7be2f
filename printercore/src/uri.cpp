/*
 * Checks a device URI and cuts it into scheme, authority, path and remainder. A first pass over
 * the whole text refuses bad characters and incomplete percent escapes, so the cutting that
 * follows can work without such checks. It goes from left to right, each step taking its part off
 * what the last one left. Nothing is decoded, and the scheme alone is altered.
 */
#include "uri.h"

#include "text.h"

namespace printercore {

namespace {

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isURICharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7F) return false;
  switch (c) {
    case '<':
    case '>':
    case '"':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return false;
    default:
      return true;
  }
}

}  // namespace

std::optional<URIParts> splitURI(std::string_view uri) {
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (!isURICharacter(uri[i])) return std::nullopt;
    // The length test comes first so that isHex() never reads past the end: in "a%4" the "%" is at
    // 1, and 1 + 2 >= 3 refuses it.
    if (uri[i] == '%' && (i + 2 >= uri.size() || !isHex(uri[i + 1]) || !isHex(uri[i + 2]))) {
      return std::nullopt;
    }
  }
  const std::size_t colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view scheme = uri.substr(0, colon);
  const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(scheme.front())) return std::nullopt;
  for (const char c : scheme) {
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
      return std::nullopt;
  }

  URIParts parts;
  for (const char c : scheme) parts.scheme += asciiLower(c);
  std::string_view rest = uri.substr(colon + 1);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t end = rest.find_first_of("/?#");
    parts.authority = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  const std::size_t pathEnd = rest.find_first_of("?#");
  parts.path = std::string(rest.substr(0, pathEnd));
  if (pathEnd != std::string_view::npos)
    parts.resourceSpecifier = std::string(rest.substr(pathEnd));
  return parts;
}

}  // namespace printercore
