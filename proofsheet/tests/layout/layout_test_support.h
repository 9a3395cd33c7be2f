// Page records over PDFs the tests build, and a document double that counts
// redraw requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "proofsheet/layout/ZEPPVPageData.h"
#include "suitetest/pdf_builder.h"

namespace proofsheet::test {

// A4 in points.
inline constexpr double kA4Width = 595.2755905511812;
inline constexpr double kA4Height = 841.8897637795276;

inline PdfRepresentation openRep(const std::vector<std::uint8_t>& pdf) {
  auto document = platform::PdfDocument::open(std::make_shared<const std::vector<std::uint8_t>>(pdf));
  if (!document) throw std::runtime_error(document.message());
  return std::make_shared<const platform::PdfDocument>(std::move(document.value()));
}

// One page of size (width, height) with a grey rectangle `ink` (none: blank).
inline PdfRepresentation pageWithInk(double width, double height,
                                     std::optional<suitetest::PdfBox> ink) {
  suitetest::PdfBuilder builder;
  builder.page({0, 0, width, height});
  if (ink) builder.greyRect(*ink, 0);
  return openRep(builder.build());
}

// The transforms agree to a millionth in the matrix and a ten-thousandth of
// a point in the translation.
inline void expectTransform(const Transform& expected, const Transform& actual) {
  EXPECT_NEAR(expected.a, actual.a, 1e-6);
  EXPECT_NEAR(expected.b, actual.b, 1e-6);
  EXPECT_NEAR(expected.c, actual.c, 1e-6);
  EXPECT_NEAR(expected.d, actual.d, 1e-6);
  EXPECT_NEAR(expected.tx, actual.tx, 1e-4);
  EXPECT_NEAR(expected.ty, actual.ty, 1e-4);
}

class CountingDocument : public PreviewPageDocument {
 public:
  void updateView() override { ++redraws; }
  PMRect hwMarginSize() const override { return margins; }
  std::optional<std::string> isKeepImage() const override { return keep; }
  int redraws = 0;
  PMRect margins{0, 0, 0, 0};
  std::optional<std::string> keep;
};

}  // namespace proofsheet::test
