/*
 * The extended device-mode interface: the six functions through which a
 * program outside the suite reads and changes the print options of its own
 * print job item by item, without the print dialog. The job is the
 * program's print session, page format and print settings of the printing
 * manager's C interface (platform/printing/pm_c_api.h); the library reads
 * and writes the options in those objects, so they are part of the job when
 * the program prints it.
 *
 * The library keeps one controller per process, made from the print objects
 * of the first call of QKDeviceMode, QKDeviceModeMac or either support test,
 * and uses those objects for the rest of the process: print objects passed
 * to later calls are ignored, while a change of the current printer inside
 * the first call's session is followed. Calls must come from one thread at
 * a time. QKDeviceModeTerminate changes nothing.
 *
 * Every function catches every failure inside it and answers with a status
 * (the two support tests with false); none of them lets an exception pass.
 *
 * Plain C; strings are UTF-8.
 */
#ifndef OPTIONHUB_QKDEVICEMODE_H
#define OPTIONHUB_QKDEVICEMODE_H

#include <stdbool.h>
#include <stdint.h>

#include "platform/printing/pm_c_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. -1 (QKDeviceMode and QKDeviceModeMac only): the refresh of
 * the library's view of the job before the call failed (the queue was
 * deleted, its PPD can no longer be read). */
enum {
  QDM_RET_OK = 0,
  QDM_RET_NOTSUPPORTED = 2, /* the printer lacks the item, the item the operation,
                               or the function code is not assigned */
  QDM_RET_BADPARAMETER = 3, /* a value refused, a missing or unusable pItem, an unknown
                               Mac item, or any failure inside the operation */
  QDM_RET_NOTAVAILABLE = 4  /* not offered under the current settings, or no controller */
};

/* Function codes (funcID) and what pItem points to. Ask with 0 and 1 how
 * much room a value and a list need before asking with 2, 4, 7 or 10. */
enum {
  QDM_FUNC_GETSIZE = 0,               /* int32_t: bytes of one value */
  QDM_FUNC_GETCOUNT = 1,              /* int32_t: how many values the item lists */
  QDM_FUNC_GETITEM = 2,               /* the current value (int32_t; double for item 105;
                                         QDMCUSTOMPAPERINFO for item 119; PMFileURL for
                                         item 84, which the caller releases) */
  QDM_FUNC_SETITEM = 3,               /* uint32_t/int32_t new value; QDMCUSTOMPAPERINFO for 119 */
  QDM_FUNC_ENUMITEMS = 4,             /* int32_t per value; items 118 and 136 give pairs */
  QDM_FUNC_GETDEFAULT = 6,            /* int32_t */
  QDM_FUNC_ENUMITEMNAMES = 7,         /* 128-byte slots of NUL-terminated names in the
                                         environment locale's codeset (UTF-8 when it
                                         names none), cut at a character boundary */
  QDM_FUNC_ENUMITEMNAMESARRAY = 9,    /* PMStringArray of the names, released by the caller */
  QDM_FUNC_ENUMITEMNAMESUNICODE = 10, /* 128-unit slots of UTF-16 names, each ending in 0 */
  QDM_FUNC_COLLECTIVE = 11            /* QDMITEMCOLLECTIVE; itemID is not used */
};
/* Codes 5, 8 and above 11 (above 10 for QKDeviceModeMac) answer QDM_RET_NOTSUPPORTED. */

/* One request of a collective call: the item, its value area (the pItem of a
 * single call) and where its status goes. */
typedef struct {
  int32_t itemID;
  void* pItem;
  int32_t* pResult;
} QDMITEMPAIR;

/* Function code 11: funcID runs on every pair, in order (3, setting, is
 * never collective); each pair's status goes to its pResult, and the call
 * itself answers 0. */
typedef struct {
  uint32_t funcID;
  uint32_t count;
  QDMITEMPAIR* pairs;
  void* reserved; /* never read */
} QDMITEMCOLLECTIVE;

/* Item 119, the custom paper size, for get and set. Sizes in hundredths of
 * a millimetre. On a get the two strings are lent by the library and stay
 * valid until the next get or set of item 119. Item 119's size (code 0) is
 * 32 bytes: provide that much. */
typedef struct {
  const char* paperID;     /* the printing manager's identifier of the paper */
  const char* displayName; /* its name as shown to users */
  uint32_t width;
  uint32_t height;
} QDMCUSTOMPAPERINFO;

/* Item identifiers of QKDeviceMode (the main table). */
enum {
  QDM_ITEM_VERSION = 1,
  QDM_ITEM_QKCARTRIDGE = 3,
  QDM_ITEM_MEDIATYPE = 4,
  QDM_ITEM_PRINTQUALITY = 5,
  QDM_ITEM_AUTOTONECONTROL = 6,
  QDM_ITEM_AUTOTONECONTROLPARAM = 7,
  QDM_ITEM_PHOTOOPTIMIZER = 8,
  QDM_ITEM_ILLUSTRETCH = 9,
  QDM_ITEM_DMPAPERSIZEID = 11,
  QDM_ITEM_EDGETOEDGE = 21,
  QDM_ITEM_EDGETOEDGE_CUTOFF_BORDER = 22,
  QDM_ITEM_EDGETOEDGE_GUARANTEED_ON_PAPER = 23,
  QDM_ITEM_EDGETOEDGE_AVAILABLE_MEDIATYPE = 24,
  QDM_ITEM_3D = 25,
  QDM_ITEM_VIVID = 26,
  QDM_ITEM_EDGETOEDGE_EDGEOVERPRINT = 28,
  QDM_ITEM_HALFTONE = 29,
  QDM_ITEM_COLORMATCHING = 30,
  QDM_ITEM_GAMMATABLE = 31,
  QDM_ITEM_CDRPRINTER = 33,
  QDM_ITEM_CDRPRINT_AVAILABLE_MEDIATYPE = 34,
  QDM_ITEM_MANUFACTURER = 35,
  QDM_ITEM_NOISEREDUCTION = 36,
  QDM_ITEM_USEPRINTERMEDIATYPE = 40,
  QDM_ITEM_DUPLEX = 41,
  QDM_ITEM_DUPLEXUNIT = 42,
  QDM_ITEM_DUPLEXUNIT_MARGINTYPE = 43,
  QDM_ITEM_BINDDIRECT = 44,
  QDM_ITEM_ICCPROFILENAME = 45,
  QDM_ITEM_ICCPROFILETYPE = 46,
  QDM_ITEM_CORRECTIONMODE = 47,
  QDM_ITEM_CDRPRINT_TRAYSIZEINFO = 48,
  QDM_ITEM_PAPERSOURCE = 50,
  QDM_ITEM_GRAYSCALE = 54,
  QDM_ITEM_BINDINGMARGIN = 62,
  QDM_ITEM_CUSTOMPRINTQUALITY = 66,
  QDM_ITEM_COLORMODE = 68,
  QDM_ITEM_DIRECTGRAYSCALE = 69,
  QDM_ITEM_INTENSITY = 70,
  QDM_ITEM_CONTRAST = 71,
  QDM_ITEM_GRAYBALANCE_CYAN = 72,
  QDM_ITEM_GRAYBALANCE_MAGENTA = 73,
  QDM_ITEM_GRAYBALANCE_YELLOW = 74,
  QDM_ITEM_PRINTER_BD = 82,
  QDM_ITEM_MODE_BD = 83,
  QDM_ITEM_ICCPROFILEPATH = 84,
  QDM_ITEM_CDRPRINT_GUIDEMESSAGE = 86,
  QDM_ITEM_CALPATTERNPRINT_VER = 89,
  QDM_ITEM_CALPATTERNPRINT = 90,
  QDM_ITEM_HAGAKIMEDIA_ADDRESSSIDE = 91,
  QDM_ITEM_HAGAKIMEDIA_CONTENTSSIDE = 92,
  QDM_ITEM_LCPM = 96,
  QDM_ITEM_CLEARCOATING = 103,
  QDM_ITEM_RESOLUTION = 104,
  QDM_ITEM_MAGNIFYINGPOWER = 105,
  QDM_ITEM_MEDIA_MARGINTYPE = 118,
  QDM_ITEM_CUSTOMPAPERSIZE = 119,
  QDM_ITEM_CUSTOMPAPERSIZE_MIN = 120,
  QDM_ITEM_CUSTOMPAPERSIZE_MAX = 121,
  QDM_ITEM_GRAYBALANCE_X = 122,
  QDM_ITEM_GRAYBALANCE_Y = 123,
  QDM_ITEM_BRIGHTNESS = 124,
  QDM_ITEM_FILTERID = 125,
  QDM_ITEM_CANCELSAFETYPAPERMARGIN = 126,
  QDM_ITEM_PRODUCTTYPE = 127,
  QDM_ITEM_AUTOMATIC_CUTTING = 128,
  QDM_ITEM_NOSPACESTOPBTM = 129,
  QDM_ITEM_PRINTCENTERED = 130,
  QDM_ITEM_ROTATEPAGE_90DEG = 131,
  QDM_ITEM_FIT_ROLLPAPERWIDTH = 132,
  QDM_ITEM_BANNERPRINTING = 133,
  QDM_ITEM_ROLLPAPERWIDTH = 134,
  QDM_ITEM_ROLLPAPERWIDTH_SIZE = 135,
  QDM_ITEM_PAPERSOURCETYPE = 136,
  QDM_ITEM_PRINTAFTERRECEPTION = 137,
  QDM_ITEM_PRINTPURPOSE = 138,
  QDM_ITEM_SPOTCOLORMENU = 139,
  QDM_ITEM_SPOTCOLORITEMS = 140
};

/* Item identifiers of QKDeviceModeMac (the Mac table). */
enum {
  QDM_MACITEM_MODELID = 1,
  QDM_MACITEM_BACKGROUNDPRINT = 2,
  QDM_MACITEM_DISABLE_PDEGUIDE = 3,
  QDM_MACITEM_ENABLE_PDEGUIDE = 4,
  QDM_MACITEM_PAPERSOURCELIST = 5
};

/* Runs one function code on one item of the main table. pageFormat and
 * printSettings point to the job's objects (a null pointer counts as that
 * object missing). */
int32_t QKDeviceMode(PMPrintSession session, PMPageFormat* pageFormat,
                     PMPrintSettings* printSettings, uint32_t funcID, uint32_t itemID, void* pItem);
/* The same for the Mac table (codes 0 to 10). */
int32_t QKDeviceModeMac(PMPrintSession session, PMPageFormat* pageFormat,
                        PMPrintSettings* printSettings, uint32_t funcID, uint32_t itemID,
                        void* pItem);
/* Whether the queue's printer allows this interface: its PPD has no
 * KLVQExtDDISwitch value, or the value 1 or 2. The interface does not
 * enforce the answer. */
bool QKDeviceModeIsSupported(PMPrintSession session, PMPageFormat pageFormat,
                             PMPrintSettings printSettings);
/* The same, and appType is 1 and the PPD's KLVQExtDDISupportAppType choices
 * include 1. */
bool QKDeviceModeIsSupportedEx(PMPrintSession session, PMPageFormat pageFormat,
                               PMPrintSettings printSettings, int16_t appType);
/* Writes KLVQPDEEnable = flag (0 or 1, else 3) into the job's print
 * settings, where the print dialog reads it; 4 before any controller
 * exists. The first argument is not used. */
int32_t QKDeviceModeEnablePDE(void* unused, uint32_t flag);
/* Answers 0 and changes nothing: the controller lives as long as the process. */
int32_t QKDeviceModeTerminate(void);

/* The six functions' types, for programs that load the library with dlopen. */
typedef int32_t (*QKDeviceModeProc)(PMPrintSession, PMPageFormat*, PMPrintSettings*, uint32_t,
                                    uint32_t, void*);
typedef bool (*QKDeviceModeIsSupportedProc)(PMPrintSession, PMPageFormat, PMPrintSettings);
typedef bool (*QKDeviceModeIsSupportedExProc)(PMPrintSession, PMPageFormat, PMPrintSettings,
                                              int16_t);
typedef int32_t (*QKDeviceModeEnablePDEProc)(void*, uint32_t);
typedef int32_t (*QKDeviceModeTerminateProc)(void);

#ifdef __cplusplus
}
#endif

#endif /* OPTIONHUB_QKDEVICEMODE_H */
