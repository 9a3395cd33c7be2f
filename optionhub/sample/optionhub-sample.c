/*
 * optionhub-sample: a program outside the suite that sets up a print job
 * through the extended device-mode interface, as an application would.
 *
 * It uses nothing of the suite but the printing manager's C interface
 * (platform/printing/pm_c_api.h) and the library, which it loads with
 * dlopen: a session whose current printer is the queue, a page format of
 * its default paper and print settings of its own; the six functions found
 * with dlsym. Then, in this order: the support test (its answer printed;
 * a refusal ends the program unless --force), the program's own print
 * settings (--setting, --duplex), the items set (--set, --custom-paper, in
 * the order given), the items listed (--list), the table of every main
 * item (--table), the job printed (--print).
 *
 * Exit status: 0 done, 1 when a call fails (the call and its status are
 * named) or the support test refuses, 2 for a usage error.
 */
#include <dlfcn.h>
#include <errno.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "optionhub/QKDeviceMode.h"
#include "platform/printing/pm_c_api.h"

/* Functions below hand these values back as their result, and main returns them unchanged as the
   process status. kExitDone doubles as "go on": callers test a result against it and return
   anything else at once. */
enum { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };
/* Each list in Arguments has its own limit of 64, and a 65th entry is refused as a usage error.
   --set and --custom-paper share one list and so one limit. It is an enum constant because C does
   not let a const int size an array inside a struct. */
enum { kMaxRequests = 64 };

static const char kUsage[] =
    "usage: optionhub-sample --queue NAME [--library PATH] [--force]\n"
    "                        [--setting KEY=VALUE]... [--duplex 1|2|3]\n"
    "                        [--set ID=VALUE]... [--custom-paper W H ID NAME]...\n"
    "                        [--list ID...] [--table] [--print FILE] [--help]\n"
    "\n"
    "  --queue NAME          the CUPS queue the job is for\n"
    "  --library PATH        the device-mode library (default: the installed\n"
    "                        QKPrinter/Libraries/libOptionhub2.so)\n"
    "  --force               go on when the support test refuses the printer\n"
    "                        (the interface itself never enforces it)\n"
    "  --setting KEY=VALUE   a print setting of the program's own, set first\n"
    "  --duplex MODE         the duplex mode: 1 none, 2 long edge, 3 short edge\n"
    "  --set ID=VALUE        sets item ID (function code 3) to VALUE\n"
    "  --custom-paper W H ID NAME\n"
    "                        sets the custom paper (item 119): width and height in\n"
    "                        hundredths of a millimetre, paper identifier, name\n"
    "  --list ID...          lists each item: size, count, value, values, names\n"
    "  --table               a table of every main item: its status per function\n"
    "                        code (0 size, 1 count, 2 get, 4 values, 6 default,\n"
    "                        7 names), its value and its values with their names\n"
    "  --print FILE          prints FILE with the job's print objects\n";

/* One request of the command line, run in the order given. */
typedef struct {
  /* Decides which later field is meaningful: value for kSetItem, paper for kCustomPaper. run uses
     it to pick the address it hands to the library, so a new kind needs a branch there as well as
     in parseArguments. */
  enum { kSetItem, kCustomPaper } kind;
  uint32_t itemID;
  int32_t value;
  /* The two strings point into argv and are not copied. */
  QDMCUSTOMPAPERINFO paper;
} Request;

typedef struct {
  const char* queue;
  const char* library;
  bool force;
  /* Whole KEY=VALUE texts, borrowed from argv. parseArguments only checks that an equals sign is
     present; applyOwnSettings does the splitting. */
  const char* settings[kMaxRequests];
  int settingCount;
  uint32_t duplex; /* 0: not given */
  Request requests[kMaxRequests];
  int requestCount;
  uint32_t listed[kMaxRequests];
  int listedCount;
  bool table;
  const char* print;
} Arguments;

/* The six functions, found in the library. */
typedef struct {
  /* The two pointers that share this type differ in the item table they address: the same number
     names a different item in each, for example 5 is the print quality here and the paper source
     list in the Mac table. */
  QKDeviceModeProc deviceMode;
  QKDeviceModeProc deviceModeMac;
  QKDeviceModeIsSupportedProc isSupported;
  QKDeviceModeIsSupportedExProc isSupportedEx;
  QKDeviceModeEnablePDEProc enablePDE;
  QKDeviceModeTerminateProc terminate;
} Interface;

/* The job's print objects. */
typedef struct {
  /* The library holds on to the objects of the first interface call and ignores others passed
     later, so one Job has to serve the whole run. A second one would be printed without the items
     set through the interface. */
  PMPrintSession session;
  PMPageFormat pageFormat;
  PMPrintSettings settings;
} Job;

/* Returns the exit status, so that a caller can report and leave in one statement. The text goes
   to stderr here, whereas --help writes it to stdout as a successful result. */
static int usage(const char* problem) {
  if (problem != NULL) fprintf(stderr, "optionhub-sample: %s\n", problem);
  fputs(kUsage, stderr);
  return kExitUsage;
}

/* A whole decimal number in [min, max]. */
static bool parseNumber(const char* text, long long min, long long max, long long* value) {
  char* end = NULL;
  /* strtoll reports overflow only through errno and leaves errno alone on success, so an old error
     would otherwise make a good number look refused. */
  errno = 0;
  const long long parsed = strtoll(text, &end, 10);
  /* An end equal to text means no digits were read, as with an empty string; a character left at
     end refuses input such as 12x. The output is written only after all tests pass, so a refused
     text leaves the caller's variable as it was. */
  if (errno != 0 || end == text || *end != '\0' || parsed < min || parsed > max) return false;
  *value = parsed;
  return true;
}

/* Walks argv once and fills args with pointers into it, so argv must outlive args. Nothing is
   loaded or contacted yet, which lets a usage error end the program before it has any effect.
   Repeating --queue, --library, --duplex or --print keeps the last value; the list options add up
   in order. */
static int parseArguments(int argc, char** argv, Arguments* args) {
  /* Zeroing gives the defaults that later tests rely on: null for a path not given, 0 for a duplex
     mode not given, and empty lists. */
  memset(args, 0, sizeof *args);
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    /* The number of arguments after this option. An option with too few of them fails its own test
       and falls through to the last branch, which is why that message also speaks of a missing
       value. */
    const int left = argc - i - 1;
    long long number = 0;
    if (strcmp(option, "--help") == 0) {
      fputs(kUsage, stdout);
      exit(kExitDone);
    } else if (strcmp(option, "--queue") == 0 && left >= 1) {
      args->queue = argv[++i];
    } else if (strcmp(option, "--library") == 0 && left >= 1) {
      args->library = argv[++i];
    } else if (strcmp(option, "--force") == 0) {
      args->force = true;
    } else if (strcmp(option, "--setting") == 0 && left >= 1) {
      if (args->settingCount == kMaxRequests || strchr(argv[i + 1], '=') == NULL) {
        return usage("--setting wants KEY=VALUE");
      }
      args->settings[args->settingCount++] = argv[++i];
    } else if (strcmp(option, "--duplex") == 0 && left >= 1) {
      if (!parseNumber(argv[++i], 1, 3, &number)) return usage("--duplex wants 1, 2 or 3");
      args->duplex = (uint32_t)number;
    } else if (strcmp(option, "--set") == 0 && left >= 1) {
      const char* text = argv[++i];
      const char* equals = strchr(text, '=');
      char id[16];
      long long value = 0;
      /* The identifier must leave room for its terminating zero, so at most 15 characters pass. An
         empty one, as in =5, gets through here but is refused by parseNumber below. */
      if (equals == NULL || (size_t)(equals - text) >= sizeof id ||
          args->requestCount == kMaxRequests) {
        return usage("--set wants ID=VALUE");
      }
      memcpy(id, text, (size_t)(equals - text));
      id[equals - text] = '\0';
      if (!parseNumber(id, 0, UINT32_MAX, &number) ||
          !parseNumber(equals + 1, INT32_MIN, UINT32_MAX, &value)) {
        return usage("--set wants ID=VALUE");
      }
      Request* request = &args->requests[args->requestCount++];
      request->kind = kSetItem;
      request->itemID = (uint32_t)number;
      request->value = (int32_t)(uint32_t)value; /* item 4's media IDs are unsigned */
    } else if (strcmp(option, "--custom-paper") == 0 && left >= 4) {
      long long width = 0, height = 0;
      if (!parseNumber(argv[i + 1], 1, UINT32_MAX, &width) ||
          !parseNumber(argv[i + 2], 1, UINT32_MAX, &height) || args->requestCount == kMaxRequests) {
        return usage("--custom-paper wants W H ID NAME");
      }
      Request* request = &args->requests[args->requestCount++];
      request->kind = kCustomPaper;
      request->itemID = QDM_ITEM_CUSTOMPAPERSIZE;
      request->paper.width = (uint32_t)width;
      request->paper.height = (uint32_t)height;
      request->paper.paperID = argv[i + 3];
      request->paper.displayName = argv[i + 4];
      /* Skips the four values; the loop's own increment then moves on to the next option. */
      i += 4;
    } else if (strcmp(option, "--list") == 0 && left >= 1) {
      /* Takes numbers until the next argument that starts with two dashes, so --list 4 5 --table
         lists two items. A single dash does not end the list: -1 is read as an identifier and
         refused by the range. */
      while (i + 1 < argc && strncmp(argv[i + 1], "--", 2) != 0) {
        if (args->listedCount == kMaxRequests ||
            !parseNumber(argv[i + 1], 0, UINT32_MAX, &number)) {
          return usage("--list wants item identifiers");
        }
        args->listed[args->listedCount++] = (uint32_t)number;
        ++i;
      }
    } else if (strcmp(option, "--print") == 0 && left >= 1) {
      args->print = argv[++i];
    } else if (strcmp(option, "--table") == 0) {
      args->table = true;
    } else {
      return usage("unknown option or missing value");
    }
  }
  if (args->queue == NULL) return usage("--queue is required");
  return kExitDone;
}

/* Covers the interface's own codes, including the -1 of a failed refresh, for messages and for the
   bracketed answers of listItem. Statuses of the printing manager are a different set and must not
   be passed here; pmFailed prints those as plain numbers. */
static const char* statusName(int32_t status) {
  switch (status) {
    case QDM_RET_OK:
      return "QDM_RET_OK";
    case QDM_RET_NOTSUPPORTED:
      return "QDM_RET_NOTSUPPORTED";
    case QDM_RET_BADPARAMETER:
      return "QDM_RET_BADPARAMETER";
    case QDM_RET_NOTAVAILABLE:
      return "QDM_RET_NOTAVAILABLE";
    case -1:
      return "refresh failed";
    default:
      return "unknown status";
  }
}

/* A failed call: named with its status; the program ends with 1. */
static int failed(const char* call, uint32_t itemID, int32_t status) {
  fprintf(stderr, "optionhub-sample: %s of item %u answered %d (%s)\n", call, itemID, status,
          statusName(status));
  return kExitFailed;
}

static int pmFailed(const char* call, PMStatus status) {
  fprintf(stderr, "optionhub-sample: %s answered %d\n", call, status);
  return kExitFailed;
}

/* The library's default place: the QKPrinter/Libraries folder of the
 * install folder KELVO_INSTALL_DIR names; without the variable, the
 * library of the build the program was run from (beside it, as the build
 * lays them out), else the installed suite's. */
static const char* defaultLibrary(char* buffer, size_t size) {
  const char* install = getenv("KELVO_INSTALL_DIR");
  /* An empty variable counts as unset; otherwise the path would begin at /QKPrinter. */
  if (install == NULL || *install == '\0') {
    char program[4096];
    /* readlink does not terminate what it writes, so one byte is held back for the zero added
       below. */
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
      program[length] = '\0';
      char* slash = strrchr(program, '/');
      if (slash != NULL) {
        *slash = '\0';
        const int written =
            snprintf(buffer, size, "%s/%s", program, OPTIONHUB_SAMPLE_BUILD_LIBRARY);
        /* The build's library is chosen only if the joined path fitted the buffer and the file can
           be read. Any other outcome falls through to the installed suite, so a program copied out
           of its build folder still finds a default. */
        if (written > 0 && (size_t)written < size && access(buffer, R_OK) == 0) return buffer;
      }
    }
    install = "/usr/share/kelvo";
  }
  snprintf(buffer, size, "%s/QKPrinter/Libraries/libOptionhub2.so", install);
  return buffer;
}

/* Returns true only when all six pointers are filled, so later code calls them without a test. The
   results of dlsym are stored through a void pointer cast because ISO C defines no conversion from
   an object pointer to a function pointer, while POSIX relies on the two having the same form. */
static bool loadInterface(const char* path, Interface* interface) {
  /* RTLD_NOW resolves the library's undefined functions at once, so a missing dependency is
     reported here and not in the middle of a job. RTLD_LOCAL keeps its symbols out of the lookup
     of libraries loaded later. */
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr,
            "optionhub-sample: cannot load %s: %s (the library is looked for in the "
            "QKPrinter/Libraries folder of the install folder KELVO_INSTALL_DIR names, "
            "default /usr/share/kelvo; --library names another)\n",
            path, dlerror());
    return false;
  }
  /* The library stays loaded for the program's life, as its controller does. */
  *(void**)&interface->deviceMode = dlsym(library, "QKDeviceMode");
  *(void**)&interface->deviceModeMac = dlsym(library, "QKDeviceModeMac");
  *(void**)&interface->isSupported = dlsym(library, "QKDeviceModeIsSupported");
  *(void**)&interface->isSupportedEx = dlsym(library, "QKDeviceModeIsSupportedEx");
  *(void**)&interface->enablePDE = dlsym(library, "QKDeviceModeEnablePDE");
  *(void**)&interface->terminate = dlsym(library, "QKDeviceModeTerminate");
  if (interface->deviceMode == NULL || interface->deviceModeMac == NULL ||
      interface->isSupported == NULL || interface->isSupportedEx == NULL ||
      interface->enablePDE == NULL || interface->terminate == NULL) {
    fprintf(stderr, "optionhub-sample: %s lacks a device-mode function\n", path);
    return false;
  }
  return true;
}

/* The single path to the main table for setting, listing and the table. The page format and
   settings go by address, as the interface asks, while the session goes by value. pItem must have
   the type and room that the function code and item call for. */
static int32_t call(const Interface* interface, Job* job, uint32_t funcID, uint32_t itemID,
                    void* pItem) {
  return interface->deviceMode(job->session, &job->pageFormat, &job->settings, funcID, itemID,
                               pItem);
}

/* Lists one item: its size and count, then what get, enumerate and names
 * answer (a status in brackets where the item does not answer). */
static int listItem(const Interface* interface, Job* job, uint32_t itemID) {
  /* Both start at 0 and are needed to size the buffer, so a failure of either ends the listing,
     and with it the program. The answers after them are optional and only change what is printed. */
  int32_t size = 0, count = 0;
  int32_t status = call(interface, job, QDM_FUNC_GETSIZE, itemID, &size);
  if (status != QDM_RET_OK) return failed("get size", itemID, status);
  status = call(interface, job, QDM_FUNC_GETCOUNT, itemID, &count);
  if (status != QDM_RET_OK) return failed("get count", itemID, status);
  printf("item %u: size %d, count %d\n", itemID, size, count);
  /* Room for the largest value the item says it has, and a name per value. */
  const size_t valueBytes = (size_t)(size > 8 ? size : 8) * (size_t)(count > 1 ? count : 1) * 2;
  /* One buffer serves first the current value and then the list. An item of size 4 with 3 values
     gets 8 * 3 * 2 = 48 bytes, where three pairs of int32_t need 24. The zero fill keeps anything
     the library does not write defined. */
  int32_t* values = calloc(1, valueBytes);
  if (values == NULL) return failed("get", itemID, QDM_RET_BADPARAMETER);
  status = call(interface, job, QDM_FUNC_GETITEM, itemID, values);
  if (status == QDM_RET_OK && itemID == QDM_ITEM_CUSTOMPAPERSIZE) {
    const QDMCUSTOMPAPERINFO* paper = (const QDMCUSTOMPAPERINFO*)values;
    /* Printed at once because the two strings are only lent until the next get or set of this
       item. */
    printf("  value: %s \"%s\" %u x %u\n", paper->paperID, paper->displayName, paper->width,
           paper->height);
  } else if (status == QDM_RET_OK && itemID == QDM_ITEM_MAGNIFYINGPOWER) {
    double factor = 0;
    /* The buffer is typed as int32_t, so the double is copied out bytewise; reading it through a
       cast pointer would break C's aliasing rules. */
    memcpy(&factor, values, sizeof factor);
    printf("  value: %g\n", factor);
  } else if (status == QDM_RET_OK) {
    printf("  value:");
    /* Shows a record as its 32-bit numbers, four at most: size 4 prints one, size 16 prints four,
       and so does size 32. */
    for (int i = 0; i < size / 4 && i < 4; ++i) printf(" %d", values[i]);
    printf("\n");
  } else {
    printf("  value: (%s)\n", statusName(status));
  }
  status = call(interface, job, QDM_FUNC_ENUMITEMS, itemID, values);
  if (status == QDM_RET_OK) {
    printf("  values:");
    for (int i = 0; i < count; ++i) printf(" %d", values[i]);
    printf("\n");
  } else {
    printf("  values: (%s)\n", statusName(status));
  }
  free(values);
  PMStringArray names = NULL;
  status = call(interface, job, QDM_FUNC_ENUMITEMNAMESARRAY, itemID, &names);
  if (status == QDM_RET_OK) {
    printf("  names:");
    for (size_t i = 0; i < PMStringArrayGetCount(names); ++i) {
      printf("%s \"%s\"", i == 0 ? "" : ",", PMStringArrayGetStringAtIndex(names, i));
    }
    printf("\n");
    /* The array belongs to the caller once code 9 has answered 0, so it is released only on this
       branch. */
    PMRelease(names);
  } else {
    printf("  names: (%s)\n", statusName(status));
  }
  return kExitDone;
}

/* The main items with their names, in the interface's order. */
static const struct {
  /* Written as a plain number and passed on as the itemID. An item added to the interface's enum
     appears in the table only when a row is added here too. */
  uint32_t id;
  /* The enum's name without its QDM_ITEM_ prefix. The longest have 30 characters, which fits the
     31-wide column of the table. */
  const char* name;
} kMainItems[] = {
    {1, "VERSION"},
    {3, "QKCARTRIDGE"},
    {4, "MEDIATYPE"},
    {5, "PRINTQUALITY"},
    {6, "AUTOTONECONTROL"},
    {7, "AUTOTONECONTROLPARAM"},
    {8, "PHOTOOPTIMIZER"},
    {9, "ILLUSTRETCH"},
    {11, "DMPAPERSIZEID"},
    {21, "EDGETOEDGE"},
    {22, "EDGETOEDGE_CUTOFF_BORDER"},
    {23, "EDGETOEDGE_GUARANTEED_ON_PAPER"},
    {24, "EDGETOEDGE_AVAILABLE_MEDIATYPE"},
    {25, "3D"},
    {26, "VIVID"},
    {28, "EDGETOEDGE_EDGEOVERPRINT"},
    {29, "HALFTONE"},
    {30, "COLORMATCHING"},
    {31, "GAMMATABLE"},
    {33, "CDRPRINTER"},
    {34, "CDRPRINT_AVAILABLE_MEDIATYPE"},
    {35, "MANUFACTURER"},
    {36, "NOISEREDUCTION"},
    {40, "USEPRINTERMEDIATYPE"},
    {41, "DUPLEX"},
    {42, "DUPLEXUNIT"},
    {43, "DUPLEXUNIT_MARGINTYPE"},
    {44, "BINDDIRECT"},
    {45, "ICCPROFILENAME"},
    {46, "ICCPROFILETYPE"},
    {47, "CORRECTIONMODE"},
    {48, "CDRPRINT_TRAYSIZEINFO"},
    {50, "PAPERSOURCE"},
    {54, "GRAYSCALE"},
    {62, "BINDINGMARGIN"},
    {66, "CUSTOMPRINTQUALITY"},
    {68, "COLORMODE"},
    {69, "DIRECTGRAYSCALE"},
    {70, "INTENSITY"},
    {71, "CONTRAST"},
    {72, "GRAYBALANCE_CYAN"},
    {73, "GRAYBALANCE_MAGENTA"},
    {74, "GRAYBALANCE_YELLOW"},
    {82, "PRINTER_BD"},
    {83, "MODE_BD"},
    {84, "ICCPROFILEPATH"},
    {86, "CDRPRINT_GUIDEMESSAGE"},
    {89, "CALPATTERNPRINT_VER"},
    {90, "CALPATTERNPRINT"},
    {91, "HAGAKIMEDIA_ADDRESSSIDE"},
    {92, "HAGAKIMEDIA_CONTENTSSIDE"},
    {96, "LCPM"},
    {103, "CLEARCOATING"},
    {104, "RESOLUTION"},
    {105, "MAGNIFYINGPOWER"},
    {118, "MEDIA_MARGINTYPE"},
    {119, "CUSTOMPAPERSIZE"},
    {120, "CUSTOMPAPERSIZE_MIN"},
    {121, "CUSTOMPAPERSIZE_MAX"},
    {122, "GRAYBALANCE_X"},
    {123, "GRAYBALANCE_Y"},
    {124, "BRIGHTNESS"},
    {125, "FILTERID"},
    {126, "CANCELSAFETYPAPERMARGIN"},
    {127, "PRODUCTTYPE"},
    {128, "AUTOMATIC_CUTTING"},
    {129, "NOSPACESTOPBTM"},
    {130, "PRINTCENTERED"},
    {131, "ROTATEPAGE_90DEG"},
    {132, "FIT_ROLLPAPERWIDTH"},
    {133, "BANNERPRINTING"},
    {134, "ROLLPAPERWIDTH"},
    {135, "ROLLPAPERWIDTH_SIZE"},
    {136, "PAPERSOURCETYPE"},
    {137, "PRINTAFTERRECEPTION"},
    {138, "PRINTPURPOSE"},
    {139, "SPOTCOLORMENU"},
    {140, "SPOTCOLORITEMS"},
};

/* One row per main item: the status of codes 0, 1, 2, 4, 6 and 7, then the
 * value and the values with their names where the item answers them. An
 * item its printer does not offer answers 2 to every code. Records (items
 * 22, 23, 35, 48, 120, 121) show their numbers; pairs (118, 136) show
 * "value:kind"; the custom paper and the profile path show their text. */
static int printItemTable(const Interface* interface, Job* job) {
  printf("%-4s %-31s %-12s %-24s %s\n", "id", "name", "0 1 2 4 6 7", "value", "values (names)");
  /* A refused item does not stop the table: its statuses are the information wanted. Only a failed
     allocation ends it early. */
  for (size_t i = 0; i < sizeof kMainItems / sizeof kMainItems[0]; ++i) {
    const uint32_t id = kMainItems[i].id;
    int32_t size = 0, count = 0;
    int32_t status[6];
    status[0] = call(interface, job, QDM_FUNC_GETSIZE, id, &size);
    status[1] = call(interface, job, QDM_FUNC_GETCOUNT, id, &count);
    /* Room for count values of size bytes, at least a record of 64. */
    const size_t room = (size_t)(size > 64 ? size : 64) * (size_t)(count > 1 ? count : 1);
    int32_t* value = calloc(1, room);
    int32_t* values = calloc(1, room);
    if (value == NULL || values == NULL) {
      free(value);
      free(values);
      return failed("table", id, QDM_RET_BADPARAMETER);
    }
    /* Value and list have separate buffers here, unlike in listItem, because both are printed only
       after every code has been asked. */
    status[2] = call(interface, job, QDM_FUNC_GETITEM, id, value);
    status[3] = call(interface, job, QDM_FUNC_ENUMITEMS, id, values);
    int32_t byDefault = 0;
    status[4] = call(interface, job, QDM_FUNC_GETDEFAULT, id, &byDefault);
    PMStringArray names = NULL;
    status[5] = call(interface, job, QDM_FUNC_ENUMITEMNAMESARRAY, id, &names);
    char text[64] = "";
    if (status[2] == QDM_RET_OK) {
      if (id == QDM_ITEM_MAGNIFYINGPOWER) {
        double factor = 0;
        memcpy(&factor, value, sizeof factor);
        snprintf(text, sizeof text, "%g", factor);
      } else if (id == QDM_ITEM_CUSTOMPAPERSIZE) {
        const QDMCUSTOMPAPERINFO* paper = (const QDMCUSTOMPAPERINFO*)value;
        /* Formatting now also copies the lent identifier into text, cut to 63 characters if need
           be, before anything else asks for this item. */
        snprintf(text, sizeof text, "%s %ux%u", paper->paperID, paper->width, paper->height);
      } else if (id == QDM_ITEM_ICCPROFILEPATH) {
        /* A new file URL object that the caller owns. */
        PMFileURL url = NULL;
        memcpy(&url, value, sizeof url);
        const char* path = PMFileURLGetPath(url);
        const char* base = path != NULL ? strrchr(path, '/') : NULL;
        /* Only the file name is shown, to suit the narrow column. It is copied into text before
           the URL object is released. */
        snprintf(text, sizeof text, "%s", base != NULL ? base + 1 : "?");
        PMRelease(url);
      } else {
        size_t used = 0;
        /* At most five numbers are joined with spaces. Five int32_t of up to 11 characters and
           four spaces make 59, which fits the 64 bytes. snprintf returns the length it wanted, so
           the test on used guards the offset if the limit of five is raised. */
        for (int32_t n = 0; n < size / 4 && n < 5 && used < sizeof text; ++n) {
          used += (size_t)snprintf(text + used, sizeof text - used, "%s%d", n ? " " : "", value[n]);
        }
      }
    }
    printf("%-4u %-31s %d %d %d %d %d %d  %-24s", id, kMainItems[i].name, status[0], status[1],
           status[2], status[3], status[4], status[5], text);
    if (status[3] == QDM_RET_OK) {
      /* For these two items count is the number of pairs, so entry n lies at positions 2n and 2n +
         1: a count of 2 reads four numbers. */
      const bool pairs = id == QDM_ITEM_MEDIA_MARGINTYPE || id == QDM_ITEM_PAPERSOURCETYPE;
      const size_t nameCount = status[5] == QDM_RET_OK ? PMStringArrayGetCount(names) : 0;
      for (int32_t n = 0; n < count; ++n) {
        if (pairs) {
          printf(" %d:%d", values[2 * n], values[2 * n + 1]);
        } else {
          printf(" %d", values[n]);
        }
        /* The names come from a separate call and may be refused or fewer than the values; values
           beyond the last name are printed bare. */
        if ((size_t)n < nameCount) printf(" (%s)", PMStringArrayGetStringAtIndex(names, (size_t)n));
      }
    }
    if (status[4] == QDM_RET_OK) printf("  [default %d]", byDefault);
    printf("\n");
    /* Still null unless code 9 delivered an array, hence the test. */
    if (names != NULL) PMRelease(names);
    free(value);
    free(values);
  }
  return kExitDone;
}

/* Writes straight into the job's settings through the printing manager, without the interface. run
   calls it before the requested items are set, so the items come last and build on these settings.
   The first failure stops it and leaves earlier settings in place. */
static int applyOwnSettings(const Arguments* args, Job* job) {
  for (int i = 0; i < args->settingCount; ++i) {
    char key[256];
    /* Cannot be null, since parseArguments refused texts without an equals sign. The split is at
       the first one, so A=b=c gives key A and value b=c. */
    const char* equals = strchr(args->settings[i], '=');
    const size_t length = (size_t)(equals - args->settings[i]);
    /* An empty key, or one of 256 characters or more, is found only here, after the support test,
       and still counts as a usage error with status 2. */
    if (length == 0 || length >= sizeof key) return usage("--setting wants KEY=VALUE");
    memcpy(key, args->settings[i], length);
    key[length] = '\0';
    const PMStatus status = PMPrintSettingsSetValueText(job->settings, key, equals + 1);
    if (status != kPMNoError) return pmFailed("PMPrintSettingsSetValueText", status);
  }
  if (args->duplex != 0) {
    const PMStatus status = PMSetDuplex(job->settings, args->duplex);
    if (status != kPMNoError) return pmFailed("PMSetDuplex", status);
  }
  return kExitDone;
}

/* Does everything that needs the finished job. The order matters: settings, then items, then the
   listings, which thus show the result, then the printing. Each failure returns at once, so a job
   whose options were not all accepted is never submitted. */
static int run(const Arguments* args, const Interface* interface, Job* job) {
  /* The first interface call of the process, so it is this one that ties the library's controller
     to the job's objects. */
  const bool supported = interface->isSupported(job->session, job->pageFormat, job->settings);
  printf("supported: %s\n", supported ? "yes" : "no");
  if (!supported && !args->force) {
    fprintf(stderr,
            "optionhub-sample: the printer does not support the interface (--force goes on)\n");
    return kExitFailed;
  }
  int result = applyOwnSettings(args, job);
  if (result != kExitDone) return result;
  for (int i = 0; i < args->requestCount; ++i) {
    /* A copy, because args is const while the interface takes a pointer to writable memory. */
    Request request = args->requests[i];
    void* value = request.kind == kCustomPaper ? (void*)&request.paper : (void*)&request.value;
    const int32_t status = call(interface, job, QDM_FUNC_SETITEM, request.itemID, value);
    if (status != QDM_RET_OK) return failed("set", request.itemID, status);
  }
  for (int i = 0; i < args->listedCount; ++i) {
    result = listItem(interface, job, args->listed[i]);
    if (result != kExitDone) return result;
  }
  if (args->table) {
    result = printItemTable(interface, job);
    if (result != kExitDone) return result;
  }
  char name[256] = "";
  double width = 0, height = 0;
  /* Read after the items were set, so the line shows the paper the job now has. It is for
     information only: if either call fails, the line is left out and the run goes on. */
  if (PMPageFormatCopyPaperName(job->pageFormat, name, sizeof name, NULL) == kPMNoError &&
      PMPageFormatGetPaperSize(job->pageFormat, &width, &height) == kPMNoError) {
    printf("paper: %s, %g x %g points\n", name, width, height);
  }
  if (args->print != NULL) {
    int32_t jobID = 0;
    const PMStatus status =
        PMSessionSubmitDocument(job->session, job->settings, job->pageFormat, args->print,
                                "application/octet-stream", &jobID);
    if (status != kPMNoError) return pmFailed("PMSessionSubmitDocument", status);
    printf("job: %d\n", jobID);
  }
  return kExitDone;
}

/* Parses, loads the library, builds the job's objects, and leaves the work to run. The library
   comes before the session, so a wrong path is reported without touching a queue. */
int main(int argc, char** argv) {
  Arguments args;
  int result = parseArguments(argc, argv, &args);
  if (result != kExitDone) return result;
  /* Declared here because defaultLibrary returns a pointer into it, which loadInterface then uses. */
  char library[4096];
  Interface interface;
  if (!loadInterface(args.library != NULL ? args.library : defaultLibrary(library, sizeof library),
                     &interface)) {
    return kExitFailed;
  }
  /* Starts as nulls because the releases at the end run even when a later step failed and some
     objects were never made. */
  Job job = {NULL, NULL, NULL};
  PMStatus status = PMCreateSession(&job.session);
  if (status == kPMNoError) status = PMSessionSetCurrentPrinter(job.session, args.queue);
  if (status != kPMNoError) {
    /* Also reached when the session itself could not be created; the printed status tells the
       cases apart. */
    fprintf(stderr, "optionhub-sample: no queue \"%s\" (status %d)\n", args.queue, status);
    result = kExitFailed;
  } else if ((status = PMSessionCreateDefaultPageFormat(job.session, &job.pageFormat)) !=
                 kPMNoError ||
             (status = PMCreatePrintSettings(&job.settings)) != kPMNoError) {
    result = pmFailed("making the job's print objects", status);
  } else {
    result = run(&args, &interface, &job);
  }
  /* Every path after the job's declaration ends here. The interface must not be called any more
     from this point, since its controller was made from these objects. */
  PMRelease(job.settings);
  PMRelease(job.pageFormat);
  PMRelease(job.session);
  return result;
}
