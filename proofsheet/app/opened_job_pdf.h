// A job's PDF as the intake read it, off the main thread when windows draw
// in the background: the document with the preview copy its orientation
// asks for, or why it cannot be previewed. Everything the intake reads of
// the file is read here, once: the main loop takes the job in from it
// without opening, reading or rewriting the file again.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/pdf_document.h"
#include "proofsheet/layout/ZEPPVData.h"

namespace proofsheet {

struct OpenedJobPdf {
  std::shared_ptr<const platform::PdfDocument> document;
  // The preview copy turned for the orientation the job's options ask for;
  // none when they ask for no turn.
  std::optional<ZEPPVData::TurnedCopy> turned;
  std::string failure;
};

}  // namespace proofsheet
