// The one place where the suite includes CUPS's PPD interface.
//
// CUPS marks its PPD functions deprecated, yet the queue's PPD file is where
// this driver suite keeps its configuration, so it reads PPDs on purpose.
// Every file of the suite includes this header instead of <cups/ppd.h> and
// calls the thin wrappers below, so the deprecation warnings are silenced here
// and nowhere else (a warning elsewhere means someone bypassed this header).
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

#include <cstddef>
#include <ctime>
#include <memory>

namespace platform::ppd {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

inline ppd_file_t* openFile(const char* path) { return ppdOpenFile(path); }
inline void close(ppd_file_t* ppd) { ppdClose(ppd); }
inline ppd_status_t lastError(int* line) { return ppdLastError(line); }
inline const char* errorString(ppd_status_t status) { return ppdErrorString(status); }

inline ppd_attr_t* findAttr(ppd_file_t* ppd, const char* name, const char* selector) {
  return ppdFindAttr(ppd, name, selector);
}
inline ppd_attr_t* findNextAttr(ppd_file_t* ppd, const char* name, const char* selector) {
  return ppdFindNextAttr(ppd, name, selector);
}
// An attribute's selector ("RGB16.1." in "*cupsICCProfile RGB16.1./..."),
// which libcups keeps in the field it names spec.
inline const char* selectorOf(const ppd_attr_t& attr) { return attr.spec; }
inline ppd_option_t* findOption(ppd_file_t* ppd, const char* keyword) {
  return ppdFindOption(ppd, keyword);
}
inline ppd_choice_t* findChoice(ppd_option_t* option, const char* choice) {
  return ppdFindChoice(option, choice);
}
inline ppd_choice_t* findMarkedChoice(ppd_file_t* ppd, const char* keyword) {
  return ppdFindMarkedChoice(ppd, keyword);
}
inline void markDefaults(ppd_file_t* ppd) { ppdMarkDefaults(ppd); }
inline int markOption(ppd_file_t* ppd, const char* keyword, const char* choice) {
  return ppdMarkOption(ppd, keyword, choice);
}
inline ppd_size_t* pageSize(ppd_file_t* ppd, const char* name) { return ppdPageSize(ppd, name); }
inline int localize(ppd_file_t* ppd) { return ppdLocalize(ppd); }
inline ppd_coption_t* findCustomOption(ppd_file_t* ppd, const char* keyword) {
  return ppdFindCustomOption(ppd, keyword);
}
// How many options' marked choices conflict (ppdConflicts); each such
// option's `conflicted` flag is set.
inline int conflicts(ppd_file_t* ppd) { return ppdConflicts(ppd); }
// The PPD's options in order, groups and subgroups included.
inline ppd_option_t* firstOption(ppd_file_t* ppd) { return ppdFirstOption(ppd); }
inline ppd_option_t* nextOption(ppd_file_t* ppd) { return ppdNextOption(ppd); }
// A queue's PPD from the default scheduler (cupsGetPPD3): an empty path makes
// a new temporary file (or a link to the scheduler's own file) and names it.
inline http_status_t fetchPrinterPPD(const char* queue, time_t* modified, char* path,
                                     std::size_t size) {
  return cupsGetPPD3(CUPS_HTTP_DEFAULT, queue, modified, path, size);
}

#pragma GCC diagnostic pop

// Closes the PPD when it goes out of scope.
struct Closer {
  void operator()(ppd_file_t* ppd) const {
    if (ppd != nullptr) close(ppd);
  }
};
using File = std::unique_ptr<ppd_file_t, Closer>;

// Opens a PPD file; null when it is missing, unreadable or malformed.
inline File open(const char* path) { return File(path != nullptr ? openFile(path) : nullptr); }

}  // namespace platform::ppd
