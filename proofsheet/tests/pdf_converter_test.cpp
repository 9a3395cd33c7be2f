/*
 * Checks the turning of PDF pages by quarter and half turns, first as plain boxes and matrices and
 * then on finished files. Most file tests build a source in memory, pass it through a converter
 * and read the answer only after releaseToConverter, which completes it. The result is examined in
 * two ways: its objects and content operators are read with QPDF, and its pages are rendered to
 * see which coloured marker lies in which corner. The converter is given the address of the source
 * bytes, so these stay alive until the release.
 */
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "proofsheet/pdf_converter.h"
#include "suitetest/pdf_builder.h"

namespace proofsheet {
namespace {

using platform::AffineTransform;
using platform::Bitmap;
using platform::PdfDocument;
using platform::PdfPoint;
using platform::PdfRect;
using platform::RenderRequest;
using platform::geometry::makeRect;
using suitetest::PdfBuilder;
using Rgb = std::array<std::uint8_t, 3>;

// Narrows each component to a byte so that the colours compare directly with what rgbAt returns.
Rgb rgb(suitetest::PdfRgb colour) {
  return {static_cast<std::uint8_t>(colour.red), static_cast<std::uint8_t>(colour.green),
          static_cast<std::uint8_t>(colour.blue)};
}
const Rgb kRed = rgb(PdfBuilder::kTopLeftMarker);
const Rgb kGreen = rgb(PdfBuilder::kTopRightMarker);
const Rgb kBlue = rgb(PdfBuilder::kBottomLeftMarker);
const Rgb kYellow = rgb(PdfBuilder::kBottomRightMarker);

// Turns the PDF and answers the finished copy.
std::vector<std::uint8_t> turned(const std::vector<std::uint8_t>& source, int mode) {
  auto converter = ZEPPVPDFConverter::initWithData(&source);
  auto answer = converter->createRotateDateWithMode(mode);
  // The answer is still empty before this call, so it has to come before the copy is taken.
  converter->releaseToConverter();
  return *answer;
}

// Copies the bytes into shared ownership, so the document does not depend on a caller's temporary.
// A failure to open throws with the library's message instead of reaching value().
PdfDocument open(const std::vector<std::uint8_t>& pdf) {
  auto document = PdfDocument::open(std::make_shared<const std::vector<std::uint8_t>>(pdf));
  if (!document) {
    throw std::runtime_error(document.message());
  }
  return std::move(document.value());
}

// The colours 4 pixels in from the corners of the page rendered at 72 dpi:
// top-left, top-right, bottom-left, bottom-right.
std::array<Rgb, 4> renderedCorners(const PdfDocument& document, int page) {
  auto bitmap = document.render(page, RenderRequest::wholePage(document.page(page), 72, 72));
  if (!bitmap) {
    throw std::runtime_error(bitmap.message());
  }
  // The last index is width - 1, so width - 5 lies 4 pixels in from it; 842 gives 837. Rows count
  // from the bottom, which is why the top corners use the larger y.
  const int right = bitmap->width() - 5;
  const int top = bitmap->height() - 5;
  return {bitmap->rgbAt(4, top), bitmap->rgbAt(right, top), bitmap->rgbAt(4, 4),
          bitmap->rgbAt(right, 4)};
}

// The operands of each "cm" in a page's content.
class MatrixCollector : public QPDFObjectHandle::ParserCallbacks {
 public:
  // In a content stream the operands come before their operator, so they are gathered until one
  // arrives and then cleared. Operands that are not numbers are kept as 0 so that the count of six
  // stays true.
  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands.push_back(object.isNumber() ? object.getNumericValue() : 0);
      return;
    }
    if (object.getOperatorValue() == "cm" && operands.size() == 6) {
      matrices.push_back({operands[0], operands[1], operands[2], operands[3], operands[4], operands[5]});
    }
    operands.clear();
  }
  void handleEOF() override {}
  std::vector<double> operands;
  std::vector<AffineTransform> matrices;
};

TEST(PdfConverterTest, ExchangesWidthAndHeightForQuarterTurnsOnly) {
  const PdfRect box = makeRect(10, 20, 595, 842);
  EXPECT_EQ(ZEPPVPDFConverter::madiaBoxWithMode(1, box), (makeRect(10, 20, 842, 595)));
  EXPECT_EQ(ZEPPVPDFConverter::madiaBoxWithMode(2, box), (makeRect(10, 20, 842, 595)));
  // Half turns and unknown modes alike hand the box back unchanged.
  for (int mode : {0, 3, 4, -1}) {
    EXPECT_EQ(ZEPPVPDFConverter::madiaBoxWithMode(mode, box), box) << mode;
  }
}

TEST(PdfConverterTest, TurnsByTheMatrixOfEachMode) {
  // This is the box after the exchange, not the source's. Mode 1 adds its width to x, mode 2 its
  // height to y and mode 3 both, which brings the turned page back into positive coordinates.
  const PdfRect output = makeRect(0, 0, 842, 595);
  struct Case {
    int mode;
    AffineTransform matrix;
  } cases[] = {
      {1, {0, 1, -1, 0, 842, 0}},
      {2, {0, -1, 1, 0, 0, 595}},
      {3, {-1, 0, 0, -1, 842, 595}},
      {0, {}},
      {4, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZEPPVPDFConverter::affineTransformWithMode(c.mode, output), c.matrix) << c.mode;
  }
  // A 595 × 842 page turned left: its top-left corner lands at the origin,
  // its bottom-right at the far corner of the 842 × 595 output.
  const AffineTransform left = ZEPPVPDFConverter::affineTransformWithMode(1, output);
  // By hand: x = -842 + 842 = 0 and y = 0; for the next point x = 0 + 842 and y = 595.
  EXPECT_EQ(left.apply({0, 842}), (PdfPoint{0, 0}));
  EXPECT_EQ(left.apply({595, 0}), (PdfPoint{842, 595}));
  // A half turn keeps the size and maps (0, 0) to (w, h).
  const AffineTransform half =
      ZEPPVPDFConverter::affineTransformWithMode(3, makeRect(0, 0, 595, 842));
  EXPECT_EQ(half.apply({0, 0}), (PdfPoint{595, 842}));
}

TEST(PdfConverterTest, EachOutputPageIsOneFormUnderTheModesMatrix) {
  const auto source = PdfBuilder()
                          .page({0, 0, 595, 842})
                          .cornerMarkers(20)
                          .page({0, 0, 595, 842})
                          .page({0, 0, 300, 200})
                          .build();
  const auto pdf = turned(source, 1);
  QPDF written;
  // QPDF reads from this buffer without copying it, so pdf must outlive written.
  written.processMemoryFile("turned", reinterpret_cast<const char*>(pdf.data()), pdf.size());
  const std::vector<QPDFObjectHandle> pages = written.getAllPages();
  ASSERT_EQ(pages.size(), 3u);
  // The third page is 300 by 200 and shifts by 200, so each matrix must come from its own page's
  // box.
  const AffineTransform expected[] = {
      {0, 1, -1, 0, 842, 0}, {0, 1, -1, 0, 842, 0}, {0, 1, -1, 0, 200, 0}};
  const char* boxes[] = {"[ 0 0 842 595 ]", "[ 0 0 842 595 ]", "[ 0 0 200 300 ]"};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    QPDFObjectHandle page = pages[i];
    EXPECT_EQ(page.getKey("/MediaBox").unparse(), boxes[i]) << i;
    QPDFObjectHandle xobjects = page.getKey("/Resources").getKey("/XObject");
    ASSERT_EQ(xobjects.getKeys().size(), 1u) << i;
    EXPECT_EQ(xobjects.getKey(*xobjects.getKeys().begin()).getDict().getKey("/Subtype").getName(),
              "/Form");
    MatrixCollector collector;
    QPDFPageObjectHelper(page).parseContents(&collector);
    ASSERT_EQ(collector.matrices.size(), 1u) << i;
    EXPECT_EQ(collector.matrices[0], expected[i]) << i;
  }

  // Rendered: the top-left marker lies at the output's origin.
  EXPECT_EQ(renderedCorners(open(pdf), 0), (std::array<Rgb, 4>{kGreen, kYellow, kRed, kBlue}));
}

TEST(PdfConverterTest, APageBoxedAwayFromTheOriginKeepsItsFourCornerMarkersAfterEachTurn) {
  // The box's origin must be taken off before the turn and added back after it. In mode 1 the
  // top-left corner (100, 400) becomes (0, 300), turns to (0, 0) and ends at (100, 100), the
  // bottom-left of the output. Turned as it stands, it would land at (-100, 100), outside the box.
  const auto source =
      PdfBuilder().page({100, 100, 500, 400}).cornerMarkers(20).build();
  struct Case {
    int mode;
    PdfRect box;
    std::array<Rgb, 4> corners;  // top-left, top-right, bottom-left, bottom-right
  } cases[] = {
      {1, makeRect(100, 100, 300, 400), {kGreen, kYellow, kRed, kBlue}},
      {2, makeRect(100, 100, 300, 400), {kBlue, kRed, kYellow, kGreen}},
      {3, makeRect(100, 100, 400, 300), {kYellow, kBlue, kGreen, kRed}},
  };
  for (const Case& c : cases) {
    PdfDocument output = open(turned(source, c.mode));
    ASSERT_EQ(output.pageCount(), 1);
    EXPECT_EQ(output.page(0).mediaBox, c.box) << c.mode;
    EXPECT_EQ(renderedCorners(output, 0), c.corners) << c.mode;
  }
}

TEST(PdfConverterTest, TheAnswerIsCompleteOnlyAfterRelease) {
  const auto source = PdfBuilder().page({0, 0, 100, 200}).page({0, 0, 100, 200}).build();
  auto converter = ZEPPVPDFConverter::initWithData(&source);
  auto answer = converter->createRightRotateData();
  EXPECT_TRUE(answer->empty());
  // Fills the same buffer that was handed out empty above.
  converter->releaseToConverter();
  EXPECT_EQ(open(*answer).pageCount(), 2);
}

TEST(PdfConverterTest, ASourceThatIsNoPdfGivesAnOutputWithoutPages) {
  const std::vector<std::uint8_t> text{'n', 'o', ' ', 'P', 'D', 'F'};
  auto converter = ZEPPVPDFConverter::initWithData(&text);
  // A converter is still made for unreadable bytes, without a document, and its answer is a valid
  // PDF.
  EXPECT_EQ(converter->currentPDFRef(), nullptr);
  auto answer = converter->createLeftRotateData();
  converter->releaseToConverter();
  EXPECT_EQ(open(*answer).pageCount(), 0);

  EXPECT_EQ(ZEPPVPDFConverter::initWithData(nullptr), nullptr);
  EXPECT_EQ(ZEPPVPDFConverter::initWithURL(""), nullptr);
  EXPECT_EQ(ZEPPVPDFConverter::initWithURL("/nonexistent/job.pdf"), nullptr);
}

}  // namespace
}  // namespace proofsheet

namespace proofsheet {
namespace {

TEST(PdfConverterTest, TurnsAHundredPageJobWhole) {
  PdfBuilder builder;
  for (int page = 0; page < 100; ++page) builder.page({0, 0, 595, 842}).cornerMarkers(20);
  // The temporary from build() lives until the end of this full expression, so the address the
  // converter takes stays valid.
  const PdfDocument output = open(turned(builder.build(), ZEPPVPDFConverter::kReverse));
  ASSERT_EQ(output.pageCount(), 100);
  EXPECT_EQ(renderedCorners(output, 99), (std::array<Rgb, 4>{kYellow, kBlue, kGreen, kRed}));
}

}  // namespace
}  // namespace proofsheet
