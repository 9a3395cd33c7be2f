// The scan: one pass over the document that records, for every requested
// path, where its values lie.
#include <qkvs/qkvs.h>

#include <climits>
#include <cstring>

#include "ClXmlInternal.h"

namespace printerio::clxml {

namespace {

bool isAsciiLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

class Scanner {
 public:
  explicit Scanner(ParserData& state)
      : state_(state),
        data_(reinterpret_cast<const std::uint8_t*>(state.document.data())),
        size_(state.document.size()) {}

  std::int32_t Run();

 private:
  // Where a byte is found at or after from, or size_ when it is not.
  std::uint64_t Find(std::uint64_t from, std::uint8_t byte) const {
    if (from >= size_) return size_;
    const void* hit =
        QKVSForwardSearchByte(data_ + from, static_cast<std::int32_t>(size_ - from), byte);
    return hit ? static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - data_) : size_;
  }
  std::uint64_t Find(std::uint64_t from, const char* pattern) const {
    const auto length = static_cast<std::int32_t>(std::strlen(pattern));
    if (from >= size_) return size_;
    const void* hit = QKVSForwardSearchData(data_ + from, static_cast<std::int32_t>(size_ - from),
                                            pattern, length);
    return hit ? static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - data_) : size_;
  }
  bool StartsWith(std::uint64_t at, const char* text) const {
    const std::uint64_t length = std::strlen(text);
    return at <= size_ && size_ - at >= length && QKVSCompDataX(data_ + at, text, length) == 1;
  }
  std::string_view Slice(std::uint64_t from, std::uint64_t to) const {
    return state_.document.substr(from, to - from);
  }

  // An attribute of a start tag: its name and its value with the quotes.
  struct RawAttribute {
    std::string_view name;
    std::uint64_t valueOffset;
    std::uint64_t valueLength;
  };

  std::int32_t ClXmlSearchStartPoint();
  // Handles the markup or text that starts at `at`; `next` becomes where the
  // scan goes on, and `rootClosed` is set when the root's end tag was read.
  std::int32_t ClXmlCheckElement(std::uint64_t at, std::uint64_t* next, bool* rootClosed);
  std::int32_t ClXmlPrsParameter(std::uint64_t start, std::uint64_t end);
  std::int32_t ClXmlPrsStartElement(std::uint64_t open, std::uint64_t close);
  std::int32_t ClXmlPrsEndElement(std::uint64_t open, std::uint64_t close, bool* rootClosed);
  // The attributes of a start tag between from and end (name="value").
  std::int32_t ClXmlExtractAttribute(std::uint64_t from, std::uint64_t end,
                                     std::vector<RawAttribute>* attributes) const;
  // Whether the tag between open and close ends in '/' (an empty element);
  // `end` becomes one past the tag's last meaningful byte.
  bool ClXmlCheckEmptyTagSpec(std::uint64_t open, std::uint64_t close, std::uint64_t* end) const;
  // Records a namespace declaration; false when the attribute is not one.
  bool ClXmlPickupNamespace(std::string_view name, std::string_view quotedValue);
  // The namespace entry whose document prefix is `prefix`, or null.
  const NamespaceEntry* ClXmlIsKnownNicknameNs(std::string_view prefix) const;
  // The name with a known document prefix replaced by its standard prefix.
  std::string MapName(std::string_view name) const;
  void ClXmlAddPath(std::string element) { state_.currentPath.push_back(std::move(element)); }
  void ClXmlRemovePath() { state_.currentPath.pop_back(); }
  bool MatchedSinceLatestStartTag(const Item& item) const {
    return !item.matches.empty() && item.matches.back().elementCounter == state_.elementCounter;
  }
  // Adds a match to every item that is not an attribute request and whose
  // path matches now; onlyUnmatched keeps items that already have a match
  // since the latest start tag out.
  std::int32_t ClXmlStoreValue(std::uint64_t offset, std::uint64_t length, std::int32_t kind,
                               bool onlyUnmatched, std::int32_t missingPathStatus);
  // Adds a match holding the requested attribute's value to every attribute
  // request whose path matches now.
  std::int32_t ClXmlStoreAttValue(const std::vector<RawAttribute>& attributes);

  ParserData& state_;
  const std::uint8_t* data_;
  std::uint64_t size_;
};

std::int32_t Scanner::ClXmlSearchStartPoint() {
  if (size_ < 6) return kClXmlErrShortMarkup;
  for (std::uint64_t at = Find(0, "<?xml"); at < size_; at = Find(at + 1, "<?xml")) {
    if (at + 5 < size_ && isWhite(data_[at + 5])) {
      if (at != 0) {
        state_.stopOffset = at;
        return kClXmlErrDeclarationNotFirst;
      }
      return kClXmlNoErr;
    }
  }
  return kClXmlErrNoDeclaration;
}

const NamespaceEntry* Scanner::ClXmlIsKnownNicknameNs(std::string_view prefix) const {
  for (const auto& entry : state_.namespaces) {
    if (!entry.documentPrefix.empty() && entry.documentPrefix == prefix) return &entry;
  }
  return nullptr;
}

std::string Scanner::MapName(std::string_view name) const {
  const auto colon = name.find(':');
  if (colon == std::string_view::npos) return std::string(name);
  if (const NamespaceEntry* entry = ClXmlIsKnownNicknameNs(name.substr(0, colon))) {
    return std::string(entry->standardPrefix) + std::string(name.substr(colon));
  }
  return std::string(name);
}

bool Scanner::ClXmlPickupNamespace(std::string_view name, std::string_view quotedValue) {
  std::string_view prefix;
  if (name == "xmlns") {
    prefix = "xmlns";  // takes its entry without mapping any name
  } else if (name.size() > 6 && name.substr(0, 6) == "xmlns:") {
    prefix = name.substr(6);
  } else {
    return false;
  }
  const std::string_view uri = ClXmlPare_AttValue(quotedValue);
  for (auto& entry : state_.namespaces) {
    if (!ClXmlCompare_Uri(entry.uri, uri)) continue;
    if (entry.documentPrefix.empty())
      entry.documentPrefix = std::string(prefix);  // the first one wins
    break;
  }
  return true;
}

std::int32_t Scanner::ClXmlStoreValue(std::uint64_t offset, std::uint64_t length, std::int32_t kind,
                                      bool onlyUnmatched, std::int32_t missingPathStatus) {
  for (auto& item : state_.items) {
    if (item.path.empty()) return missingPathStatus;
    if (item.attributeRequest) continue;
    if (onlyUnmatched && MatchedSinceLatestStartTag(item)) continue;
    if (!ClXmlStoreValuePathCompare(state_, item.path, state_.currentPath)) continue;
    item.matches.push_back(Match{state_.elementCounter, offset, length, kind});
  }
  return kClXmlNoErr;
}

std::int32_t Scanner::ClXmlPrsParameter(std::uint64_t start, std::uint64_t end) {
  // Text outside the root element belongs to no element and matches nothing.
  if (state_.currentPath.empty()) return kClXmlNoErr;
  return ClXmlStoreValue(start, end - start, kClXmlItemFound, false, kClXmlErrItemWithoutPath);
}

bool Scanner::ClXmlCheckEmptyTagSpec(std::uint64_t open, std::uint64_t close,
                                     std::uint64_t* end) const {
  *end = close;
  while (*end > open + 1 && isWhite(data_[*end - 1])) --*end;
  if (*end <= open + 1 || data_[*end - 1] != '/') return false;
  --*end;
  while (*end > open + 1 && isWhite(data_[*end - 1])) --*end;
  return true;
}

std::int32_t Scanner::ClXmlExtractAttribute(std::uint64_t at, std::uint64_t end,
                                            std::vector<RawAttribute>* attributes) const {
  while (at < end) {
    while (at < end && isWhite(data_[at])) ++at;
    if (at >= end) break;
    const std::uint64_t nameStart = at;
    const std::uint64_t equals = Find(at, '=');
    if (equals >= end) break;  // an attribute without '=' ends the list
    std::uint64_t nameEnd = equals;
    while (nameEnd > nameStart && isWhite(data_[nameEnd - 1])) --nameEnd;
    const std::string_view name = Slice(nameStart, nameEnd);
    for (char c : name) {
      if (isWhite(static_cast<std::uint8_t>(c))) return kClXmlErrBadAttribute;
    }
    const std::uint64_t quote = Find(equals + 1, '"');
    if (quote >= end) return kClXmlErrBadStartTag;
    const std::uint64_t closing = Find(quote + 1, '"');
    if (closing >= end) return kClXmlErrBadStartTag;
    if (closing == quote + 1) return kClXmlErrBadAttribute;  // empty value
    if (Find(quote + 1, '<') < closing) return kClXmlErrBadAttribute;
    attributes->push_back(RawAttribute{name, quote, closing - quote + 1});
    at = closing + 1;
  }
  return kClXmlNoErr;
}

std::int32_t Scanner::ClXmlStoreAttValue(const std::vector<RawAttribute>& attributes) {
  for (auto& item : state_.items) {
    if (item.path.empty()) return kClXmlErrItemWithoutPath;
    if (!item.attributeRequest) continue;
    if (!ClXmlStoreValuePathCompare(state_, item.path, state_.currentPath)) continue;
    for (const auto& attribute : attributes) {
      if (attribute.name != item.attributeName) continue;
      item.matches.push_back(Match{state_.elementCounter, attribute.valueOffset,
                                   attribute.valueLength, kClXmlItemFound});
      break;
    }
  }
  return kClXmlNoErr;
}

std::int32_t Scanner::ClXmlPrsStartElement(std::uint64_t open, std::uint64_t close) {
  std::uint64_t end = close;  // one past the tag's last meaningful byte
  const bool emptyElement = ClXmlCheckEmptyTagSpec(open, close, &end);
  std::uint64_t at = open + 1;
  if (at >= end || !isAsciiLetter(data_[at])) return kClXmlErrBadStartTag;
  while (at < end && !isWhite(data_[at])) ++at;
  const std::string_view rawName = Slice(open + 1, at);

  std::vector<RawAttribute> attributes;
  if (std::int32_t status = ClXmlExtractAttribute(at, end, &attributes); status != kClXmlNoErr)
    return status;

  ++state_.elementCounter;
  std::string element = MapName(rawName);
  if (state_.currentPath.empty() && state_.mode == kClXmlModeStrict &&
      element.rfind("cmd", 0) != 0) {
    return kClXmlErrRootNotCmd;
  }
  bool hasPlainAttributes = false;
  for (const auto& attribute : attributes) {
    const std::string_view quoted =
        Slice(attribute.valueOffset, attribute.valueOffset + attribute.valueLength);
    if (ClXmlPickupNamespace(attribute.name, quoted)) continue;
    hasPlainAttributes = true;
    element += ' ';
    element += attribute.name;
    element += '=';
    element += quoted;
  }
  ClXmlAddPath(std::move(element));

  if (hasPlainAttributes) {
    if (std::int32_t status = ClXmlStoreAttValue(attributes); status != kClXmlNoErr) return status;
  }
  if (emptyElement) {
    const std::int32_t status =
        ClXmlStoreValue(close + 1, 0, kClXmlItemEmptyElement, true, kClXmlErrItemWithoutPath);
    if (status != kClXmlNoErr) return status;
    ClXmlRemovePath();
  }
  return kClXmlNoErr;
}

std::int32_t Scanner::ClXmlPrsEndElement(std::uint64_t open, std::uint64_t close,
                                         bool* rootClosed) {
  const std::int32_t status =
      ClXmlStoreValue(open, 0, kClXmlItemWithoutText, true, kClXmlErrArguments);
  if (status != kClXmlNoErr) return status;

  std::uint64_t nameEnd = close;
  while (nameEnd > open + 2 && isWhite(data_[nameEnd - 1])) --nameEnd;
  const std::string name = MapName(Slice(open + 2, nameEnd));
  if (state_.currentPath.empty()) return kClXmlErrMismatchedEndTag;
  const std::string_view innermost = state_.currentPath.back();
  const std::string_view innermostName = innermost.substr(0, innermost.find(' '));
  if (name != innermostName) return kClXmlErrMismatchedEndTag;
  ClXmlRemovePath();
  if (state_.currentPath.empty()) {
    if (state_.mode == kClXmlModeStrict && Slice(open, close + 1) != "</cmd>")
      return kClXmlErrRootNotCmd;
    *rootClosed = true;
  }
  return kClXmlNoErr;
}

std::int32_t Scanner::ClXmlCheckElement(std::uint64_t at, std::uint64_t* next, bool* rootClosed) {
  if (data_[at] != '<') {
    // Text runs to the last non-white byte before the next '<'.
    const std::uint64_t open = Find(at, '<');
    if (open >= size_) return kClXmlErrUnclosed;
    std::uint64_t end = open;
    while (end > at && isWhite(data_[end - 1])) --end;
    *next = open;
    return ClXmlPrsParameter(at, end);
  }
  if (StartsWith(at, "<!")) {
    if (size_ - at < 3 || data_[at + 2] == '>') return kClXmlErrShortMarkup;
    if (StartsWith(at, "<![CDATA[") && size_ - at > 9) {
      const std::uint64_t start = at + 9;
      const std::uint64_t end = Find(start, "]]>");
      if (end >= size_) return kClXmlErrUnclosed;
      *next = end + 3;
      return ClXmlPrsParameter(start, end);
    }
  }
  // Every other markup runs to the next '>', even one inside an attribute
  // value: command documents never carry '>' in a value, and a tag cut
  // there shows up as an unclosed attribute quote.
  const std::uint64_t close = Find(at, '>');
  if (close >= size_) return kClXmlErrUnclosed;
  *next = close + 1;
  if (StartsWith(at, "<!") || StartsWith(at, "<?")) return kClXmlNoErr;
  if (StartsWith(at, "</")) return ClXmlPrsEndElement(at, close, rootClosed);
  return ClXmlPrsStartElement(at, close);
}

std::int32_t Scanner::Run() {
  if (std::int32_t status = ClXmlSearchStartPoint(); status != kClXmlNoErr) return status;

  std::uint64_t at = 0;
  while (at < size_) {
    state_.stopOffset = at;
    if (isWhite(data_[at])) {
      ++at;
      continue;
    }
    bool rootClosed = false;
    if (std::int32_t status = ClXmlCheckElement(at, &at, &rootClosed); status != kClXmlNoErr)
      return status;
    if (rootClosed) {
      state_.stopOffset = at;
      return kClXmlNoErr;
    }
  }
  // A document that ends inside its root element is accepted as it stands.
  state_.stopOffset = size_;
  return kClXmlNoErr;
}

}  // namespace

std::int32_t ClXmlParse(ParserData& state) {
  // The byte routines take 32-bit lengths; command documents are far smaller.
  if (state.document.size() > static_cast<std::uint64_t>(INT32_MAX)) return kClXmlErrArguments;
  Scanner scanner(state);
  return scanner.Run();
}

}  // namespace printerio::clxml
