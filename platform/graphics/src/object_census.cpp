// The census reads only a PDF's text: the "n g obj" headers, and the
// cross-reference sections the file's last "startxref" leads to, following
// /Prev and /XRefStm. It trusts nothing it reads: a section it cannot read
// ends the walk (a reader then rebuilds the table from the headers, which
// were counted anyway), numbers are capped, and the walk visits a section
// once and at most kMostSections of them.
#include "object_census.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace platform::graphics_detail {

namespace {

constexpr long long kNumberCap = 1LL << 40;
constexpr int kMostSections = 4096;
// A dictionary longer than this is not a cross-reference section's.
constexpr std::size_t kLongestDictionary = 64 * 1024;

bool isSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDelimiter(char c) {
  return isSpace(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' ||
         c == ')' || c == '%';
}

// Reads tokens of the file from a position on.
struct TextReader {
  std::string_view bytes;
  std::size_t at = 0;

  bool atEnd() const { return at >= bytes.size(); }

  void skipSpaceAndComments() {
    while (!atEnd()) {
      if (isSpace(bytes[at])) {
        ++at;
      } else if (bytes[at] == '%') {
        while (!atEnd() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
      } else {
        return;
      }
    }
  }

  std::optional<long long> integer() {
    skipSpaceAndComments();
    const std::size_t start = at;
    long long value = 0;
    while (!atEnd() && isDigit(bytes[at])) {
      value = std::min(value * 10 + (bytes[at] - '0'), kNumberCap);
      ++at;
    }
    if (at == start || (!atEnd() && !isDelimiter(bytes[at]))) {
      at = start;
      return std::nullopt;
    }
    return value;
  }

  bool keyword(std::string_view word) {
    skipSpaceAndComments();
    if (bytes.substr(at, word.size()) != word) return false;
    const std::size_t end = at + word.size();
    if (end < bytes.size() && !isDelimiter(bytes[end])) return false;
    at = end;
    return true;
  }

  // The text of the dictionary that starts here, "<<" to its ">>".
  std::optional<std::string_view> dictionary() {
    skipSpaceAndComments();
    if (bytes.substr(at, 2) != "<<") return std::nullopt;
    int depth = 0;
    for (std::size_t i = at; i < bytes.size() && i - at < kLongestDictionary; ++i) {
      if (bytes.substr(i, 2) == "<<") {
        ++depth, ++i;
      } else if (bytes.substr(i, 2) == ">>") {
        ++i;
        if (--depth == 0) {
          const std::string_view text = bytes.substr(at, i + 1 - at);
          at = i + 1;
          return text;
        }
      }
    }
    return std::nullopt;
  }
};

// Where the text of a dictionary's value of `key` starts (the key followed
// by a delimiter); npos when the key is absent. Nested dictionaries are
// searched too: a cross-reference section holds none with these keys.
std::size_t valueOf(std::string_view dictionary, std::string_view key) {
  for (std::size_t at = dictionary.find(key); at != std::string_view::npos;
       at = dictionary.find(key, at + 1)) {
    const std::size_t end = at + key.size();
    if (end < dictionary.size() && isDelimiter(dictionary[end])) return end;
  }
  return std::string_view::npos;
}

std::optional<long long> integerValue(std::string_view dictionary, std::string_view key) {
  const std::size_t at = valueOf(dictionary, key);
  if (at == std::string_view::npos) return std::nullopt;
  TextReader reader{dictionary, at};
  return reader.integer();
}

// The numbers of an array value ("/Index [0 5 10 3]").
std::vector<long long> integersOf(std::string_view dictionary, std::string_view key) {
  std::vector<long long> numbers;
  std::size_t at = valueOf(dictionary, key);
  if (at == std::string_view::npos) return numbers;
  TextReader reader{dictionary, at};
  reader.skipSpaceAndComments();
  if (reader.atEnd() || dictionary[reader.at] != '[') return numbers;
  ++reader.at;
  while (auto number = reader.integer()) numbers.push_back(*number);
  return numbers;
}

// The last "startxref" of the file and the offset it gives.
std::optional<long long> lastCrossReferenceOffset(std::string_view bytes) {
  const std::size_t at = bytes.rfind("startxref");
  if (at == std::string_view::npos) return std::nullopt;
  TextReader reader{bytes, at + 9};
  return reader.integer();
}

struct SectionWalk {
  std::string_view bytes;
  ObjectCensus& census;
  std::set<long long> visited;
  std::vector<long long> toVisit;

  void count(long long start, long long entries) {
    census.crossReferenceSize = std::max<std::uint64_t>(
        census.crossReferenceSize, static_cast<std::uint64_t>(std::min(start + entries, kNumberCap)));
  }

  // A table ("xref" and its subsections, then "trailer"): the dictionary
  // after it, or none.
  std::optional<std::string_view> table(TextReader& reader) {
    while (true) {
      const std::size_t before = reader.at;
      auto start = reader.integer();
      auto entries = start ? reader.integer() : std::nullopt;
      if (!start || !entries) {
        reader.at = before;
        break;
      }
      count(*start, *entries);
      // Each entry is 20 bytes; a table claiming more than the file holds
      // ends the walk after its size was counted.
      const long long skip = *entries * 20;
      if (skip > static_cast<long long>(bytes.size() - reader.at)) return std::nullopt;
      reader.at += static_cast<std::size_t>(skip);
    }
    if (!reader.keyword("trailer")) return std::nullopt;
    return reader.dictionary();
  }

  // A cross-reference stream's dictionary ("n g obj << ... >>").
  std::optional<std::string_view> stream(TextReader& reader) {
    if (!reader.integer() || !reader.integer() || !reader.keyword("obj")) return std::nullopt;
    auto dictionary = reader.dictionary();
    if (!dictionary) return std::nullopt;
    const std::vector<long long> index = integersOf(*dictionary, "/Index");
    long long declared = 0;
    if (index.size() >= 2) {
      for (std::size_t i = 0; i + 1 < index.size(); i += 2) {
        count(index[i], index[i + 1]);
        declared = std::min(declared + index[i + 1], kNumberCap);
      }
    } else if (auto size = integerValue(*dictionary, "/Size")) {
      declared = *size;
    }
    census.objects = std::max<std::uint64_t>(census.objects, static_cast<std::uint64_t>(declared));
    return dictionary;
  }

  void walk(long long first) {
    toVisit.push_back(first);
    while (!toVisit.empty() && static_cast<int>(visited.size()) < kMostSections) {
      const long long offset = toVisit.back();
      toVisit.pop_back();
      if (offset < 0 || offset >= static_cast<long long>(bytes.size()) ||
          !visited.insert(offset).second)
        continue;
      TextReader reader{bytes, static_cast<std::size_t>(offset)};
      const std::optional<std::string_view> trailer =
          reader.keyword("xref") ? table(reader) : stream(reader);
      if (!trailer) continue;
      if (auto size = integerValue(*trailer, "/Size")) count(0, *size);
      if (auto previous = integerValue(*trailer, "/Prev")) toVisit.push_back(*previous);
      if (auto hybrid = integerValue(*trailer, "/XRefStm")) toVisit.push_back(*hybrid);
    }
  }
};

}  // namespace

void forEachObjectHeader(std::string_view bytes,
                         const std::function<void(long long, long long)>& header) {
  // The number whose digits end before `end` after white space, and where
  // it starts; none when no digit or no white space precedes.
  auto numberBefore = [&](std::size_t end, std::size_t& start) -> std::optional<long long> {
    std::size_t at = end;
    while (at > 0 && isSpace(bytes[at - 1])) --at;
    if (at == end) return std::nullopt;
    const std::size_t digitsEnd = at;
    while (at > 0 && isDigit(bytes[at - 1])) --at;
    if (at == digitsEnd) return std::nullopt;
    long long value = 0;
    for (std::size_t i = at; i < digitsEnd; ++i)
      value = std::min<long long>(value * 10 + (bytes[i] - '0'), kNumberCap);
    start = at;
    return value;
  };
  for (std::size_t at = bytes.find("obj"); at != std::string_view::npos;
       at = bytes.find("obj", at + 3)) {
    std::size_t generationStart = 0;
    std::size_t numberStart = 0;
    const auto generation = numberBefore(at, generationStart);
    if (!generation) continue;
    const auto number = numberBefore(generationStart, numberStart);
    if (!number) continue;
    header(*number, *generation);
  }
}

ObjectCensus takeObjectCensus(std::string_view bytes) {
  ObjectCensus census;
  std::uint64_t headers = 0;
  forEachObjectHeader(bytes, [&](long long number, long long) {
    ++headers;
    census.crossReferenceSize =
        std::max<std::uint64_t>(census.crossReferenceSize, static_cast<std::uint64_t>(number) + 1);
  });
  census.objects = headers;
  if (auto offset = lastCrossReferenceOffset(bytes)) {
    SectionWalk{bytes, census, {}, {}}.walk(*offset);
  }
  return census;
}

Status checkObjectLimits(std::string_view bytes, const GraphicsLimits& limits) {
  const ObjectCensus census = takeObjectCensus(bytes);
  if (census.objects > limits.maxObjects) {
    return Status::failure("the PDF holds more than " + std::to_string(limits.maxObjects) +
                           " objects, the limit of objects per document");
  }
  if (census.crossReferenceSize > limits.maxCrossReferenceSize) {
    return Status::failure("the PDF's cross-reference table has " +
                           std::to_string(census.crossReferenceSize) + " entries, more than " +
                           std::to_string(limits.maxCrossReferenceSize) +
                           ", the limit of cross-reference entries");
  }
  return Status::success();
}

}  // namespace platform::graphics_detail
