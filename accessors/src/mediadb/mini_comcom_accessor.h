// MiniComComAccessor: the model facts that the media database does not hold
// (paper sizes, margins, supplies, rolls, TOLM command values), read from the
// model's media table file "mpi_<model ID>0.tbl" in its name-table folder,
// one media-tables query per question. The query record stays between calls:
// NewAccessor reads every answer through it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "mediatables/mediatables.h"

class MiniComComAccessor {
 public:
  static constexpr std::size_t kMaxTableDirectoryLength = 255;

  // Keeps the model ID, allocates the query record and runs GetReady; 0, or
  // -10000 when the record cannot be allocated.
  int Initialize(std::int16_t modelID);
  // The table file name and folder; -1 when the model, its folder or a
  // folder of at most 255 characters is missing.
  int GetReady();

  tagRVAL DoGetRVAL() { return record_; }
  int DoGetTableFormatType();
  int DoGetTOLMTagInfo(std::int16_t* count, tagMPILTolmTagInfo* tags);

  int DoGetAvailableValues();
  int DoGetDefaultValue();
  int DoGetEnumMargin(long width, long height, std::int16_t outputType, std::int16_t paperSize,
                      std::int16_t marginType, std::int16_t duplex, tagQKPaperSize** paper);
  int DoGetDiscTrayInfo();
  int DoGetOverMargin(std::int16_t duplex, std::int16_t paperSize, std::int16_t extension);
  int DoGetMediaSupplyInfo(std::int16_t supply);
  int DoGetDuplexAutoInfo();
  int DoGetMarginInfo(std::int16_t marginType);
  int DoGetTOLMSupplyCmdInfo(std::int16_t supply);
  int DoGetEnumMarginRoll(long width, long height, std::int16_t rollWidth, std::int16_t marginType,
                          std::int16_t duplex, tagQKPaperSize** paper);
  int DoGetOverMarginRoll(std::int16_t duplex, std::int16_t rollWidth, std::int16_t extension);
  int DoGetPaperSizeInfo(std::int16_t paperSize);
  int DoGetOverSizeMargin(std::int16_t outputType);
  int DoGetTOLMEjectCmdInfo(std::int16_t ejectKey);
  int DoGetSupplyInfoEject(std::int16_t supply);

  const std::string& tableFileName() const { return fileName_; }
  const std::string& tableDirectory() const { return directory_; }

 private:
  // Sets the items (flag 1) and runs the query; no items keeps the count.
  int query(std::int16_t type, std::initializer_list<std::pair<std::int16_t, std::int16_t>> items,
            bool setCount = true);

  struct TableFileCloser {
    void operator()(FILE* file) const { MPILGetInfoExt_Close(file); }
  };

  std::string fileName_;
  std::int16_t modelID_ = 0;
  std::string directory_;
  // The table file, opened by the first query and kept for the next: a
  // printer's capabilities take dozens of queries.
  std::unique_ptr<FILE, TableFileCloser> tableFile_;
  // The table's format type, read once like the file: the supply and menu
  // queries ask it on every call.
  std::optional<int> tableFormatType_;
  std::unique_ptr<tagQkQuery[]> items_;
  std::unique_ptr<tagQKPaperSize> paper_;
  tagRVAL record_{0, nullptr, nullptr};
};
