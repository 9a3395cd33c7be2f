// Opening untrusted bytes as a PDF and rendering its first pages small, in
// both formats, upright and turned. A document either opens or fails; a
// render either answers a bitmap of the size asked or fails.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/pdf_document.h"

// Fontconfig keeps a pattern for the process when Poppler first looks up a
// font a document names but does not embed; that is not a leak of the
// layer's, so the leak checker passes over it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  platform::GraphicsLimits limits;
  limits.maxRenderBytes = 64 * 64 * 4;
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
    const double scale = 48.0 / std::max(crop.width, crop.height);
    platform::RenderRequest request;
    request.width = 48;
    request.height = 48;
    request.antialias = page % 2 == 0;
    request.format = page % 2 == 0 ? platform::PixelFormat::RGBX8 : platform::PixelFormat::Gray8;
    request.transform = platform::AffineTransform::translation(-crop.x, -crop.y)
                            .then(platform::AffineTransform{0, scale, -scale, 0, 48, 0});
    auto bitmap = document->render(page, request);
    if (bitmap && (bitmap->width() != 48 || bitmap->height() != 48)) __builtin_trap();
  }
  return 0;
}
