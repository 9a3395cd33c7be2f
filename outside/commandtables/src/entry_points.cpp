// The C entry points of libCommandtables2. Nothing is thrown across them.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "answers.h"
#include "commandtables/commandtables2.h"
#include "table_files.h"

namespace {

using commandtables::CommandTables;
using commandtables::Table;

// A record's name field may fill its whole array with no terminator, so strnlen stops at the field
// size where strlen would read past it.
std::string fieldText(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

// Size must be at least 1, because size - 1 would wrap for 0. The field is zeroed first, so a
// copied name ends in a zero and no old bytes remain after it. A longer name is cut: with size 16,
// a name of 20 characters keeps its first 15.
void copyName(char* field, std::size_t size, const std::string& name) {
  std::memset(field, 0, size);
  std::memcpy(field, name.data(), std::min(name.size(), size - 1));
}

// The pointer leads into the given CommandTables and is valid only while the caller holds the
// shared_ptr that owns them. Null means no table has that name.
const Table* findTable(const CommandTables& tables, const std::string& name) {
  auto found = tables.tables.find(name);
  return found != tables.tables.end() ? &found->second : nullptr;
}

// The table a query runs on: the parameter record's table, or the table it
// switches to for the device record's table-switch value.
const Table* queryTable(const CommandTables& tables, const QkParm& parameters,
                        const QKDEVICE2& device) {
  // Switching needs two things: a NameData entry for this table with SwitchEnable 1, and a Switch
  // key equal to the device's tableSwitch. If either is missing, the named table itself is used.
  // If the switch leads to a name not in the file, the result is null, with no fall back to the
  // first table. Only one switch is followed; the target's own switchTo is not looked at.
  const std::string name = fieldText(parameters.tableName, sizeof parameters.tableName);
  const Table* table = findTable(tables, name);
  if (table == nullptr) return nullptr;
  bool switchable = false;
  // NameData is keyed by table ID, so several entries may carry the same table name. One enabled
  // entry is enough.
  for (const auto& [id, entry] : tables.nameData) {
    if (entry.tableName == name && entry.switchEnable == 1) switchable = true;
  }
  auto target = table->switchTo.find(device.tableSwitch);
  if (switchable && target != table->switchTo.end()) return findTable(tables, target->second);
  return table;
}

// Runs an entry point's body and turns an exception, such as a failed allocation, into a status,
// since C callers cannot handle one. kCommandtablesBadArgument can therefore also mean that the
// work itself failed.
template <class Body>
std::int16_t guarded(Body body) {
  try {
    return body();
  } catch (...) {
    return kCommandtablesBadArgument;
  }
}

}  // namespace

extern "C" {

int16_t GetGroupInfo(int16_t modelID, QkGroupInfo* group, const char* groupTablePath,
                     QKDEVICE2* /*device*/) {
  return guarded([&]() -> std::int16_t {
    if (group == nullptr || groupTablePath == nullptr) return kCommandtablesBadArgument;
    const auto groups = commandtables::loadGroups(groupTablePath);
    if (!groups) return kCommandtablesNoTable;
    // An unknown model counts as a bad argument. The caller's record is written only after the
    // look-up succeeds, so it is unchanged on each error return here.
    auto found = groups->find(modelID);
    if (found == groups->end()) return kCommandtablesBadArgument;
    group->modelID = modelID;
    group->groupID = found->second;
    return kCommandtablesNoErr;
  });
}

int16_t GetChangeInfo(int16_t modelID, QkChangeRecord* change, const char* nameTablePath) {
  return guarded([&]() -> std::int16_t {
    if (change == nullptr || nameTablePath == nullptr) return kCommandtablesBadArgument;
    const auto tables = commandtables::loadTables(nameTablePath);
    if (!tables) return kCommandtablesNoTable;
    auto found = tables->changeInfo.find(modelID);
    if (found == tables->changeInfo.end()) return kCommandtablesBadArgument;
    // Clearing the whole record first means that fields not set below read as zero.
    std::memset(change, 0, sizeof *change);
    change->modelID = modelID;
    change->tableID = found->second.tableID;
    copyName(change->convName, sizeof change->convName, found->second.convName);
    return kCommandtablesNoErr;
  });
}

int16_t GetDefaultQKNameData(int16_t tableID, QkNameData* nameData, const char* nameTablePath) {
  return guarded([&]() -> std::int16_t {
    if (nameData == nullptr || nameTablePath == nullptr) return kCommandtablesBadArgument;
    const auto tables = commandtables::loadTables(nameTablePath);
    if (!tables) return kCommandtablesNoTable;
    auto found = tables->nameData.find(tableID);
    if (found == tables->nameData.end()) return kCommandtablesBadArgument;
    const auto& entry = found->second;
    std::memset(nameData, 0, sizeof *nameData);
    copyName(nameData->tableName, sizeof nameData->tableName, entry.tableName);
    nameData->tableID = tableID;
    // An entry may name a table that Tables does not hold. That is no error here: formatType then
    // keeps the zero from memset.
    if (const Table* table = findTable(*tables, entry.tableName)) {
      nameData->formatType = table->formatType;
    }
    nameData->switchEnable = entry.switchEnable;
    nameData->defaultTableSwitch = entry.defaultTableSwitch;
    // The status comes from the entry's Result in the file, so the record is filled whatever
    // number is returned.
    return entry.result;
  });
}

// Returns an unsigned format type, so there is no room for a negative status and guarded is not
// used. Every failure gives 0, which a table may also hold as its real FormatType.
uint16_t GetComComTableFormatType(const char* tableName, const char* nameTablePath) {
  try {
    if (tableName == nullptr || nameTablePath == nullptr) return 0;
    const auto tables = commandtables::loadTables(nameTablePath);
    if (!tables) return 0;
    const Table* table = findTable(*tables, tableName);
    return table != nullptr ? table->formatType : 0;
  } catch (...) {
    return 0;
  }
}

int16_t CommandComp2(QKDEVICE2* device, tagPCCR* command, tagRVAL* rval, QkParm* parameters) {
  return guarded([&]() -> std::int16_t {
    if (device == nullptr || command == nullptr || rval == nullptr || parameters == nullptr) {
      return kCommandtablesBadArgument;
    }
    // The count is checked before the rows are read. A null lpQK is accepted with a count of 0,
    // for a query that sends no settings.
    if (rval->wCount < 0 || rval->wCount > static_cast<int16_t>(kCommandtablesMaxRows) ||
        (rval->wCount > 0 && rval->lpQK == nullptr)) {
      return kCommandtablesBadArgument;
    }
    if (parameters->nameTablePath == nullptr || parameters->tableName[0] == '\0') {
      return kCommandtablesNoTable;
    }
    const auto tables = commandtables::loadTables(parameters->nameTablePath);
    if (!tables) return kCommandtablesNoTable;
    // The table pointer stays valid because the local shared_ptr holds the tables until the body
    // ends, even if another thread replaces the cached copy.
    const Table* table = queryTable(*tables, *parameters, *device);
    if (table == nullptr) return kCommandtablesNoTable;

    // The settings are gathered into a Request and the answer into a separate vector, so the
    // caller's rows can be input and output at once. They are overwritten only after the status
    // and size checks pass.
    const commandtables::Request request = commandtables::requestFromRows(rval->lpQK, rval->wCount);
    std::vector<commandtables::Row> rows;
    const std::int16_t status = commandtables::answerQuery(
        *table, command->command, request, *device, rval->lpQKPAPERSIZE, parameters, rows);
    if (status != kCommandtablesNoErr) return status;
    if (rows.size() > kCommandtablesMaxRows) return kCommandtablesBadArgument;
    if (!rows.empty() && rval->lpQK == nullptr) return kCommandtablesBadArgument;
    // Codes without result rows leave the items as they were.
    const bool rewritesItems =
        command->command != kCommandEscapeCommands && command->command != kCommandParameters &&
        command->command != kCommandMarginTable && command->command != kCommandDiscTray;
    if (!rewritesItems) return kCommandtablesNoErr;
    // The answer may have more rows than the query sent, so lpQK needs room for the whole answer
    // and not just for the wCount given on entry. Values go out as unsigned 16-bit numbers: -1 is
    // stored as 65535.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rval->lpQK[i] = tagQkQuery{rows[i].item, static_cast<uint16_t>(rows[i].value), rows[i].flag};
    }
    rval->wCount = static_cast<int16_t>(rows.size());
    return kCommandtablesNoErr;
  });
}

int16_t QKCMGetProfileInfoC(const char* tableName, const char* /*convName*/,
                            const char* nameTablePath, int16_t /*selector*/, tagRVAL* query,
                            QkProfileInfo* first, QkProfileInfo* second) {
  return guarded([&]() -> std::int16_t {
    if (tableName == nullptr || nameTablePath == nullptr || query == nullptr || first == nullptr ||
        second == nullptr || query->wCount < 0 ||
        query->wCount > static_cast<int16_t>(kCommandtablesMaxRows) ||
        (query->wCount > 0 && query->lpQK == nullptr)) {
      return kCommandtablesBadArgument;
    }
    const auto tables = commandtables::loadTables(nameTablePath);
    if (!tables) return kCommandtablesNoTable;
    // The table is looked up by name alone. No device record is passed, so the table switch that
    // CommandComp2 applies plays no part.
    const Table* table = findTable(*tables, tableName);
    if (table == nullptr) return kCommandtablesNoTable;
    // A table without a Profiles section and a section where no rule matches give different
    // statuses. Both leave the two output records untouched.
    if (!table->profiles) return kCommandtablesNoSection;
    const auto* rule = commandtables::matchProfile(
        *table->profiles, commandtables::requestFromRows(query->lpQK, query->wCount));
    if (rule == nullptr) return kCommandtablesNoMatch;
    first->kind = 2;
    first->type = 0;
    copyName(first->name, sizeof first->name, rule->general);
    second->kind = 2;
    second->type = 1;
    // Specific is optional in the file. A rule without it still succeeds and gives the second
    // record an empty name.
    copyName(second->name, sizeof second->name, rule->specific);
    return kCommandtablesNoErr;
  });
}

int16_t QKCMNewProfileInfoList2(const char* tableName, const char* nameTablePath, int16_t version,
                                QkProfileInfo** list) {
  return guarded([&]() -> std::int16_t {
    if (tableName == nullptr || nameTablePath == nullptr || list == nullptr || version != 2) {
      return kCommandtablesBadArgument;
    }
    *list = nullptr;
    const auto tables = commandtables::loadTables(nameTablePath);
    if (!tables) return kCommandtablesNoTable;
    const Table* table = findTable(*tables, tableName);
    if (table == nullptr) return kCommandtablesNoTable;
    // No profiles is a valid answer: the count is 0 and the list stays null.
    if (!table->profiles || table->profiles->list.empty()) return 0;
    const auto& names = table->profiles->list;
    // The caller owns this array and gives it back through QKCMDisposeProfileInfoList, which calls
    // free, so it must come from the malloc family and not from new. calloc also zeroes the fields
    // that the loop leaves unset.
    auto* records = static_cast<QkProfileInfo*>(std::calloc(names.size(), sizeof(QkProfileInfo)));
    if (records == nullptr) return kCommandtablesBadArgument;
    for (std::size_t i = 0; i < names.size(); ++i) {
      records[i].kind = 2;
      records[i].type = i == 0 ? 0 : 1;  // the general profile comes first
      copyName(records[i].name, sizeof records[i].name, names[i]);
    }
    *list = records;
    // The reader refuses lists of more than 32767 names, so the count fits the signed 16-bit
    // result.
    return static_cast<int16_t>(names.size());
  });
}

// Passing null is fine, since free ignores it. This covers the empty list.
void QKCMDisposeProfileInfoList(QkProfileInfo* list) { std::free(list); }

}  // extern "C"
