// MDXAccessor: the media-database back end's one handle on Mediadex. Each
// member turns a Mediadex call into a boolean, refuses a missing handle or
// argument before calling, and cuts the parts NewAccessor needs out of the
// larger records (the record is zeroed before every call). The handle may be
// shared with the header accessors of the same model (media_database.h).
#pragma once

#include <cstdint>

#include "accessors/media_database.h"
#include "mediadex/mediadex.h"
#include "platform/printing/cups_ppd.h"

namespace accessors::mediadb {
// Owns a handle Mediadex opened (null stays null); MDXClose when the last
// user goes.
SharedMediaDatabase adoptDatabase(MDXHandle handle);
}  // namespace accessors::mediadb

class MDXAccessor {
 public:
  MDXAccessor() = default;
  MDXAccessor(const MDXAccessor&) = delete;
  MDXAccessor& operator=(const MDXAccessor&) = delete;

  // 0 when the database opened, else -1.
  int Initialize(const char** files, unsigned long count);
  int Initialize(ppd_file_t* ppd);
  // Reads a database opened already (shared); -1 when it is null.
  int Initialize(accessors::SharedMediaDatabase database);

  int GetCommonInfo() { return 0; }
  bool GetMDXGetCommonInfo(_tagMDXCommonInfo* info);
  bool CreateAvailableMedia(_tagMDXAvailableMedia* list);

  // A media entry is a selection or a keyword (Mediadex takes both).
  bool GetMediaInfo(const void* entry, unsigned long long* infoFlags);
  bool GetMDXGetMediaInfo(const void* entry, _tagMDXMediaInfo* info);
  bool GetMediaInfoPrintArea(const void* entry, _tagMDXPrintArea* area);
  bool GetMediaInfoUnsupportedPaperSize(const void* entry, _tagMDXUnsupportedSizes* sizes);
  bool GetMediaInfoSupply(const void* entry, _tagMDXAvailableInputBin* bins);
  bool GetMediaInfoColorMode(MDXSelection media, _tagMDXAvailableColorMode* modes);

  MDXSelection GetMDXFilterMedia(const char* keyword);
  MDXSelection GetMDXFilterColorMode(MDXSelection media, int colorMode);
  MDXSelection GetMDXFilterBorderless(MDXSelection colorMode, int borderless);
  MDXSelection GetMDXFilterPrintPurpose(MDXSelection borderless, int purpose);

  bool GetMDXGetAvailableBorderless(MDXSelection colorMode, _tagMDXAvailableBorderless* record);
  bool GetMDXGetAvailablePrintPurpose(MDXSelection borderless,
                                      _tagMDXAvailablePrintPurpose* record);
  bool GetMDXGetPrintPurposeInfo(MDXSelection purpose, _tagMDXPrintPurpose* record);
  bool GetMDXGetAvailablePrintQuality(MDXSelection purpose, int colorSpace,
                                      _tagMDXAvailablePrintQuality* record);
  bool GetMDXGetPrintQualityInfo(MDXSelection purpose, int colorSpace, int quality,
                                 _tagMDXPrintQuality* record);

  bool GetPrintPurposeInfoOperationFlag(MDXSelection purpose, unsigned long long* flags);
  bool GetPrintPurposeInfoAvailableDuplexPrint(MDXSelection purpose,
                                               _tagMDXAvailableDuplexPrint* record);
  bool GetPrintPurposeInfoAvailableCartridge(MDXSelection purpose,
                                             _tagMDXAvailableCartridge* record);
  bool GetPrintPurposeInfoAvailableAppHagakiMode(MDXSelection purpose,
                                                 _tagMDXAvailableAppHagakiMode* record);
  bool GetPrintPurposeInfoAvailableHagakiAutoDuplex(MDXSelection purpose,
                                                    _tagMDXAvailableHagakiAutoDuplex* record);
  bool GetPrintPurposeInfoAvailablePrintQuality_RGB(MDXSelection purpose,
                                                    _tagMDXAvailablePrintQuality* record);

  MDXHandle handle() const { return database_.get(); }
  const accessors::SharedMediaDatabase& database() const { return database_; }

 private:
  bool mediaInfo(const void* entry, _tagMDXMediaInfo* info);
  bool purposeInfo(MDXSelection purpose, _tagMDXPrintPurpose* info);

  accessors::SharedMediaDatabase database_;
  MDXHandle handle_ = nullptr;  // database_.get(), for the calls
};
