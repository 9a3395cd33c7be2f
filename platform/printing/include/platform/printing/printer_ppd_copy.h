// A queue's PPD kept as a private local copy that is fetched again only when
// the scheduler says the queue's PPD changed.
//
// refresh() asks the scheduler whether the queue's PPD changed since the copy
// was fetched (cupsGetPPD3 with a modification time, sent as
// If-Modified-Since). The scheduler compares whole seconds and reports a
// change only for a file modified after the time asked about, so a PPD
// replaced in the very second of the last fetch would go unseen; the copy
// therefore asks about the second before its fetch began. A PPD modified in
// that second is then fetched again at each refresh until a fetch begins in a
// later second, which costs a few fetches and never misses a change. Every
// replacement of the file, and every change of queue, counts one generation
// up, so readers that opened the file can tell whether theirs is still the
// queue's PPD. The copy's modification time is when its fetch began, so the
// first refresh of a later process asks about a copy left in the cache the
// same way instead of fetching the whole PPD again.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace platform {

class PrinterPPDCopy {
 public:
  struct Copy {
    std::filesystem::path path;  // <userCacheDir>/ppd/<queue>.ppd
    std::uint64_t generation;    // changes with every replacement of the file
  };

  // Brings the copy up to date with the queue's PPD (fetched whole the first
  // time, for another queue, or when the scheduler reports a change). A
  // failure when the ID cannot name a queue, the queue is unknown or has no
  // PPD, or the copy cannot be written; the copy is then forgotten, so the
  // next refresh fetches whole.
  Result<Copy> refresh(std::string_view printerID);

  // The generation of the last successful refresh (0 before any).
  std::uint64_t generation() const { return generation_; }

 private:
  std::string printerID_;
  std::filesystem::path path_;
  time_t fetchedAt_ = 0;  // when the fetch of the copy began
  std::uint64_t generation_ = 0;
};

}  // namespace platform
