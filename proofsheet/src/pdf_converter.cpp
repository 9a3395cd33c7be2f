/*
 * Rewrites a PDF held in memory with its pages turned by a quarter or a half. The source bytes
 * stay with the converter, and the document is opened from them on first need. Rotating draws the
 * pages into a writer and returns a shared buffer that is still empty: releaseToConverter must
 * follow, as it finishes the writer and appends the bytes to that same buffer.
 */
#include "proofsheet/pdf_converter.h"

#include "platform/core/file_io.h"

namespace proofsheet {

using platform::AffineTransform;
using platform::PdfRect;

std::unique_ptr<ZEPPVPDFConverter> ZEPPVPDFConverter::initWithURL(
    const std::filesystem::path& path) {
  if (path.empty()) {
    return nullptr;
  }
  auto contents = platform::readFile(path, platform::GraphicsLimits{}.maxDocumentBytes);
  if (!contents) {
    return nullptr;
  }
  return initWithData(&contents.value());
}

std::unique_ptr<ZEPPVPDFConverter> ZEPPVPDFConverter::initWithData(
    const std::vector<std::uint8_t>* data) {
  if (!data) {
    return nullptr;
  }
  auto converter = std::make_unique<ZEPPVPDFConverter>();
  converter->pdfData_ = std::make_shared<const std::vector<std::uint8_t>>(*data);
  return converter;
}

// A failed open leaves the cache empty, so this returns null and the next call tries again.
platform::PdfDocument* ZEPPVPDFConverter::currentPDFRef() {
  if (!pdfRef_ && pdfData_) {
    auto document = platform::PdfDocument::open(pdfData_);
    if (document) {
      pdfRef_.emplace(std::move(document.value()));
    }
  }
  return pdfRef_ ? &*pdfRef_ : nullptr;
}

platform::PdfWriter* ZEPPVPDFConverter::destinationContext() {
  if (!pdfContext_) {
    dstData_ = std::make_shared<std::vector<std::uint8_t>>();
    pdfContext_ = std::make_unique<platform::PdfWriter>();
  }
  return pdfContext_.get();
}

ZEPPVPDFConverter::Buffer ZEPPVPDFConverter::createRotateDateWithMode(int mode) {
  // Dropping both gives each run its own writer and buffer, so a caller still holding an earlier
  // result keeps it unchanged.
  pdfContext_.reset();
  dstData_.reset();
  platform::PdfDocument* source = currentPDFRef();
  platform::PdfWriter* output = destinationContext();
  if (source && output) {
    for (int page = 0; page < source->pageCount(); ++page) {
      const auto& mediaBox = source->page(page).mediaBox;
      if (!mediaBox) {
        continue;  // a page without a usable box cannot be placed
      }
      output->beginPage(madiaBoxWithMode(mode, *mediaBox));
      output->concat(placementWithMode(mode, *mediaBox));
      (void)output->drawPage(*source, page);
      output->endPage();
    }
  }
  return dstData_;
}

void ZEPPVPDFConverter::releaseToConverter() {
  pdfRef_.reset();
  if (pdfContext_) {
    auto finished = pdfContext_->finish();
    if (finished && dstData_) {
      dstData_->insert(dstData_->end(), finished->begin(), finished->end());
    }
    pdfContext_.reset();
  }
}

PdfRect ZEPPVPDFConverter::madiaBoxWithMode(int mode, const PdfRect& box) {
  if (mode == kLeft || mode == kRight) {
    return platform::geometry::makeRect(box.minX(), box.minY(), box.height(), box.width());
  }
  return box;
}

// Takes the output box, already swapped for quarter turns, with its corner as the origin. A 200 by
// 300 page turned kLeft has w = 300, so (0, 0) goes to (300, 0) and (200, 300) to (0, 200).
AffineTransform ZEPPVPDFConverter::affineTransformWithMode(int mode, const PdfRect& box) {
  const double w = box.width();
  const double h = box.height();
  switch (mode) {
    case kLeft: return {0, 1, -1, 0, w, 0};
    case kRight: return {0, -1, 1, 0, 0, h};
    case kReverse: return {-1, 0, 0, -1, w, h};
    default: return {};
  }
}

// The turn assumes a corner at the origin, so the box is moved there first and back afterwards.
AffineTransform ZEPPVPDFConverter::placementWithMode(int mode, const PdfRect& sourceBox) {
  const PdfRect outputBox = madiaBoxWithMode(mode, sourceBox);
  return AffineTransform::translation(-sourceBox.minX(), -sourceBox.minY())
      .then(affineTransformWithMode(mode, outputBox))
      .then(AffineTransform::translation(outputBox.minX(), outputBox.minY()));
}

}  // namespace proofsheet
