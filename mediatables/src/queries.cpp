// Media queries: each answers from one keyed table, or from a list table that
// names the tables to search.
#include "queries.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace mediatables {
namespace {

// Table IDs of the queries.
enum : int16_t {
  kModelInfoTable = 1000,
  kAllValuesTable = 1001,
  kDefaultsTable = 1002,
  kMarginTable = 1003,
  kDiscTrayTable = 1029,
  kOverMarginTable = 1043,
  kSupplyListTable = 1046,
  kSupplyLimitsTable = 1048,
  kDuplexTable = 1055,
  kMarginListTable = 1062,
  kSupplyCommandTable = 1065,
  kRollMarginTable = 1073,
  kRollOverMarginTable = 1077,
  kPaperSizeListTable = 1078,
  kOverSizeMarginTable = 1081,
  kSupplyEjectTable = 1084,
  kEjectCommandTable = 1085,
};

constexpr int kChannelPaperSize = 10;
constexpr int kChannelSupply = 5;
constexpr int kChannelRollSupply = 111;
constexpr int16_t kCustomPaperSize = 256;
constexpr uint16_t kNone = 30;
constexpr int kMaxListedTables = 20;
// The data kind in a table's header says how its data is laid out. Each query compares it with the
// kind it expects before decoding, so bytes of another layout are not read as items or sizes.
constexpr int16_t kQueryDataKind = 0;
constexpr int16_t kModelInfoDataKind = 2;

// Supplies that the supply query refuses before it reads the file.
constexpr uint16_t kRefusedSupplies[] = {29, 31, 36, 46, 71};

// Keeps the result and its data buffer on the heap. The search itself may have failed, so callers
// test status, count and kind before using the data.
std::unique_ptr<SearchResult> search(QKVSFile* file, const CM3Keys& keys, int16_t tableID) {
  auto result = std::make_unique<SearchResult>();
  searchTable(file, keys, tableID, *result);
  return result;
}

// Matches are 6 bytes apart, so item 2 starts at byte 12. Items are added behind those already in
// the record, and whatever goes beyond kMPILMaxItems is dropped without an error. A count of -1
// adds nothing.
void appendItems(tagRVAL& record, const SearchResult& result) {
  for (int i = 0; i < result.count && record.wCount < kMPILMaxItems; ++i) {
    const unsigned char* item = result.data + 6 * i;
    record.lpQK[record.wCount++] = {readInt16(item), static_cast<uint16_t>(readInt16(item + 2)),
                                    readInt16(item + 4)};
  }
}

// The common pattern: search one table; nothing found gives notFound, a data
// kind other than 0 gives -2030, else the matches replace the record's items.
int16_t singleTableQuery(QKVSFile* file, tagRVAL& record, const CM3Keys& keys, int16_t tableID,
                         int16_t notFound) {
  auto result = search(file, keys, tableID);
  // Tested before the kind, because a failed search leaves the kind at -1 and would otherwise be
  // reported as kMPILWrongKind.
  if (result->status != 0 || result->count <= 0) return notFound;
  if (result->kind != kQueryDataKind) return kMPILWrongKind;
  // The record's items may have been the source of the keys, but those are already copied into
  // CM3Keys. On the errors above the record keeps its items.
  record.wCount = 0;
  appendItems(record, *result);
  return 0;
}

// The list table's first match names up to twenty tables, ended by 0; the
// matches of every listed table are appended to the record. With
// supplyLimits, table 1048 gives the custom-size limits instead of items.
int16_t listedTablesQuery(QKVSFile* file, tagRVAL& record, const CM3Keys& keys, int16_t listTable,
                          int16_t listMissing, int16_t matchMissing, bool supplyLimits) {
  auto list = search(file, keys, listTable);
  if (list->status != 0 || list->count <= 0) return listMissing;
  if (list->kind != kQueryDataKind) return kMPILWrongKind;
  // From here on the caller's items are gone, even if a later table fails.
  record.wCount = 0;
  for (int i = 0; i < kMaxListedTables; ++i) {
    // IDs are 16 bits each: a list of 1048, 1050, 0 searches two tables. The twentieth entry needs
    // no 0 after it.
    const int16_t tableID = readInt16(list->data + 2 * i);
    if (tableID == 0) break;
    auto result = search(file, keys, tableID);
    // One listed table without a match fails the whole query. Items from the tables before it stay
    // in the record.
    if (result->status != 0 || result->count <= 0) return matchMissing;
    if (result->kind != kQueryDataKind) return kMPILWrongKind;
    // The four limits go to the paper record and add no items, so lpQKPAPERSIZE must not be null
    // when supplyLimits is set.
    if (supplyLimits && tableID == kSupplyLimitsTable) {
      tagQKPaperSize& paper = *record.lpQKPAPERSIZE;
      paper.customMinWidth = readInt32(result->data);
      paper.customMaxWidth = readInt32(result->data + 4);
      paper.customMinHeight = readInt32(result->data + 8);
      paper.customMaxHeight = readInt32(result->data + 12);
      continue;
    }
    appendItems(record, *result);
  }
  return 0;
}

}  // namespace

int16_t MPIL_EnumAll(tagRVAL& record, QKVSFile* file) {
  const CM3Keys noKeys;
  ModelInfo info;
  if (int16_t status = readModelInfo(file, noKeys, kMPILWrongKind, &info); status != 0)
    return status;
  // The limits are stored before the item search, so they are set even when that search fails.
  // lpQKPAPERSIZE must not be null here; runQuery tests it.
  tagQKPaperSize& paper = *record.lpQKPAPERSIZE;
  paper.customMinWidth = info.customMinWidth;
  paper.customMaxWidth = info.customMaxWidth;
  paper.customMinHeight = info.customMinHeight;
  paper.customMaxHeight = info.customMaxHeight;
  return singleTableQuery(file, record, noKeys, kAllValuesTable, kMPILNoAllValues);
}

int16_t MPIL_GetMargin(tagRVAL& record, QKVSFile* file) {
  const CM3Keys keys = keysFromRecord(record);
  tagQKPaperSize& paper = *record.lpQKPAPERSIZE;
  // Cleared first, so a failing query leaves zeros rather than the margins of an earlier one.
  paper.topMargin = paper.leftMargin = paper.printableWidth = paper.printableHeight = 0;
  ModelInfo info;
  // Every failure here, a wrong data kind included, is reported as kMPILNoModelInfo.
  if (readModelInfo(file, keys, kMPILNoModelInfo, &info) != 0) return kMPILNoModelInfo;
  // For paper size 256 the caller supplies the paper's width and height, which must lie within the
  // model's limits, both ends included. Other sizes skip this test.
  const bool customSize = keys.value[kChannelPaperSize] == kCustomPaperSize;
  if (customSize &&
      (paper.paperWidth < info.customMinWidth || paper.paperWidth > info.customMaxWidth ||
       paper.paperHeight < info.customMinHeight || paper.paperHeight > info.customMaxHeight))
    return kMPILNoMargin;
  auto margin = search(file, keys, kMarginTable);
  // Exactly one match is required. This table carries the model information's data kind, not that
  // of query items.
  if (margin->status != 0 || margin->count != 1 || margin->kind != kModelInfoDataKind)
    return kMPILNoMargin;
  // Widened to 64 bits so that the differences below cannot overflow.
  const auto a = [&](int offset) { return int64_t{readInt32(margin->data + offset)}; };
  // With 500 at offset 28 and 100 at offset 12 the top margin is 400; the left margin is found the
  // same way from offsets 24 and 8.
  paper.topMargin = a(28) - a(12);
  paper.leftMargin = a(24) - a(8);
  if (customSize) {
    // For width 2100, left margin 50 and 1950 at offset 16, the margins leave 2000 and the table's
    // 1950 wins. The height has no such cap: 3000 less a top margin of 40 and 60 at offset 32
    // gives 2900.
    paper.printableWidth = std::min(paper.paperWidth - 2 * paper.leftMargin, a(16));
    paper.printableHeight = paper.paperHeight - paper.topMargin - a(32);
  } else {
    paper.printableWidth = a(16);
    paper.printableHeight = a(20);
  }
  return 0;
}

int16_t MPIL_GetDiscTrayInfo(tagRVAL& record, QKVSFile* file) {
  const CM3Keys keys = keysFromRecord(record);
  tagQKTrayForm& tray = record.lpQKPAPERSIZE->trayForm;
  // Any nonzero input flag is refused before the file is read.
  if (tray.inputFlag != 0) return kMPILWrongKind;
  auto result = search(file, keys, kDiscTrayTable);
  if (result->status != 0 || result->count <= 0) return kMPILNoDiscTray;
  if (result->kind != kQueryDataKind) return kMPILWrongKind;
  // The data starts with a 16-bit value; bytes 2 and 3 are skipped, and sixteen 32-bit values fill
  // bytes 4 to 67.
  tray.trayValue = readInt16(result->data);
  for (int i = 0; i < 16; ++i)
    tray.values[i] = static_cast<uint32_t>(readInt32(result->data + 4 + 4 * i));
  return 0;
}

namespace {

// Looks at the items themselves, not at CM3Keys, where a later item for the same channel replaces
// an earlier one. A refused supply is thus found even when another follows it.
bool namesRefusedSupply(const tagRVAL& record) {
  const int count = std::min<int>(record.wCount, kMPILMaxItems);
  for (int i = 0; i < count; ++i) {
    const tagQkQuery& item = record.lpQK[i];
    if (item.channel == kChannelSupply &&
        std::find(std::begin(kRefusedSupplies), std::end(kRefusedSupplies), item.value) !=
            std::end(kRefusedSupplies))
      return true;
  }
  return false;
}

// Gate for queries whose tables are used from format type 2 on: a lower type gives kMPILWrongKind
// before any of those tables is searched.
int16_t checkFormatType(QKVSFile* file, const CM3Keys& keys) {
  ModelInfo info;
  if (int16_t status = readModelInfo(file, keys, kMPILWrongKind, &info); status != 0) return status;
  return info.tableFormatType < 2 ? kMPILWrongKind : 0;
}

}  // namespace

int16_t MPIL_GetMargin_Roll(tagRVAL& record, QKVSFile* file) {
  const CM3Keys keys = keysFromRecord(record);
  if (int16_t status = checkFormatType(file, keys); status != 0) return status;
  // The roll supplies come from the all-values list, asked on a scratch
  // record so that the caller's items stay the keys of the margin search.
  std::vector<tagQkQuery> items(kMPILMaxItems);
  // MPIL_EnumAll writes the size limits through this pointer, so it has to point at something, and
  // a scratch one leaves the caller's limits alone.
  tagQKPaperSize scratchPaper{};
  tagRVAL all{0, items.data(), &scratchPaper};
  if (int16_t status = MPIL_EnumAll(all, file); status != 0) return status;
  std::vector<uint16_t> rolls;
  for (int i = 0; i < all.wCount; ++i)
    if (items[i].channel == kChannelRollSupply) rolls.push_back(items[i].value);

  tagQKPaperSize& paper = *record.lpQKPAPERSIZE;
  // Cleared before the early return, so a model whose single roll value is 30 gets success with
  // zero sizes.
  paper.leftMargin = paper.printableWidth = 0;
  // Applies only when 30 is the sole roll value. With other rolls beside it, or with none listed,
  // the margin table is searched.
  if (rolls.size() == 1 && rolls[0] == kNone) return 0;
  auto margin = search(file, keys, kRollMarginTable);
  // As for sheets, exactly one match is needed, but the data kind here is 0.
  if (margin->status != 0 || margin->count != 1 || margin->kind != kQueryDataKind)
    return kMPILNoRollMargin;
  paper.leftMargin = readInt32(margin->data + 12);
  paper.printableWidth = readInt32(margin->data + 8);
  return 0;
}

int16_t MPIL_EnumDef(tagRVAL& record, QKVSFile* file) {
  // With no keys given, every channel is 0, so only records whose keys are 0 or the wildcard
  // match. The caller's items are ignored and then replaced.
  return singleTableQuery(file, record, CM3Keys{}, kDefaultsTable, kMPILNoDefaults);
}

int16_t MPIL_GetOverMargin(tagRVAL& record, QKVSFile* file) {
  // The argument is evaluated before the call, so the keys are taken from the items before the
  // answer overwrites them.
  return singleTableQuery(file, record, keysFromRecord(record), kOverMarginTable,
                          kMPILNoOverMargin);
}

int16_t MPIL_GetMediaSupplyInfo(tagRVAL& record, QKVSFile* file) {
  // Some supplies are refused before the file is read.
  if (namesRefusedSupply(record)) return kMPILRefusedSupply;
  // The last argument makes a listed table 1048 fill the paper record's limits instead of adding
  // items.
  return listedTablesQuery(file, record, keysFromRecord(record), kSupplyListTable,
                           kMPILNoSupplyList, kMPILNoSupplyMatch, true);
}

int16_t MPIL_GetDuplexAutoInfo(tagRVAL& record, QKVSFile* file) {
  // Takes no keys from the record; its items serve only to receive the answer.
  return singleTableQuery(file, record, CM3Keys{}, kDuplexTable, kMPILNoDuplex);
}

int16_t MPIL_GetMarginInfo(tagRVAL& record, QKVSFile* file) {
  // Without supplyLimits every listed table is read as items, so a null lpQKPAPERSIZE does no harm
  // here.
  return listedTablesQuery(file, record, keysFromRecord(record), kMarginListTable,
                           kMPILNoMarginList, kMPILNoMarginMatch, false);
}

int16_t MPIL_GetTOLMSupplyCommandInfo(tagRVAL& record, QKVSFile* file) {
  return singleTableQuery(file, record, keysFromRecord(record), kSupplyCommandTable,
                          kMPILNoCommand);
}

int16_t MPIL_GetOverMargin_Roll(tagRVAL& record, QKVSFile* file) {
  // One set of keys serves both the format check and the search.
  const CM3Keys keys = keysFromRecord(record);
  if (int16_t status = checkFormatType(file, keys); status != 0) return status;
  return singleTableQuery(file, record, keys, kRollOverMarginTable, kMPILNoRollOverMargin);
}

int16_t MPIL_GetPaperSizeInfo(tagRVAL& record, QKVSFile* file) {
  const CM3Keys keys = keysFromRecord(record);
  // The format check comes first, so a file of a lower type reports kMPILWrongKind rather than a
  // missing list.
  if (int16_t status = checkFormatType(file, keys); status != 0) return status;
  return listedTablesQuery(file, record, keys, kPaperSizeListTable, kMPILNoPaperSizeList,
                           kMPILNoPaperSizeMatch, false);
}

int16_t MPIL_GetOverSizeMargin(tagRVAL& record, QKVSFile* file) {
  const CM3Keys keys = keysFromRecord(record);
  if (int16_t status = checkFormatType(file, keys); status != 0) return status;
  return singleTableQuery(file, record, keys, kOverSizeMarginTable, kMPILNoOverSizeMargin);
}

int16_t MPIL_GetTOLMEjectCommandInfo(tagRVAL& record, QKVSFile* file) {
  // Shares kMPILNoCommand with the supply command and supply eject queries, so the status alone
  // does not tell which table had no match.
  return singleTableQuery(file, record, keysFromRecord(record), kEjectCommandTable, kMPILNoCommand);
}

int16_t MPIL_GetSupplyInfoEject(tagRVAL& record, QKVSFile* file) {
  return singleTableQuery(file, record, keysFromRecord(record), kSupplyEjectTable, kMPILNoCommand);
}

namespace {

// Lists the queries that use lpQKPAPERSIZE without testing it themselves. A new query that does so
// must be added here, or a null pointer reaches it; the others accept a record without one.
bool needsPaperRecord(int16_t queryType) {
  switch (queryType) {
    case kMPILEnumAll:
    case kMPILGetMargin:
    case kMPILGetDiscTrayInfo:
    case kMPILGetMediaSupplyInfo:
    case kMPILGetMarginRoll:
      return true;
    default:
      return false;
  }
}

}  // namespace

CM3Keys keysFromRecord(const tagRVAL& record) {
  CM3Keys keys;
  // Guards against an item count above the limit; items past it are ignored.
  const int count = std::min<int>(record.wCount, kMPILMaxItems);
  for (int i = 0; i < count; ++i) {
    const tagQkQuery& item = record.lpQK[i];
    // Channels out of range are skipped, since they would index outside the array. When a channel
    // appears twice the last item wins, and channels without an item stay 0.
    if (item.channel >= 0 && item.channel < kMPILChannelCount)
      keys.value[item.channel] = static_cast<int16_t>(item.value);
  }
  return keys;
}

void searchTable(QKVSFile* file, const CM3Keys& keys, int16_t tableID, SearchResult& result) {
  // A raw block leaves the count alone: start at -1 so that a raw answer
  // is told apart from an empty keyed one.
  result.count = -1;
  result.kind = -1;
  // On failure the count and the kind are still -1, because the search writes them only once it
  // has reached the table that answers.
  result.status =
      SearchCM3ResourceData(keys, file, tableID, &result.count, &result.kind, result.data);
}

// The caller chooses the status for a wrong data kind. *info is written only when all tests pass,
// so it must not be used after an error.
int16_t readModelInfo(QKVSFile* file, const CM3Keys& keys, int16_t wrongKindStatus,
                      ModelInfo* info) {
  auto result = search(file, keys, kModelInfoTable);
  // Only a count of 0 is refused. A raw block leaves -1 and is accepted, so this table may be
  // either keyed or raw.
  if (result->status != 0 || result->count == 0) return kMPILNoModelInfo;
  if (result->kind != kModelInfoDataKind) return wrongKindStatus;
  info->customMinWidth = readInt32(result->data + 8);
  info->customMaxWidth = readInt32(result->data + 12);
  info->customMinHeight = readInt32(result->data + 16);
  info->customMaxHeight = readInt32(result->data + 20);
  // The format type is a 16-bit field behind the four 32-bit limits at offsets 8 to 23.
  info->tableFormatType = readInt16(result->data + 24);
  return 0;
}

int16_t runQuery(int16_t queryType, tagRVAL& record, QKVSFile* file) {
  // The supply query checks its supplies before its record.
  if (queryType == kMPILGetMediaSupplyInfo && namesRefusedSupply(record)) return kMPILRefusedSupply;
  // Tested once for all queries that need it, so the query functions can dereference the pointer
  // straight away.
  if (needsPaperRecord(queryType) && record.lpQKPAPERSIZE == nullptr) return kMPILBadArgument;
  switch (queryType) {
    case kMPILEnumAll:
      return MPIL_EnumAll(record, file);
    case kMPILEnumDef:
      return MPIL_EnumDef(record, file);
    case kMPILGetMargin:
      return MPIL_GetMargin(record, file);
    case kMPILGetDiscTrayInfo:
      return MPIL_GetDiscTrayInfo(record, file);
    case kMPILGetOverMargin:
      return MPIL_GetOverMargin(record, file);
    case kMPILGetMediaSupplyInfo:
      return MPIL_GetMediaSupplyInfo(record, file);
    case kMPILGetDuplexAutoInfo:
      return MPIL_GetDuplexAutoInfo(record, file);
    case kMPILGetMarginInfo:
      return MPIL_GetMarginInfo(record, file);
    case kMPILGetTOLMSupplyCommandInfo:
      return MPIL_GetTOLMSupplyCommandInfo(record, file);
    case kMPILGetMarginRoll:
      return MPIL_GetMargin_Roll(record, file);
    case kMPILGetOverMarginRoll:
      return MPIL_GetOverMargin_Roll(record, file);
    case kMPILGetPaperSizeInfo:
      return MPIL_GetPaperSizeInfo(record, file);
    case kMPILGetOverSizeMargin:
      return MPIL_GetOverSizeMargin(record, file);
    case kMPILGetTOLMEjectCommandInfo:
      return MPIL_GetTOLMEjectCommandInfo(record, file);
    case kMPILGetSupplyInfoEject:
      return MPIL_GetSupplyInfoEject(record, file);
    default:
      // An unknown query type leaves the record untouched and reads nothing from the file.
      return kMPILUnknownQuery;
  }
}

}  // namespace mediatables
