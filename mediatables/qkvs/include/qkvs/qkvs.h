/* The portability layer of the media tables library: byte order, block copy,
 * fill, compare and search, memory blocks and handles, zero-terminated
 * strings, files and paths, time, threads and locks, and the typed table
 * files.
 *
 * The routines keep the calling conventions of an older platform: explicit
 * lengths, handles that are "locked" and "unlocked", status values instead
 * of errno. Every routine tolerates null arguments.
 *
 * Status values: 0 success, -128 bad argument or unsupported request,
 * -138 file operation failed. Comparisons answer 1 (equal), 0 (different)
 * or -128 for a null argument. */
#ifndef QKVS_QKVS_H
#define QKVS_QKVS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  kQKVSNoError = 0,
  kQKVSTableNotFound = -1, /* no {type, ID} entry in the directory */
  kQKVSMemoryError = -108,
  kQKVSParamError = -128,
  kQKVSFileError = -138,
  kQKVSTableSizeError = -148, /* a table whose size is 0 or less */
};

/* Byte-order selectors: 1 big-endian, 2 little-endian, 0 the default (2). */
enum { kQKVSDefaultOrder = 0, kQKVSBigEndian = 1, kQKVSLittleEndian = 2 };

/* Longest path (with its terminating zero) that QKVSOpenFile builds. */
enum { kQKVSMaxPathSize = 288 };

/* ---- byte order ---------------------------------------------------------- */

/* Whether data in fileOrder must be swapped on a host of hostOrder: 1 when the
 * two differ, 0 when not, -128 for an order other than 0, 1 or 2. A host
 * order of 0 answers whether the file order is not little-endian. */
int32_t QKVSCheckEndian(int32_t fileOrder, int32_t hostOrder);
/* Reverses the bytes of count elements of width 2 or 4 in place; any other
 * width does nothing. */
void QKVSSwapData(void* values, int32_t width, int32_t count);
int32_t ChangeByteOrder(void); /* always 0 */
int32_t GetByteOrder(void);    /* always 0 */

/* ---- blocks ---------------------------------------------------------------- */

/* Copies length bytes from src to dst; overlapping blocks are handled.
 * Nothing happens for null or equal pointers or a length of 0 or less. */
void QKVSCopyData(const void* src, void* dst, int32_t length);
void QKVSCopyDataX(const void* src, void* dst, uint64_t length);
void QKVSSetData(void* buf, uint8_t byte, int32_t length);
void QKVSSetDataX(void* buf, uint8_t byte, uint64_t length);
/* 1 equal (also for a length of 0 or less), 0 different, -128 null. */
int32_t QKVSCompData(const void* a, const void* b, int32_t length);
int32_t QKVSCompDataX(const void* a, const void* b, uint64_t length);
/* The first (last) position of the byte or pattern, null when absent, for an
 * empty block, or for an empty pattern or one longer than the block. */
void* QKVSForwardSearchByte(const void* data, int32_t length, uint8_t byte);
void* QKVSReverseSearchByte(const void* data, int32_t length, uint8_t byte);
void* QKVSForwardSearchData(const void* data, int32_t length, const void* pattern,
                            int32_t patternLength);
void* QKVSReverseSearchData(const void* data, int32_t length, const void* pattern,
                            int32_t patternLength);

/* ---- memory blocks and handles -------------------------------------------- */

/* A zeroed block; null for a size of 0 or less or when memory runs out. */
void* QKVSNewPTR(int32_t size);
void QKVSDisposePTR(void* p);
void* QKVSNewPTRX(uint64_t size);
void QKVSDisposePTRX(void* p);

/* A handle is a plain zeroed block: locking gives the block itself and
 * unlocking does nothing. */
typedef void* QKVSHandle;
QKVSHandle QKVSNewHNDL(int32_t size);
void QKVSDisposeHNDL(QKVSHandle* handle); /* frees and clears the reference */
void* QKVSLockHNDL(QKVSHandle handle);
void QKVSUnlockHNDL(void);

/* ---- zero-terminated strings ----------------------------------------------- */

/* Byte-wise comparison as unsigned characters: -1, 0 or 1; -128 for null. */
int32_t QKVSCompString(const char* a, const char* b);
int32_t QKVSGetLenOfString(const char* s); /* -128 for null */
/* Copy src with its terminating zero into dst (which the caller sized);
 * answers the length copied, -128 for null. */
int32_t QKVSCopyString(const char* src, char* dst);
/* Appends src to dst (which the caller sized); answers the new length. */
int32_t QKVSCatString(const char* src, char* dst);

/* ---- files and paths -------------------------------------------------------- */

typedef FILE QKVSFile;

/* out = directory, "/" when the directory does not end in one, then name.
 * The directory may be null (out = name). -128 when a part is empty or the
 * result would not be shorter than outSize; otherwise the length. */
int32_t QKVSMakeFullPath(const char* directory, const char* name, char* out, int32_t outSize);
/* Mode 0 "rb" (a regular file of up to 4 MiB is read at once and served
 * from memory), 1 "r+b", 2 "w+b", 3 "r+b" creating a missing file and placing
 * the position at the end. Modes 2 and 3 never follow a symbolic link at the
 * name and create files 0644 (0664 in the suite's state folder) whatever the
 * umask. Null for another mode, a bad path or a failure. */
QKVSFile* QKVSOpenFile(const char* directory, const char* name, int32_t mode);
void QKVSCloseFile(QKVSFile* file);
/* Bytes read or written; -138 for a null file or buffer or a negative length. */
int32_t QKVSReadFile(QKVSFile* file, void* buf, int32_t length);
int32_t QKVSWriteFile(QKVSFile* file, const void* data, int32_t length);
/* origin 0 start, 1 current, 2 end; 0 or -138 (also for another origin). */
int32_t QKVSSeekFile(QKVSFile* file, int64_t offset, int32_t origin);
int64_t QKVSGetPosOfFile(QKVSFile* file);      /* -138 on failure */
int64_t QKVSGetSizeOfFile(QKVSFile* file);     /* keeps the position; -138 on failure */
int32_t QKVSGetPathDescSize(const char* path); /* length + 1; -128 for null */
/* 0 also when the file does not exist; -128 bad path; -138 other failure. */
int32_t QKVSDeleteFile(const char* directory, const char* name);
/* Only mode 2 and names of at most 23 characters: creates a new file named
 * name + eight generated characters (mode 0600), opens it "w+b" and appends
 * the eight characters to the caller's name (which must hold 32 bytes). */
QKVSFile* QKVSOpenTempFile(const char* directory, char* name, int32_t mode);
/* Formatted write: bytes written, -138 for a null file or format. */
int32_t QKVSWriteFileAsString(QKVSFile* file, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

/* ---- time and system -------------------------------------------------------- */

int64_t QKVSGetTime(void);         /* processor time in clock ticks */
int32_t QKVSGetSamplePerSec(void); /* 1000000 */
/* selector 1: *out = 3, 0; other selectors: *out = 0, -128. */
int32_t QKVSGetSystemInfo(int32_t selector, int32_t* out);
bool IsG5(void); /* never on the hosts we run on */

/* ---- threads and locks ------------------------------------------------------ */

typedef struct QKVSThread QKVSThread;
typedef struct QKVSMutex QKVSMutex;
typedef struct QKVSCond QKVSCond;
typedef void* (*QKVSThreadFunction)(void* argument);

/* Creators take a flag that must be 0 and answer the object or null. */
QKVSThread* QKVSNewThread(int32_t flag, QKVSThreadFunction function, void* argument);
/* Clears the reference; a thread not yet joined runs on detached. */
int32_t QKVSDisposeThread(QKVSThread** thread);
/* Waits for the thread to end; dispose of it afterwards. */
int32_t QKVSJoinThread(QKVSThread* thread);
QKVSMutex* QKVSNewMutex(int32_t flag);
int32_t QKVSDisposeMutex(QKVSMutex* mutex);
int32_t QKVSLockMutex(QKVSMutex* mutex);
int32_t QKVSTryLockMutex(QKVSMutex* mutex); /* 1 when the mutex is held elsewhere */
int32_t QKVSUnlockMutex(QKVSMutex* mutex);
QKVSCond* QKVSNewCond(int32_t flag);
int32_t QKVSDisposeCond(QKVSCond* cond);
int32_t QKVSWaitCond(QKVSCond* cond, QKVSMutex* mutex); /* mutex held by the caller */
int32_t QKVSSignalCond(QKVSCond* cond);                 /* wakes all waiters */

/* ---- table files --------------------------------------------------------------
 *
 * A table file holds typed tables. All integers are signed 32-bit,
 * little-endian. The 32-bit integer at byte offset T is the position of the
 * directory of the tables of type T (8 database tables, 12 CM3 tables); a
 * directory is a count N and N entries {type, ID, position}; a table is its
 * size S (> 0) and S bytes. The integer at offset 4 is the position P of the
 * version block; P + 4 holds the length of the version text, then the text.
 *
 * Every position, count and size read from the file is checked against the
 * file's size, so a truncated or corrupt file fails with -138 (or -148) and
 * never causes a read outside the file or an allocation it cannot justify. */

typedef struct QKVSTag {
  int32_t type;
  int32_t id;
  int32_t position;
} QKVSTag;

enum {
  kQKVSTableLoaded = (int32_t)0x882dbcca,
  kQKVSTableLocked = 0x7e29bb8c,
};

typedef struct QKVSTableHandle {
  int32_t size;
  QKVSHandle data;
  void* lockedData; /* the data while locked, else null */
  int32_t state;    /* kQKVSTableLoaded, kQKVSTableLocked, else not a table */
} QKVSTableHandle;

/* The directory of a type as a new array of *count entries (free with
 * QKVSFreeTagList); null with *count = 0 for an empty directory, or null
 * with *count = the status on failure. */
QKVSTag* QKVSLoadTagListOfTable(QKVSFile* file, int32_t type, int32_t* count);
void QKVSFreeTagList(QKVSTag* list);
/* The table at a file position as a new block of *size bytes, or null with
 * *size = the status. */
void* QKVSLoadTablePTRByIndex(QKVSFile* file, int32_t position, int32_t* size);
/* The first table {type, ID} of the directory; null with *size = -1 (not
 * listed), -108, -128, -138 or -148. */
void* QKVSLoadTablePTR(QKVSFile* file, int32_t type, int32_t id, int32_t* size);
void QKVSFreeTablePTR(void* block);
QKVSHandle QKVSLoadTableHNDL(QKVSFile* file, int32_t type, int32_t id, int32_t* size);
void QKVSFreeTableHNDL(QKVSHandle* handle);
QKVSTableHandle* QKVSLoadTable(QKVSFile* file, int32_t type, int32_t id);
/* The table data (locking it), null for a handle that is not a table. */
void* QKVSLockTable(QKVSTableHandle* table);
void QKVSUnlockTable(QKVSTableHandle* table);
/* Frees a loaded, unlocked table; does nothing otherwise. */
void QKVSFreeTable(QKVSTableHandle* table);
int32_t QKVSGetSizeOfTable(const QKVSTableHandle* table); /* -128 when not a table */
/* True when the directory of the type loads and its first entry is of it. */
bool ExistTagCheck(QKVSFile* file, int32_t type);

#ifdef __cplusplus
}
#endif

#endif
