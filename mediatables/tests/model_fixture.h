// A complete media table file for the query tests, with switches that take
// tables out or change them so each failure path can be reached.
#pragma once

#include <array>
#include <map>
#include <set>
#include <vector>

#include "mediatables_writer/table_writer.h"

namespace mediatablestest {

using mediatables::writer::CM3Record;
using mediatables::writer::CM3Table;
using mediatables::writer::kAnyValue;
using mediatables::writer::TableKind;

using Item = std::array<int32_t, 3>;  // channel, value, flag

// One record per entry: its keys and the items it answers (one item per record).
inline CM3Table itemTable(std::vector<int16_t> channels,
                          std::vector<std::pair<std::vector<uint16_t>, Item>> rows,
                          TableKind kind = TableKind::AllMatches) {
  // An item is three 16-bit values, 6 bytes per match. With the default AllMatches a search
  // collects the items of all records that fit, in the order of the rows.
  CM3Table table;
  table.kind = kind;
  table.channels = std::move(channels);
  table.elementSize = 2;
  table.elementCount = 3;
  for (auto& [keys, item] : rows) table.records.push_back({keys, {item[0], item[1], item[2]}});
  return table;
}

inline CM3Table wordTable(std::vector<int16_t> channels,
                          std::vector<std::pair<std::vector<uint16_t>, std::vector<int32_t>>> rows,
                          int16_t dataKind, TableKind kind = TableKind::FirstMatch,
                          int16_t elementSize = 4) {
  CM3Table table;
  table.kind = kind;
  table.dataKind = dataKind;
  table.channels = std::move(channels);
  table.elementSize = elementSize;
  // The length of the first row is used for the whole table, so all rows must have equally many
  // values. Without rows it is 0, and front() isn't called on an empty vector.
  table.elementCount = static_cast<int16_t>(rows.empty() ? 0 : rows.front().second.size());
  for (auto& [keys, values] : rows) table.records.push_back({keys, values});
  return table;
}

// An ID given in both omit and replace is left out, since buildModel applies the replacements
// first and filters afterwards. The roll supplies affect only the list in table 1001; the margin
// rows for rolls 71 and 72 stay as they are.
struct ModelOptions {
  int16_t formatType = 5;
  std::vector<int32_t> rollSupplies = {71, 72};
  std::set<int16_t> omit;               // tables left out of the file
  std::map<int16_t, CM3Table> replace;  // tables given instead of the standard ones
};

constexpr uint16_t ANY = kAnyValue;

// Custom-size limits of the model information table.
constexpr int32_t kMinWidth = 20320, kMaxWidth = 111760, kMinHeight = 12700, kMaxHeight = 1800000;
// Margin table values A8 .. A32 of the general record.
constexpr int32_t A8 = 100, A12 = 200, A16 = 20000, A20 = 28000, A24 = 400, A28 = 700, A32 = 900;

// Tables are collected in a map, so they reach the file in ascending ID order whatever the order
// of the assignments below.
inline mediatables::writer::TableFile buildModel(const ModelOptions& options = {}) {
  std::map<int16_t, CM3Table> tables;
  // The limits are words 2 to 5 and the format type is word 6. The data kind must be 2, or
  // readModelInfo answers its caller's wrongKindStatus.
  tables[1000] = wordTable(
      {}, {{{}, {0, 0, kMinWidth, kMaxWidth, kMinHeight, kMaxHeight, options.formatType}}}, 2);

  std::vector<std::pair<std::vector<uint16_t>, Item>> all = {
      {{}, {5, 70, 1}}, {{}, {5, 71, 1}}, {{}, {10, 3, 1}}, {{}, {10, 256, 1}}};
  for (int32_t roll : options.rollSupplies) all.push_back({{}, {111, roll, 1}});
  tables[1001] = itemTable({}, all);
  tables[1002] = itemTable({}, {{{}, {1, 200, 1}}, {{}, {10, 3, 4}}});
  // The row for 45 has to come first: this is a first-match table, and the wildcard row would
  // otherwise answer for it too. Each A constant is named after its byte offset in the row, so A16
  // is word 4 and A32 is word 8.
  tables[1003] = wordTable({10},
                           {{{45}, {0, 0, 0, 0, 1000, 1000, 0, 0, 0}},
                            {{ANY}, {0, 0, A8, A12, A16, A20, A24, A28, A32}}},
                           2);
  // The row has 17 words: the tray value 7, then 1000 to 16000. As the numbers all differ, a value
  // read from the wrong position shows up.
  std::vector<int32_t> tray = {7};
  for (int i = 1; i <= 16; ++i) tray.push_back(1000 * i);
  tables[1029] = wordTable({40}, {{{1}, tray}}, 0);
  // The mask stores -300 as 65236, which reads back as -300 from a signed 16-bit field.
  tables[1043] =
      itemTable({10}, {{{3}, {51, -300 & 0xffff, 1}}, {{3}, {52, 250, 1}}, {{13}, {51, 0, 1}}});
  // An index table: its 16-bit values are the IDs of the tables that follow, with a 0 after the
  // last. Tables 1062 and 1078 have the same form.
  tables[1046] = wordTable({}, {{{}, {1047, 1048, 1049, 0}}}, 0, TableKind::FirstMatch, 2);
  tables[1047] = itemTable({5}, {{{70}, {1, 0, 1}}, {{ANY}, {10, 3, 1}}});
  tables[1048] = wordTable({}, {{{}, {25400, 101600, 25400, 1500000}}}, 0);
  tables[1049] = itemTable({5}, {{{70}, {125, 1, 1}}});
  tables[1055] = itemTable({}, {{{}, {10, 3, 1}}, {{}, {10, 13, 1}}});
  tables[1062] = wordTable({}, {{{}, {1063, 1066, 0}}}, 0, TableKind::FirstMatch, 2);
  // Key 3 fits both rows and gives two items, while other keys give only the second.
  tables[1063] = itemTable({10}, {{{3}, {108, 1, 1}}, {{ANY}, {108, 2, 1}}});
  tables[1066] = itemTable({10}, {{{ANY}, {35, 0, 1}}});
  tables[1064] =
      wordTable({}, {{{}, {1, 11}}, {{}, {2, 22}}, {{}, {3, 33}}}, 0, TableKind::AllMatches);
  tables[1065] = itemTable({5}, {{{70}, {99, 1, 1}}, {{72}, {99, 2, 1}}});
  // Only rolls 71 and 72 have a row, so a search with another supply finds no match.
  tables[1073] = wordTable({5}, {{{71}, {0, 0, 60000, 300}}, {{72}, {0, 0, 90000, 500}}}, 0);
  tables[1077] = itemTable({5}, {{{71}, {51, 0, 1}}});
  tables[1078] = wordTable({}, {{{}, {1079, 1080, 0}}}, 0, TableKind::FirstMatch, 2);
  tables[1079] = itemTable({5}, {{{ANY}, {112, 3, 1}}});
  tables[1080] = itemTable({5}, {{{71}, {113, 5, 1}}, {{ANY}, {113, 7, 1}}});
  tables[1081] = itemTable({10}, {{{3}, {114, 1, 1}}});
  // The repeated key 72 is intended: in an all-matches table it gives two items for one supply.
  tables[1084] = itemTable({5}, {{{72}, {116, 1, 1}}, {{72}, {116, 2, 1}}});
  tables[1085] = itemTable({5}, {{{73}, {117, 3, 1}}});
  // Settings rewrite: media 50 under quality 10 prints with quality 11.
  tables[1037] =
      itemTable({1, 3},
                {{{50, 10}, {3, 11, 1}},
                 {{ANY, ANY}, {static_cast<int32_t>(ANY), static_cast<int32_t>(ANY), 0}}},
                TableKind::FirstMatch);
  tables[1051] = wordTable({55, 56}, {{{1, 2}, {120}}}, 0, TableKind::FirstMatch, 2);

  // A replacement takes the place of the whole standard table, and an ID not used above adds a new
  // one.
  for (auto& [id, table] : options.replace) tables[id] = table;
  mediatables::writer::TableFile file;
  file.version = "fixture model tables";
  for (auto& [id, table] : tables)
    if (!options.omit.count(id)) file.tables.push_back(mediatables::writer::cm3Entry(id, table));
  return file;
}

}  // namespace mediatablestest
