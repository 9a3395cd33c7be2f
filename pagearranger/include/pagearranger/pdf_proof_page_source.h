// The job's PDF for the proof image, drawn by the graphics layer.
//
// A page's bounds are its crop box and its media box is its media box, both
// in the page's own coordinates (its /Rotate not applied), as the proof
// image's page points are. Like the proof image it is used on one thread.
// The document may be shared: the placed pages of one job hand theirs to
// the proof image without opening the job again for every page.
#pragma once

#include <memory>
#include <string>

#include "pagearranger/proof_image.h"
#include "platform/graphics/pdf_document.h"

namespace pagearranger {

class PdfProofPageSource : public ProofPageSource {
 public:
  explicit PdfProofPageSource(platform::PdfDocument document)
      : document_(std::make_shared<const platform::PdfDocument>(std::move(document))) {}
  // A shared document; none (null) has no pages.
  explicit PdfProofPageSource(std::shared_ptr<const platform::PdfDocument> document)
      : document_(std::move(document)) {}

  int pageCount() const override { return document_ ? document_->pageCount() : 0; }
  std::optional<platform::ui::Rect> pageBounds(int page) const override;
  std::optional<platform::ui::Rect> mediaBox(int page) const override;
  // The page scaled and moved as the request says onto the whole bitmap,
  // antialiased; an empty buffer when the layer refuses or fails.
  platform::PixelBuffer render(const ProofPageRender& request) const override;
  std::string renderFailure() const override { return renderFailure_; }

 private:
  std::shared_ptr<const platform::PdfDocument> document_;
  mutable std::string renderFailure_;
};

}  // namespace pagearranger
