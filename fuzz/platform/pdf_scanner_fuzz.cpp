// Scanning the content streams of untrusted PDFs for drawn objects and
// their colour spaces.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/pdf_document.h"
#include "platform/graphics/pdf_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  auto document = platform::PdfDocument::open(bytes);
  if (!document) return 0;
  auto scan = platform::PdfScanner::scan(*document);
  if (scan && scan->size() != static_cast<std::size_t>(document->pageCount())) __builtin_trap();
  return 0;
}
