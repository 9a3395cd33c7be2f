// POPHeaderAccessor: a media database as a whole (Mediadex's header): the
// number of media, the modification date, the media area, the TOLM media-ID
// list with the 16-bit and 32-bit media numbers, checksums and the
// difference between two databases. UnusedPOPHeaderAccessor is the null
// object of the command-table models.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessors/id_table.h"
#include "accessors/media_database.h"
#include "accessors/pop_header_accessor.h"
#include "mediadex/mediadex.h"

namespace accessors {
// The printer-setting media: listed by the header accessor (at position 1,
// 16-bit number 200) for the models that have it, never by the database.
inline constexpr const char* kPrinterSettingMediaKeyword =
    "custom-media-type-kelvo-00000000-0000-0000-000F-000000000001";
bool hasPrinterSettingMedia(std::int16_t modelID);
}  // namespace accessors

class POPHeaderAccessor : public POPHeaderAccessorBase {
 public:
  POPHeaderAccessor() = default;

  int Initialize(const char** files, unsigned long fileCount) override;
  int Initialize(ppd_file_t* ppd) override;
  // As Initialize(ppd), reading the database opened already from that PPD
  // (shared with the model's other accessors); -1 when it is null.
  int Initialize(ppd_file_t* ppd, accessors::SharedMediaDatabase database);
  int Initialize(unsigned char* image, long long imageLength) override;
  int Initialize(const char** files, unsigned long fileCount, std::int16_t modelID) override;
  int Initialize(unsigned char* image, long long imageLength, std::int16_t modelID) override;
  int GetAvailableMediaNum(std::int16_t* count) override;
  int GetModifiedDate(long long* date) override;
  int GetCheckSum(accessors::ListName* tolmIDs, accessors::Checksum* checksums) override;
  int GetTOLMIDList(accessors::ListName* tolmIDs, std::int16_t* count) override;
  int GetTOLMIDList(accessors::ListName* tolmIDs, unsigned int* mediaIDs,
                    std::int16_t* count) override;
  int GetTOLMIDListWithModelID(accessors::ListName* tolmIDs, unsigned int* mediaIDs,
                               std::int16_t* count) override;
  int GetDifferenceInfo(POPHeaderAccessorBase* other, std::int16_t* difference) override;
  int GetMediaArea(std::int16_t* area) override;

 private:
  // The media list, from the PPD or the database; mediaIDs may be null.
  int mediaList(accessors::ListName* names, unsigned int* mediaIDs, std::int16_t* ids16,
                bool withModel);
  int mediaListFromPPD(accessors::ListName* names, unsigned int* mediaIDs, std::int16_t* ids16);
  int mediaListFromDatabase(accessors::ListName* names, unsigned int* mediaIDs, std::int16_t* ids16,
                            bool withModel);
  int readDatabaseList(accessors::ListName* names, unsigned int* mediaIDs, std::int16_t* ids16,
                       bool withModel);
  bool commonInfo(_tagMDXCommonInfo* info);

  accessors::SharedMediaDatabase database_;
  MDXHandle handle_ = nullptr;  // database_.get(), for the calls
  ppd_file_t* ppd_ = nullptr;
  unsigned char* image_ = nullptr;
  long long imageLength_ = 0;
  std::unique_ptr<MDXComComIDTable> idTable_;
  std::int16_t modelID_ = 0;

  // A database's media list, as read the first time (entry 0 holds the
  // count): the database of an accessor does not change, and media names
  // are looked up in this list one media at a time.
  struct DatabaseList {
    std::vector<std::array<char, accessors::kListNameSize>> names;
    std::vector<unsigned int> mediaIDs;
    std::vector<std::int16_t> ids16;
  };
  std::array<std::optional<DatabaseList>, 2> databaseLists_;  // without, with the model ID
};

class UnusedPOPHeaderAccessor : public POPHeaderAccessorBase {
 public:
  static constexpr int kUnused = -3006;
  int Initialize(const char**, unsigned long) override { return kUnused; }
  int Initialize(ppd_file_t*) override { return kUnused; }
  int Initialize(unsigned char*, long long) override { return kUnused; }
  int Initialize(const char**, unsigned long, std::int16_t) override { return kUnused; }
  int Initialize(unsigned char*, long long, std::int16_t) override { return kUnused; }
  int GetAvailableMediaNum(std::int16_t*) override { return kUnused; }
  int GetModifiedDate(long long*) override { return kUnused; }
  int GetCheckSum(accessors::ListName*, accessors::Checksum*) override { return kUnused; }
  int GetTOLMIDList(accessors::ListName*, std::int16_t*) override { return kUnused; }
  int GetTOLMIDList(accessors::ListName*, unsigned int*, std::int16_t*) override { return kUnused; }
  int GetTOLMIDListWithModelID(accessors::ListName*, unsigned int*, std::int16_t*) override {
    return kUnused;
  }
  int GetDifferenceInfo(POPHeaderAccessorBase*, std::int16_t*) override { return kUnused; }
  int GetMediaArea(std::int16_t*) override { return kUnused; }
};
