/* Mediatables: the per-model media table files and the media queries that
 * the capability accessors ask of them.
 *
 * A caller names a model's table file (directory and file name), a query
 * type and a query record holding the settings as (channel, value) items;
 * the library answers with the matching items and, for paper queries, fills
 * the record's paper record. Every answer comes from the file's keyed
 * tables. All functions return a signed 16-bit status, 0 on success. */
#ifndef MEDIATABLES_MEDIATABLES_H
#define MEDIATABLES_MEDIATABLES_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- records ------------------------------------------------------------- */

/* One setting or answer: channel 0 to 199, its value, and a third field (the
 * accessors' flag on input: 1 given, 3 changed; on output the table's own). */
typedef struct tagQkQuery {
  int16_t channel;
  uint16_t value;
  int16_t flag;
} tagQkQuery;

typedef struct tagQKTrayForm {
  int16_t inputFlag; /* must be 0 for the disc-tray query */
  int16_t trayValue;
  int64_t values[16];
} tagQKTrayForm;

/* Sizes in hundredths of a millimetre. */
typedef struct tagQKPaperSize {
  int64_t customMinWidth;
  int64_t customMaxWidth;
  int64_t customMinHeight;
  int64_t customMaxHeight;
  int64_t paperWidth;  /* input of the margin queries */
  int64_t paperHeight; /* input of the margin queries */
  int64_t topMargin;
  int64_t leftMargin;
  int64_t printableWidth;
  int64_t printableHeight;
  tagQKTrayForm trayForm;
} tagQKPaperSize;

/* The query record. The caller owns both arrays; lpQK must hold
 * kMPILMaxItems items, the most that any answer writes. */
typedef struct tagRVAL {
  int16_t wCount;
  tagQkQuery* lpQK;
  tagQKPaperSize* lpQKPAPERSIZE;
} tagRVAL;

typedef struct tagMPILTolmTagInfo {
  int16_t tag;
  int32_t value;
} tagMPILTolmTagInfo;

enum {
  kMPILMaxItems = 3361,  /* items a query may write into tagRVAL.lpQK */
  kMPILMaxTolmTags = 30, /* records MPILGetTOLMTagInfo may write */
  kMPILChannelCount = 200,
};

/* The 240-byte parameter record that the command-table session and the media
 * accessors hand around. Fields whose meaning belongs to the command-table
 * component are named after where they are filled from; the settings of the
 * media-table look-ups (CM3FakeQKParm) live in mediaType, printQuality,
 * grayScale, marginType[0] and the querySettings slots (see
 * QkParmSettingForChannel in the library's sources). */
typedef struct QkParm {
  int16_t reserved0;         /*   0 */
  int16_t mediaType;         /*   2 channel 1 */
  int16_t modeWord4;         /*   4 set to 3 with the escape commands */
  int16_t modeWord6;         /*   6 set to 3 with the escape commands */
  int32_t tableTypeIndex;    /*   8 the table type is 4 x this + 112 (GetTagID) */
  int16_t word12;            /*  12 */
  int16_t word14;            /*  14 set to 2560 with the escape commands */
  int16_t grayScale;         /*  16 channel 21 */
  int16_t resolutionX;       /*  18 the quality's default resolution */
  int16_t reserved20;        /*  20 */
  int16_t resolutionY;       /*  22 the quality's default resolution */
  int16_t reserved24;        /*  24 */
  int16_t deviceWord14;      /*  26 from the device record's word at 14 */
  char tableName[16];        /*  28 the media table file's name, NUL within 16 */
  int16_t querySettings[17]; /*  44 further look-up settings by channel */
  int16_t reserved78[5];     /*  78 */
  int16_t deviceWord10;      /*  88 from the device record's word at 10 */
  int16_t deviceWord8;       /*  90 from the device record's word at 8 */
  int16_t word92;            /*  92 */
  int16_t printQuality;      /*  94 channel 3 */
  int64_t tableSelector;     /*  96 0 or less: CM3 tables (GetTagID) */
  int64_t tableKey;          /* 104 key of the table-type look-up (GetTagID) */
  int16_t deviceWord16;      /* 112 from the device record's word at 16 */
  uint8_t marginType[16];    /* 114 the first byte is the margin type, channel 35 */
  int16_t deviceWord360;     /* 130 from the device record's word at 360 */
  uint8_t reserved132[52];   /* 132 */
  char* nameTablePath;       /* 184 the table file's folder (owned by the record's owner) */
  uint8_t reserved192[48];   /* 192 */
} QkParm;

#ifdef __cplusplus
static_assert(sizeof(tagQkQuery) == 6, "query items are 6 bytes");
static_assert(sizeof(tagQKPaperSize) == 216, "the paper record is 216 bytes");
static_assert(sizeof(QkParm) == 240, "the parameter record is 240 bytes");
static_assert(offsetof(QkParm, tableName) == 28 && offsetof(QkParm, nameTablePath) == 184,
              "the parameter record's table name and path sit where the session puts them");
#else
_Static_assert(sizeof(QkParm) == 240, "the parameter record is 240 bytes");
#endif

/* ---- status codes -------------------------------------------------------- */

enum {
  kMPILUnknownQuery = -11,
  kMPILRefusedSupply = -15,
  kMPILFileNotOpened = -2000,
  kMPILNoMemory = -2001,
  kMPILNoModelInfo = -2002,
  kMPILNoAllValues = -2003,
  kMPILNoDefaults = -2004,
  kMPILNoMargin = -2005, /* custom size out of limits or no margin record */
  kMPILNoDiscTray = -2021,
  kMPILNoOverMargin = -2026,
  kMPILNoSupplyList = -2027,
  kMPILNoSupplyMatch = -2028,
  kMPILNoDuplex = -2029,
  kMPILWrongKind = -2030, /* wrong data kind, table format too old, tray input flag set */
  kMPILBadArgument = -2033,
  kMPILNoMarginList = -2036,
  kMPILNoMarginMatch = -2037,
  kMPILNoCommand = -2038,
  kMPILNoTagTable = -2039,
  kMPILNoOverSizeMargin = -2040,
  kMPILNoRollMargin = -2041,
  kMPILNoRollOverMargin = -2042,
  kMPILNoPaperSizeList = -2043,
  kMPILNoPaperSizeMatch = -2044,
};

/* ---- query types ----------------------------------------------------------- */

enum {
  kMPILEnumAll = 2,
  kMPILEnumDef = 3,
  kMPILGetMargin = 4,
  kMPILGetDiscTrayInfo = 8,
  kMPILGetOverMargin = 10,
  kMPILGetMediaSupplyInfo = 11,
  kMPILGetDuplexAutoInfo = 13,
  kMPILGetMarginInfo = 15,
  kMPILGetTOLMSupplyCommandInfo = 16,
  kMPILGetMarginRoll = 17,
  kMPILGetOverMarginRoll = 18,
  kMPILGetPaperSizeInfo = 19,
  kMPILGetOverSizeMargin = 20,
  kMPILGetTOLMEjectCommandInfo = 21,
  kMPILGetSupplyInfoEject = 22,
};

/* ---- queries --------------------------------------------------------------- */

/* Opens directory/fileName read-only, runs one query, closes the file.
 * The file name is one path component (no "/", not "." or ".."). */
int16_t MPILGetInfo(int16_t queryType, tagRVAL* record, const char* fileName,
                    const char* directory);
/* Runs one query on a file opened with MPILGetInfoExt_Open. */
int16_t MPILGetInfoExt(int16_t queryType, tagRVAL* record, FILE* file);
int16_t MPILGetInfoExt_Open(FILE** file, const char* fileName, const char* directory);
int16_t MPILGetInfoExt_Close(FILE* file);
/* The file's table format type (0 or more), or a negative status. */
int16_t MPILGetTableFormatType(const char* fileName, const char* directory);
/* MPILGetInfo with the file named by the parameter record's table name and
 * name-table path. */
int16_t MPILGetInfoWithQKParm(void* unused, const int16_t* queryType, tagRVAL* record,
                              const QkParm* parameters);
/* The model's TOLM command tags: at most kMPILMaxTolmTags records. */
int16_t MPILGetTOLMTagInfo(int16_t* count, tagMPILTolmTagInfo* records, const char* fileName,
                           const char* directory);

#ifdef __cplusplus
}
#endif

#endif
