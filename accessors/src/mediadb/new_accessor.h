// NewAccessor: the capability accessor of models whose capabilities come
// from the media database (KLVQParamModuleType 2). It answers from Mediadex
// (through MDXAccessor) and from the model's media tables (through
// MiniComComAccessor), speaking the command tables' numbers to its callers
// (MDXComComIDTable translates).
//
// The media tree caches Mediadex selections, built lazily: media type →
// colour mode → margin type (borderless) → print purpose, each node with the
// IDs its next level allows. A node whose query failed keeps its selection
// and an empty list; a node whose filter found nothing stays unbuilt and is
// tried again on the next lookup.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accessors/common_accessor.h"
#include "accessors/id_table.h"
#include "accessors/media_database.h"
#include "accessors/pop_header_accessor.h"
#include "mdx_accessor.h"
#include "mini_comcom_accessor.h"

namespace accessors::mediadb {

// One node of the media tree: the command-table ID it stands for, the
// selection Mediadex gave for it (retained; null until built), and the
// default and list of the IDs its next level allows.
struct TreeNode {
  std::int16_t id = 0;
  MDXSelection selection = nullptr;
  std::int16_t defaultValue = -1;
  std::vector<std::int16_t> list;
};
struct PurposeInfo : TreeNode {};  // lists print qualities
struct BorderlessInfo : TreeNode {
  std::vector<PurposeInfo> children;
};
struct ColorModeInfo : TreeNode {
  std::vector<BorderlessInfo> children;
};
struct MediaInfo : TreeNode {
  std::vector<ColorModeInfo> children;
};

// Statuses of the media-database back end.
inline constexpr int kNotFound = -3001;     // no TOLM ID, or a node not found or not built
inline constexpr int kQueryFailed = -3002;  // a Mediadex query failed
inline constexpr int kNoValues = -3003;     // no values, or a setting not among them

// Copies the four custom-size limits (fields 1 to 4) of a paper record.
inline void copyCustomLimits(const tagQKPaperSize& from, tagQKPaperSize* to) {
  to->customMinWidth = from.customMinWidth;
  to->customMaxWidth = from.customMaxWidth;
  to->customMinHeight = from.customMinHeight;
  to->customMaxHeight = from.customMaxHeight;
}

// The models whose roll supplies 72 and 73 are hidden while the queue's
// roll feed unit is off.
bool hidesRollsWithoutFeedUnit(std::int16_t modelID);

}  // namespace accessors::mediadb

class NewAccessor : public CommonAccessor {
 public:
  static constexpr std::size_t kMaxMedia = 255;
  static constexpr std::size_t kDefaultPairs = 50;
  static constexpr std::size_t kDeviceRecordSize = 376;
  static constexpr std::size_t kParameterRecordSize = 240;

  NewAccessor() = default;
  // An accessor whose Initialize from a PPD reads this database (opened
  // already from that PPD and shared with the model's header accessor)
  // instead of opening its own; null: it opens its own.
  explicit NewAccessor(accessors::SharedMediaDatabase database)
      : sharedDatabase_(std::move(database)) {}
  ~NewAccessor() override;

  int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount) override;
  int Initialize(std::int16_t modelID, ppd_file_t* ppd) override;
  int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount,
                 unsigned char* image, long long imageLength) override;

  std::int16_t GetDefaultQKNameData() override { return 0; }
  QkNameData* GetLPQKNAMEINFO() override { return nullptr; }
  QKDEVICE2* GetLPQKDEVICE2() override { return device_.get(); }
  tagRVAL GetRVAL() override;
  QkParm* GetLPQKPARM() override { return parameters_.get(); }
  void SetTableSwitchInfo(long) override {}
  unsigned char* GetEscCommand() override { return nullptr; }
  int GetMediaGroupInfo(std::int16_t, std::int16_t, std::int16_t*, std::int16_t*) override {
    return 0;
  }

  // Menu links (menu_links.cpp).
  int GetMenuLinkInfo(const accessors::SettingsVector& settings, std::int16_t changed,
                      std::int16_t required, std::int16_t* list) override;
  int GetMenuLinkInfoDefault(const accessors::SettingsVector& settings, std::int16_t changed,
                             std::int16_t required, std::int16_t* value) override;

  // Available values and defaults (values.cpp).
  int GetAvailableValues(std::int16_t item, std::int16_t* list, std::int16_t* flags) override;
  int GetDefaultValue(std::int16_t item, std::int16_t* value) override;
  int GetAvailableMediaByCartridge(std::int16_t cartridge, std::int16_t* list) override;
  int GetMediaElement(std::int16_t mediaType, std::int16_t element, std::int16_t* value) override;
  void ResetAvailableValues();
  bool IsBlackAdjustmentSupported(std::int16_t mediaType);
  bool IsAppPostcardMediaSupported(std::int16_t mediaType, std::int16_t item);
  bool IsAutoDuplexSupported();
  static void DisableSpecifiedItem(std::int16_t* list, std::int16_t value);

  // Margins and custom sizes (margins.cpp).
  int GetOverMargin(std::int16_t duplex, std::int16_t paperSize, std::int16_t key44,
                    std::int16_t key45, std::int16_t key50, PMRect* margin) override;
  int GetEnumMargin(long width, long height, std::int16_t outputType, std::int16_t paperSize,
                    std::int16_t mediaType, std::int16_t supply, std::int16_t banner,
                    std::int16_t marginType, std::int16_t duplex, std::int16_t key44,
                    std::int16_t key45, tagQKPaperSize** paper) override;
  int GetEnumMarginExt(long width, long height, std::int16_t outputType, std::int16_t paperSize,
                       std::int16_t mediaType, std::int16_t supply, std::int16_t banner,
                       std::int16_t marginType, std::int16_t duplex, std::int16_t key44,
                       std::int16_t key45, tagQKPaperSize** paper) override;
  int GetEnumMarginRoll(long width, long height, std::int16_t rollWidth, std::int16_t marginType,
                        std::int16_t duplex, tagQKPaperSize** paper) override;
  int GetOverMarginRoll(std::int16_t duplex, std::int16_t rollWidth, std::int16_t extension,
                        PMRect* margin) override;
  int GetOverSizeMargin(std::int16_t outputType, PMRect* margin) override;
  int GetPrinterSupportUserDefSize(tagQKPaperSize* paper) override;
  int GetDriverSupportUserDefSize(tagQKPaperSize* paper) override;

  // Supplies, rolls and paper sizes (supplies.cpp).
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
  int GetRollWidthInfoForMediaSupply(std::int16_t supply, std::int16_t* list,
                                     std::int16_t* defaultWidth) override;
  int GetRollWidthInfoForMargin(std::int16_t outputType, std::int16_t marginType,
                                std::int16_t* list, std::int16_t* defaultWidth) override;
  int GetOutputTypeInfoForMargin(std::int16_t marginType, std::int16_t* list,
                                 std::int16_t* defaultType) override;
  int GetPaperSizeInfo(std::int16_t paperSize, std::int16_t* value112, std::int16_t* value113,
                       unsigned char* fitsRoll) override;
  int GetEjectInfo(std::int16_t supply, std::int16_t* list) override;
  int GetTOLMSupplyCmdInfo(std::int16_t supply, std::int16_t* value) override;
  int GetTOLMEjectCmdInfo(std::int16_t ejectValue, std::int16_t* value) override;
  int GetTOLMTagInfo(std::int16_t tag, unsigned int* value) override;

  // Profiles, filter ID, operation flags, parameter record (profiles.cpp).
  int GetProfileInfoC(std::int16_t* mediaType, std::int16_t* quality, std::int16_t* s3,
                      std::int16_t* s4, std::int16_t* grayScale, std::int16_t* marginType,
                      std::int16_t* s7, std::int16_t* s8, std::int16_t* purpose,
                      std::int16_t selector, char* name) override;
  int GetProfileInfoList(accessors::ListName* names, std::int16_t* count) override;
  int GetProfileInfoByMedia(std::int16_t mediaType, accessors::ListName* names,
                            std::int16_t* count) override;
  int GetProfileType(std::int16_t* mediaType, std::int16_t* quality, std::int16_t* s3,
                     std::int16_t* s4, std::int16_t* grayScale, std::int16_t* marginType,
                     std::int16_t* s7, std::int16_t* s8, std::int16_t* purpose,
                     std::int16_t selector, std::int16_t* type) override;
  int GetProfileTypeByName(const char* name, std::int16_t* type) override;
  int GetAppFilterID(std::int16_t* mediaType, std::int16_t* quality, std::int16_t* s3,
                     std::int16_t* s4, std::int16_t* s5, std::int16_t* s6, std::int16_t* grayScale,
                     std::int16_t* marginType, std::int16_t* s9, std::int16_t* s10,
                     std::int16_t* s11, std::int16_t* purpose, std::int16_t changed,
                     int* filterID) override;
  int GetPrintPurposeOperationFlag(std::int16_t mediaType, std::int16_t grayScale,
                                   std::int16_t marginType, std::int16_t purpose,
                                   unsigned long long* flags) override;
  int GetESCCOMMAND(std::int16_t purpose) override;

  // Media identities and the tree (new_accessor.cpp).
  int GetTOLMIDOfComComID(std::int16_t mediaType, char* tolmID);
  int GetTOLMIDOfCustomID(std::int16_t mediaType, char* tolmID);
  int GetComComIDOfTOLMID(std::int16_t* mediaType, char* tolmID);
  int GetMDXMediaInfo(std::int16_t mediaType);
  int GetMDXColorModeInfo(accessors::mediadb::MediaInfo& media, std::int16_t colorMode);
  int GetMDXBorderlessInfo(accessors::mediadb::ColorModeInfo& colorMode, std::int16_t margin);
  int GetMDXPurposeInfo(accessors::mediadb::BorderlessInfo& margin, std::int16_t purpose);

  const std::vector<accessors::mediadb::MediaInfo>& mediaList() const { return mediaList_; }

 private:
  int initializeParts(std::int16_t modelID, int openStatus);
  int readMediaList(bool withModel);
  // The purpose node at the end of a path, or a negative status (-3001).
  struct Path {
    accessors::mediadb::MediaInfo* media = nullptr;
    accessors::mediadb::ColorModeInfo* colorMode = nullptr;
    accessors::mediadb::BorderlessInfo* margin = nullptr;
    accessors::mediadb::PurposeInfo* purpose = nullptr;
  };
  int walk(std::int16_t mediaType, std::int16_t grayScale, std::int16_t marginType,
           std::int16_t purpose, Path* path);
  // Calls visit(purposeNode) for every purpose of a media in list order;
  // -3001 when a node lookup fails, visit's answer when it asks to stop.
  template <class Visit>
  int forEachPurpose(std::int16_t mediaType, Visit visit);
  int menuLink(const accessors::SettingsVector& settings, std::int16_t changed,
               std::int16_t required, bool wantDefault, std::int16_t* out);
  int paperSizeLink(std::int16_t marginType, std::optional<std::int16_t> outputType,
                    bool wantDefault, std::int16_t* out, int noted);
  int supplyLink(std::int16_t mediaType, bool wantDefault, std::int16_t* out);
  int purposeOptionLink(const accessors::mediadb::PurposeInfo& purpose, bool duplex,
                        bool wantDefault, std::int16_t* out, int noted);
  int qualityRecordLink(const accessors::mediadb::PurposeInfo& purpose, std::int16_t required,
                        std::int16_t quality, std::int32_t databaseQuality, bool wantDefault,
                        std::int16_t* out, int noted);
  int enumMargin(long width, long height, long queryWidth, long queryHeight, bool stretchWidth,
                 bool stretchHeight, std::int16_t outputType, std::int16_t paperSize,
                 std::int16_t marginType, std::int16_t duplex, tagQKPaperSize** paper);
  // The distinct profile names of a media's qualities, in tree order.
  int profileNames(std::int16_t mediaType, std::vector<std::string>* names, bool* unreadable);
  int buildAvailableValues();
  int fillDefaults();
  int availableList(std::int16_t item, std::int16_t* list);
  int firstOtherRollSupply(std::int16_t* supply);
  // The values of the answered items of one item number with a flag other
  // than 0 (into a value list), and the last one with flag 1.
  void answerList(std::int16_t item, std::int16_t* list, std::int16_t* defaultValue);

  accessors::SharedMediaDatabase sharedDatabase_;  // given at construction, if any
  std::unique_ptr<MDXAccessor> database_;
  std::unique_ptr<MiniComComAccessor> tables_;
  std::unique_ptr<POPHeaderAccessorBase> header_;
  std::unique_ptr<MDXComComIDTable> ids_;
  ppd_file_t* ppd_ = nullptr;
  bool imageFlag_ = false;
  std::int16_t modelID_ = 0;
  std::vector<std::pair<std::int16_t, std::int16_t>> defaults_;   // at most kDefaultPairs
  std::vector<std::pair<std::int16_t, std::int16_t>> available_;  // at most kValueListCapacity
  bool buildingAvailable_ = false;
  std::vector<accessors::mediadb::MediaInfo> mediaList_;
  std::unique_ptr<QKDEVICE2> device_;
  std::unique_ptr<QkParm> parameters_;
  tagRVAL rval_{0, nullptr, nullptr};
};

template <class Visit>
int NewAccessor::forEachPurpose(std::int16_t mediaType, Visit visit) {
  const int m = GetMDXMediaInfo(mediaType);
  if (m < 0) return -3001;
  accessors::mediadb::MediaInfo& media = mediaList_[static_cast<std::size_t>(m)];
  for (std::int16_t colorID : std::vector<std::int16_t>(media.list)) {
    const int c = GetMDXColorModeInfo(media, colorID);
    if (c < 0) return -3001;
    accessors::mediadb::ColorModeInfo& color = media.children[static_cast<std::size_t>(c)];
    for (std::int16_t marginID : std::vector<std::int16_t>(color.list)) {
      const int b = GetMDXBorderlessInfo(color, marginID);
      if (b < 0) return -3001;
      accessors::mediadb::BorderlessInfo& margin = color.children[static_cast<std::size_t>(b)];
      for (std::int16_t purposeID : std::vector<std::int16_t>(margin.list)) {
        const int p = GetMDXPurposeInfo(margin, purposeID);
        if (p < 0) return -3001;
        if (const int stop = visit(margin.children[static_cast<std::size_t>(p)]); stop != 0)
          return stop;
      }
    }
  }
  return 0;
}
