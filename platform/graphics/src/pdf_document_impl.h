// What a PdfDocument holds: the shared bytes, Poppler's document and
// qpdf's view of the same bytes. The writer and the scanner of this library
// reach qpdf's pages through it.
#pragma once

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/pdf_document.h"

namespace platform {

struct PdfDocument::Impl {
  Bytes bytes;
  GraphicsLimits limits;
  // Shared with writers that placed its pages: a form XObject copied from it
  // reads its content from this document when the writer finishes.
  std::shared_ptr<QPDF> qpdf;
  std::vector<QPDFObjectHandle> qpdfPages;
  // What Poppler reads when it is not the bytes themselves: qpdf's copy of
  // a damaged file or of one numbering its objects too high (see
  // pdf_document.cpp). Poppler reads its bytes in place, so they live here.
  std::shared_ptr<Buffer> popplerCopy;
  std::unique_ptr<poppler::document> poppler;
  std::vector<std::unique_ptr<poppler::page>> popplerPages;
  std::vector<PdfPageBoxes> boxes;
  // The form XObject of each page of several content streams, made on
  // first use by a writer (qpdf joins the streams); a writer makes the
  // form of a page of one stream in its own document.
  std::vector<std::optional<QPDFObjectHandle>> forms;
};

namespace graphics_detail {

// Draws a page of the document as the request asks (see page_render.cpp).
Result<Bitmap> renderPage(const PdfDocument::Impl& document, int pageIndex,
                          const RenderRequest& request);

}  // namespace graphics_detail

}  // namespace platform
