// The command-table session: locating the tables and running queries.
#include "accessors/comcom_accessor.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "accessors/accessor_status.h"
#include "accessors/capacities.h"
#include "accessors/items.h"
#include "printercore/cstring.h"
#include "printercore/model.h"
#include "printercore/resource_paths.h"
#include "printercore/utils.h"

using namespace accessors;

namespace {

// Paper size 45 is tied to one media type: DoGetEnumMargin asks the margin table for media 24 with
// it, whatever media the caller passed.
constexpr std::int16_t kPaperSizeWithFixedMedia = 45;
constexpr std::int16_t kMediaForPaperSize45 = 24;
// Lowest table format whose margin query also takes the duplex item and the keys 44 and 45.
constexpr std::uint16_t kFormatWithDuplexMargins = 5;

// The braces value-initialise the object, so plain records start zeroed. A failed allocation gives
// a null pointer and no exception, so each caller has to test the result.
template <class T>
std::unique_ptr<T> allocateZeroed() {
  return std::unique_ptr<T>(new (std::nothrow) T{});
}

// Appends at the record's current count, so a new query has to set wCount to 0 first. The value is
// stored unsigned, so -1 travels as 65535 and readers cast it back to 16-bit signed.
void addItem(tagRVAL& record, std::int16_t item, std::int16_t value, std::int16_t flag = 1) {
  record.lpQK[record.wCount++] = tagQkQuery{item, static_cast<std::uint16_t>(value), flag};
}

}  // namespace

ComComAccessor::ComComAccessor() = default;

ComComAccessor::~ComComAccessor() {
  // The path comes from strdup, so it is released with free and not by the record's own deleter.
  // The record is null when its allocation failed.
  if (parameters_) std::free(parameters_->nameTablePath);
}

// The list is allocated by the profile library, so it goes back through that library's own dispose
// call and not through delete.
void ComComAccessor::ProfileListDeleter::operator()(QkProfileInfo* list) const {
  QKCMDisposeProfileInfoList(list);
}

int ComComAccessor::AllocateMemory() {
  command_ = allocateZeroed<tagPCCR>();
  nameData_ = allocateZeroed<QkNameData>();
  items_.reset(new (std::nothrow) tagQkQuery[kValueListCapacity]{});
  paper_ = allocateZeroed<tagQKPaperSize>();
  device_ = allocateZeroed<QKDEVICE2>();
  parameters_ = allocateZeroed<QkParm>();
  // All six allocations are tried before this one test, so a failure can leave some records
  // present and others null.
  if (!command_ || !nameData_ || !items_ || !paper_ || !device_ || !parameters_) {
    return kAccessorAllocationFailed;
  }
  device_->marker = -1;
  // The query record borrows the item array and the paper record. They stay owned by the session,
  // so copies of query_ are valid only while the session lives.
  query_ = tagRVAL{0, items_.get(), paper_.get()};
  return kAccessorNoErr;
}

int ComComAccessor::Initialize(std::int16_t modelID, ppd_file_t* ppd) {
  ppd_ = ppd;
  modelID_ = modelID;
  // The order from here on matters: the records must exist before GetReady fills them, the format
  // is looked up from the table name and path GetReady stored, and the table switch depends on the
  // name data.
  if (AllocateMemory() != kAccessorNoErr) return kAccessorAllocationFailed;
  device_->modelID = modelID;
  // Stays at -1 unless a name table is actually read, which tells a session without name data from
  // one that has it.
  defaultNameDataResult_ = -1;

  if (const int status = GetReady(&defaultNameDataResult_); status != kAccessorNoErr) {
    return status;
  }
  tableFormatType_ = GetComComTableFormatType(parameters_->tableName, parameters_->nameTablePath);
  DoGetTableSwitchInfoFromPPD();
  return kAccessorNoErr;
}

int ComComAccessor::GetReady(std::int16_t* defaultNameDataResult) {
  changeInfo_ = tagChangeInfo{};
  // The model ID stands in as the table ID until the PPD or the change record names another.
  changeInfo_.tableID = modelID_;
  const int status = ppd_ != nullptr ? prepareFromPPD() : prepareFromModel();
  if (defaultNameDataResult != nullptr) *defaultNameDataResult = defaultNameDataResult_;
  return status;
}

// The change information names the tables; its path is already a local
// path and is used as it stands.
int ComComAccessor::prepareFromPPD() {
  const int status = VQUtilsReadChangeInfoFromPPDForCUPS(ppd_, &changeInfo_);
  defaultNameDataResult_ =
      GetDefaultQKNameData(changeInfo_.tableID, nameData_.get(), changeInfo_.nameTblPath);
  // The path is kept even when reading the change information failed. A failed copy is reported
  // first; otherwise the status of that read is returned. The name data must be loaded before this
  // call, because the table name is copied out of it.
  if (const int copied = keepNameTablePath(changeInfo_.nameTblPath); copied != kAccessorNoErr) {
    return copied;
  }
  return status;
}

int ComComAccessor::prepareFromModel() {
  printercore::OwnedCString groupPath(VQUtilsCreateDBGroupTblPathWithModelID(modelID_));
  // Without a group path there is nothing to look up. The session still reports success, with the
  // name data result left at -1.
  if (!groupPath) return kAccessorNoErr;

  std::int16_t tableID = modelID_;
  std::string nameTablePath;
  int status = kAccessorNoErr;
  // Two ways lead to the name table. If the group table exists, the model's group ID gives the
  // path and the change record the table ID; otherwise the path is built from the model name and
  // the table ID stays the model ID.
  if (VQUtilsDoesPathExist(groupPath.get(), false)) {
    changeInfo_.dbProfileSpec = 1;
    auto group = allocateZeroed<QkGroupInfo>();
    auto change = allocateZeroed<QkChangeRecord>();
    if (!group || !change) return kAccessorFailed;
    status = GetGroupInfo(modelID_, group.get(), groupPath.get(), device_.get());
    if (status == kAccessorNoErr) {
      printercore::OwnedCString path(VQUtilsCreateNameTblPathWithDBGroupID(group->groupID));
      if (path) nameTablePath = path.get();
      status = GetChangeInfo(modelID_, change.get(), nameTablePath.c_str());
      // The table ID is replaced only after both lookups succeed; on a failure it keeps the model
      // ID and the name data below is not read.
      if (status == kAccessorNoErr) tableID = change->tableID;
    }
  } else {
    changeInfo_.dbProfileSpec = 0;
    // The path is kept as UTF-8 bytes, so an install root outside ASCII works.
    if (const auto modelName = QKUtilsCreateDeviceIDWithModelID(modelID_)) {
      nameTablePath = VQUtilsCreateNameTblPath(*modelName, std::nullopt).value_or(std::string());
    }
  }
  if (status == kAccessorNoErr && !nameTablePath.empty()) {
    defaultNameDataResult_ = GetDefaultQKNameData(tableID, nameData_.get(), nameTablePath.c_str());
    // A negative result means the name data was not read, so the path is not kept. That case does
    // not change the status; callers see it in defaultNameDataResult_.
    if (defaultNameDataResult_ >= 0) status = keepNameTablePath(nameTablePath.c_str());
  }
  changeInfo_.tableID = tableID;
  return status;
}

// The parameter record receives its own copy of the path and the table name
// of the name data (at most 15 characters).
int ComComAccessor::keepNameTablePath(const char* path) {
  // The copy is made before the old path is freed, so a failed allocation leaves the record as it
  // was, and passing the record's own path would also work. A null path is kept as an empty
  // string.
  char* copy = strdup(path != nullptr ? path : "");
  if (copy == nullptr) return kAccessorNoMemoryForPath;
  std::free(parameters_->nameTablePath);
  parameters_->nameTablePath = copy;
  // Clearing the whole field first and copying at most its size less one keeps the name
  // zero-terminated, even if the source fills its field.
  std::memset(parameters_->tableName, 0, sizeof parameters_->tableName);
  std::memcpy(parameters_->tableName, nameData_->tableName,
              strnlen(nameData_->tableName, sizeof parameters_->tableName - 1));
  return kAccessorNoErr;
}

void ComComAccessor::DoSetTableSwitchInfo(long tableSwitch) {
  // The switch is honoured only when the loaded name data enables it, and is otherwise forced to
  // 0. The name data must therefore be read before this is called.
  device_->tableSwitch = nameData_->switchEnable == 1 ? tableSwitch : 0;
}

void ComComAccessor::DoGetTableSwitchInfoFromPPD() {
  long tableSwitch = 0;
  if (ppd_ != nullptr) {
    if (ppd_option_t* option = platform::ppd::findOption(ppd_, "KLVQTableSwitchInfo")) {
      // Decimal digits are read up to the first other character, so a choice of "12x" gives 12 and
      // one without leading digits gives 0, the same as a missing option.
      tableSwitch = std::strtol(option->defchoice, nullptr, 10);
    }
  }
  DoSetTableSwitchInfo(tableSwitch);
}

int ComComAccessor::run(std::int16_t command, tagRVAL* record) {
  // Without a record of its own the caller gets the session's. The answer is written over the
  // query in the same record, so the inputs are gone afterwards and must be added again for the
  // next query.
  tagRVAL& target = record != nullptr ? *record : query_;
  command_->command = command;
  const int status = CommandComp2(device_.get(), command_.get(), &target, parameters_.get());
  if (status != kAccessorNoErr) return status;
  // The answer's count is checked before anyone reads the items by it.
  if (target.wCount < 0 || target.wCount > static_cast<std::int16_t>(kValueListCapacity)) {
    // The count is cleared as well, so a caller that ignores the status loops over nothing.
    target.wCount = 0;
    return kAccessorFailed;
  }
  return kAccessorNoErr;
}

int ComComAccessor::DoGetMenuLinkInfo(const std::array<const std::int16_t*, 11>& settings,
                                      std::int16_t changed, tagRVAL* record) {
  static constexpr std::int16_t kItems[11] = {
      kItemMediaType,      kItemPrintQuality, kItemMediaSupply, kItemHalftone,
      kItemBanner,         kItemCartridge,    kItemGrayScale,   kItemMarginType,
      kItemDuplexPrinting, kItemSpecialMode,  kItemPaperSize};
  tagRVAL& target = record != nullptr ? *record : query_;
  // This clears only the count of the record in use. A caller's copy of query_ has its own count
  // but shares the item array, so the items of the session's last answer are overwritten too.
  target.wCount = 0;
  // Settings and kItems run in parallel, and a null setting is left out of the query. The item the
  // user changed carries flag 3 and the others 1: with media and quality given and quality
  // changed, media goes in with 1 and quality with 3.
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (settings[i] == nullptr) continue;
    addItem(target, kItems[i], *settings[i], kItems[i] == changed ? 3 : 1);
  }
  return run(kCommandMenuLinks, &target);
}

int ComComAccessor::DoGetMediaGroupInfo(std::int16_t group, std::int16_t paperSize) {
  query_.wCount = 0;
  addItem(query_, kItemMediaGroup, group);
  addItem(query_, kItemPaperSize, paperSize);
  return run(kCommandMediaGroup);
}

int ComComAccessor::DoGetAvailableValues() { return run(kCommandAvailableValues); }

int ComComAccessor::GetOverMargin(std::int16_t duplex, std::int16_t paperSize, std::int16_t key44,
                                  std::int16_t key45, std::int16_t key50) {
  query_.wCount = 0;
  addItem(query_, kItemDuplexPrinting, duplex);
  addItem(query_, kItemOverMarginKey44, key44);
  addItem(query_, kItemOverMarginKey45, key45);
  addItem(query_, kItemPaperSize, paperSize);
  addItem(query_, kItemOverMarginKey50, key50);
  return run(kCommandOverMargin);
}

int ComComAccessor::DoGetDefaultValue() { return run(kCommandDefaultValues); }

int ComComAccessor::DoGetDuplexAutoInfo() {
  query_.wCount = 0;
  return run(kCommandAutoDuplex);
}

int ComComAccessor::DoGetEnumMargin(long width, long height, std::int16_t paperSize,
                                    std::int16_t mediaType, std::int16_t supply,
                                    std::int16_t banner, std::int16_t marginType,
                                    std::int16_t duplex, std::int16_t key44, std::int16_t key45) {
  query_.wCount = 0;
  addItem(query_, kItemMediaType,
          paperSize == kPaperSizeWithFixedMedia ? kMediaForPaperSize45 : mediaType);
  addItem(query_, kItemMediaSupply, supply);
  addItem(query_, kItemPaperSize, paperSize);
  addItem(query_, kItemBanner, banner);
  addItem(query_, kItemMarginType, marginType);
  // Older formats get the five items above; from format 5 on the query has eight. Format 4 thus
  // ignores the duplex setting and both keys.
  if (tableFormatType_ >= kFormatWithDuplexMargins) {
    addItem(query_, kItemDuplexPrinting, duplex);
    addItem(query_, kItemOverMarginKey44, key44);
    addItem(query_, kItemOverMarginKey45, key45);
  }
  // The paper's dimensions do not travel as items. The query record already points to paper_, so
  // they have to be written there before the command runs.
  paper_->paperWidth = width;
  paper_->paperHeight = height;
  return run(kCommandMarginTable);
}

int ComComAccessor::DoGetMediaSupplyInfo(std::int16_t supply) {
  query_.wCount = 0;
  addItem(query_, kItemMediaSupply, supply);
  return run(kCommandMediaSupply);
}

int ComComAccessor::DoGetMediaInfo(std::int16_t mediaType) {
  query_.wCount = 0;
  addItem(query_, kItemMediaType, mediaType);
  return run(kCommandMediaInformation);
}

int ComComAccessor::DoGetDiscTrayInfo() {
  query_.wCount = 0;
  addItem(query_, kItemDiscTray, 1);
  return run(kCommandDiscTray);
}

int ComComAccessor::DoGetESCCOMMAND() { return run(kCommandEscapeCommands); }

int ComComAccessor::DoGetCOMPARM() { return run(kCommandParameters); }

int ComComAccessor::DoGetTOLMSupplyCmdInfo(std::int16_t supply) {
  query_.wCount = 0;
  addItem(query_, kItemMediaSupply, supply);
  return run(kCommandTOLMSupply);
}

int ComComAccessor::DoGetProfileInfoC(const std::array<const std::int16_t*, 8>& settings,
                                      std::int16_t selector, QkProfileInfo* first,
                                      QkProfileInfo* second) {
  if (first == nullptr || second == nullptr) return kAccessorFailed;
  // The query uses its own item array, so the session's last answer stays readable.
  std::unique_ptr<tagQkQuery[]> items(new (std::nothrow) tagQkQuery[kValueListCapacity]{});
  if (!items) return kAccessorAllocationFailed;
  first->kind = 2;  // the first two 16-bit words: 2 and 0
  second->kind = 2;
  // settings order: media, quality, halftone, cartridge, gray, margin, special, duplex
  static constexpr struct {
    std::int16_t item;
    // Index into the settings argument, whose order differs from the order of the query: the first
    // entry, the cartridge, comes from settings[3].
    int setting;
  } kOrder[8] = {{kItemCartridge, 3},      {kItemMediaType, 0},  {kItemMarginType, 5},
                 {kItemDuplexPrinting, 7}, {kItemGrayScale, 4},  {kItemPrintQuality, 1},
                 {kItemHalftone, 2},       {kItemSpecialMode, 6}};
  tagRVAL query{0, items.get(), nullptr};
  for (const auto& entry : kOrder) {
    // A null setting is skipped, so the query holds between none and eight items.
    if (settings[entry.setting] != nullptr) addItem(query, entry.item, *settings[entry.setting]);
  }
  const int status =
      QKCMGetProfileInfoC(parameters_->tableName, changeInfo_.convName, parameters_->nameTablePath,
                          selector, &query, first, second);
  // Any non-zero library status is folded into the one failure status.
  return status != 0 ? kAccessorFailed : kAccessorNoErr;
}

int ComComAccessor::DoGetProfileInfoList(ProfileList* list) {
  QkProfileInfo* records = nullptr;
  const int count =
      QKCMNewProfileInfoList2(parameters_->tableName, parameters_->nameTablePath, 2, &records);
  // Ownership is taken before the count is tested, so records handed over with a failing count are
  // still disposed of.
  ProfileList owned(records);
  if (count < 1) return kAccessorFailed;
  // A caller interested only in the count may pass null; the list is then disposed of on return.
  if (list != nullptr) *list = std::move(owned);
  return count;
}
