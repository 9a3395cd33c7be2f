/* Commandtables2: the printer maker's per-model command tables and ICC
 * profile tables, which the capability accessors only call.
 *
 * This is the suite's stand-in: its tables are property lists
 * ("Commandtables2.plist" in a model's name-table folder) evaluated as the
 * accessors expect. The query records (tagRVAL, tagQkQuery, tagQKPaperSize,
 * QkParm) are Mediatables'; the records below are this component's own.
 * Every status is a signed 16-bit number, 0 on success. */
#ifndef COMMANDTABLES_COMMANDTABLES2_H
#define COMMANDTABLES_COMMANDTABLES2_H

#include <stddef.h>
#include <stdint.h>

#include "mediatables/mediatables.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- records ------------------------------------------------------------- */

/* The device record the session hands to every query (376 bytes). */
typedef struct QKDEVICE2 {
  int16_t marker;           /*   0 -1 until a query fills the record */
  int16_t mediaType;        /*   2 */
  int16_t printQuality;     /*   4 */
  int16_t word6;            /*   6 */
  int16_t word8;            /*   8 */
  int16_t word10;           /*  10 */
  int16_t word12;           /*  12 */
  int16_t word14;           /*  14 */
  int16_t word16;           /*  16 */
  int16_t grayScale;        /*  18 */
  int16_t word20[2];        /*  20 */
  int64_t field24;          /*  24 */
  int64_t field32;          /*  32 */
  uint8_t escapeBlock[288]; /*  40 escape commands: 16-bit length, then the bytes */
  int16_t modelID;          /* 328 */
  uint8_t marginType[16];   /* 330 */
  uint8_t reserved346[6];   /* 346 */
  int64_t tableSwitch;      /* 352 the table-switch value */
  int16_t word360;          /* 360 */
  uint8_t reserved362[14];  /* 362 */
} QKDEVICE2;

/* The command block of a query: its first word is the command code. */
typedef struct tagPCCR {
  int16_t command;
  int16_t reserved[3];
} tagPCCR;

/* The name data of a table ID (256 bytes). */
typedef struct QkNameData {
  char tableName[16];         /*   0 at most 15 characters */
  int16_t tableID;            /*  16 */
  uint16_t formatType;        /*  18 */
  uint8_t reserved20[76];     /*  20 */
  uint64_t switchEnable;      /*  96 1: the tables can switch */
  int64_t defaultTableSwitch; /* 104 */
  uint8_t reserved112[144];   /* 112 */
} QkNameData;

typedef struct QkGroupInfo {
  int16_t modelID;
  int16_t groupID;
} QkGroupInfo;

typedef struct QkChangeRecord {
  int16_t modelID;
  int16_t tableID;
  char convName[16];
  int16_t reserved;
} QkChangeRecord;

enum { kQkProfileNameSize = 264 };

/* One ICC profile record (312 bytes). */
typedef struct QkProfileInfo {
  int32_t kind;                  /*   0 callers preset 2 */
  int32_t type;                  /*   4 0 general, 1 the media's own */
  uint8_t reserved8[40];         /*   8 */
  char name[kQkProfileNameSize]; /*  48 at most 263 characters */
} QkProfileInfo;

#ifdef __cplusplus
static_assert(sizeof(QKDEVICE2) == 376, "the device record is 376 bytes");
static_assert(offsetof(QKDEVICE2, escapeBlock) == 40, "escape commands start at byte 40");
static_assert(offsetof(QKDEVICE2, modelID) == 328, "the model ID sits at byte 328");
static_assert(offsetof(QKDEVICE2, marginType) == 330, "the margin type sits at byte 330");
static_assert(offsetof(QKDEVICE2, tableSwitch) == 352, "the table switch sits at byte 352");
static_assert(offsetof(QKDEVICE2, word360) == 360, "the word at 360");
static_assert(sizeof(tagPCCR) == 8, "the command block is 8 bytes");
static_assert(sizeof(QkNameData) == 256, "the name data is 256 bytes");
static_assert(offsetof(QkNameData, tableName) == 0, "the table name comes first");
static_assert(offsetof(QkNameData, switchEnable) == 96, "the switch-enable word sits at 96");
static_assert(offsetof(QkNameData, defaultTableSwitch) == 104, "the default switch at 104");
static_assert(sizeof(QkGroupInfo) == 4 && offsetof(QkGroupInfo, groupID) == 2,
              "the group record is 4 bytes, its ID the second word");
static_assert(sizeof(QkChangeRecord) == 22 && offsetof(QkChangeRecord, tableID) == 2,
              "the change record is 22 bytes, its table ID the second word");
static_assert(sizeof(QkProfileInfo) == 312 && offsetof(QkProfileInfo, name) == 48,
              "profile records are 312 bytes with the name at 48");
static_assert(offsetof(QkParm, tableName) == 28 && offsetof(QkParm, nameTablePath) == 184,
              "the parameter record's table name and path");
#endif

/* ---- limits and statuses --------------------------------------------------- */

enum {
  kCommandtablesMaxRows = 2914, /* rows any answer writes into tagRVAL.lpQK */
  kCommandtablesMaxDefaults = 50,
};

enum {
  kCommandtablesNoErr = 0,
  kCommandtablesBadArgument = -1,   /* null record, unknown code or ID, count out of range */
  kCommandtablesNoTable = -2,       /* no table file or table of that name */
  kCommandtablesNoMatch = -3,       /* no rule or entry matches, custom size out of range */
  kCommandtablesNoSection = -10210, /* the table has no section for the query */
};

/* Command codes of CommandComp2. */
enum {
  kCommandMenuLinks = 1,
  kCommandAvailableValues = 2,
  kCommandDefaultValues = 3,
  kCommandMarginTable = 4,
  kCommandEscapeCommands = 6,
  kCommandParameters = 7,
  kCommandDiscTray = 8,
  kCommandMediaGroup = 9,
  kCommandOverMargin = 10,
  kCommandMediaSupply = 11,
  kCommandAutoDuplex = 13,
  kCommandMediaInformation = 14,
  kCommandTOLMSupply = 16,
};

/* ---- entry points ------------------------------------------------------------ */

int16_t GetGroupInfo(int16_t modelID, QkGroupInfo* group, const char* groupTablePath,
                     QKDEVICE2* device);
int16_t GetChangeInfo(int16_t modelID, QkChangeRecord* change, const char* nameTablePath);
/* Fills the name data of a table ID; answers its Result (0 or more) or a
 * negative status. */
int16_t GetDefaultQKNameData(int16_t tableID, QkNameData* nameData, const char* nameTablePath);
/* The table's format type; 0 when it is unknown. */
uint16_t GetComComTableFormatType(const char* tableName, const char* nameTablePath);
/* One query: the command code in command->command, the settings in rval's
 * items (flag 1 given, 3 changed); the answer replaces the items. */
int16_t CommandComp2(QKDEVICE2* device, tagPCCR* command, tagRVAL* rval, QkParm* parameters);
int16_t QKCMGetProfileInfoC(const char* tableName, const char* convName, const char* nameTablePath,
                            int16_t selector, tagRVAL* query, QkProfileInfo* first,
                            QkProfileInfo* second);
/* A new array of the table's profile records (freed with
 * QKCMDisposeProfileInfoList); answers their number, 0 or less for none. */
int16_t QKCMNewProfileInfoList2(const char* tableName, const char* nameTablePath, int16_t version,
                                QkProfileInfo** list);
void QKCMDisposeProfileInfoList(QkProfileInfo* list);

#ifdef __cplusplus
}
#endif

#endif
