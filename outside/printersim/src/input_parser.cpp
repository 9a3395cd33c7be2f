/*
 * Cuts the held bytes into units from the front. feed and next lead to parseOne, which asks
 * unitStartsAt what stands at the start of held_, measures the unit and erases exactly its bytes,
 * so that the next call begins at the following unit. An incomplete unit stays in held_ until more
 * bytes are appended. The print-job flag is read anew on each call, so switching it affects the
 * bytes still held.
 */
#include "input_parser.h"

#include <algorithm>

namespace printersim {
namespace {

constexpr std::string_view kXmlStart = "<?xml";
constexpr std::string_view kXmlEnd = "</cmd>";
constexpr std::string_view kFramedStart = "QKLSTART\n";
constexpr std::string_view kFramedEnd = "QKLEND\n";

// Whether text begins with prefix, or is a beginning of it (more needed).
enum class Prefix { Match, Partial, None };
// Compares only the length both have: "<?x" against "<?xml" is Partial, "<?y" is None, and an
// empty text is Partial.
Prefix prefixAt(std::string_view text, std::string_view prefix) {
  const std::size_t n = std::min(text.size(), prefix.size());
  if (text.substr(0, n) != prefix.substr(0, n)) return Prefix::None;
  return n == prefix.size() ? Prefix::Match : Prefix::Partial;
}

// The last line counts with or without its line end, empty lines are kept, and one CR before a
// line end is dropped: "A\r\n\nB" gives "A", "" and "B".
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Needs at to be below the size of held_: outside a print job the first byte is read without a
// check.
InputParser::Start InputParser::unitStartsAt(std::size_t at) const {
  const std::string_view rest = std::string_view(held_).substr(at);
  if (inPrintJob_) {
    switch (prefixAt(rest, kXmlStart)) {
      case Prefix::Match:
        return Start::Yes;
      case Prefix::Partial:
        return Start::NeedMore;
      case Prefix::None:
        return Start::No;
    }
  }
  if (rest[0] == '\0') return Start::Yes;
  if (rest[0] == '<') {
    const Prefix p = prefixAt(rest, kXmlStart);
    return p == Prefix::Match ? Start::Yes : p == Prefix::Partial ? Start::NeedMore : Start::No;
  }
  if (rest[0] == '\x1b') {
    if (rest.size() < 2) return Start::NeedMore;
    if (rest[1] == '@') return Start::Yes;
    if (rest[1] != '[') return Start::No;
    if (rest.size() < 3) return Start::NeedMore;
    return rest[2] == 'K' ? Start::Yes : Start::No;
  }
  return Start::No;
}

std::optional<Unit> InputParser::parseOne() {
  const std::string_view text(held_);
  auto take = [&](UnitKind kind, std::size_t count, std::vector<std::string> lines = {}) {
    Unit unit;
    unit.kind = kind;
    unit.count = count;
    unit.lines = std::move(lines);
    // The copy must come before the erase below, because text is a view of held_.
    if (kind == UnitKind::Xml || kind == UnitKind::PrintData || kind == UnitKind::Bad)
      unit.bytes.assign(text.substr(0, count));
    held_.erase(0, count);
    return std::optional<Unit>(std::move(unit));
  };

  const Start start = unitStartsAt(0);
  if (start == Start::NeedMore) return std::nullopt;
  if (start == Start::No) {
    // Print data up to the next unit, or up to a possible beginning of one
    // at the end of what is held.
    std::size_t end = 1;
    // Stops at NeedMore too, so a trailing "<?x" stays held instead of going out as print data
    // that could not be taken back.
    while (end < text.size()) {
      const Start next = unitStartsAt(end);
      if (next != Start::No) break;
      ++end;
    }
    return take(UnitKind::PrintData, end);
  }
  if (inPrintJob_ || text[0] == '<') {
    const std::size_t end = text.find(kXmlEnd);
    if (end == std::string_view::npos) {
      // Past the limit one byte is given up, and parsing goes on from the byte after it.
      if (text.size() > kMaxUnit) return take(UnitKind::Bad, 1);
      return std::nullopt;
    }
    return take(UnitKind::Xml, end + kXmlEnd.size());
  }
  if (text[0] == '\0') {
    std::size_t count = 0;
    while (count < text.size() && text[count] == '\0') ++count;
    return take(UnitKind::ZeroRun, count);
  }
  if (text[1] == '@') return take(UnitKind::Reset, 2);
  // ESC [ K n_lo n_hi <n bytes> QKLSTART\n ... QKLEND\n
  if (text.size() < 5) return std::nullopt;
  // The casts keep bytes from 0x80 up from turning negative where char is signed. Length bytes 02
  // 01 mean 258, so the framed start is looked for at offset 263.
  const std::size_t headerLength =
      5 + (static_cast<unsigned char>(text[3]) | (static_cast<unsigned char>(text[4]) << 8));
  if (text.size() < headerLength) return std::nullopt;
  switch (prefixAt(text.substr(headerLength), kFramedStart)) {
    case Prefix::Partial:
      return std::nullopt;
    case Prefix::None:
      return take(UnitKind::Bad, headerLength);
    case Prefix::Match:
      break;
  }
  const std::size_t bodyStart = headerLength + kFramedStart.size();
  const std::size_t end = text.find(kFramedEnd, bodyStart);
  if (end == std::string_view::npos) {
    if (text.size() > kMaxUnit) return take(UnitKind::Bad, headerLength);
    return std::nullopt;
  }
  return take(UnitKind::Framed, end + kFramedEnd.size(),
              linesOf(text.substr(bodyStart, end - bodyStart)));
}

std::optional<Unit> InputParser::next() {
  // The line end a sender puts after a document belongs to it, even when it
  // arrives later.
  while (afterDocument_ && !held_.empty() && (held_[0] == '\n' || held_[0] == '\r'))
    held_.erase(0, 1);
  if (held_.empty()) return std::nullopt;
  auto unit = parseOne();
  // Changes only when a unit came out; waiting for more bytes leaves the flag as it was.
  if (unit) afterDocument_ = unit->kind == UnitKind::Xml;
  return unit;
}

std::vector<Unit> InputParser::feed(std::string_view bytes) {
  append(bytes);
  std::vector<Unit> units;
  while (auto unit = next()) units.push_back(std::move(*unit));
  return units;
}

}  // namespace printersim
