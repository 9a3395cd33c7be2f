// What Proofsheet --dump documents prints of a preview document.
#pragma once

#include <string>

#include "platform/core/value.h"

namespace proofsheet {

class ZEPPVDocument;

// The document's job values: "name", "pages", "paperRect" and "pageRect"
// ([x, y, width, height], points), "hwMargins" ([top, left, bottom,
// right]), "maxCustomPaperHeight", "minCustomPaperHeight",
// "orientationRequested", "printDataBytes" (-1 when none was read),
// "applicationColorMatching", "sourceProfile" (empty when none),
// "spoolDeleted", "unitMode", "iccProfileMode".
platform::Dictionary describeDocument(const ZEPPVDocument& document);

// "document N:" and one "  key: value" line each, or one JSON object
// {"document": N, ...} on a line.
std::string dumpDocument(const ZEPPVDocument& document, long number, bool json);

}  // namespace proofsheet
