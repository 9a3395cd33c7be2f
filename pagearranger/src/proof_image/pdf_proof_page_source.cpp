// The proof image's pages drawn through PdfDocument::render.
#include "pagearranger/pdf_proof_page_source.h"

namespace pagearranger {

// Draws pages of a PDF document into pixel buffers for the proof image and answers questions about
// their boxes. Page numbers start at zero, and one outside the document gives an empty answer.
// Each render that reaches the document replaces the error text in renderFailure_, so a caller who
// gets an empty buffer can ask for the reason.
std::optional<platform::ui::Rect> PdfProofPageSource::pageBounds(int page) const {
  if (page < 0 || page >= pageCount()) return std::nullopt;
  return document_->page(page).cropBox;
}

std::optional<platform::ui::Rect> PdfProofPageSource::mediaBox(int page) const {
  if (page < 0 || page >= pageCount()) return std::nullopt;
  return document_->page(page).mediaBox;
}

platform::PixelBuffer PdfProofPageSource::render(const ProofPageRender& request) const {
  if (request.page < 0 || request.page >= pageCount()) return {};
  platform::RenderRequest layerRequest;
  layerRequest.width = request.width;
  layerRequest.height = request.height;
  layerRequest.format = request.format;
  // Scaling comes before the shift, so originX and originY are output pixels and are not scaled
  // themselves.
  layerRequest.transform = platform::AffineTransform::scale(request.scaleX, request.scaleY)
                               .then(platform::AffineTransform::translation(request.originX,
                                                                            request.originY));
  auto bitmap = document_->render(request.page, layerRequest);
  renderFailure_ = bitmap ? std::string() : bitmap.message();
  if (!bitmap) return {};
  return std::move(bitmap->mutablePixels());
}

}  // namespace pagearranger
