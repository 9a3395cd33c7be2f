// The PPD text of one run. Writers append to it as they would print to
// standard output; the tool writes it out only when the whole run succeeded,
// so a failed run never leaves a PPD that looks complete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace queuesetup {

// libcups refuses a PPD with a line longer than this many bytes.
inline constexpr std::size_t kMaxPPDLineBytes = 255;
inline constexpr std::size_t kExpectedPPDBytes = 384 * 1024;

class PPDOutput {
 public:
  // Room for a whole PPD up front (the largest models' run to some 300 KB):
  // growing by doubling would copy, and touch fresh pages, several times.
  PPDOutput() { text_.reserve(kExpectedPPDBytes); }

  // printf-style append.
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void append(std::string_view text) { text_.append(text); }

  const std::string& text() const { return text_; }
  std::string take() { return std::move(text_); }

  // The first line longer than kMaxPPDLineBytes (without its line end), or
  // npos when every line fits.
  static std::size_t firstOverlongLine(std::string_view text, std::size_t* lineNumber = nullptr);

 private:
  std::string text_;
};

// printf-style formatting into a std::string.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The longest prefix of text that is at most maxBytes long and ends on a
// UTF-8 character boundary (a text that is not UTF-8 is cut at bytes).
std::string_view cutAtCharacter(std::string_view text, std::size_t maxBytes);
// The number of characters of a UTF-8 text.
std::size_t characterCount(std::string_view text);
// The first maxCharacters characters of a UTF-8 text.
std::string_view firstCharacters(std::string_view text, std::size_t maxCharacters);

}  // namespace queuesetup
