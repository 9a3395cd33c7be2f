/*
 * Parses the line-based table source into a TableFile. The main loop strips the comment from each
 * line, splits the rest into words and lets the first word choose the action. A header line opens
 * a table, record lines add to it, and the next header or the end of input closes it through
 * finish, which encodes it and appends the entry. Helpers report mistakes by throwing, and
 * parseTableSource alone catches, adding the current line number to the message.
 */
#include "mediatables_writer/table_source.h"

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace mediatables::writer {
namespace {

// Carries the message without a line number, since the helpers that throw it do not know the line.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The words are views into the caller's text and are valid only while that text lives. Only spaces
// and tabs separate words.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole word must be a number: "12x" stops before the end and is refused, as is an empty word.
// A number too big for 64 bits is also reported as not a number. Both bounds are inclusive.
int64_t number(std::string_view text, int64_t low, int64_t high) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) throw ParseError("not a number: " + std::string(text));
  if (value < low || value > high) throw ParseError("out of range: " + std::string(text));
  return value;
}

// Signed and unsigned spellings share the same 16 bits: -1 and 65535 give one key, and -32768 and
// 32768 both equal kAnyValue.
uint16_t key(std::string_view text) {
  if (text == "*") return kAnyValue;
  return static_cast<uint16_t>(number(text, -32768, 65535));
}

TableKind kindNamed(std::string_view name) {
  if (name == "redirect") return TableKind::Redirect;
  if (name == "raw") return TableKind::RawBlock;
  if (name == "first") return TableKind::FirstMatch;
  if (name == "all") return TableKind::AllMatches;
  throw ParseError("unknown table kind: " + std::string(name));
}

// A table being read: its ID, type and shape, and what its lines added.
struct OpenTable {
  int32_t type = 12;
  int32_t id = 0;
  CM3Table cm3;
  std::vector<int32_t> words;  // database tables
};

// Does nothing when no table is open, so it can run before every header and once more at the end.
// An error thrown here carries the number of the line that closed the table, not the line that
// opened it.
void finish(std::optional<OpenTable>& open, TableFile& file) {
  if (!open) return;
  if (open->type == 12) {
    file.tables.push_back(cm3Entry(open->id, open->cm3));
  } else {
    TableEntry entry{open->type, open->id, {}};
    for (int32_t word : open->words)
      for (int i = 0; i < 4; ++i)
        entry.data.push_back(static_cast<uint8_t>((static_cast<uint32_t>(word) >> (8 * i)) & 0xff));
    if (entry.data.empty()) throw ParseError("a database table needs data");
    file.tables.push_back(std::move(entry));
  }
  open.reset();
}

// Settings may come in any order, and those left out keep the CM3Table defaults.
OpenTable tableHeader(const std::vector<std::string_view>& w) {
  if (w.size() < 3) throw ParseError("table <id> <kind> ...");
  OpenTable table;
  table.id = static_cast<int32_t>(number(w[1], 0, 32767));
  table.cm3.kind = kindNamed(w[2]);
  for (size_t i = 3; i < w.size(); ++i) {
    const size_t eq = w[i].find('=');
    if (eq == std::string_view::npos) throw ParseError("expected name=value: " + std::string(w[i]));
    const std::string_view name = w[i].substr(0, eq), value = w[i].substr(eq + 1);
    if (name == "data") {
      table.cm3.dataKind = static_cast<int16_t>(number(value, -32768, 32767));
    } else if (name == "element") {
      table.cm3.elementSize = static_cast<int16_t>(number(value, 1, 4));
      // The range check above lets 3 through, so it is refused separately.
      if (table.cm3.elementSize == 3) throw ParseError("element is 1, 2 or 4 bytes");
    } else if (name == "count") {
      table.cm3.elementCount = static_cast<int16_t>(number(value, 0, 32767));
    } else if (name == "channels") {
      size_t start = 0;
      // The <= gives an empty last item its turn, so "5," and an empty list fail in number()
      // instead of passing silently. For "5,10" the items start at 0 and 2, and the next start, 5,
      // ends the loop.
      while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) comma = value.size();
        table.cm3.channels.push_back(
            static_cast<int16_t>(number(value.substr(start, comma - start), 0, 199)));
        start = comma + 1;
      }
      if (table.cm3.channels.size() > 16) throw ParseError("at most 16 channels");
    } else {
      throw ParseError("unknown setting: " + std::string(name));
    }
  }
  return table;
}

// The colon must be a word of its own, and its index is also the number of keys. With ": 7 -8" it
// is 0, which suits a table without channels.
void recordLine(OpenTable& table, const std::vector<std::string_view>& w) {
  size_t colon = 0;
  while (colon < w.size() && w[colon] != ":") ++colon;
  if (colon == w.size()) throw ParseError("a record line has keys, \":\" and values");
  std::vector<int32_t> values;
  // The range accepts a 32-bit word written signed or unsigned; 4294967295 is stored as -1.
  for (size_t i = colon + 1; i < w.size(); ++i)
    values.push_back(static_cast<int32_t>(number(w[i], INT32_MIN, UINT32_MAX)));
  if (table.type != 12 || table.cm3.kind == TableKind::RawBlock) {
    if (colon != 0) throw ParseError("raw and database data take no keys");
    // Raw and database lines simply append, so a long block can be spread over several lines.
    auto& target = table.type != 12 ? table.words : table.cm3.rawWords;
    target.insert(target.end(), values.begin(), values.end());
    return;
  }
  CM3Record record;
  for (size_t i = 0; i < colon; ++i) record.keys.push_back(key(w[i]));
  if (record.keys.size() != table.cm3.channels.size()) throw ParseError("one key per channel");
  if (values.size() != static_cast<size_t>(table.cm3.elementCount))
    throw ParseError("count values per record");
  // The limit is the largest unsigned value of the element, and the lowest allowed is the smallest
  // signed one: -128 to 255 for one byte, -32768 to 65535 for two. Four-byte elements skip the
  // upper test because any int32_t fits.
  const int64_t limit = table.cm3.elementSize == 4
                            ? INT64_C(0xffffffff)
                            : (INT64_C(1) << (8 * table.cm3.elementSize)) - 1;
  for (int32_t v : values)
    if (v < -(limit + 1) / 2 || (table.cm3.elementSize < 4 && v > limit))
      throw ParseError("a value does not fit in its element");
  record.values = std::move(values);
  table.cm3.records.push_back(std::move(record));
}

}  // namespace

std::optional<TableFile> parseTableSource(std::string_view text, std::string* error) {
  TableFile file;
  std::optional<OpenTable> open;
  size_t lineNumber = 0;
  size_t position = 0;
  try {
    // The <= also visits the empty line after a final newline, which counts towards the line
    // number.
    while (position <= text.size()) {
      size_t end = text.find('\n', position);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(position, end - position);
      position = end + 1;
      ++lineNumber;
      // The comment is cut before quotes are looked at, so the version text cannot contain "#".
      if (const size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
      const std::vector<std::string_view> w = words(line);
      if (w.empty()) continue;
      if (w[0] == "version") {
        // The text runs from the first quote to the last, so inner quotes are kept. A single quote
        // makes both positions equal and is refused.
        const size_t first = line.find('"'), last = line.rfind('"');
        if (first == std::string_view::npos || last == first) throw ParseError("version \"text\"");
        file.version = std::string(line.substr(first + 1, last - first - 1));
      } else if (w[0] == "table") {
        // The previous table must be closed first, because the assignment below replaces it.
        finish(open, file);
        open = tableHeader(w);
      } else if (w[0] == "database") {
        finish(open, file);
        if (w.size() != 2) throw ParseError("database <id>");
        open = OpenTable{};
        open->type = 8;
        open->id = static_cast<int32_t>(number(w[1], 0, INT32_MAX));
      } else {
        if (!open) throw ParseError("a record outside a table");
        recordLine(*open, w);
      }
    }
    // The last table has no following header to close it. Errors from here on carry the number of
    // the last line.
    finish(open, file);
    encodeTableFile(file);  // refuses what the writer cannot write
  } catch (const std::exception& e) {
    // The message is written only on failure, and the caller may pass null to ignore it.
    if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + e.what();
    return std::nullopt;
  }
  return file;
}

}  // namespace mediatables::writer
