// What the image data of a placed page holds in both applications: the
// PDF page it draws from and its rectangles. The preview's and the free
// layout's image-data records derive from it and add their own renderings,
// requests and modes; a copy of either starts with copyPageFrom().
#pragma once

#include <cstdint>
#include <memory>

#include "pagekit/page_geometry.h"
#include "platform/graphics/pdf_document.h"

namespace pagekit {

class PageImageRecord {
 public:
  const Rect& paperRect() const { return paperRect_; }
  const Rect& pageRect() const { return pageRect_; }
  const Rect& contentRect() const { return contentRect_; }
  const std::shared_ptr<const platform::PdfDocument>& pdfRep() const { return pdfRep_; }
  std::int64_t drawPage() const { return drawPage_; }

 protected:
  PageImageRecord() = default;
  ~PageImageRecord() = default;
  PageImageRecord(const PageImageRecord&) = delete;
  PageImageRecord& operator=(const PageImageRecord&) = delete;

  // The other record's rectangles, PDF (shared, not re-read) and page.
  void copyPageFrom(const PageImageRecord& other) {
    paperRect_ = other.paperRect_;
    pageRect_ = other.pageRect_;
    contentRect_ = other.contentRect_;
    pdfRep_ = other.pdfRep_;
    drawPage_ = other.drawPage_;
  }

  // The paper, the page proper on it, and the ink the page shows.
  Rect paperRect_;
  Rect pageRect_;
  Rect contentRect_;
  // The job's PDF, opened once and shared by every page record.
  std::shared_ptr<const platform::PdfDocument> pdfRep_;
  std::int64_t drawPage_ = 0;
};

}  // namespace pagekit
