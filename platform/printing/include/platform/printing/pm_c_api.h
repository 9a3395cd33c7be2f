/*
 * The printing manager's C interface, for programs outside the suite that
 * print to a queue of the scheduler without the print dialog, and for the
 * libraries they load (which receive the program's print objects through
 * it, so program and library share each object).
 *
 * Objects: a print session (its current printer is a queue the program
 * names), page formats, print settings, and two kinds that libraries hand
 * out: a file URL and an array of UTF-8 strings. Every object is counted:
 * a Create function gives the caller one reference, PMRetain adds one and
 * PMRelease drops one; the object ends with its last reference. Strings are
 * UTF-8. Functions answer a PMStatus: kPMNoError (0) or a negative code.
 *
 * Text that a Copy function writes goes into the caller's buffer with a
 * terminating NUL; *length (when given) receives the text's length in bytes
 * without the NUL, also when the buffer is too small or missing
 * (kPMValueOutOfRange: nothing written), so a caller can ask for the length
 * first with a null buffer of size 0.
 */
#ifndef PLATFORM_PRINTING_PM_C_API_H
#define PLATFORM_PRINTING_PM_C_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}  /* extern "C" */
/* C++ code has these codes as the platform's own constants; the same names
 * at global scope refer to them, so code that also uses the platform
 * namespace sees one constant, not two. */
#include "platform/printing/pm_status.h"
#include "platform/printing/print_settings_values.h"
using platform::PMStatus;
using platform::kPMNoError;
using platform::kPMInvalidParameter;
using platform::kPMKeyNotFound;
using platform::kPMGeneralError;
using platform::kPMInvalidPageFormat;
using platform::kPMValueOutOfRange;
using platform::kPMInvalidPrintSession;
using platform::kPMInvalidPrinter;
using platform::kPMDuplexNone;
using platform::kPMDuplexNoTumble;
using platform::kPMDuplexTumble;
extern "C" {
#else
typedef int32_t PMStatus;
enum {
  kPMNoError = 0,
  kPMInvalidParameter = -50,       /* a bad argument: null, not a queue name, not a mode */
  kPMKeyNotFound = -9589,          /* nothing stored under the key */
  kPMGeneralError = -30870,        /* the scheduler refused (a job, a document) */
  kPMInvalidPageFormat = -30876,   /* a page format without a paper */
  kPMValueOutOfRange = -30877,     /* a buffer too small for the text */
  kPMInvalidPrintSession = -30879, /* a session without a current printer */
  kPMInvalidPrinter = -30880       /* a queue the scheduler does not know */
};

/* Duplex modes. */
enum { kPMDuplexNone = 1, kPMDuplexNoTumble = 2, kPMDuplexTumble = 3 };
#endif

typedef const void* PMObject;
typedef struct OpaquePMPrintSession* PMPrintSession;
typedef struct OpaquePMPageFormat* PMPageFormat;
typedef struct OpaquePMPrintSettings* PMPrintSettings;
typedef struct OpaquePMFileURL* PMFileURL;
typedef struct OpaquePMStringArray* PMStringArray;

/* One retain/release pair for every object of this interface; null is ignored. */
void PMRetain(PMObject object);
void PMRelease(PMObject object);

/* --- print session ------------------------------------------------------ */
PMStatus PMCreateSession(PMPrintSession* session);
/* Makes the queue the session's current printer (it can be changed later):
 * kPMInvalidParameter for a name that cannot name a queue, kPMInvalidPrinter
 * for a queue the scheduler does not know; the printer is then unchanged. */
PMStatus PMSessionSetCurrentPrinter(PMPrintSession session, const char* printerID);
/* The current printer's queue name, lent until the printer changes;
 * kPMInvalidPrintSession before one is set. */
PMStatus PMSessionGetCurrentPrinterID(PMPrintSession session, const char** printerID);

/* --- page format ------------------------------------------------------- */
/* A new page format of the current printer's default paper, portrait. */
PMStatus PMSessionCreateDefaultPageFormat(PMPrintSession session, PMPageFormat* pageFormat);
/* The paper's name as shown to users, and its PPD paper name
 * (kPMKeyNotFound for a custom paper, which has none). */
PMStatus PMPageFormatCopyPaperName(PMPageFormat pageFormat, char* buffer, size_t size,
                                   size_t* length);
PMStatus PMPageFormatCopyPPDPaperName(PMPageFormat pageFormat, char* buffer, size_t size,
                                      size_t* length);
/* The paper's width and height in points (1/72 inch), upright. */
PMStatus PMPageFormatGetPaperSize(PMPageFormat pageFormat, double* width, double* height);

/* --- print settings ---------------------------------------------------- */
/* New, empty print settings. */
PMStatus PMCreatePrintSettings(PMPrintSettings* printSettings);
/* A setting read and written as UTF-8 text (a number stored by a library
 * reads as its decimal text). A null value removes the key. */
PMStatus PMPrintSettingsSetValueText(PMPrintSettings printSettings, const char* key,
                                     const char* value);
PMStatus PMPrintSettingsCopyValueText(PMPrintSettings printSettings, const char* key,
                                      char* buffer, size_t size, size_t* length);
/* Duplex mode (kPMDuplex...); PMGetDuplex answers kPMKeyNotFound while unset. */
PMStatus PMSetDuplex(PMPrintSettings printSettings, uint32_t mode);
PMStatus PMGetDuplex(PMPrintSettings printSettings, uint32_t* mode);

/* --- objects that libraries hand out ----------------------------------- */
/* A file URL ("file:///..." with the path percent-encoded) and its path,
 * lent for the URL's life. */
const char* PMFileURLGetString(PMFileURL url);
const char* PMFileURLGetPath(PMFileURL url);
/* An array of UTF-8 strings; an index past the end gives null. */
size_t PMStringArrayGetCount(PMStringArray array);
const char* PMStringArrayGetStringAtIndex(PMStringArray array, size_t index);

/* --- submission -------------------------------------------------------- */
/* Prints the document (of MIME type documentFormat) on the session's
 * current printer with the print settings and page format (every setting
 * becomes a job option; duplex becomes "sides", the paper "PageSize");
 * *jobID receives the job's ID. kPMGeneralError when the scheduler refuses. */
PMStatus PMSessionSubmitDocument(PMPrintSession session, PMPrintSettings printSettings,
                                 PMPageFormat pageFormat, const char* documentPath,
                                 const char* documentFormat, int32_t* jobID);

#ifdef __cplusplus
}
#endif

#endif /* PLATFORM_PRINTING_PM_C_API_H */
