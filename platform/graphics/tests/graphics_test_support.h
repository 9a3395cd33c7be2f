// Shared by the graphics layer's tests: documents from test PDFs.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

#include "platform/graphics/pdf_document.h"
#include "suitetest/pdf_builder.h"

namespace graphics_test {

// Moves the bytes into shared, read-only storage, so the file is not copied.
inline platform::PdfDocument::Bytes share(std::vector<std::uint8_t> bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

inline platform::PdfDocument openPdf(std::vector<std::uint8_t> bytes,
                                     const platform::GraphicsLimits& limits = {}) {
  // A failure is both recorded and thrown: the function must return a document, so it cannot stop
  // the test with an ASSERT.
  auto document = platform::PdfDocument::open(share(std::move(bytes)), limits);
  if (!document) {
    ADD_FAILURE() << document.message();
    throw std::runtime_error(document.message());
  }
  return std::move(document.value());
}

using Rgb = std::array<std::uint8_t, 3>;

inline Rgb rgb(suitetest::PdfRgb colour) {
  return {static_cast<std::uint8_t>(colour.red), static_cast<std::uint8_t>(colour.green),
          static_cast<std::uint8_t>(colour.blue)};
}

inline const Rgb kWhite{255, 255, 255};

// The most memory the test process has held so far, megabytes.
inline long peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives this in kilobytes. It is a high-water mark that does not fall when memory is
  // freed, so only its growth between two calls says anything about the work in between.
  return usage.ru_maxrss / 1024;
}

}  // namespace graphics_test
