// What `Proofsheet --dump layout` prints of a document's layout model: the
// paper type and roll width, the cut lines, each virtual paper (its place,
// transform and draw size) and each page record (its source page, rotation,
// mirror, draw rectangle, transform into it and content box).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "proofsheet/layout/ZEPPVData.h"

namespace proofsheet {

platform::Value layoutDumpValue(ZEPPVData& model, std::string_view name);
// "layout:" and indented "key: value" lines, one line per paper and per
// page; or the value as one JSON object on a line.
std::string dumpLayout(ZEPPVData& model, std::string_view name, bool json);

}  // namespace proofsheet
