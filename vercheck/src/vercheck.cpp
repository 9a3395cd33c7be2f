#include "vercheck/vercheck.h"

#include <cstddef>

namespace vercheck {
namespace {

constexpr std::size_t kMinimumParts = 3;

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// UTF-8 to code points. A byte that does not start a valid sequence stands
// for itself, so every input has an order (the program only passes valid
// UTF-8, decoded from Mac OS Roman).
std::u32string codePoints(std::string_view text) {
  std::u32string result;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80           ? 1
                         : (byte >> 5) == 0x6  ? 2
                         : (byte >> 4) == 0xE  ? 3
                         : (byte >> 3) == 0x1E ? 4
                                               : 0;
    char32_t value = length == 1   ? byte
                     : length == 2 ? (byte & 0x1F)
                     : length == 3 ? (byte & 0x0F)
                                   : (byte & 0x07);
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    if (!valid) {
      result.push_back(byte);
      ++i;
    } else {
      result.push_back(value);
      i += length;
    }
  }
  return result;
}

int sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// Compares two digit runs by value without converting them to a number, so
// runs of any length work: leading zeros are skipped, then the longer run is
// the larger, then the digits decide.
int compareDigitRuns(std::u32string_view a, std::u32string_view b) {
  auto significant = [](std::u32string_view run) {
    std::size_t zeros = 0;
    while (zeros + 1 < run.size() && run[zeros] == U'0') ++zeros;
    return run.substr(zeros);
  };
  std::u32string_view x = significant(a), y = significant(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return sign(x.compare(y));
}

}  // namespace

std::int32_t InputCheck(int argc, const char* const* argv) {
  if (argc != 3) return -1;
  if (!argv || !argv[1] || !argv[2]) return -2;
  return 0;
}

std::optional<std::vector<std::string>> CreateVersionAry(std::optional<std::string_view> version) {
  if (!version) return std::nullopt;
  std::vector<std::string> parts;
  std::string_view rest = *version;
  for (;;) {
    std::size_t dot = rest.find('.');
    parts.emplace_back(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  while (parts.size() < kMinimumParts) parts.emplace_back("0");
  return parts;
}

int compareNumerically(std::string_view a, std::string_view b) {
  const std::u32string x = codePoints(a), y = codePoints(b);
  std::size_t i = 0, j = 0;
  while (i < x.size() && j < y.size()) {
    if (isDigit(x[i]) && isDigit(y[j])) {
      std::size_t endX = i, endY = j;
      while (endX < x.size() && isDigit(x[endX])) ++endX;
      while (endY < y.size() && isDigit(y[endY])) ++endY;
      int order = compareDigitRuns(std::u32string_view(x).substr(i, endX - i),
                                   std::u32string_view(y).substr(j, endY - j));
      if (order != 0) return order;
      i = endX;
      j = endY;
    } else {
      if (x[i] != y[j]) return x[i] < y[j] ? -1 : 1;
      ++i;
      ++j;
    }
  }
  // One is a prefix of the other (as compared): the one with more left is after.
  const bool moreX = i < x.size(), moreY = j < y.size();
  return moreX == moreY ? 0 : moreX ? 1 : -1;
}

int Vercheck(std::optional<std::string_view> first, std::optional<std::string_view> second) {
  if (!first || !second) return 0;
  const auto a = CreateVersionAry(first);
  const auto b = CreateVersionAry(second);
  // Different part counts are "older" in both directions, without looking
  // at the parts: installation scripts were written against this answer.
  if (a->size() != b->size()) return -1;
  for (std::size_t k = 0; k < a->size(); ++k) {
    int order = compareNumerically((*a)[k], (*b)[k]);
    if (order == 0) {
      // Equal as numbers but written differently (01 and 1): longer is greater.
      const std::size_t lengthA = codePoints((*a)[k]).size(), lengthB = codePoints((*b)[k]).size();
      if (lengthA != lengthB) order = lengthA > lengthB ? 1 : -1;
    }
    if (order != 0) return order;
  }
  return 0;
}

}  // namespace vercheck
