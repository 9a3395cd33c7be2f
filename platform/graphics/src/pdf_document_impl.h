// What a PdfDocument holds: the shared bytes, Poppler's document and
// qpdf's view of the same bytes. The writer and the scanner of this library
// reach qpdf's pages through it. A page's Poppler object, boxes and work are
// made the first time the page is asked for: a document of thousands of
// pages costs at open only qpdf's list of them.
#pragma once

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <optional>
#include <vector>

#include "drawing_process.h"
#include "page_work.h"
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
  struct Page {
    // None when Poppler cannot read the page (it then has no boxes either).
    std::unique_ptr<poppler::page> drawn;
    std::optional<PdfPageBoxes> boxes;
    std::optional<Result<graphics_detail::PageWork>> work;
  };
  std::vector<Page> pages;
  graphics_detail::InflatedSizes inflatedSizes;
  // The form XObject of each page of several content streams, made on
  // first use by a writer (qpdf joins the streams); a writer makes the
  // form of a page of one stream in its own document.
  std::vector<std::optional<QPDFObjectHandle>> forms;
  // The child process this document's pages are drawn in, started by the
  // first drawing (and again after one that it was ended for).
  std::unique_ptr<graphics_detail::DrawingProcess> drawing;

  // The page's boxes, read on first use.
  const PdfPageBoxes& boxesOf(int index);
  // Poppler's page; null when Poppler cannot read it.
  const poppler::page* drawnPage(int index);
  // What drawing the page costs; a failure naming the limit it passes.
  const Result<graphics_detail::PageWork>& workOf(int index);
};

namespace graphics_detail {

// Draws a page of the document as the request asks (see page_render.cpp).
Result<Bitmap> renderPage(PdfDocument::Impl& document, int pageIndex,
                          const RenderRequest& request);
// Whether a request may be drawn on the page at all (see page_render.cpp).
Status checkRenderRequest(const PdfPageBoxes& boxes, const RenderRequest& request,
                          const GraphicsLimits& limits);

}  // namespace graphics_detail

}  // namespace platform
