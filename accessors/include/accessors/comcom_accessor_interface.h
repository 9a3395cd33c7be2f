// ComComAccessorInterface: the capability accessor of models whose
// capabilities come from the command tables. It packs the caller's settings
// into items, filters the session's answer down to what was asked, caches the
// model's available and default values, and refuses operations that the
// model's table format type does not have yet (-3000).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "accessors/comcom_accessor.h"
#include "accessors/common_accessor.h"
#include "accessors/id_table.h"

// Answers capability queries for one printer model by running them through a single ComComAccessor
// session and reading the items the session leaves behind. Initialize has to succeed before any
// query, because the session and ID table pointers start out null. Menu-link and supply queries
// share private helpers, and resultItems() gives a view of what the last query produced. Available
// and default values are kept in two caches of item and value pairs, so repeated lookups need not
// go back to the tables. The session has one item array for its queries, so results must be copied
// out before the next query runs.
class ComComAccessorInterface final : public CommonAccessor {
 public:
  ComComAccessorInterface() = default;
  ~ComComAccessorInterface() override = default;

  // The session takes only a model ID and a PPD, so a file list has no route into it. The factory
  // rules send a non-null file list to the media database, which leaves this overload the case
  // where files is null.
  int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount) override;
  int Initialize(std::int16_t modelID, ppd_file_t* ppd) override;
  // An image without a file list still selects the command tables, so this overload can be reached
  // with a non-null image.
  int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount,
                 unsigned char* image, long long imageLength) override;

  std::int16_t GetDefaultQKNameData() override;
  QkNameData* GetLPQKNAMEINFO() override;
  QKDEVICE2* GetLPQKDEVICE2() override;
  tagRVAL GetRVAL() override;
  QkParm* GetLPQKPARM() override;
  void SetTableSwitchInfo(long tableSwitch) override;
  // Null until GetESCCOMMAND has prepared the block, so call that first and check its status.
  unsigned char* GetEscCommand() override;

  // The list needs room for 3,362 elements whatever the model offers; the two values 5 and 7 come
  // back as 2, 5, 7.
  int GetMenuLinkInfo(const accessors::SettingsVector& settings, std::int16_t changed,
                      std::int16_t required, std::int16_t* list) override;
  int GetMenuLinkInfoDefault(const accessors::SettingsVector& settings, std::int16_t changed,
                             std::int16_t required, std::int16_t* value) override;
  int GetMediaGroupInfo(std::int16_t group, std::int16_t paperSize, std::int16_t* mediaType,
                        std::int16_t* quality) override;
  int GetAvailableValues(std::int16_t item, std::int16_t* list, std::int16_t* flags) override;
  int GetOverMargin(std::int16_t duplex, std::int16_t paperSize, std::int16_t key44,
                    std::int16_t key45, std::int16_t key50, PMRect* margin) override;
  int GetDefaultValue(std::int16_t item, std::int16_t* value) override;
  // The session's DoGetEnumMargin has no parameter for s1; the other ten inputs each have a
  // counterpart there.
  int GetEnumMargin(long width, long height, std::int16_t s1, std::int16_t paperSize,
                    std::int16_t mediaType, std::int16_t supply, std::int16_t banner,
                    std::int16_t marginType, std::int16_t duplex, std::int16_t key44,
                    std::int16_t key45, tagQKPaperSize** paper) override;
  int GetEnumMarginExt(long width, long height, std::int16_t s1, std::int16_t paperSize,
                       std::int16_t mediaType, std::int16_t supply, std::int16_t banner,
                       std::int16_t marginType, std::int16_t duplex, std::int16_t key44,
                       std::int16_t key45, tagQKPaperSize** paper) override;
  int GetMediaSupplyInfo(std::int16_t supply, std::int16_t* media, std::int16_t* papers,
                         tagQKPaperSize* paper) override;
  int GetDriverMediaSupplyInfo(std::int16_t supply, std::int16_t* media, std::int16_t* papers,
                               tagQKPaperSize* paper) override;
  int GetMediaSupplyInfoDefault(std::int16_t supply, std::int16_t* mediaType,
                                std::int16_t* paperSize) override;
  int GetPaperSizeListForMediaSupply(std::int16_t supply, std::int16_t* list) override;
  int GetMediaInfo(std::int16_t mediaType, std::int16_t* papers, tagQKPaperSize* paper) override;
  int GetDuplexAutoInfo(std::int16_t* papers, tagQKPaperSize* paper) override;
  int GetDiscTrayInfo(tagQKPaperSize* paper) override;
  int GetESCCOMMAND(std::int16_t unused) override;

  // The session's profile query has eight setting places, ending with duplex, so s9 has no place
  // in it.
  int GetProfileInfoC(std::int16_t* s1, std::int16_t* s2, std::int16_t* s3, std::int16_t* s4,
                      std::int16_t* s5, std::int16_t* s6, std::int16_t* s7, std::int16_t* s8,
                      std::int16_t* s9, std::int16_t selector, char* name) override;
  // The caller provides 255 names of 65 bytes, 16,575 bytes in all. These entries are shorter than
  // the 128-byte name buffer of GetProfileInfoC, so the two buffers are not interchangeable.
  int GetProfileInfoList(accessors::ListName* names, std::int16_t* count) override;
  int GetProfileInfoByMedia(std::int16_t mediaType, accessors::ListName* names,
                            std::int16_t* count) override;
  int GetProfileType(std::int16_t* s1, std::int16_t* s2, std::int16_t* s3, std::int16_t* s4,
                     std::int16_t* s5, std::int16_t* s6, std::int16_t* s7, std::int16_t* s8,
                     std::int16_t* s9, std::int16_t selector, std::int16_t* type) override;
  int GetProfileTypeByName(const char* name, std::int16_t* type) override;

  int GetAvailableMediaByCartridge(std::int16_t cartridge, std::int16_t* list) override;
  int GetTOLMTagInfo(std::int16_t tag, unsigned int* value) override;
  int GetMediaElement(std::int16_t mediaType, std::int16_t element, std::int16_t* value) override;
  int GetPrinterSupportUserDefSize(tagQKPaperSize* paper) override;
  int GetDriverSupportUserDefSize(tagQKPaperSize* paper) override;
  int GetAppFilterID(std::int16_t* s1, std::int16_t* s2, std::int16_t* s3, std::int16_t* s4,
                     std::int16_t* s5, std::int16_t* s6, std::int16_t* s7, std::int16_t* s8,
                     std::int16_t* s9, std::int16_t* s10, std::int16_t* s11, std::int16_t* s12,
                     std::int16_t changed, int* filterID) override;
  int GetTOLMSupplyCmdInfo(std::int16_t supply, std::int16_t* value) override;
  // The value 256 stands for a custom roll width and must not be read as a measurement.
  int GetRollWidthInfoForMediaSupply(std::int16_t supply, std::int16_t* list,
                                     std::int16_t* defaultWidth) override;
  int GetEnumMarginRoll(long width, long height, std::int16_t s1, std::int16_t s2, std::int16_t s3,
                        tagQKPaperSize** paper) override;
  int GetOverMarginRoll(std::int16_t s1, std::int16_t s2, std::int16_t s3, PMRect* margin) override;
  int GetPaperSizeInfo(std::int16_t paperSize, std::int16_t* a, std::int16_t* b,
                       unsigned char* flag) override;
  // The four sides are items 114 to 117 in the order left, right, top, bottom, so the top is 114 +
  // 2 = 116.
  int GetOverSizeMargin(std::int16_t outputType, PMRect* margin) override;
  int GetRollWidthInfoForMargin(std::int16_t s1, std::int16_t s2, std::int16_t* list,
                                std::int16_t* defaultWidth) override;
  int GetOutputTypeInfoForMargin(std::int16_t s1, std::int16_t* list,
                                 std::int16_t* defaultType) override;
  int GetPrintPurposeOperationFlag(std::int16_t s1, std::int16_t s2, std::int16_t s3,
                                   std::int16_t s4, unsigned long long* flags) override;
  int GetEjectInfo(std::int16_t s1, std::int16_t* value) override;
  int GetTOLMEjectCmdInfo(std::int16_t s1, std::int16_t* value) override;

  // Empties the available-value cache.
  void ResetAvailableValues();
  // Sets the cache flag (1 keeps available values between calls).
  void setCacheFlag(unsigned char flag) { cacheFlag_ = flag; }
  std::uint16_t tableFormatType() const { return tableFormatType_; }

 private:
  // One pair holds one value, so an item with three available values takes three pairs carrying
  // the same item number.
  struct ItemValue {
    std::int16_t item;
    std::int16_t value;
  };
  static constexpr std::size_t kDefaultCacheSize = 50;

  int initializeSession(std::int16_t modelID, ppd_file_t* ppd);
  // The caller's vector has 13 slots and the session's array 11, in a different order: special
  // mode is slot 8 and duplex slot 9 here, but duplex is 8 and special mode 9 there. Copying by
  // index would swap the two. Print purpose and output type, slots 11 and 12, have no place in the
  // session's array.
  int menuLinkQuery(const accessors::SettingsVector& settings, std::int16_t changed,
                    std::int16_t required);
  // The session's DoGetAvailableValues takes no item number, so one query covers the whole model
  // and the wanted item is picked out afterwards.
  int fillAvailableCache();
  int fillDefaultCache();
  bool autoDuplexSupported();
  // The result items of the last query.
  std::span<const tagQkQuery> resultItems() const;
  int answerPaperSizes(std::int16_t* papers, tagQKPaperSize* paper);
  int supplyQuery(std::int16_t supply, std::int16_t* media, std::int16_t* papers,
                  tagQKPaperSize* paper);

  std::unique_ptr<ComComAccessor> session_;
  // Settings already use the command tables' numbers and need no translation; GetComComChangedItem
  // supplies the changed item when a caller passes -1.
  std::unique_ptr<MDXComComIDTable> idTable_;
  // Fixed at 50 pairs, of which only the first defaultCount_ are meaningful; the rest are zeros,
  // not defaults of item 0.
  std::array<ItemValue, kDefaultCacheSize> defaultCache_{};
  std::size_t defaultCount_ = 0;
  // The array does not record its own length, so availableCount_ must change together with it.
  std::unique_ptr<ItemValue[]> availableCache_;
  std::size_t availableCount_ = 0;
  std::uint16_t tableFormatType_ = 0;
  // A plain pointer that the defaulted destructor does not free.
  unsigned char* escCommand_ = nullptr;
  // Not closed by the destructor either; the PPD stays the responsibility of whoever opened it.
  ppd_file_t* ppd_ = nullptr;
  std::int16_t modelID_ = 0;
  tagRVAL query_{};  // this object's own count over the session's items
};
