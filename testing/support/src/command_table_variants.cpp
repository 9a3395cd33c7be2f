/*
 * Builds variants of the installed command tables for tests. The installed property list is read
 * into memory, both the CT352 table and its switched table CT352S1 get the same changes, and the
 * result is written to the test's folder next to a copy of mpi_3520.tbl. Changes come from the
 * caller directly or from a committed variant file that is parsed into the same structure. The
 * helpers hand out pointers and references into the loaded tree, so edits happen in place. A
 * lookup that a change depends on aborts the test program when it finds nothing.
 */
#include "suitetest/command_table_variants.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/plist.h"

namespace suitetest {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;

namespace {

// The precision argument bounds the print, since a string_view need not end in a null byte.
[[noreturn]] void cannot(std::string_view what, const std::string& detail) {
  std::fprintf(stderr, "writeTables: %.*s: %s\n", static_cast<int>(what.size()), what.data(),
               detail.c_str());
  std::abort();
}

// The entry of a table's item list (or model lists) for an item.
Value* entryOf(Value& list, std::int64_t item) {
  // Null stands both for a list that is no array and for an item not found; callers decide whether
  // that is fatal. With duplicate item numbers the first entry wins.
  if (list.asArray() == nullptr) return nullptr;
  for (Value& entry : *list.asArray())
    if (entry["Item"].intValue() == item) return &entry;
  return nullptr;
}

// Returns a reference into the tree, so writing through it changes the table itself. A missing key
// aborts, and so does a value that is no dictionary.
Value& member(Value& dictionary, const char* key, const char* table) {
  Value* found = dictionary.asDictionary() ? dictionary.asDictionary()->find(key) : nullptr;
  if (found == nullptr) cannot("no entry in table", std::string(table) + " " + key);
  return *found;
}

// A value that is no array is left as it is, without a report.
void appendTo(Value& list, int value) {
  if (list.asArray() != nullptr) list.asArray()->emplace_back(value);
}

// The order of steps decides who wins: additions first, then the caller's edit, then whole rule
// sets, then model lists. With paperInformationDisplay set and modelLists holding 104 -> {2}, list
// 104 first becomes [1] and ends as [2].
void changeTable(Value& table, const char* name, const TableChanges& changes) {
  Value* supplies = entryOf(member(table, "Items", name), 5);
  if (supplies == nullptr) cannot("no paper source item in table", name);
  // A supply must be in the item's "All" list and in the values of every rule. Adding 7 therefore
  // appends 7 once to "All" and once per rule.
  for (int supply : changes.extraSupplies) {
    appendTo(member(*supplies, "All", name), supply);
    for (Value& rule : *member(*supplies, "Rules", name).asArray())
      appendTo(member(rule, "Values", name), supply);
  }
  Value* media = entryOf(member(table, "Items", name), 1);
  // A table without a media item is acceptable as long as no medium is to be added.
  if (media == nullptr && !changes.extraMedia.empty()) cannot("no media item in table", name);
  for (int medium : changes.extraMedia) {
    appendTo(member(*media, "All", name), medium);
    auto* rules = member(*media, "Rules", name).asArray();
    if (rules == nullptr || rules->empty()) cannot("no media rules in table", name);
    // Unlike a supply, a medium joins only the last rule; the earlier rules keep their values.
    appendTo(member(rules->back(), "Values", name), medium);
  }
  Value& lists = member(table, "ModelLists", name);
  if (changes.paperInformationDisplay) {
    Value* display = entryOf(lists, 104);
    if (display == nullptr) cannot("no model list 104 in table", name);
    display->asDictionary()->set("Values", Value(platform::Array{Value(1)}));
  }
  if (changes.edit) changes.edit(table);
  // Replaces the item's rules as a whole, including supplies or media added to them above; its
  // "All" list keeps those additions.
  for (const auto& [item, rules] : changes.itemRules) {
    Value* entry = entryOf(member(table, "Items", name), item);
    if (entry == nullptr)
      cannot("no such item in table", std::string(name) + " " + std::to_string(item));
    entry->asDictionary()->set("Rules", rules);
  }
  // An existing list gets new values and keeps its other keys, while an unknown item number gets a
  // new entry. Rule sets above abort in that case instead.
  for (const auto& [item, values] : changes.modelLists) {
    platform::Array array;
    for (int v : values) array.emplace_back(v);
    if (Value* entry = entryOf(lists, item))
      entry->asDictionary()->set("Values", Value(std::move(array)));
    else
      lists.asArray()->emplace_back(
          platform::Dictionary{{"Item", Value(item)}, {"Values", Value(std::move(array))}});
  }
}

std::vector<int> integers(const Value& list, const std::string& what) {
  if (list.asArray() == nullptr) cannot("not a list of numbers", what);
  std::vector<int> values;
  for (const Value& v : *list.asArray()) values.push_back(static_cast<int>(v.intValue()));
  return values;
}

// Each entry of the variant's dictionary `key` (item number -> value).
void forEachItem(const Value& variant, const char* key,
                 const std::function<void(int item, const Value&)>& use) {
  // The variant must already be known to be a dictionary, which tableVariant checks first. An
  // absent section means no changes.
  const Value* found = variant.asDictionary()->find(key);
  const Dictionary* entries = found != nullptr ? found->asDictionary() : nullptr;
  if (entries == nullptr) return;
  // Property list keys are text, so "104" becomes 104; a key that does not start with a number
  // makes stoi throw.
  for (const std::string& item : entries->keys()) use(std::stoi(item), *entries->find(item));
}

}  // namespace

fs::path tableVariantDirectory() {
  return fs::path(SUITETEST_SOURCE_ROOT) / "testing" / "fixtures" / "tables";
}

// Fills only the model lists, item rules and extra supplies; the remaining changes keep their
// defaults and can be set by the caller afterwards.
TableChanges tableVariant(const std::string& name) {
  const fs::path file = tableVariantDirectory() / (name + ".plist");
  auto read = platform::readPropertyListFile(file);
  if (!read.ok()) cannot("cannot read the table variant", file.string() + ": " + read.message());
  const Value variant = std::move(read).value();
  if (variant.asDictionary() == nullptr)
    cannot("the table variant is no dictionary", file.string());
  TableChanges changes;
  forEachItem(variant, "ModelLists", [&](int item, const Value& values) {
    changes.modelLists[item] = integers(values, file.string());
  });
  forEachItem(variant, "ItemRules",
              [&](int item, const Value& rules) { changes.itemRules[item] = rules; });
  if (const Value* supplies = variant.asDictionary()->find("ExtraSupplies"))
    changes.extraSupplies = integers(*supplies, file.string());
  return changes;
}

fs::path installedTables352() {
  return fs::path(SUITETEST_INSTALL_DIR) /
         "QKPrinter/Resources/Database/ZEPKLVL6200.db/Contents/Resources";
}

std::string writeTables(const fs::path& folder, const TableChanges& changes) {
  std::error_code error;
  fs::create_directories(folder, error);
  auto read = platform::readPropertyListFile(installedTables352() / "Commandtables2.plist");
  if (!read.ok()) cannot("cannot read the installed tables", read.message());
  Value tables = std::move(read).value();
  // The table and its switched table.
  for (const char* name : {"CT352", "CT352S1"})
    changeTable(member(member(tables, "Tables", name), name, name), name, changes);
  const auto written = platform::writePropertyListFile(folder / "Commandtables2.plist", tables);
  if (!written.ok()) cannot("cannot write the tables", written.message());
  fs::copy_file(installedTables352() / "mpi_3520.tbl", folder / "mpi_3520.tbl",
                fs::copy_options::overwrite_existing, error);
  if (error) cannot("cannot copy mpi_3520.tbl", error.message());
  // For the folder /tmp/t this gives : "/tmp/t" with the quotes, the form a PPDVariant line takes
  // after its keyword.
  return ": \"" + folder.string() + "\"";
}

}  // namespace suitetest
