// The dialog's summary as lines to show: of each panel, in panel order, its
// entries in the order its "Summary Display Order" lists them (an entry the
// list names but the panel left out is skipped).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace platform {

struct SummaryPanel {
  std::string panel;  // the panel's name (its kind when it has none)
  std::vector<std::pair<std::string, std::string>> entries;  // option, choice
};

// summary is PrintDialog::summary(): panel name -> that panel's summaryInfo.
std::vector<SummaryPanel> orderedSummary(const Dictionary& summary);

}  // namespace platform
