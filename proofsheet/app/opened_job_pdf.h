// A job's PDF as the intake opened it, off the main thread when windows
// draw in the background: the document, or why it cannot be previewed.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/pdf_document.h"

namespace proofsheet {

struct OpenedJobPdf {
  std::shared_ptr<const platform::PdfDocument> document;
  std::string failure;
};

}  // namespace proofsheet
