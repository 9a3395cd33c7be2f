// The preview benchmarks' job: 100 A4 pages, each with corner markers, 30
// lines of text, a colour rectangle and a rule, built with the test PDF
// builder so that every benchmark measures the same document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "suitetest/pdf_builder.h"

namespace proofsheetbench {

inline constexpr int kJobPages = 100;
inline constexpr double kA4Width = 595.2755905511812;
inline constexpr double kA4Height = 841.8897637795276;

inline std::shared_ptr<const std::vector<std::uint8_t>> hundredPageJob() {
  suitetest::PdfBuilder builder;
  for (int page = 1; page <= kJobPages; ++page) {
    builder.page({0, 0, kA4Width, kA4Height}).cornerMarkers(20);
    for (int row = 0; row < 30; ++row)
      builder.text(60, 780 - row * 22.0, 11,
                   "Page " + std::to_string(page) + ", line " + std::to_string(row) +
                       ": the quick brown fox jumps over the lazy dog");
    builder.rgbRect({60, 60, 300, 110}, {30, 120, 200}).strokeLine(60, 160, 540, 160, 1.5);
  }
  return std::make_shared<const std::vector<std::uint8_t>>(builder.build());
}

}  // namespace proofsheetbench
