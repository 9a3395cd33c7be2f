/*
 * Answers the proof image's questions about page boxes and its render requests from the shared
 * document, converting rectangles and bitmaps on the way. Each method defined here checks the page
 * against pageCount() first; that is 0 without a document, so a null document_ is not
 * dereferenced.
 */
#include "shared_pdf_page_source.h"

namespace pagearranger {

namespace {

std::optional<platform::ui::Rect> uiRect(const std::optional<platform::PdfRect>& box) {
  if (!box) return std::nullopt;
  return proofsheet::fromPdfRect(*box);
}

}  // namespace

std::optional<platform::ui::Rect> SharedPdfPageSource::pageBounds(int page) const {
  if (page < 0 || page >= pageCount()) return std::nullopt;
  return uiRect(document_->page(page).cropBox);
}

std::optional<platform::ui::Rect> SharedPdfPageSource::mediaBox(int page) const {
  if (page < 0 || page >= pageCount()) return std::nullopt;
  return uiRect(document_->page(page).mediaBox);
}

platform::PixelBuffer SharedPdfPageSource::render(const ProofPageRender& request) const {
  if (request.page < 0 || request.page >= pageCount()) return {};
  platform::RenderRequest pageRequest;
  pageRequest.width = request.width;
  pageRequest.height = request.height;
  pageRequest.format = request.format;
  // Scaled first, then moved, so the origin itself is not scaled: with scaleX 2 and originX 10, x
  // = 5 lands at 20.
  pageRequest.transform = platform::AffineTransform::scale(request.scaleX, request.scaleY)
                              .then(platform::AffineTransform::translation(request.originX,
                                                                           request.originY));
  auto bitmap = document_->render(request.page, pageRequest);
  if (!bitmap) return {};
  return std::move(bitmap->mutablePixels());
}

}  // namespace pagearranger
