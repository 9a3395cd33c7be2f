// The largest page a queue prints: its largest paper at its highest
// resolution, from the queue's PPD. A raster page's size comes from the job
// (any client can send raster), so the filter holds every page to it.
#pragma once

#include <cups/raster.h>

#include <optional>

namespace dotpress2s {

struct PageLimits {
  unsigned maxWidth = 0;   // pixels across
  unsigned maxHeight = 0;  // lines
  bool holds(const cups_page_header2_t& page) const {
    return page.cupsWidth <= maxWidth && page.cupsHeight <= maxHeight;
  }
};

// From the PPD at path: the widest and the longest of its paper sizes (the
// largest custom size too, when it takes custom sizes), each rounded up to
// whole pixels at the largest horizontal and vertical resolution its
// Resolution choices (or its DefaultResolution) name. Nothing when the PPD
// cannot be read or names no paper size or no resolution.
std::optional<PageLimits> pageLimitsFromPPD(const char* path);

}  // namespace dotpress2s
