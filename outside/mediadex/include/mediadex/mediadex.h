// Mediadex: the printer maker's media database, as the suite calls it.
//
// Plain functions over an opaque handle. A handle holds one media database:
// a header (the "POP": modification date, media area, the listed media and
// their checksums), one media-information record ("MDX") per media and the
// media's display names ("MDN"). Filters narrow a media's information level
// by level (media, colour mode, borderless, print purpose) and return
// selections that the handle owns; MDXRetain keeps one beyond MDXClose.
//
// Every function that fills a record answers a one-byte boolean (non-zero =
// success) and fills the record only on success; callers zero it first.
// Enumerations are the database's own numbers: colour mode 0 colour, 1 mono;
// borderless 0 off, 1 on; print purposes 0, 2, 3, 4; print qualities 0 to 4;
// colour space 0 RGB (the only one).
//
// The records below are laid out for LP64; the offsets that callers read are
// fixed and checked at compile time.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/printing/cups_ppd.h"

typedef struct MDXDatabase* MDXHandle;
typedef const void* MDXSelection;
typedef unsigned char BOOL8;

// Capacities of the records' lists.
enum {
  kMDXKeywordSize = 65,      // a TOLM ID of at most 64 characters
  kMDXChecksumSize = 33,     // 32 characters
  kMDXDateTextSize = 23,     // "YYYYMMDDhhmmss" and room to spare
  kMDXProfileNameSize = 68,  // a profile name of at most 64 characters
  kMDXFilterIDSize = 16,     // at most 15 characters
  kMDXMaxUnsupportedSizes = 26,
  kMDXMaxInputBins = 14,
  kMDXMaxTwoValues = 2,  // colour modes, borderless
  kMDXMaxSixValues = 6,  // print purposes, print qualities, clear-coat modes
  kMDXMaxDuplexValues = 4,
  kMDXMaxCartridges = 8,
  kMDXMaxHagakiModes = 4,
  kMDXMaxResolutions = 8,
  kMDXMaxListedMedia = 176,
};

struct _tagMDXAvailableMedia {
  uint32_t version;
  uint8_t reserved[68];
  uint64_t count;
  char (*media)[kMDXKeywordSize];  // malloc'ed, the caller frees; null for none
};

struct _tagMDXCommonInfo {
  uint32_t version;
  uint32_t listedMedia;
  int16_t modelID;
  char reserved[3];
  char modifiedDate[kMDXDateTextSize];  // "YYYYMMDDhhmmss"
  int32_t mediaArea;                    // written only when the header has one
};

struct _tagMDXMediaInfoHeader {
  char tolmID[kMDXKeywordSize];
  char reserved1[7];
  uint32_t position;  // 1 for the first listed media
  char reserved2[4];
  char checksum[kMDXChecksumSize];
  char reserved3[15];
};

struct _tagMDXUnsupportedSizes {
  uint64_t count;
  int32_t sizes[kMDXMaxUnsupportedSizes];
};

struct _tagMDXPrintArea {
  uint8_t available;
  int64_t minWidth;
  int64_t maxWidth;
  int64_t minHeight;
  int64_t maxHeight;
};

struct _tagMDXAvailableInputBin {
  int32_t defaultBin;
  uint64_t count;
  int32_t bins[kMDXMaxInputBins];
};

struct _tagMDXMediaInfo {
  uint64_t infoFlags;
  uint32_t version;
  uint32_t reserved1;
  uint32_t reserved2;
  int16_t category;  // -1: none
  int16_t reserved3;
  struct _tagMDXUnsupportedSizes unsupportedSizes;
  struct _tagMDXPrintArea printArea;
  struct _tagMDXAvailableInputBin inputBins;
  uint8_t reserved4[24];
};

// Availability of one level: the default, then the values in list order.
struct _tagMDXAvailableTwo {
  int32_t defaultValue;
  uint64_t count;
  int32_t values[kMDXMaxTwoValues];
};
struct _tagMDXAvailableSix {
  int32_t defaultValue;
  uint64_t count;
  int32_t values[kMDXMaxSixValues];
};
typedef struct _tagMDXAvailableTwo _tagMDXAvailableColorMode;
typedef struct _tagMDXAvailableTwo _tagMDXAvailableBorderless;
typedef struct _tagMDXAvailableSix _tagMDXAvailablePrintPurpose;
typedef struct _tagMDXAvailableSix _tagMDXAvailablePrintQuality;

struct _tagMDXAvailableDuplexPrint {
  int32_t defaultValue;  // -1 when the purpose lists none
  uint64_t count;
  int32_t values[kMDXMaxDuplexValues];
};

struct _tagMDXAvailableCartridge {
  int32_t defaultValue;
  uint64_t count;
  int32_t values[kMDXMaxCartridges];
};

struct _tagMDXAvailableAppHagakiMode {
  uint64_t count;
  int32_t values[kMDXMaxHagakiModes];
};
typedef struct _tagMDXAvailableAppHagakiMode _tagMDXAvailableHagakiAutoDuplex;

struct _tagMDXPrintPurpose {
  int32_t purpose;
  uint64_t operationFlags;  // bit 0 black adjustment, bit 1 mono bitmap
  struct _tagMDXAvailableDuplexPrint duplex;
  struct _tagMDXAvailableCartridge cartridges;
  _tagMDXAvailableAppHagakiMode hagakiModes;
  _tagMDXAvailableHagakiAutoDuplex hagakiAutoDuplex;
  _tagMDXAvailablePrintQuality qualitiesRGB;
};

struct _tagMDXPrintQuality {
  int32_t quality;
  int32_t mapPosition;  // 0, 1, 2; -1 none
  int32_t colorSpace;
  char reserved1[4];
  char profile[kMDXProfileNameSize];
  int16_t item1001;
  char reserved2[2];
  char filterID[kMDXFilterIDSize];
  int16_t defaultResolution;
  char reserved3[6];
  uint64_t resolutionCount;
  int32_t resolutions[kMDXMaxResolutions];
  uint64_t clearCoatCount;
  int32_t clearCoatModes[kMDXMaxSixValues];
};

#ifdef __cplusplus
#include <cstddef>
#define MDX_OFFSET(record, field, at) \
  static_assert(offsetof(record, field) == (at), #record "." #field " is read at " #at)
static_assert(sizeof(_tagMDXAvailableMedia) == 88);
MDX_OFFSET(_tagMDXAvailableMedia, count, 72);
MDX_OFFSET(_tagMDXAvailableMedia, media, 80);
static_assert(sizeof(_tagMDXCommonInfo) == 40);
MDX_OFFSET(_tagMDXCommonInfo, modifiedDate, 13);
MDX_OFFSET(_tagMDXCommonInfo, mediaArea, 36);
static_assert(sizeof(_tagMDXMediaInfoHeader) == 128);
MDX_OFFSET(_tagMDXMediaInfoHeader, checksum, 80);
static_assert(sizeof(_tagMDXMediaInfo) == 272);
MDX_OFFSET(_tagMDXMediaInfo, infoFlags, 0);
MDX_OFFSET(_tagMDXMediaInfo, category, 20);
MDX_OFFSET(_tagMDXMediaInfo, unsupportedSizes, 24);
MDX_OFFSET(_tagMDXMediaInfo, unsupportedSizes.sizes, 32);
MDX_OFFSET(_tagMDXMediaInfo, printArea, 136);
MDX_OFFSET(_tagMDXMediaInfo, printArea.minWidth, 144);
MDX_OFFSET(_tagMDXMediaInfo, printArea.maxWidth, 152);
MDX_OFFSET(_tagMDXMediaInfo, printArea.minHeight, 160);
MDX_OFFSET(_tagMDXMediaInfo, printArea.maxHeight, 168);
MDX_OFFSET(_tagMDXMediaInfo, inputBins, 176);
MDX_OFFSET(_tagMDXMediaInfo, inputBins.count, 184);
MDX_OFFSET(_tagMDXMediaInfo, inputBins.bins, 192);
static_assert(sizeof(_tagMDXUnsupportedSizes) == 112);
static_assert(sizeof(_tagMDXPrintArea) == 40);
static_assert(sizeof(_tagMDXAvailableInputBin) == 72);
static_assert(sizeof(_tagMDXAvailableTwo) == 24);
static_assert(sizeof(_tagMDXAvailableSix) == 40);
MDX_OFFSET(_tagMDXAvailableTwo, count, 8);
MDX_OFFSET(_tagMDXAvailableTwo, values, 16);
MDX_OFFSET(_tagMDXAvailableSix, count, 8);
MDX_OFFSET(_tagMDXAvailableSix, values, 16);
static_assert(sizeof(_tagMDXPrintPurpose) == 184);
MDX_OFFSET(_tagMDXPrintPurpose, operationFlags, 8);
MDX_OFFSET(_tagMDXPrintPurpose, duplex, 16);
MDX_OFFSET(_tagMDXPrintPurpose, duplex.count, 24);
MDX_OFFSET(_tagMDXPrintPurpose, duplex.values, 32);
MDX_OFFSET(_tagMDXPrintPurpose, cartridges, 48);
MDX_OFFSET(_tagMDXPrintPurpose, cartridges.count, 56);
MDX_OFFSET(_tagMDXPrintPurpose, cartridges.values, 64);
MDX_OFFSET(_tagMDXPrintPurpose, hagakiModes, 96);
MDX_OFFSET(_tagMDXPrintPurpose, hagakiModes.values, 104);
MDX_OFFSET(_tagMDXPrintPurpose, hagakiAutoDuplex, 120);
MDX_OFFSET(_tagMDXPrintPurpose, qualitiesRGB, 144);
static_assert(sizeof(_tagMDXPrintQuality) == 184);
MDX_OFFSET(_tagMDXPrintQuality, mapPosition, 4);
MDX_OFFSET(_tagMDXPrintQuality, profile, 16);
MDX_OFFSET(_tagMDXPrintQuality, item1001, 84);
MDX_OFFSET(_tagMDXPrintQuality, filterID, 88);
MDX_OFFSET(_tagMDXPrintQuality, defaultResolution, 104);
MDX_OFFSET(_tagMDXPrintQuality, resolutionCount, 112);
MDX_OFFSET(_tagMDXPrintQuality, resolutions, 120);
MDX_OFFSET(_tagMDXPrintQuality, clearCoatCount, 152);
MDX_OFFSET(_tagMDXPrintQuality, clearCoatModes, 160);
#undef MDX_OFFSET
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Opening. A file collection is a list of entries: an entry ending in "/"
// names the folder of the entries after it, the others are file names (kind
// by extension: .pop, .mdx, .mdn, any case). Unreadable or invalid files are
// skipped; the first header wins; a media's first MDX and first MDN win.
// Null when nothing could be loaded.
MDXHandle MDXOpenWithFiles(const char** files, unsigned long count);
// The header from the PPD's "KLVQPOP" block, one MDX per KLVQMediaTypeTOLM
// line from its "KLVQMDX%010u" block, names from the KLVQMediaType choices.
MDXHandle MDXOpenWithPPD(ppd_file_t* ppd);
// An empty handle for the Direct calls, which read an in-memory header.
MDXHandle MDXOpenForDirect(void);
void MDXClose(MDXHandle handle);

// The database as a whole. The trailing arguments of CreateAvailableMedia
// are ignored. Without a header these fail.
BOOL8 MDXCreateAvailableMedia(MDXHandle handle, struct _tagMDXAvailableMedia* list, long unused1,
                              long unused2);
BOOL8 MDXCreateAvailableMediaDirect(MDXHandle handle, struct _tagMDXAvailableMedia* list,
                                    const unsigned char* image, long long length, long unused1,
                                    long unused2);
BOOL8 MDXGetCommonInfo(MDXHandle handle, struct _tagMDXCommonInfo* info);
BOOL8 MDXGetCommonInfoDirect(MDXHandle handle, struct _tagMDXCommonInfo* info,
                             const unsigned char* image, long long length);
BOOL8 MDXGetMediaInfoHeader(MDXHandle handle, const char* keyword,
                            struct _tagMDXMediaInfoHeader* header);
BOOL8 MDXGetMediaInfoHeaderDirect(MDXHandle handle, const char* keyword,
                                  struct _tagMDXMediaInfoHeader* header, const unsigned char* image,
                                  long long length);

// One media. entry is a live selection of the handle, or else a keyword.
BOOL8 MDXGetMediaInfo(MDXHandle handle, const void* entry, struct _tagMDXMediaInfo* info);
// The media's name for a locale code ("EN", "FR", ...; null or "" is EN).
// *length receives the name's bytes plus one whenever a name exists; a null
// buffer only asks for that length.
BOOL8 MDXGetMediaName(MDXHandle handle, const char* keyword, const char* locale, char* buffer,
                      unsigned long size, unsigned long* length, unsigned char ascii);

// Narrowing: the same (parent, value) gives the same selection.
MDXSelection MDXFilterMedia(MDXHandle handle, const char* keyword);
MDXSelection MDXFilterColorMode(MDXHandle handle, MDXSelection media, int colorMode);
MDXSelection MDXFilterBorderless(MDXHandle handle, MDXSelection colorMode, int borderless);
MDXSelection MDXFilterPrintPurpose(MDXHandle handle, MDXSelection borderless, int purpose);
MDXSelection MDXRetain(MDXSelection selection);
void MDXRelease(MDXSelection selection);

// What a selection allows at its next level.
BOOL8 MDXGetAvailableColorMode(MDXHandle handle, MDXSelection media,
                               _tagMDXAvailableColorMode* modes);
BOOL8 MDXGetAvailableBorderless(MDXHandle handle, MDXSelection colorMode,
                                _tagMDXAvailableBorderless* borderless);
BOOL8 MDXGetAvailablePrintPurpose(MDXHandle handle, MDXSelection borderless,
                                  _tagMDXAvailablePrintPurpose* purposes);
BOOL8 MDXGetAvailablePrintQuality(MDXHandle handle, MDXSelection purpose, int colorSpace,
                                  _tagMDXAvailablePrintQuality* qualities);
BOOL8 MDXGetPrintPurposeInfo(MDXHandle handle, MDXSelection purpose,
                             struct _tagMDXPrintPurpose* info);
BOOL8 MDXGetPrintQualityInfo(MDXHandle handle, MDXSelection purpose, int colorSpace, int quality,
                             struct _tagMDXPrintQuality* info);

#ifdef __cplusplus
}  // extern "C"
#endif
