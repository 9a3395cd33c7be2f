// The boxes of a PDF's first page without opening the whole document: for a
// reader that needs the first page's size only (the print preview's job
// intake), where PdfDocument::open would read every page with both
// libraries. The boxes follow PdfDocument's rules (the crop box cut to the
// media box, the art box falling back to the crop box); /Rotate is the
// page's own (inherited) value as a multiple of 90 from 0 to 270.
#pragma once

#include <filesystem>

#include "platform/core/result.h"
#include "platform/graphics/graphics_limits.h"
#include "platform/graphics/pdf_document.h"

namespace platform {

// Fails, naming the file, when it is larger than the limit, is no PDF, is
// encrypted or has no page.
Result<PdfPageBoxes> readFirstPageBoxes(const std::filesystem::path& path,
                                        const GraphicsLimits& limits = {});

}  // namespace platform
