// The spot-colour search's bands drawn by the graphics layer, each band with
// a document no other thread is using.
#include "proofsheet/pdf_spot_colour_band_renderer.h"

namespace proofsheet {

PdfSpotColourBandRenderer::PdfSpotColourBandRenderer(platform::PdfDocument document)
    : boxes_(std::move(document)) {}

int PdfSpotColourBandRenderer::pageCount() const { return boxes_.pageCount(); }

std::optional<SpotColourBandRenderer::BoxSize> PdfSpotColourBandRenderer::mediaBoxSize(
    int page) const {
  if (page < 0 || page >= boxes_.pageCount()) return std::nullopt;
  const auto& media = boxes_.page(page).mediaBox;
  if (!media) return std::nullopt;
  return BoxSize{media->width(), media->height()};
}

// Returns an empty buffer when the page is out of range, has no media box, or cannot be opened or
// rendered. bandHasSpotColour then finds the wrong dimensions and counts the band as having no
// spot colour.
platform::PixelBuffer PdfSpotColourBandRenderer::renderBand(const SpotColourBand& band) const {
  const auto media = (band.page >= 0 && band.page < boxes_.pageCount())
                         ? boxes_.page(band.page).mediaBox
                         : std::nullopt;
  if (!media) return {};
  platform::RenderRequest request;
  request.width = band.width;
  request.height = band.height;
  // The translation has to come before the scaling because offsetY is in page points. With minY
  // 10, offsetY 72 and scaleY 2, a page y of 118 becomes (118 - 82) * 2 = 72.
  request.transform =
      platform::AffineTransform::translation(-media->minX(), -media->minY() - band.offsetY)
          .then(platform::AffineTransform::scale(band.scaleX, band.scaleY));
  // Smoothed edges would blend the spot colour with its surroundings and could push a pixel
  // outside the match range.
  request.antialias = false;
  request.format = platform::PixelFormat::RGBX8;

  auto document = borrowDocument();
  if (!document) return {};
  auto bitmap = document->render(band.page, request);
  // Given back before the result is checked, so a failed render does not lose the document.
  giveBack(std::move(document));
  if (!bitmap) return {};
  return std::move(bitmap->mutablePixels());
}

// The caller owns the document until giveBack, so the list holds only idle ones.
std::unique_ptr<platform::PdfDocument> PdfSpotColourBandRenderer::borrowDocument() const {
  {
    std::lock_guard lock(mutex_);
    if (!freeDocuments_.empty()) {
      auto document = std::move(freeDocuments_.back());
      freeDocuments_.pop_back();
      return document;
    }
  }
  // Opened outside the lock: other bands keep borrowing meanwhile.
  auto opened = platform::PdfDocument::open(boxes_.bytes(), boxes_.limits());
  if (!opened) return nullptr;
  return std::make_unique<platform::PdfDocument>(std::move(opened.value()));
}

void PdfSpotColourBandRenderer::giveBack(std::unique_ptr<platform::PdfDocument> document) const {
  std::lock_guard lock(mutex_);
  freeDocuments_.push_back(std::move(document));
}

}  // namespace proofsheet
