// The proof image's view of a job's PDF that the placed pages share: the
// preview image data hands its representation to the proof image through
// it, without opening the job again for every page.
#pragma once

#include "pagearranger/layout/ZEPFLPreviewImageData.h"
#include "pagearranger/proof_image.h"

namespace pagearranger {

class SharedPdfPageSource : public ProofPageSource {
 public:
  explicit SharedPdfPageSource(PdfRepresentation document) : document_(std::move(document)) {}

  int pageCount() const override { return document_ ? document_->pageCount() : 0; }
  // The crop box and the media box in the page's own coordinates.
  std::optional<platform::ui::Rect> pageBounds(int page) const override;
  std::optional<platform::ui::Rect> mediaBox(int page) const override;
  // The page drawn as the request says; empty when it cannot be drawn.
  platform::PixelBuffer render(const ProofPageRender& request) const override;

 private:
  PdfRepresentation document_;
};

}  // namespace pagearranger
