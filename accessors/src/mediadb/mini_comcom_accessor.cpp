/*
 * Answers questions about a printer model by running queries against its media table file.
 * Initialize allocates one query record and works out the file's name and folder; after that each
 * question puts its key items into the record and goes through query, which opens the file on
 * first use. The answer replaces the keys in the same record, and callers fetch it with DoGetRVAL.
 * Since all questions share that record, an answer must be read before the next question is asked.
 */
#include "mini_comcom_accessor.h"

#include <cstring>
#include <new>

#include "accessors/accessor_status.h"
#include "accessors/items.h"
#include "printercore/model.h"
#include "printercore/resource_paths.h"

int MiniComComAccessor::Initialize(std::int16_t modelID) {
  modelID_ = modelID;
  // The arrays are zeroed on allocation, and a failed allocation gives a null pointer instead of
  // an exception, so the check below can report it.
  items_.reset(new (std::nothrow) tagQkQuery[kMPILMaxItems]());
  paper_.reset(new (std::nothrow) tagQKPaperSize());
  if (!items_ || !paper_) return -10000;
  // The record borrows raw pointers to both buffers and must be set again whenever they are
  // replaced. The result of GetReady is dropped, so a missing folder does not make Initialize
  // fail.
  record_ = {0, items_.get(), paper_.get()};
  (void)GetReady();
  return 0;
}

int MiniComComAccessor::GetReady() {
  // The open file and the cached format type belong to the previous name and folder, so both are
  // discarded before new ones are set.
  tableFile_.reset();
  tableFormatType_.reset();
  // Model 1234 gives "mpi_12340.tbl": the 0 follows the ID directly.
  fileName_ = "mpi_" + std::to_string(modelID_) + "0.tbl";
  // Cleared first so that every early return leaves an empty folder, not the previous one.
  directory_.clear();
  auto model = QKUtilsCreateDeviceIDWithModelID(modelID_);
  if (!model) return -1;
  auto path = VQUtilsCreateNameTblPath(*model, std::nullopt);
  // A folder longer than the record's 255 characters is refused, not cut:
  // a cut path could name another folder.
  if (!path || path->size() > kMaxTableDirectoryLength) return -1;
  directory_ = *path;
  return 0;
}

int MiniComComAccessor::DoGetTableFormatType() {
  if (tableFormatType_) return *tableFormatType_;
  const int type = MPILGetTableFormatType(fileName_.c_str(), directory_.c_str());
  if (type >= 0) tableFormatType_ = type;  // a failure is asked again
  return type;
}

int MiniComComAccessor::DoGetTOLMTagInfo(std::int16_t* count, tagMPILTolmTagInfo* tags) {
  return MPILGetTOLMTagInfo(count, tags, fileName_.c_str(), directory_.c_str());
}

// Writes the keys from the first item on, runs the query and leaves the answer in record_. With
// setCount false, wCount keeps whatever the last answer left there.
int MiniComComAccessor::query(std::int16_t type,
                              std::initializer_list<std::pair<std::int16_t, std::int16_t>> items,
                              bool setCount) {
  if (!items_) return -10000;
  // There is no bound check on the keys: a caller must not pass more than kMPILMaxItems.
  std::int16_t n = 0;
  for (const auto& [item, value] : items)
    items_[n++] = {item, static_cast<std::uint16_t>(value), 1};
  if (setCount) record_.wCount = n;
  // A failed open leaves tableFile_ empty, so the next query tries again.
  if (!tableFile_) {
    FILE* file = nullptr;
    if (MPILGetInfoExt_Open(&file, fileName_.c_str(), directory_.c_str()) != 0)
      return kMPILFileNotOpened;
    tableFile_.reset(file);
  }
  // The record is both input and output: the keys written above are not preserved for a later
  // query.
  const int status = MPILGetInfoExt(type, &record_, tableFile_.get());
  // Every reader walks wCount items of the answer: a count beyond the item
  // array (or below zero) is refused, and no item of it is read.
  if (record_.wCount < 0 || record_.wCount > static_cast<int>(kMPILMaxItems)) {
    record_.wCount = 0;
    return accessors::kAccessorFailed;
  }
  return status;
}

int MiniComComAccessor::DoGetAvailableValues() { return query(kMPILEnumAll, {}, false); }
int MiniComComAccessor::DoGetDefaultValue() { return query(kMPILEnumDef, {}, false); }

// The size goes in through paper_, and on success the caller gets a pointer to that same buffer.
// It remains owned by this object and is overwritten by the next margin question, so it must not
// be freed or kept.
int MiniComComAccessor::DoGetEnumMargin(long width, long height, std::int16_t outputType,
                                        std::int16_t paperSize, std::int16_t marginType,
                                        std::int16_t duplex, tagQKPaperSize** paper) {
  if (!paper_) return -10000;
  paper_->paperWidth = width;
  paper_->paperHeight = height;
  const int status = query(kMPILGetMargin, {{accessors::kItemOutputType, outputType},
                                            {accessors::kItemPaperSize, paperSize},
                                            {accessors::kItemMarginType, marginType},
                                            {accessors::kItemDuplexPrinting, duplex}});
  if (status == 0 && paper != nullptr) *paper = paper_.get();
  return status;
}

int MiniComComAccessor::DoGetDiscTrayInfo() {
  if (!paper_) return -10000;
  // Reset so that a flag left by an earlier query is not passed in with this one.
  paper_->trayForm.inputFlag = 0;
  return query(kMPILGetDiscTrayInfo, {{accessors::kItemDiscTray, 1}});
}

int MiniComComAccessor::DoGetOverMargin(std::int16_t duplex, std::int16_t paperSize,
                                        std::int16_t extension) {
  return query(kMPILGetOverMargin, {{accessors::kItemDuplexPrinting, duplex},
                                    {accessors::kItemPaperSize, paperSize},
                                    {accessors::kItemOverMarginKey50, extension}});
}

int MiniComComAccessor::DoGetMediaSupplyInfo(std::int16_t supply) {
  return query(kMPILGetMediaSupplyInfo, {{accessors::kItemMediaSupply, supply}});
}

int MiniComComAccessor::DoGetDuplexAutoInfo() { return query(kMPILGetDuplexAutoInfo, {}, false); }

// paperSizeLink reads this answer for the output types and paper sizes that go with a margin type.
int MiniComComAccessor::DoGetMarginInfo(std::int16_t marginType) {
  return query(kMPILGetMarginInfo, {{accessors::kItemMarginType, marginType}});
}

int MiniComComAccessor::DoGetTOLMSupplyCmdInfo(std::int16_t supply) {
  return query(kMPILGetTOLMSupplyCommandInfo, {{accessors::kItemMediaSupply, supply}});
}

// The roll counterpart of DoGetEnumMargin: the roll width replaces the paper size as key and no
// output type is given. The returned pointer follows the same ownership rule.
int MiniComComAccessor::DoGetEnumMarginRoll(long width, long height, std::int16_t rollWidth,
                                            std::int16_t marginType, std::int16_t duplex,
                                            tagQKPaperSize** paper) {
  if (!paper_) return -10000;
  paper_->paperWidth = width;
  paper_->paperHeight = height;
  const int status = query(kMPILGetMarginRoll, {{accessors::kItemRollWidth, rollWidth},
                                                {accessors::kItemMarginType, marginType},
                                                {accessors::kItemDuplexPrinting, duplex}});
  if (status == 0 && paper != nullptr) *paper = paper_.get();
  return status;
}

int MiniComComAccessor::DoGetOverMarginRoll(std::int16_t duplex, std::int16_t rollWidth,
                                            std::int16_t extension) {
  return query(kMPILGetOverMarginRoll, {{accessors::kItemDuplexPrinting, duplex},
                                        {accessors::kItemRollWidth, rollWidth},
                                        {accessors::kItemOverMarginKey50, extension}});
}

int MiniComComAccessor::DoGetPaperSizeInfo(std::int16_t paperSize) {
  return query(kMPILGetPaperSizeInfo, {{accessors::kItemPaperSize, paperSize}});
}

int MiniComComAccessor::DoGetOverSizeMargin(std::int16_t outputType) {
  return query(kMPILGetOverSizeMargin, {{accessors::kItemOutputType, outputType}});
}

int MiniComComAccessor::DoGetTOLMEjectCmdInfo(std::int16_t ejectKey) {
  return query(kMPILGetTOLMEjectCommandInfo, {{accessors::kItemTOLMEjectKey, ejectKey}});
}

int MiniComComAccessor::DoGetSupplyInfoEject(std::int16_t supply) {
  return query(kMPILGetSupplyInfoEject, {{accessors::kItemMediaSupply, supply}});
}
