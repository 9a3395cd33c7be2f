// CommonAccessor: the capability accessor. For one printer model and one
// print queue it answers which values each print setting may take, which is
// the default, and the paper, margin, supply, profile and command
// information that goes with them. Made only by CommonAccessorFactory, which
// picks the back end (media database or command tables).
//
// Every operation that returns int answers 0 or a negative status
// (accessors/accessor_status.h). List arguments are value lists (element 0
// the count) of at least accessors::kValueListElements entries.
#pragma once

#include <cstdint>

#include "accessors/capacities.h"
#include "accessors/items.h"
#include "commandtables/commandtables2.h"
#include "mediatables/mediatables.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/pm_rect.h"

class CommonAccessor {
 public:
  virtual ~CommonAccessor() = default;
  CommonAccessor(const CommonAccessor&) = delete;
  CommonAccessor& operator=(const CommonAccessor&) = delete;

  // Preparing the back end (run once, by the factory).
  virtual int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount) = 0;
  virtual int Initialize(std::int16_t modelID, ppd_file_t* ppd) = 0;
  virtual int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount,
                         unsigned char* image, long long imageLength) = 0;

  // The command-table records (the media-database back end keeps its own).
  virtual std::int16_t GetDefaultQKNameData() = 0;
  virtual QkNameData* GetLPQKNAMEINFO() = 0;
  virtual QKDEVICE2* GetLPQKDEVICE2() = 0;
  virtual tagRVAL GetRVAL() = 0;
  virtual QkParm* GetLPQKPARM() = 0;
  virtual void SetTableSwitchInfo(long tableSwitch) = 0;
  // The escape-command block that GetESCCOMMAND prepared, or null.
  virtual unsigned char* GetEscCommand() = 0;

  // Menu links: the values of `required` (or its default) that the given
  // settings allow; `changed` is the item the user just changed, or -1.
  virtual int GetMenuLinkInfo(const accessors::SettingsVector& settings, std::int16_t changed,
                              std::int16_t required, std::int16_t* list) = 0;
  virtual int GetMenuLinkInfoDefault(const accessors::SettingsVector& settings,
                                     std::int16_t changed, std::int16_t required,
                                     std::int16_t* value) = 0;
  virtual int GetMediaGroupInfo(std::int16_t group, std::int16_t paperSize, std::int16_t* mediaType,
                                std::int16_t* quality) = 0;
  // Every value of the item for the model; for paper sizes (item 10) `flags`,
  // when given, receives a 0 per listed size.
  virtual int GetAvailableValues(std::int16_t item, std::int16_t* list, std::int16_t* flags) = 0;
  virtual int GetOverMargin(std::int16_t duplex, std::int16_t paperSize, std::int16_t key44,
                            std::int16_t key45, std::int16_t key50, PMRect* margin) = 0;
  virtual int GetDefaultValue(std::int16_t item, std::int16_t* value) = 0;
  virtual int GetEnumMargin(long width, long height, std::int16_t s1, std::int16_t paperSize,
                            std::int16_t mediaType, std::int16_t supply, std::int16_t banner,
                            std::int16_t marginType, std::int16_t duplex, std::int16_t key44,
                            std::int16_t key45, tagQKPaperSize** paper) = 0;
  virtual int GetEnumMarginExt(long width, long height, std::int16_t s1, std::int16_t paperSize,
                               std::int16_t mediaType, std::int16_t supply, std::int16_t banner,
                               std::int16_t marginType, std::int16_t duplex, std::int16_t key44,
                               std::int16_t key45, tagQKPaperSize** paper) = 0;
  virtual int GetMediaSupplyInfo(std::int16_t supply, std::int16_t* media, std::int16_t* papers,
                                 tagQKPaperSize* paper) = 0;
  virtual int GetDriverMediaSupplyInfo(std::int16_t supply, std::int16_t* media,
                                       std::int16_t* papers, tagQKPaperSize* paper) = 0;
  virtual int GetMediaSupplyInfoDefault(std::int16_t supply, std::int16_t* mediaType,
                                        std::int16_t* paperSize) = 0;
  virtual int GetPaperSizeListForMediaSupply(std::int16_t supply, std::int16_t* list) = 0;
  virtual int GetMediaInfo(std::int16_t mediaType, std::int16_t* papers, tagQKPaperSize* paper) = 0;
  virtual int GetDuplexAutoInfo(std::int16_t* papers, tagQKPaperSize* paper) = 0;
  virtual int GetDiscTrayInfo(tagQKPaperSize* paper) = 0;
  virtual int GetESCCOMMAND(std::int16_t unused) = 0;

  // Profiles. The settings are media type, quality, halftone, cartridge,
  // gray scale, margin type, special mode, duplex and one more; `name` holds
  // accessors::kProfileNameBufferSize bytes, `names` kProfileListCapacity.
  virtual int GetProfileInfoC(std::int16_t* s1, std::int16_t* s2, std::int16_t* s3,
                              std::int16_t* s4, std::int16_t* s5, std::int16_t* s6,
                              std::int16_t* s7, std::int16_t* s8, std::int16_t* s9,
                              std::int16_t selector, char* name) = 0;
  virtual int GetProfileInfoList(accessors::ListName* names, std::int16_t* count) = 0;
  virtual int GetProfileInfoByMedia(std::int16_t mediaType, accessors::ListName* names,
                                    std::int16_t* count) = 0;
  virtual int GetProfileType(std::int16_t* s1, std::int16_t* s2, std::int16_t* s3, std::int16_t* s4,
                             std::int16_t* s5, std::int16_t* s6, std::int16_t* s7, std::int16_t* s8,
                             std::int16_t* s9, std::int16_t selector, std::int16_t* type) = 0;
  virtual int GetProfileTypeByName(const char* name, std::int16_t* type) = 0;

  virtual int GetAvailableMediaByCartridge(std::int16_t cartridge, std::int16_t* list) = 0;
  virtual int GetTOLMTagInfo(std::int16_t tag, unsigned int* value) = 0;
  virtual int GetMediaElement(std::int16_t mediaType, std::int16_t element,
                              std::int16_t* value) = 0;
  virtual int GetPrinterSupportUserDefSize(tagQKPaperSize* paper) = 0;
  virtual int GetDriverSupportUserDefSize(tagQKPaperSize* paper) = 0;
  virtual int GetAppFilterID(std::int16_t* s1, std::int16_t* s2, std::int16_t* s3, std::int16_t* s4,
                             std::int16_t* s5, std::int16_t* s6, std::int16_t* s7, std::int16_t* s8,
                             std::int16_t* s9, std::int16_t* s10, std::int16_t* s11,
                             std::int16_t* s12, std::int16_t changed, int* filterID) = 0;
  virtual int GetTOLMSupplyCmdInfo(std::int16_t supply, std::int16_t* value) = 0;
  virtual int GetRollWidthInfoForMediaSupply(std::int16_t supply, std::int16_t* list,
                                             std::int16_t* defaultWidth) = 0;
  virtual int GetEnumMarginRoll(long width, long height, std::int16_t s1, std::int16_t s2,
                                std::int16_t s3, tagQKPaperSize** paper) = 0;
  virtual int GetOverMarginRoll(std::int16_t s1, std::int16_t s2, std::int16_t s3,
                                PMRect* margin) = 0;
  virtual int GetPaperSizeInfo(std::int16_t paperSize, std::int16_t* a, std::int16_t* b,
                               unsigned char* flag) = 0;
  virtual int GetOverSizeMargin(std::int16_t outputType, PMRect* margin) = 0;
  virtual int GetRollWidthInfoForMargin(std::int16_t s1, std::int16_t s2, std::int16_t* list,
                                        std::int16_t* defaultWidth) = 0;
  virtual int GetOutputTypeInfoForMargin(std::int16_t s1, std::int16_t* list,
                                         std::int16_t* defaultType) = 0;
  virtual int GetPrintPurposeOperationFlag(std::int16_t s1, std::int16_t s2, std::int16_t s3,
                                           std::int16_t s4, unsigned long long* flags) = 0;
  virtual int GetEjectInfo(std::int16_t s1, std::int16_t* value) = 0;
  virtual int GetTOLMEjectCmdInfo(std::int16_t s1, std::int16_t* value) = 0;

  // 1 after a successful Initialize: GetAvailableValues keeps what it read.
  unsigned char cacheFlag() const { return cacheFlag_; }

 protected:
  CommonAccessor() = default;
  unsigned char cacheFlag_ = 0;
};
