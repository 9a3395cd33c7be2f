// The preview image data of one placed page: the PDF page it draws from and
// its rectangles (paper, page proper, ink). The job's bytes are read once
// into one PdfDocument that all pages of the job share. The cached
// rendering and its drawing come with the layout window.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/pdf_document.h"
#include "proofsheet/common/page_geometry.h"

namespace pagearranger {

using proofsheet::Point;
using proofsheet::Rect;
using proofsheet::Size;
using PdfRepresentation = std::shared_ptr<const platform::PdfDocument>;

class ZEPFLPreviewImageData {
 public:
  // The page's media box as both paper and page rectangle; zero rectangles
  // for a page without a usable box.
  static std::unique_ptr<ZEPFLPreviewImageData> initWithPDFRep(PdfRepresentation rep,
                                                               std::int64_t page);
  // The same rectangles, representation and page; modes and rendering as new.
  std::unique_ptr<ZEPFLPreviewImageData> copy() const;

  const Rect& paperRect() const { return paperRect_; }
  const Rect& pageRect() const { return pageRect_; }
  void setPageRect(const Rect& rect) { pageRect_ = rect; }
  const Rect& contentRect() const { return contentRect_; }
  const PdfRepresentation& pdfRep() const { return pdfRep_; }
  std::int64_t drawPage() const { return drawPage_; }
  // 0: drawing refers to the paper rectangle; 1: to the page rectangle.
  std::int64_t pageImageMode() const { return pageImageMode_; }
  void setPageImageMode(std::int64_t mode) { pageImageMode_ = mode; }

 private:
  Rect paperRect_;
  Rect pageRect_;
  Rect contentRect_;
  PdfRepresentation pdfRep_;
  std::int64_t drawPage_ = 0;
  std::int64_t pageImageMode_ = 0;
};

}  // namespace pagearranger
