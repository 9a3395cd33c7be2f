// POPHeaderAccessorBase: the media-database header accessor (available media
// count, modification date, checksums, the TOLM media-ID list, differences
// between two databases). Every operation answers 0 or a negative status.
// Lists of names hold at most accessors::kTOLMListCapacity entries.
#pragma once

#include <cstdint>

#include "accessors/capacities.h"
#include "platform/printing/cups_ppd.h"

class POPHeaderAccessorBase {
 public:
  virtual ~POPHeaderAccessorBase() = default;
  POPHeaderAccessorBase(const POPHeaderAccessorBase&) = delete;
  POPHeaderAccessorBase& operator=(const POPHeaderAccessorBase&) = delete;

  virtual int Initialize(const char** files, unsigned long fileCount) = 0;
  virtual int Initialize(ppd_file_t* ppd) = 0;
  virtual int Initialize(unsigned char* image, long long imageLength) = 0;
  virtual int Initialize(const char** files, unsigned long fileCount, std::int16_t modelID) = 0;
  virtual int Initialize(unsigned char* image, long long imageLength, std::int16_t modelID) = 0;
  virtual int GetAvailableMediaNum(std::int16_t* count) = 0;
  virtual int GetModifiedDate(long long* date) = 0;
  virtual int GetCheckSum(accessors::ListName* tolmIDs, accessors::Checksum* checksums) = 0;
  virtual int GetTOLMIDList(accessors::ListName* tolmIDs, std::int16_t* count) = 0;
  virtual int GetTOLMIDList(accessors::ListName* tolmIDs, unsigned int* mediaIDs,
                            std::int16_t* count) = 0;
  virtual int GetTOLMIDListWithModelID(accessors::ListName* tolmIDs, unsigned int* mediaIDs,
                                       std::int16_t* count) = 0;
  virtual int GetDifferenceInfo(POPHeaderAccessorBase* other, std::int16_t* difference) = 0;
  virtual int GetMediaArea(std::int16_t* area) = 0;

 protected:
  POPHeaderAccessorBase() = default;
};
