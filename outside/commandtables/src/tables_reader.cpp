// Reading and checking Commandtables2.plist files.
#include <algorithm>
#include <limits>
#include <set>
#include <string_view>

#include "tables.h"

namespace commandtables {
namespace {

constexpr std::string_view kKind = "commandtables2-standin";
constexpr std::string_view kGroupKind = "commandtables2-standin/groups";
constexpr std::int64_t kMaxLength = 100'000'000;  // sizes and margins, in 0.01 mm

// Collects the first failure; every reader returns false once there is one.
class Reader {
 public:
  // Only the first message is kept, so the error names the original cause and not what followed
  // from it. The false result lets a reader write "return fail(...)". The message must not be
  // empty, since an empty error_ counts as success.
  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }
  const std::string& error() const { return error_; }

  // Both bounds are inclusive, and out is written only on success.
  bool integer(const platform::Value& v, std::string_view what, std::int64_t low, std::int64_t high,
               std::int64_t* out) {
    const platform::Integer* i = v.asInteger();
    if (i == nullptr) return fail(std::string(what) + " is not an integer");
    // Negative numbers may come back in an unsigned node: read the bits as signed.
    const std::int64_t value = i->asSigned();
    if (value < low || value > high) return fail(std::string(what) + " is out of range");
    *out = value;
    return true;
  }
  bool int16(const platform::Value& v, std::string_view what, std::int16_t* out) {
    std::int64_t value = 0;
    if (!integer(v, what, std::numeric_limits<std::int16_t>::min(),
                 std::numeric_limits<std::int16_t>::max(), &value)) {
      return false;
    }
    *out = static_cast<std::int16_t>(value);
    return true;
  }
  // The range is symmetric, so negative lengths pass. The limit of 100,000,000 hundredths of a
  // millimetre is 1,000 metres either way.
  bool length(const platform::Value& v, std::string_view what, std::int64_t* out) {
    return integer(v, what, -kMaxLength, kMaxLength, out);
  }
  // A dictionary key holding a decimal 16-bit number.
  bool int16Key(const std::string& key, std::string_view what, std::int16_t* out) {
    // Six characters are enough for the longest valid key, "-32768". The cap also keeps the sum
    // below one million, so it cannot overflow: "999999" gets through here and is refused by the
    // range check.
    if (key.empty() || key.size() > 6) return fail(std::string(what) + " key is not a number");
    std::size_t i = key[0] == '-' ? 1 : 0;
    // A lone "-" has no digits and would otherwise be read as 0.
    if (i == key.size()) return fail(std::string(what) + " key is not a number");
    std::int64_t value = 0;
    for (; i < key.size(); ++i) {
      if (key[i] < '0' || key[i] > '9') return fail(std::string(what) + " key is not a number");
      // Builds the number digit by digit: "-12" gives 1, then 12, and the sign is applied after
      // the loop to make -12.
      value = value * 10 + (key[i] - '0');
    }
    if (key[0] == '-') value = -value;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
      return fail(std::string(what) + " key is out of range");
    }
    *out = static_cast<std::int16_t>(value);
    return true;
  }
  // An empty list is valid. The old content is dropped first, and when an element fails, out keeps
  // the elements read before it, so callers must give up on false.
  bool int16List(const platform::Value& v, std::string_view what, std::vector<std::int16_t>* out) {
    const platform::Array* array = v.asArray();
    if (array == nullptr) return fail(std::string(what) + " is not a list");
    if (array->size() > kMaxRows) return fail(std::string(what) + " is too long");
    out->clear();
    for (const platform::Value& element : *array) {
      std::int16_t value = 0;
      if (!int16(element, what, &value)) return false;
      out->push_back(value);
    }
    return true;
  }
  bool string(const platform::Value& v, std::string_view what, std::size_t maxLength,
              std::string* out) {
    const std::string* s = v.asString();
    if (s == nullptr) return fail(std::string(what) + " is not a string");
    // Length is counted in bytes. A zero byte inside the text is refused as well, under the same
    // message, because the names end up in C character fields, where they would seem to stop at
    // that byte.
    if (s->size() > maxLength || s->find('\0') != std::string::npos) {
      return fail(std::string(what) + " is too long");
    }
    *out = *s;
    return true;
  }
  // Returns null after recording the failure, so a caller only has to return false. The pointer
  // leads into the parsed file and is valid only as long as that is.
  const platform::Dictionary* dictionary(const platform::Value& v, std::string_view what) {
    const platform::Dictionary* d = v.asDictionary();
    if (d == nullptr) fail(std::string(what) + " is not a dictionary");
    return d;
  }
  const platform::Array* array(const platform::Value& v, std::string_view what) {
    const platform::Array* a = v.asArray();
    if (a == nullptr) fail(std::string(what) + " is not a list");
    return a;
  }

  // Each key becomes one term, an item with its allowed values. Whether the items exist and sit on
  // a suitable level is tested later by checkTable, when all items are known.
  bool condition(const platform::Value& v, Condition* out) {
    out->terms.clear();
    if (v.isNull()) return true;  // no "When": always
    const platform::Dictionary* d = dictionary(v, "When");
    if (d == nullptr) return false;
    for (const auto& [key, values] : *d) {
      std::pair<std::int16_t, std::vector<std::int16_t>> term;
      if (!int16Key(key, "When", &term.first) || !int16List(values, "When", &term.second)) {
        return false;
      }
      out->terms.push_back(std::move(term));
    }
    return true;
  }

  // The first limit that fails ends the chain, so its name is the one reported. All four are
  // required once a CustomSize is read.
  bool sizeLimits(const platform::Value& v, SizeLimits* out) {
    if (dictionary(v, "CustomSize") == nullptr) return false;
    return length(v["MinWidth"], "MinWidth", &out->minWidth) &&
           length(v["MaxWidth"], "MaxWidth", &out->maxWidth) &&
           length(v["MinHeight"], "MinHeight", &out->minHeight) &&
           length(v["MaxHeight"], "MaxHeight", &out->maxHeight);
  }

  // Reads one of two shapes. A value item needs only Item and Rules with When and Value; a list
  // item also needs Level and All, and its rules carry Values and Default. Rules keep their order
  // from the file.
  bool item(const platform::Value& v, TableItem* out) {
    if (dictionary(v, "Items entry") == nullptr) return false;
    if (!int16(v["Item"], "Item", &out->item)) return false;
    const std::string* kind = v["Kind"].asString();
    // Only the exact text "value" makes a value item. A missing or different Kind is read as a
    // list item.
    out->isValueItem = kind != nullptr && *kind == "value";
    const platform::Array* rules = array(v["Rules"], "Rules");
    if (rules == nullptr) return false;
    if (out->isValueItem) {
      for (const platform::Value& r : *rules) {
        ValueRule rule;
        if (dictionary(r, "Rules entry") == nullptr || !condition(r["When"], &rule.when) ||
            !int16(r["Value"], "Value", &rule.value)) {
          return false;
        }
        out->valueRules.push_back(std::move(rule));
      }
      return true;
    }
    std::int64_t level = 0;
    if (!integer(v["Level"], "Level", 0, 1000, &level)) return false;
    out->level = static_cast<int>(level);
    if (!int16List(v["All"], "All", &out->all)) return false;
    for (const platform::Value& r : *rules) {
      ListRule rule;
      if (dictionary(r, "Rules entry") == nullptr || !condition(r["When"], &rule.when) ||
          !int16List(r["Values"], "Values", &rule.values) ||
          !int16(r["Default"], "Default", &rule.defaultValue)) {
        return false;
      }
      rule.preferred = r["Preferred"].boolValue();
      // This also refuses a rule with an empty Values list, since no default can be found in it.
      // Values 1 and 2 with Default 3 fail here.
      if (std::find(rule.values.begin(), rule.values.end(), rule.defaultValue) ==
          rule.values.end()) {
        return fail("a Default is not among its Values");
      }
      // checkTable works out the answer size from All and does not look at the rules' values, so a
      // value outside All would escape that count.
      for (std::int16_t value : rule.values) {
        if (std::find(out->all.begin(), out->all.end(), value) == out->all.end()) {
          return fail("a rule allows a value that All does not list");
        }
      }
      out->rules.push_back(std::move(rule));
    }
    return true;
  }

  // Serves both Margins and OverMargins, so an error in either is reported under the name Margins.
  // Rules are appended in file order, and out is expected to start empty.
  bool margins(const platform::Value& v, std::vector<MarginRule>* out) {
    const platform::Array* rules = array(v, "Margins");
    if (rules == nullptr) return false;
    for (const platform::Value& r : *rules) {
      MarginRule rule;
      if (dictionary(r, "Margins entry") == nullptr || !condition(r["When"], &rule.when) ||
          !length(r["Top"], "Top", &rule.top) || !length(r["Left"], "Left", &rule.left) ||
          !length(r["Right"], "Right", &rule.right) ||
          !length(r["Bottom"], "Bottom", &rule.bottom)) {
        return false;
      }
      out->push_back(std::move(rule));
    }
    return true;
  }

  // A null value leaves out without a default and is no error. A default that is given must be in
  // the list, so values must already be filled.
  bool optionalDefault(const platform::Value& v, std::string_view what,
                       const std::vector<std::int16_t>& values, std::optional<std::int16_t>* out) {
    if (v.isNull()) return true;
    std::int16_t value = 0;
    if (!int16(v, what, &value)) return false;
    if (std::find(values.begin(), values.end(), value) == values.end()) {
      return fail(std::string(what) + " is not among its values");
    }
    *out = value;
    return true;
  }

  bool supply(const platform::Value& v, Supply* out) {
    if (dictionary(v, "Supplies entry") == nullptr) return false;
    // The order matters: || works from left to right, so both lists are read before the defaults
    // are looked up in them.
    if (!int16List(v["Media"], "Media", &out->media) ||
        !int16List(v["PaperSizes"], "PaperSizes", &out->paperSizes) ||
        !optionalDefault(v["MediaDefault"], "MediaDefault", out->media, &out->mediaDefault) ||
        !optionalDefault(v["PaperDefault"], "PaperDefault", out->paperSizes, &out->paperDefault)) {
      return false;
    }
    // Media and paper sizes count together, as they share one answer. Lists of 1500 each pass
    // int16List alone, but their sum of 3000 is over the limit of 2914.
    if (out->media.size() + out->paperSizes.size() > kMaxRows) {
      return fail("a supply's answer is too long");
    }
    if (!v["Bin"].isNull()) {
      std::int16_t bin = 0;
      if (!int16(v["Bin"], "Bin", &bin)) return false;
      out->bin = bin;
    }
    // The limits are read into a local first, so customSize stays empty unless the supply has a
    // complete set of its own.
    if (!v["CustomSize"].isNull()) {
      SizeLimits limits;
      if (!sizeLimits(v["CustomSize"], &limits)) return false;
      out->customSize = limits;
    }
    return true;
  }

  bool profiles(const platform::Value& v, Profiles* out) {
    if (dictionary(v, "Profiles") == nullptr) return false;
    const platform::Array* list = array(v["List"], "Profiles List");
    if (list == nullptr) return false;
    // QKCMNewProfileInfoList2 returns the number of names as a signed 16-bit integer, where a
    // larger count would turn negative.
    if (list->size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
      return fail("the profile list is too long");
    }
    for (const platform::Value& name : *list) {
      std::string text;
      if (!string(name, "profile name", 263, &text)) return false;
      out->list.push_back(std::move(text));
    }
    const platform::Array* rules = array(v["Rules"], "Profiles Rules");
    if (rules == nullptr) return false;
    for (const platform::Value& r : *rules) {
      ProfileRule rule;
      if (dictionary(r, "Profiles rule") == nullptr || !condition(r["When"], &rule.when) ||
          !string(r["General"], "General", 263, &rule.general)) {
        return false;
      }
      // General is required, but Specific may be left out and then stays an empty string.
      if (!r["Specific"].isNull() && !string(r["Specific"], "Specific", 263, &rule.specific)) {
        return false;
      }
      out->rules.push_back(std::move(rule));
    }
    return true;
  }

  bool table(const platform::Value& v, Table* out);
  bool checkTable(const Table& table);

 private:
  // Empty as long as nothing has failed. It is the reader's only state, so one Reader serves one
  // file, and a failure in any section marks the whole file as refused.
  std::string error_;
};

// FormatType, Items and CustomSize are required; the other sections may be absent. On failure, out
// is left partly filled, so the caller must discard it.
bool Reader::table(const platform::Value& v, Table* out) {
  if (dictionary(v, "table") == nullptr) return false;
  std::int64_t formatType = 0;
  if (!integer(v["FormatType"], "FormatType", 0, 65535, &formatType)) return false;
  out->formatType = static_cast<std::uint16_t>(formatType);
  if (!v["Switch"].isNull()) {
    const platform::Dictionary* d = dictionary(v["Switch"], "Switch");
    if (d == nullptr) return false;
    // Target names are only checked for length here, because the tables they name may not have
    // been read yet.
    for (const auto& [key, name] : *d) {
      std::int16_t switchValue = 0;
      std::string target;
      if (!int16Key(key, "Switch", &switchValue) || !string(name, "Switch table", 15, &target)) {
        return false;
      }
      out->switchTo[switchValue] = target;
    }
  }
  const platform::Array* items = array(v["Items"], "Items");
  if (items == nullptr) return false;
  for (const platform::Value& entry : *items) {
    TableItem parsed;
    if (!item(entry, &parsed)) return false;
    out->items.push_back(std::move(parsed));
  }
  if (!v["ModelLists"].isNull()) {
    const platform::Array* lists = array(v["ModelLists"], "ModelLists");
    if (lists == nullptr) return false;
    for (const platform::Value& entry : *lists) {
      ItemValues values;
      if (!int16(entry["Item"], "ModelLists Item", &values.item) ||
          !int16List(entry["Values"], "ModelLists Values", &values.values)) {
        return false;
      }
      out->modelLists.push_back(std::move(values));
    }
  }
  if (!v["ModelDefaults"].isNull()) {
    const platform::Array* defaults = array(v["ModelDefaults"], "ModelDefaults");
    if (defaults == nullptr) return false;
    for (const platform::Value& entry : *defaults) {
      std::pair<std::int16_t, std::int16_t> pair;
      if (!int16(entry["Item"], "ModelDefaults Item", &pair.first) ||
          !int16(entry["Value"], "ModelDefaults Value", &pair.second)) {
        return false;
      }
      out->modelDefaults.push_back(pair);
    }
  }
  if (!sizeLimits(v["CustomSize"], &out->customSize)) return false;
  // emplace makes the section present before its content is read. A table with an empty Margins
  // list thus differs from one without Margins: the first holds an empty vector, the second no
  // value.
  if (!v["Margins"].isNull() && !margins(v["Margins"], &out->margins.emplace())) return false;
  if (!v["OverMargins"].isNull() && !margins(v["OverMargins"], &out->overMargins.emplace())) {
    return false;
  }
  if (!v["Supplies"].isNull()) {
    const platform::Dictionary* d = dictionary(v["Supplies"], "Supplies");
    if (d == nullptr) return false;
    auto& supplies = out->supplies.emplace();
    for (const auto& [key, entry] : *d) {
      std::int16_t id = 0;
      if (!int16Key(key, "Supplies", &id) || !supply(entry, &supplies[id])) return false;
    }
  }
  if (!v["AutoDuplex"].isNull()) {
    // PaperSizes is required once the section exists; an AutoDuplex without that list is refused.
    if (!int16List(v["AutoDuplex"]["PaperSizes"], "AutoDuplex", &out->autoDuplex.emplace())) {
      return false;
    }
  }
  if (!v["MediaPaperSizes"].isNull()) {
    const platform::Dictionary* d = dictionary(v["MediaPaperSizes"], "MediaPaperSizes");
    if (d == nullptr) return false;
    auto& sizes = out->mediaPaperSizes.emplace();
    for (const auto& [key, entry] : *d) {
      std::int16_t media = 0;
      if (!int16Key(key, "MediaPaperSizes", &media) ||
          !int16List(entry, "MediaPaperSizes", &sizes[media])) {
        return false;
      }
    }
  }
  if (!v["DiscTray"].isNull()) {
    DiscTray& tray = out->discTray.emplace();
    if (!int16(v["DiscTray"]["TrayValue"], "TrayValue", &tray.trayValue)) return false;
    const platform::Array* values = array(v["DiscTray"]["Values"], "DiscTray Values");
    if (values == nullptr) return false;
    // Keeps the limit of 16 that DiscTray states for its values.
    if (values->size() > 16) return fail("DiscTray has more than 16 values");
    for (const platform::Value& value : *values) {
      std::int64_t number = 0;
      if (!length(value, "DiscTray value", &number)) return false;
      tray.values.push_back(number);
    }
  }
  if (!v["MediaGroups"].isNull()) {
    const platform::Array* groups = array(v["MediaGroups"], "MediaGroups");
    if (groups == nullptr) return false;
    auto& parsed = out->mediaGroups.emplace();
    for (const platform::Value& entry : *groups) {
      MediaGroup group;
      if (!int16(entry["Group"], "Group", &group.group) ||
          !int16(entry["Media"], "Group Media", &group.media) ||
          !int16(entry["Quality"], "Group Quality", &group.quality)) {
        return false;
      }
      // A group without PaperSizes keeps no value, which is distinct from a group with an empty
      // list.
      if (!entry["PaperSizes"].isNull() &&
          !int16List(entry["PaperSizes"], "Group PaperSizes", &group.paperSizes.emplace())) {
        return false;
      }
      parsed.push_back(std::move(group));
    }
  }
  if (!v["Profiles"].isNull() && !profiles(v["Profiles"], &out->profiles.emplace())) return false;
  // The checks must come last: a condition may name an item that stands further down in Items, and
  // the row counts need the model lists and defaults.
  return checkTable(*out);
}

// The rules that keep every answer well defined: conditions look only at
// lower levels (value items at list items), and no answer exceeds its row
// capacity.
bool Reader::checkTable(const Table& table) {
  // List items and value items share one number space. findItem returns the first match, so a
  // second entry with the same number could never be reached.
  std::set<std::int16_t> seen;
  // Three answer sizes are added up. With list items of 3 and 4 values, one value item and a model
  // list of 5 values, menuRows is 3 + 4 + 1 = 8, allRows is 3 + 4 + 5 = 12, and defaultRows is 3
  // plus the number of model defaults.
  std::size_t menuRows = 0, allRows = 0, defaultRows = 0;
  for (const TableItem& item : table.items) {
    if (!seen.insert(item.item).second) return fail("an item is listed twice");
    if (item.isValueItem) {
      ++menuRows;
      ++defaultRows;
      for (const ValueRule& rule : item.valueRules) {
        for (const auto& [conditionItem, values] : rule.when.terms) {
          const TableItem* other = table.findItem(conditionItem);
          // A value item may depend on list items only, so its value can be worked out once those
          // are settled, and value items never wait for one another.
          if (other == nullptr || other->isValueItem) {
            return fail("a value item's condition names no list item");
          }
        }
      }
      continue;
    }
    menuRows += item.all.size();
    allRows += item.all.size();
    ++defaultRows;
    for (const ListRule& rule : item.rules) {
      for (const auto& [conditionItem, values] : rule.when.terms) {
        const TableItem* other = table.findItem(conditionItem);
        // The level must be strictly lower, which rules out cycles and an item that tests itself.
        // An item on level 2 may look at level 1 but not at another on level 2, and an item on
        // level 0 can have no conditions at all.
        if (other == nullptr || other->isValueItem || other->level >= item.level) {
          return fail("a condition names an item that is not on a lower level");
        }
      }
    }
  }
  for (const ItemValues& list : table.modelLists) allRows += list.values.size();
  defaultRows += table.modelDefaults.size();
  // The limit itself is allowed: 2914 rows pass and 2915 are refused.
  if (menuRows > kMaxRows || allRows > kMaxRows) return fail("an answer would be too long");
  if (defaultRows > kMaxDefaultPairs) return fail("too many default values");
  if (table.autoDuplex && table.autoDuplex->size() > kMaxRows) return fail("AutoDuplex too long");
  return true;
}

// Runs before any other key is read. The kind keeps a group file from being read as a table file
// and the reverse, and the only version accepted is 1.
bool checkHeader(Reader& reader, const platform::Value& root, std::string_view kind) {
  if (reader.dictionary(root, "the file") == nullptr) return false;
  const std::string* fileKind = root["Kind"].asString();
  if (fileKind == nullptr || *fileKind != kind) return reader.fail("the file is of another kind");
  std::int64_t version = 0;
  return reader.integer(root["FormatVersion"], "FormatVersion", 1, 1, &version);
}

}  // namespace

// All terms must hold, so a condition without terms matches everything. An item with no value
// fails its term, as does a term with an empty list. With terms 5: {1, 2} and 7: {3}, the values 5
// = 2 and 7 = 3 match, but 5 = 2 alone does not.
bool Condition::matches(const ValueSource& values) const {
  for (const auto& [item, allowed] : terms) {
    const std::optional<std::int16_t> value = values.valueOf(item);
    if (!value || std::find(allowed.begin(), allowed.end(), *value) == allowed.end()) return false;
  }
  return true;
}

// A linear search in file order. The pointer leads into items, so it becomes invalid if that
// vector grows; null means the table has no such item.
const TableItem* Table::findItem(std::int16_t item) const {
  for (const TableItem& entry : items) {
    if (entry.item == item) return &entry;
  }
  return nullptr;
}

// Reads NameData, then ChangeInfo, then Tables, all through one Reader. NameData and Tables are
// required, ChangeInfo is optional. The caller gets either a fully checked result or the first
// error, never a partly read file.
platform::Result<CommandTables> readCommandTables(const platform::Value& root) {
  Reader reader;
  CommandTables tables;
  if (!checkHeader(reader, root, kKind))
    return platform::Result<CommandTables>::failure(reader.error());
  if (const platform::Dictionary* names = reader.dictionary(root["NameData"], "NameData")) {
    for (const auto& [key, entry] : *names) {
      std::int16_t id = 0;
      NameDataEntry parsed;
      std::int64_t enable = 0, defaultSwitch = 0;
      if (!reader.int16Key(key, "NameData", &id) ||
          !reader.string(entry["TableName"], "TableName", 15, &parsed.tableName) ||
          !reader.int16(entry["Result"], "Result", &parsed.result) ||
          !reader.integer(entry["SwitchEnable"], "SwitchEnable", 0, 1, &enable)) {
        // Only leaves the loop. The recorded error makes the later sections skip their work and
        // the final test refuse the file.
        break;
      }
      // Without this key the default switch is 0.
      if (!entry["DefaultTableSwitch"].isNull() &&
          !reader.integer(entry["DefaultTableSwitch"], "DefaultTableSwitch",
                          std::numeric_limits<std::int16_t>::min(),
                          std::numeric_limits<std::int16_t>::max(), &defaultSwitch)) {
        break;
      }
      parsed.switchEnable = static_cast<std::uint64_t>(enable);
      parsed.defaultTableSwitch = defaultSwitch;
      tables.nameData[id] = std::move(parsed);
    }
  }
  // Once NameData has failed, the rest is not worth reading, as the file will be refused anyway.
  if (!root["ChangeInfo"].isNull() && reader.error().empty()) {
    if (const platform::Dictionary* changes = reader.dictionary(root["ChangeInfo"], "ChangeInfo")) {
      for (const auto& [key, entry] : *changes) {
        std::int16_t model = 0;
        ChangeEntry parsed;
        if (!reader.int16Key(key, "ChangeInfo", &model) ||
            !reader.int16(entry["TableID"], "TableID", &parsed.tableID)) {
          break;
        }
        if (!entry["ConvName"].isNull() &&
            !reader.string(entry["ConvName"], "ConvName", 15, &parsed.convName)) {
          break;
        }
        tables.changeInfo[model] = std::move(parsed);
      }
    }
  }
  if (reader.error().empty()) {
    if (const platform::Dictionary* d = reader.dictionary(root["Tables"], "Tables")) {
      for (const auto& [name, entry] : *d) {
        // The 15-byte limit is the same as for TableName and the Switch targets, so a longer table
        // name could not be referred to by either.
        if (name.empty() || name.size() > 15) {
          reader.fail("a table name is empty or longer than 15 characters");
          break;
        }
        // The map entry is created before its content is read, so a failure leaves a half-filled
        // table behind. The error test below keeps it from being returned.
        if (!reader.table(entry, &tables.tables[name])) break;
      }
    }
  }
  // The one place where errors from all three sections are turned into a failure. Removing it
  // would let the loops' early exits pass as success.
  if (!reader.error().empty()) return platform::Result<CommandTables>::failure(reader.error());
  return tables;
}

// Unlike readCommandTables, this returns at the first bad entry. Model and group must both fit 16
// signed bits, and an empty Groups dictionary is a valid result with no models.
platform::Result<std::map<std::int16_t, std::int16_t>> readGroupTable(const platform::Value& root) {
  using GroupResult = platform::Result<std::map<std::int16_t, std::int16_t>>;
  Reader reader;
  if (!checkHeader(reader, root, kGroupKind)) return GroupResult::failure(reader.error());
  std::map<std::int16_t, std::int16_t> groups;
  const platform::Dictionary* d = reader.dictionary(root["Groups"], "Groups");
  if (d == nullptr) return GroupResult::failure(reader.error());
  for (const auto& [key, value] : *d) {
    std::int16_t model = 0, group = 0;
    if (!reader.int16Key(key, "Groups", &model) || !reader.int16(value, "group ID", &group)) {
      return GroupResult::failure(reader.error());
    }
    groups[model] = group;
  }
  return groups;
}

}  // namespace commandtables
