// Opening untrusted bytes as a PDF and rendering its first pages small, in
// both formats, upright and turned. A document either opens or fails; a
// render either answers a bitmap of the size asked or fails. The limits of
// the page's work are the layer's own checks, set low so that an input is
// gone over in milliseconds: a page declaring a huge image, or inflating a
// bomb, ends at the limit as it does in the applications.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/pdf_document.h"

// Fontconfig keeps a pattern for the process when Poppler first looks up a
// font a document names but does not embed; that is not a leak of the
// layer's, so the leak checker passes over it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Poppler's process-wide settings and the font look-up (fontconfig reads its
// caches) are made once, on the first document and the first text drawn with
// a font it does not embed; on a loaded machine that can take seconds, which
// belong to no input, so a one-line page is drawn before the first input.
// Pages are drawn in this process, where the fuzzer sees Poppler's code:
// with a drawing budget they would be drawn in the library's drawing
// process (the applications' bound on a drawing's time and memory).
platform::GraphicsLimits inThisProcess() {
  platform::GraphicsLimits limits;
  limits.drawingBudget = std::chrono::milliseconds{0};
  return limits;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static constexpr char kOneLine[] =
      "%PDF-1.4\n"
      "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] /Contents 4 0 R"
      " /Resources << /Font << /F1 5 0 R >> >> >> endobj\n"
      "4 0 obj << /Length 32 >> stream\nBT /F1 24 Tf 8 30 Td (Kelvo) Tj ET\nendstream endobj\n"
      "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
      "trailer << /Root 1 0 R >>\n%%EOF\n";
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(kOneLine,
                                                                 kOneLine + sizeof kOneLine - 1);
  if (auto document = platform::PdfDocument::open(bytes, inThisProcess())) {
    (void)document->render(0, {.width = 8, .height = 8});
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  platform::GraphicsLimits limits = inThisProcess();
  limits.maxRenderBytes = 64 * 64 * 4;
  limits.maxPages = 64;
  limits.maxImagePixels = 1 << 22;
  limits.maxInflatedBytesPerPage = 16 << 20;
  auto document = platform::PdfDocument::open(bytes, limits);
  if (!document) return 0;
  for (int page = 0; page < document->pageCount() && page < 3; ++page) {
    const platform::PdfPageBoxes& boxes = document->page(page);
    if (!boxes.hasBox()) {
      if (document->render(page, {.width = 8, .height = 8})) __builtin_trap();
      continue;
    }
    const platform::PdfRect crop = *boxes.cropBox;
    // The crop box fitted into 48 × 48 pixels, then turned a quarter left.
    const double scale = 48.0 / std::max(crop.width(), crop.height());
    platform::RenderRequest request;
    request.width = 48;
    request.height = 48;
    request.antialias = page % 2 == 0;
    request.format = page % 2 == 0 ? platform::PixelFormat::RGBX8 : platform::PixelFormat::Gray8;
    request.transform = platform::AffineTransform::translation(-crop.minX(), -crop.minY())
                            .then(platform::AffineTransform{0, scale, -scale, 0, 48, 0});
    auto bitmap = document->render(page, request);
    if (bitmap && (bitmap->width() != 48 || bitmap->height() != 48)) __builtin_trap();
  }
  return 0;
}
