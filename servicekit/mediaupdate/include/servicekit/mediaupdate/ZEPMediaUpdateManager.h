// ZEPMediaUpdateManager: rewrites a print queue's PPD text when the
// printer's media database has changed (the media update) and when ICC
// profiles the PPD names have gone missing (the media correction).
//
// It never writes the PPD file itself. It reads the queue's PPD afresh for
// each request (the scheduler's copy, through the platform's printing layer),
// edits the text in place and hands it back; the caller has the privileged
// helper service save it. Besides the PPD it keeps a per-queue container
// folder of media data files (~/Library/Caches/Kelvo/QKPrinter/<queue>/
// through the path table).
//
// The operations keep the names of the design they come from; an operation
// answers false or an empty optional where that design answers NO or nil,
// and a text edit that answers false leaves the text as it was (the one
// exception: the previous-key add appends when replacing fails). Pointers
// stand for arguments that the callers may leave out (nil).
//
// Files by concern: src/manager.cpp (object, PPD reading, languages),
// src/ppd_lines.cpp and src/ppd_blocks.cpp (text primitives),
// src/container_files.cpp and src/media_data_blocks.cpp (container and data
// blocks), src/media_names.cpp, src/icc_profiles.cpp, src/icc_folder.cpp,
// src/capability_queries.cpp, src/default_settings.cpp,
// src/page_size_constraints.cpp, src/presets.cpp, src/correction.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"
#include "servicekit/mediaupdate/media_update_seams.h"
#include "servicekit/mediaupdate/ppd_text.h"

class CommonAccessor;
class MediaNameAccessor;

namespace servicekit {

// A list of files for the accessor factories: a folder (ending in "/")
// followed by names of files in it, possibly a second such group.
using PathCollection = std::vector<std::string>;

class ZEPMediaUpdateManager {
 public:
  using Key = std::optional<std::string_view>;

  // -------------------------------------------------------------------------
  // Creation and properties. The PPD path argument is not used: the path is
  // always that of the queue's PPD as the scheduler has it.
  static std::shared_ptr<ZEPMediaUpdateManager> initWithQueName(
      std::optional<std::string_view> queName, std::int16_t modelID,
      std::optional<std::string_view> ppdPath = std::nullopt);

  std::optional<std::string> zep_queName() const;
  void setZep_queName(std::optional<std::string_view> queName);
  std::int16_t zep_modelID() const { return modelID_; }
  void setZep_modelID(std::int16_t modelID) { modelID_ = modelID; }
  std::optional<platform::Dictionary> zep_ppdSupportLangDic() const;
  void setZep_ppdSupportLangDic(std::optional<platform::Dictionary> dictionary);

  // The accessors this manager makes (tests replace the factories).
  void setAccessorMakers(MediaUpdateAccessorMakers makers) { makers_ = std::move(makers); }
  const MediaUpdateAccessorMakers& accessorMakers() const { return makers_; }

  // -------------------------------------------------------------------------
  // Finding and reading the PPD (a valid queue name only).
  static std::optional<std::string> ppdResolveLinkPathWithQueName(Key queName);
  std::optional<std::string> zepPPDResolveLinkPathWithQueName(Key queName) const;
  // The bytes of the queue's PPD (a compressed PPD decompressed).
  static std::optional<platform::Data> zepPPDDataWithQueName(Key queName);
  // Those bytes as text; none when they are not UTF-8.
  static std::optional<std::string> zepPPDStringWithQueName(Key queName);
  // A new text of this queue's PPD on every call.
  std::optional<std::string> ppdString() const;

  // -------------------------------------------------------------------------
  // Languages: PPD language name -> language code (21 rows, in table order),
  // and the rows this queue's PPD supports (computed once and kept).
  static platform::Dictionary supportPPDLocalizeDic();
  platform::Dictionary supportPPDLocalizeDictionary() const;

  // -------------------------------------------------------------------------
  // Line-level text operations (src/ppd_lines.cpp, src/ppd_blocks.cpp).
  PPDRange zepFindLineRangeWithString(const std::string* text, std::size_t startIndex,
                                      PPDRange searchRange) const;
  std::optional<std::vector<std::string>> zepFindLineArrayWithPPDString(const std::string* text,
                                                                        Key key) const;
  PPDRange zepFindRangeWithKeyWords(Key key, const std::string* text) const;
  PPDRange zepFindRangeWithString(const std::string* text, Key searchWord, PPDRange startRange,
                                  PPDRange endRange) const;
  std::optional<std::string> zepStringValueWithPPDString(const std::string* text, Key key) const;
  bool zepGetIntegerValueWithPPDString(const std::string* text, Key key, long* value) const;
  std::int16_t zepDefaultValueWithPPDKey(Key key, const std::string* text) const;
  bool zepReplaceLinesWithkeyWords(Key key, Key lineEndString, Key replaceString,
                                   std::string* text) const;
  bool zepAddLinesWithKeyWords(Key key, NextKey nextKey, Key addString, std::string* text) const;
  bool zepAddLinesWithKeyWords(Key key, PrevKey prevKey, Key addString, std::string* text) const;
  bool zepInsertStringWithString(Key string, NextKey nextKey, std::string* text) const;
  bool zepInsertStringWithString(Key string, PrevKey prevKey, std::string* text) const;
  bool storeIntegerValueWithPPDString(std::string* text, Key key, PrevKey prevKey,
                                      long value) const;
  bool storeIntegerValueWithPPDString(std::string* text, Key key, NextKey nextKey,
                                      long value) const;
  bool zepWriteBase64String(Key blockText, std::string* text, Key key) const;

  static unsigned long unsignedLongValueWithString(Key string);
  // A malloc'ed copy (the caller frees it) and its size with the NUL; null
  // for a missing or empty string.
  static char* zepCreateStringForPPDWithCString(const char* string, std::size_t* length);

  // -------------------------------------------------------------------------
  // Container files (src/container_files.cpp).
  static std::string popHeaderSaveName();
  static std::optional<std::string> temporaryPPDSaveNameWithQueName(Key queName);
  static std::optional<std::string> mediaTOLMShortIDWithTOLMID(Key tolmID);
  // None also when the short ID could not be a file name of its own.
  static std::optional<std::string> mdxSaveNameWithTOLMID(Key tolmID);
  static std::optional<std::string> mdnSaveNameWithTOLMID(Key tolmID);
  std::optional<std::string> temporaryContainerPath() const;
  std::optional<std::string> popHeaderSavePath() const;
  std::optional<std::string> temporaryPPDSavePath() const;
  std::optional<std::string> zepMDXSavePathWithTOLMID(Key tolmID) const;
  std::optional<std::string> zepMDNSavePathWithTOLMID(Key tolmID) const;
  std::optional<std::string> defaultMediaResourcePath() const;
  static bool createIntermediatesDirectoryWithDirectoryPath(Key path);

  bool savePopHeader(const platform::Data* data) const;
  bool saveWithMDX(const platform::Data* data, Key tolmID) const;
  bool saveWithMDN(const platform::Data* data, Key tolmID) const;
  bool saveBase64MDXFiles() const;
  void removeOldContainerFiles() const;
  void removeRIPMediaInfoWithMediaArray(platform::Array* mediaArray) const;
  std::optional<PathCollection> pathCollectionArrayWithMediaArray(const platform::Array* mediaArray,
                                                                  Key fileExtension) const;

  // -------------------------------------------------------------------------
  // Media data blocks and relation lines (src/media_data_blocks.cpp).
  std::optional<std::vector<std::string>> base64HostMediaInfoArrayWithMediaArray(
      const platform::Array* mediaArray, Key containerPath, Key defaultDirPath,
      const ZEPMediaUpdateReceiver* receiver, bool* isStoped) const;
  bool writeMDX64WithMDX64Array(const std::vector<std::string>* blocks, std::string* text) const;
  bool writePopHeader64(Key blockText, std::string* text) const;
  bool writePopDBTimeWithPPDString(std::string* text) const;
  bool writeRelationBetweenHashAndTolmIDWithMediaArray(const platform::Array* mediaArray,
                                                       std::string* text) const;
  long zepMediaID16WithMediaID32(std::uint32_t mediaID32, const std::string* text) const;

  // -------------------------------------------------------------------------
  // Media names and media-type choices (src/media_names.cpp).
  std::optional<platform::Dictionary> mdnDictionaryWithModelID(
      std::int16_t modelID, const std::vector<std::string>* languageArray,
      const platform::Array* mediaArray, const PathCollection* filePathCollection,
      bool isSupportLocalizedENMedia, const ZEPMediaUpdateReceiver* receiver,
      bool* isStoped) const;
  unsigned long zepMediaNameBufferSizeWithMDNUpdateObject(MediaNameAccessor* accessor,
                                                          std::int16_t mediaID,
                                                          bool isASCII) const;
  std::optional<std::string> zepMediaNameWithMDNUpdateObject(MediaNameAccessor* accessor,
                                                             std::int16_t mediaID,
                                                             bool isASCII) const;
  std::optional<std::string> zepMediaNameWithPPDString(const std::string* text, Key language,
                                                       std::uint32_t mediaID32, bool isASCII) const;
  std::optional<std::string> zepOpenUIMediaNameWithPPDString(const std::string* text,
                                                             std::uint32_t mediaID32) const;
  bool writeMDNWithMDNDic(const platform::Dictionary* mdnDictionary, std::string* text,
                          bool isSupportedLocalizedENMedia, const ZEPMediaUpdateReceiver* receiver,
                          bool* isStoped) const;
  bool zepEditOpenUIMediaTypeWithMediaArray(const platform::Array* mediaNames,
                                            std::string* text) const;
  bool zepEditDefaultKLVQMediaTypeWithMediaNameArray(const platform::Array* mediaNames,
                                                     std::string* text) const;
  bool zepEditLocalizedMediaTypeWithMediaArray(const platform::Array* mediaNames, Key language,
                                               std::string* text) const;
  bool zepEditDefaultKLVQMediaTypeWithSupportMediaStrings(const std::string* choices,
                                                          std::string* text,
                                                          std::uint32_t* defaultMediaID32) const;
  static std::optional<std::string> zepMediaIDStringWithKLVQMediaTypeString(Key choiceLine);

  // -------------------------------------------------------------------------
  // ICC profiles (src/icc_profiles.cpp, src/icc_folder.cpp).
  std::optional<std::vector<std::string>> iccProfileArrayWithmodelID(
      std::int16_t modelID, const PathCollection* pathCollection,
      const ZEPMediaUpdateReceiver* receiver, bool* isStoped) const;
  std::vector<std::string> iccProfileListWithMediaTolmID(Key tolmID) const;
  static std::optional<std::vector<std::string>> zepUpdatingProfileNameListWithMediaArray(
      const platform::Array* mediaArray);
  bool zepRGBValueWithPPDString(const std::string* text, long* value) const;
  std::optional<std::string> zepCupsICCProfileLineWithIndex(long position, Key iccName,
                                                            Key iccPath,
                                                            const std::string* text) const;
  bool zepReplaceKLVQProfileIDWithString(Key choiceLines, std::string* text) const;
  bool writeICCWithICCArray(const std::vector<std::string>* iccArray,
                            const platform::Array* mediaArray, std::string* text,
                            const ZEPMediaUpdateReceiver* receiver, bool* isStoped) const;
  std::optional<platform::Dictionary> zepICCPathDictionaryWithPPDString(
      const std::string* text) const;
  std::optional<std::string> zepICCPathWithPPDString(const std::string* text, Key iccName) const;
  unsigned long iccDirectoryIDWithPPDString(const std::string* text) const;
  std::optional<std::string> iccDirectoryNameWithPPDString(const std::string* text) const;
  // The custom ICC folder of this queue's update (this system's path, as
  // custom_icc_dir carries it); none when the folder name is unknown or
  // refused.
  std::optional<std::string> customICCDirectoryWithPPDString(const std::string* text) const;
  std::optional<std::string> zepCustomICCResolveLinkPathWithICCName(Key iccName,
                                                                   const std::string* text) const;
  std::optional<platform::Array> iccProfileDicForMediaUpdateWithICCNameArray(
      const std::vector<std::string>* iccArray, const platform::Array* mediaArray,
      const std::string* text) const;

  // -------------------------------------------------------------------------
  // Capability queries (src/capability_queries.cpp); media IDs are 16-bit.
  static bool isBorderlessSupportedWithCommonAccessor(CommonAccessor* accessor);
  static bool isBorderlessSupportedWithCommonAccessor(CommonAccessor* accessor,
                                                      std::int16_t mediaID);
  static int defaultPrintModeWithCommonAccessor(CommonAccessor* accessor, std::int16_t mediaID);
  static int defaultPrintQualityWithCommonAccessor(CommonAccessor* accessor, std::int16_t mediaID);
  static int defaultMappedPrintQualityWithCommonAccessor(CommonAccessor* accessor);
  static int defaultMappedPrintQualityWithCommonAccessor(CommonAccessor* accessor,
                                                         std::int16_t mediaID);

  // Default print settings (src/default_settings.cpp).
  bool zepEditDefaultKLVQPrintQualityWithDefaultQuality(std::int16_t quality,
                                                        std::string* text) const;
  bool zepEditDefaultKLVQPQualitySliderWithDefaultQuality(std::int16_t quality,
                                                          std::string* text) const;
  bool zepEditDefaultKLVQPrintMode2WithDefaultQuality(int printMode, std::string* text) const;
  bool zepEditDefaultResolutionWithDefaultResolution(std::int16_t resolution,
                                                     std::string* text) const;
  bool writeDefaultPrintQualityWithfileCollectionArray(const PathCollection* pathCollection,
                                                       std::string* text,
                                                       const ZEPMediaUpdateReceiver* receiver,
                                                       bool* isStoped) const;
  bool writeDefaultResolutionWithfileCollectionArray(const PathCollection* pathCollection,
                                                     std::string* text) const;
  bool writeDefaultPrintQualityWithPPDFile(ppd_file_t* ppd, std::int16_t mediaID,
                                           std::string* text) const;
  bool writeDefaultResolutionWithPPDFile(ppd_file_t* ppd, std::int16_t mediaID,
                                         std::string* text) const;

  // Page-size constraints (src/page_size_constraints.cpp).
  std::optional<std::string> uiConstraintsStringWithmodelID(std::int16_t modelID,
                                                            const PathCollection* pathCollection,
                                                            const ZEPMediaUpdateReceiver* receiver,
                                                            bool* isStoped) const;
  static bool zepBorderlessSizeInfoWithCommonAccessor(CommonAccessor* accessor,
                                                      const std::vector<std::int16_t>& available,
                                                      std::vector<std::int16_t>* borderless);
  // The constraint lines of one media, naming its choice: the 32-bit media
  // ID (the constraint must name a choice that exists).
  static std::optional<std::string> zepUIConstBaseStringWithModelID(
      std::int16_t modelID, const std::vector<std::int16_t>& available,
      const std::vector<std::int16_t>& borderless, std::uint32_t mediaID32);
  bool writeUIConstraintsWithUIConstString(Key constraints, std::string* text,
                                           const ZEPMediaUpdateReceiver* receiver,
                                           bool* isStoped) const;

  // -------------------------------------------------------------------------
  // Presets (src/presets.cpp).
  static platform::Dictionary presetDictionary();
  static platform::Array generalPresetArray();
  std::optional<platform::Dictionary> zepPresetDictionaryWithCommonAccessor(
      CommonAccessor* accessor, const platform::Array* mediaArray, const std::string* text) const;
  std::optional<platform::Dictionary> zepPresetDictionaryWithMediaArray(
      const platform::Array* mediaArray, ppd_file_t* ppd, const std::string* text) const;
  std::optional<platform::Dictionary> zepPresetDictionaryWithMediaArray(
      const platform::Array* mediaArray, const PathCollection* pathCollection,
      const std::string* text) const;
  std::optional<platform::Dictionary> zepGeneralPresetDictionaryWithMediaArray(
      const platform::Array* mediaArray, const std::string* text) const;
  bool zepWritePresetWithPresetDic(const platform::Dictionary* presets, std::string* text) const;
  bool zepWriteGeneralPresetWithPresetDic(const platform::Dictionary* presets, std::string* text) const;
  bool writePresetWithMediaArray(const platform::Array* mediaArray,
                                 const PathCollection* pathCollection, std::string* text) const;
  bool writePresetWithMediaArray(const platform::Array* mediaArray, ppd_file_t* ppd,
                                 std::string* text) const;
  bool writeGeneralPresetWithMediaArray(const platform::Array* mediaArray, std::string* text) const;

  // -------------------------------------------------------------------------
  // Correction of existing media (src/correction.cpp).
  std::optional<platform::Array> iccOrderArrayWithPPDString(const std::string* text) const;
  std::int32_t zepCorrectMediaOrderWithICCPath(Key iccPath, Key iccName,
                                               std::optional<std::string>* defaultPath) const;
  static std::vector<std::string> removeICCNameArrayWithICCOrderArray(
      const platform::Array* iccOrderArray);
  std::optional<platform::Array> correctMediaExistArrayWithRemoveICCArray(
      const std::vector<std::string>* removeNames, ppd_file_t* ppd, const std::string* text) const;
  std::optional<platform::Data> ppdWithICCOrderArray(const platform::Array* iccOrderArray,
                                                     bool isSupportPreset,
                                                     bool isSupportLocalizedENMedia,
                                                     bool isSupportGeneralPreset) const;
  bool zepCorrectICCStringWithICCOrderArray(const platform::Array* iccOrderArray,
                                            std::string* text) const;
  bool zepCorrectMediaStringWithICCOrderArray(const platform::Array* iccOrderArray,
                                              std::string* text, bool isSupportPreset,
                                              bool isSupportLocalizedENMedia,
                                              bool isSupportGeneralPreset) const;
  bool zepCorrectLocalizedMediaWithExistsMediaArray(const platform::Array* remainingMedia,
                                                    std::string* text,
                                                    bool isSupportLocalizedENMedia) const;
  bool zepCorrectDefaultMediaStringWithPPDString(std::string* text, std::int16_t mediaID) const;
  std::optional<std::string> zepEditedCupsICCProfileStringWithICCOrderArray(
      const platform::Array* iccOrderArray, const std::string* text) const;
  std::optional<std::string> zepEditedKLVQProfileIDStringWithICCOrderArray(
      const platform::Array* iccOrderArray, const std::string* text) const;
  std::optional<std::string> zepEditedLocalizedKLVQProfileIDStringWithICCOrderArray(
      const platform::Array* iccOrderArray, Key ppdLanguage, const std::string* text) const;

  ZEPMediaUpdateManager(const ZEPMediaUpdateManager&) = delete;
  ZEPMediaUpdateManager& operator=(const ZEPMediaUpdateManager&) = delete;
  ~ZEPMediaUpdateManager();

 private:
  ZEPMediaUpdateManager(std::optional<std::string> queName, std::int16_t modelID);

  // The queue's PPD opened with libcups; null when it cannot be.
  platform::ppd::File openQueuePPD() const;
  // The code of a language name in this PPD's supported languages.
  std::optional<std::string> languageCode(std::string_view language) const;

  mutable std::mutex propertyLock_;  // the atomic properties
  std::optional<std::string> queName_;
  std::int16_t modelID_ = 0;
  mutable std::optional<platform::Dictionary> supportLangDic_;
  MediaUpdateAccessorMakers makers_;
};

}  // namespace servicekit
