// Which back end serves a queue or a set of media-database files. All three
// accessor factories choose by these rules.
#pragma once

#include "platform/printing/cups_ppd.h"

namespace accessors {

enum class Backend {
  MediaDatabase,  // the media database (NewAccessor, POPHeaderAccessor, MDNAccessor)
  CommandTables,  // the command tables (ComComAccessorInterface; the null header object;
                  // names from the localized strings framework)
};

// By the PPD: the attribute KLVQParamModuleType, read as a decimal number
// (leading digits), selects the media database when it is 2; any other
// number, no value, no attribute or no PPD selects the command tables.
Backend backendForPPD(ppd_file_t* ppd);

// By the arguments of the file and image overloads: a file list that is
// given selects the media database; an image alone does not.
Backend backendForFiles(const char** files);

}  // namespace accessors
