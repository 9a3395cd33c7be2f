/*
 * Tests texts before they go into PPD lines or file names, and builds lines that keep to the byte
 * limit. The predicates look at the bytes and answer yes or no without changing the text;
 * fittedLine is the one place that shortens. It and linesFit measure a line with the same helper,
 * so the line end never counts towards the limit.
 */
#include "ppd_line_rules.h"

#include <cstdint>

#include "text_search.h"

namespace servicekit::rules {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so A9 matches and C3 does
// not.
bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The byte length of the line's content, without a final LF or CR LF.
std::size_t contentLength(std::string_view line) {
  std::size_t length = line.size();
  // LF goes first and CR second, so that CR LF is removed as a whole.
  if (length > 0 && line[length - 1] == '\n') --length;
  if (length > 0 && line[length - 1] == '\r') --length;
  return length;
}

}  // namespace

bool isSafeTOLMID(std::string_view tolmID) {
  // An empty ID passes both tests, so a caller that needs one has to check for that itself.
  if (tolmID.size() > kMaxTOLMIDBytes) return false;
  for (unsigned char c : tolmID)
    if (c < 0x20 || c > 0x7E || c == '"') return false;
  return true;
}

bool isSafeDisplayText(std::string_view text) {
  if (!text::isUTF8(text)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F || c == '"' || c == ':') return false;
    // C1 controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return false;
    }
  }
  return true;
}

bool isSafeShortID(std::string_view shortID) {
  if (shortID.empty() || shortID.front() == '.') return false;
  for (unsigned char c : shortID) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

bool isSafePathComponent(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || !text::isUTF8(name)) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '"') return false;
  return true;
}

std::optional<std::string> fittedLine(std::string_view head, std::string_view text,
                                      std::string_view tail) {
  const std::size_t fixed = head.size() + contentLength(tail);
  if (fixed > kMaxPPDLineBytes) return std::nullopt;
  std::size_t keep = text.size();
  if (keep > kMaxPPDLineBytes - fixed) {
    // With 20 bytes of head and 3 of tail, 232 bytes of text remain. If byte 232 is the second
    // byte of a two-byte character, the loop moves back to 231 and drops the whole character.
    keep = kMaxPPDLineBytes - fixed;
    // Step back to the first byte of the character that would be cut.
    while (keep > 0 && isContinuationByte(static_cast<unsigned char>(text[keep]))) --keep;
  }
  std::string line;
  line.reserve(head.size() + keep + tail.size());
  line.append(head).append(text.substr(0, keep)).append(tail);
  return line;
}

bool linesFit(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (contentLength(text.substr(start, end - start + (end < text.size() ? 1 : 0))) >
        kMaxPPDLineBytes)
      return false;
    start = end + 1;
  }
  return true;
}

}  // namespace servicekit::rules
