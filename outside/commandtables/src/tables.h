// The command tables of a Commandtables2.plist file, read and checked once:
// every answer is then made from these structures.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace commandtables {

// Item -> value look-up used to test conditions; nullopt: no value.
struct ValueSource {
  virtual ~ValueSource() = default;
  virtual std::optional<std::int16_t> valueOf(std::int16_t item) const = 0;
};

// "When": every named item must have one of its listed values.
struct Condition {
  std::vector<std::pair<std::int16_t, std::vector<std::int16_t>>> terms;
  bool matches(const ValueSource& values) const;
};

struct ListRule {
  Condition when;
  std::vector<std::int16_t> values;
  std::int16_t defaultValue = 0;
  bool preferred = false;
};

struct ValueRule {
  Condition when;
  std::int16_t value = 0;
};

// A list item (a setting with allowed values) or a value item (one value
// chosen by the settings).
struct TableItem {
  std::int16_t item = 0;
  int level = 0;
  bool isValueItem = false;
  std::vector<std::int16_t> all;
  std::vector<ListRule> rules;
  std::vector<ValueRule> valueRules;
};

struct ItemValues {
  std::int16_t item = 0;
  std::vector<std::int16_t> values;
};

struct SizeLimits {
  std::int64_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
};

struct MarginRule {
  Condition when;
  std::int64_t top = 0, left = 0, right = 0, bottom = 0;
};

struct Supply {
  std::vector<std::int16_t> media;
  std::optional<std::int16_t> mediaDefault;
  std::vector<std::int16_t> paperSizes;
  std::optional<std::int16_t> paperDefault;
  std::optional<std::int16_t> bin;
  std::optional<SizeLimits> customSize;
};

struct DiscTray {
  std::int16_t trayValue = 0;
  std::vector<std::int64_t> values;  // at most 16
};

struct MediaGroup {
  std::int16_t group = 0;
  std::optional<std::vector<std::int16_t>> paperSizes;
  std::int16_t media = 0;
  std::int16_t quality = 0;
};

struct ProfileRule {
  Condition when;
  std::string general;
  std::string specific;
};

struct Profiles {
  std::vector<std::string> list;
  std::vector<ProfileRule> rules;
};

struct Table {
  std::uint16_t formatType = 0;
  std::map<std::int64_t, std::string> switchTo;  // table-switch value -> table name
  std::vector<TableItem> items;                  // list items, then value items, as written
  std::vector<ItemValues> modelLists;
  std::vector<std::pair<std::int16_t, std::int16_t>> modelDefaults;
  SizeLimits customSize;
  std::optional<std::vector<MarginRule>> margins;
  std::optional<std::vector<MarginRule>> overMargins;
  std::optional<std::map<std::int16_t, Supply>> supplies;
  std::optional<std::vector<std::int16_t>> autoDuplex;
  std::optional<std::map<std::int16_t, std::vector<std::int16_t>>> mediaPaperSizes;
  std::optional<DiscTray> discTray;
  std::optional<std::vector<MediaGroup>> mediaGroups;
  std::optional<Profiles> profiles;

  const TableItem* findItem(std::int16_t item) const;
};

struct NameDataEntry {
  std::string tableName;
  std::int16_t result = 0;
  std::uint64_t switchEnable = 0;
  std::int64_t defaultTableSwitch = 0;
};

struct ChangeEntry {
  std::int16_t tableID = 0;
  std::string convName;
};

struct CommandTables {
  std::map<std::int16_t, NameDataEntry> nameData;  // by table ID
  std::map<std::int16_t, ChangeEntry> changeInfo;  // by model ID
  std::map<std::string, Table> tables;             // by table name
};

// The most rows an answer may hold, and the most default pairs.
inline constexpr std::size_t kMaxRows = 2914;
inline constexpr std::size_t kMaxDefaultPairs = 50;

// Reads and checks a table file's root dictionary. A file that breaks a rule
// (wrong kind or version, a missing or mistyped key, a number out of range,
// a default outside its values, a condition on a higher level, an answer
// that would exceed kMaxRows) is refused whole, with a message saying why.
platform::Result<CommandTables> readCommandTables(const platform::Value& root);

// A group file's "Groups": model ID -> database group ID.
platform::Result<std::map<std::int16_t, std::int16_t>> readGroupTable(const platform::Value& root);

}  // namespace commandtables
