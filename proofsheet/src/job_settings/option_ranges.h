// The job's options that the preview reads as numbers, checked before the
// job is read: a value that is not a finite number, or lies outside what the
// queue's PPD allows, would otherwise make a roll section or a page scale
// far beyond any paper the printer takes; copies and page ranges the
// scheduler would refuse when the job is printed again, or print otherwise
// than the confirmation says. Such an option is treated as if
// the job had not given it (its default is used), and reported.
#pragma once

#include <cups/ppd.h>

#include <map>
#include <string>
#include <vector>

namespace proofsheet {

struct RefusedOption {
  std::string key;
  std::string value;
  std::string reason;  // "not a finite number", "outside 0 to 1800000"

  // "KEY=VALUE (REASON)"
  std::string text() const { return key + "=" + value + " (" + reason + ")"; }
};

// The options of `options` (name -> value) that are out of range; the
// bounds come from the PPD's custom page size limits (none without a PPD:
// then only finiteness and signs are checked). In the order of `options`.
std::vector<RefusedOption> outOfRangeOptions(const std::map<std::string, std::string>& options,
                                             const ppd_file_t* ppd);

}  // namespace proofsheet
