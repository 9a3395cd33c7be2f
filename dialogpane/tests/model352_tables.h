// Model 352's command tables with changes, for panels no sample model
// shows (more paper sources, the paper-information display).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "platform/core/plist.h"

namespace dialogpanetest {

namespace fs = std::filesystem;
using platform::Value;

// Model 352's installed command tables.
inline const fs::path kTables352 =
    kInstalledData / "QKPrinter/Resources/Database/ZEPKLVL6200.db/Contents/Resources";

inline Value* entryOf(Value& list, std::int64_t item) {
  for (Value& entry : *list.asArray())
    if (entry["Item"].intValue() == item) return &entry;
  return nullptr;
}

inline void appendTo(Value& list, int value) {
  if (list.asArray() != nullptr) list.asArray()->emplace_back(value);
}

// What a variant changes in model 352's command tables.
struct TableChanges {
  std::vector<int> extraSupplies;        // more paper sources (item 5)
  bool paperInformationDisplay = false;  // item 104 answers 1
  // Model lists replaced or added: item -> values (103 the supplies that
  // report paper information, 78 the special ink type, ...).
  std::map<int, std::vector<int>> modelLists;
  // Any other change to each table (its dictionary).
  std::function<void(Value& table)> edit;
};

// Writes model 352's command tables with the changes into folder (both the
// table and its switched table) and answers the PPD line that names them.
inline std::string writeTables(const fs::path& folder, const TableChanges& changes) {
  fs::create_directories(folder);
  auto read = platform::readPropertyListFile(kTables352 / "Commandtables2.plist");
  EXPECT_TRUE(read.ok()) << read.message();
  Value tables = read.ok() ? *read : Value();
  for (const char* name : {"CT352", "CT352S1"}) {
    Value* table = tables.asDictionary()->find("Tables")->asDictionary()->find(name);
    Value* supplies = entryOf(*table->asDictionary()->find("Items"), 5);
    EXPECT_NE(supplies, nullptr);
    for (int supply : changes.extraSupplies) {
      appendTo(*supplies->asDictionary()->find("All"), supply);
      for (Value& rule : *supplies->asDictionary()->find("Rules")->asArray())
        appendTo(*rule.asDictionary()->find("Values"), supply);
    }
    if (changes.paperInformationDisplay) {
      Value* display = entryOf(*table->asDictionary()->find("ModelLists"), 104);
      EXPECT_NE(display, nullptr);
      display->asDictionary()->set("Values", Value(platform::Array{Value(1)}));
    }
    if (changes.edit) changes.edit(*table);
    Value& lists = *table->asDictionary()->find("ModelLists");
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
  EXPECT_TRUE(platform::writePropertyListFile(folder / "Commandtables2.plist", tables).ok());
  fs::copy_file(kTables352 / "mpi_3520.tbl", folder / "mpi_3520.tbl",
                fs::copy_options::overwrite_existing);
  return ": \"" + folder.string() + "\"";
}

}  // namespace dialogpanetest
