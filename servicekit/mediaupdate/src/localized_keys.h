// Where the localized lines of every language are: the first and last
// occurrence of "*<code><base>" (for example "*fr.KLVQMediaType") for each
// language code, found in one pass over the PPD text.
//
// The media update rewrites one block per supported language (media names,
// profile choices, presets), each the block of a key that must be searched
// from the start of the text: twenty searches of a PPD of some 300 KB per
// kind. Every occurrence of such a key holds the base, so one pass over the
// base's occurrences finds them all; each replacement then moves the
// positions after it. The answers are those of the searches: when a
// replacement covers another language's lines, or its text could itself
// hold a key, the index stops answering and the callers search.
// Internal to the media update manager.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace servicekit {

class LocalizedKeyIndex {
 public:
  LocalizedKeyIndex(const std::string& text, std::string_view base);

  // The first occurrence of the language's key; none when the key does not
  // occur.
  std::optional<std::size_t> first(const std::string& text, std::string_view code);

  // The block of the language's key replaced by lines (the key block rule,
  // with the line-end string); false when the key does not occur or its
  // block cannot be replaced.
  bool replace(std::string* text, std::string_view code,
               std::optional<std::string_view> lineEndString, std::string_view lines);

 private:
  struct Span {
    std::size_t first = 0;
    std::size_t last = 0;
  };
  std::string key(std::string_view code) const;

  std::string base_;
  std::map<std::string, Span, std::less<>> spans_;
  bool answers_ = true;
};

}  // namespace servicekit
