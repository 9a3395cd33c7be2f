// The spot-colour search's bands drawn from a PDF by the graphics layer.
//
// The search renders several bands at once on its worker threads, and
// Poppler's objects must not be used by two threads at a time, so every band
// borrows a PdfDocument of its own over the job's shared bytes: documents
// are opened as threads need them and lent again to later bands, never to
// two bands at once.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/graphics/pdf_document.h"
#include "proofsheet/spot_colour_data.h"

namespace proofsheet {

class PdfSpotColourBandRenderer : public SpotColourBandRenderer {
 public:
  // Takes a document of the job for the page boxes; the bands are drawn by
  // further documents over its bytes, opened with its limits.
  explicit PdfSpotColourBandRenderer(platform::PdfDocument document);

  int pageCount() const;
  std::optional<BoxSize> mediaBoxSize(int page) const override;
  // The band drawn without antialiasing: the media box's bottom-left corner
  // moved to the origin, down by the band's offset, then scaled. An empty
  // buffer when the page cannot be drawn.
  platform::PixelBuffer renderBand(const SpotColourBand& band) const override;

 private:
  // A document no other band is using, opened when none is free; nothing
  // when the bytes cannot be opened again.
  std::unique_ptr<platform::PdfDocument> borrowDocument() const;
  void giveBack(std::unique_ptr<platform::PdfDocument> document) const;

  // Its page boxes only (plain values read when it opened); it never draws.
  platform::PdfDocument boxes_;
  mutable std::mutex mutex_;
  mutable std::vector<std::unique_ptr<platform::PdfDocument>> freeDocuments_;
};

}  // namespace proofsheet
