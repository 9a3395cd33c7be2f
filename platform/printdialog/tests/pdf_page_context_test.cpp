// The print views' drawing context over a PdfWriter page: its state calls,
// shapes and placed pages as they land in the page's content (read back
// through qpdf), and the current matrix it reports.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/printdialog/pdf_page_context.h"

namespace platform {
namespace {

using ui::AffineTransform;
using ui::BezierPath;
using ui::Point;

// The page's operators, one word each.
class OperatorReader : public QPDFObjectHandle::ParserCallbacks {
 public:
  void handleObject(QPDFObjectHandle object) override {
    if (object.isOperator()) operators.push_back(object.getOperatorValue());
  }
  void handleEOF() override {}
  std::vector<std::string> operators;
};

std::vector<std::string> operatorsOf(std::vector<std::uint8_t> bytes) {
  QPDF pdf;
  pdf.processMemoryFile("page", reinterpret_cast<const char*>(bytes.data()), bytes.size());
  OperatorReader reader;
  QPDFPageDocumentHelper(pdf).getAllPages().front().parseContents(&reader);
  return reader.operators;
}

long count(const std::vector<std::string>& operators, const std::string& op) {
  return std::count(operators.begin(), operators.end(), op);
}

TEST(PdfPageContext, StateShapesAndTheMatrixReachThePage) {
  PdfWriter writer;
  writer.beginPage(geometry::makeRect(0, 0, 200, 200));
  PdfPageGraphicsContext context(writer);
  // A restore without a save changes nothing and writes nothing.
  context.restore();
  context.save();
  context.concatCTM(AffineTransform::translation(10, 20));
  context.save();
  context.concatCTM(AffineTransform::scale(2, 2));
  EXPECT_EQ(context.ctm().apply(Point{1, 1}), (Point{12, 22}));
  // A curved path clips to its bounds.
  context.clipToPath(BezierPath::oval(ui::makeRect(0, 0, 10, 10)), ui::WindingRule::NonZero);
  context.restore();
  EXPECT_EQ(context.ctm().apply(Point{1, 1}), (Point{11, 21}));
  context.fillRect(ui::FillRect{ui::makeRect(0, 0, 5, 5), ui::RGBAColour{1, 1, 1, 1}});
  // Two subpaths: a closed triangle, then a line and a curve (16 pieces).
  BezierPath path;
  path.moveTo({0, 0}).lineTo({10, 0}).lineTo({10, 10}).close();
  path.moveTo({20, 0}).lineTo({30, 0}).curveTo({35, 0}, {40, 5}, {40, 10});
  ui::StrokePath stroke;
  stroke.path = path;
  stroke.dash = {3, 3};
  context.strokePath(stroke);
  context.restore();
  auto bytes = writer.finish();
  ASSERT_TRUE(bytes.ok()) << bytes.message();
  const auto operators = operatorsOf(std::move(bytes).value());
  EXPECT_EQ(count(operators, "q"), count(operators, "Q"));
  EXPECT_EQ(count(operators, "W"), 1);
  EXPECT_EQ(count(operators, "cm"), 2);
  EXPECT_EQ(count(operators, "f"), 1);
  EXPECT_EQ(count(operators, "s"), 1);  // the closed triangle
  EXPECT_EQ(count(operators, "S"), 1);  // the open line and curve
  EXPECT_EQ(count(operators, "m"), 2);
  EXPECT_EQ(count(operators, "l"), 2 + 1 + 16);
  EXPECT_EQ(count(operators, "d"), 2);
}

TEST(PdfPageContext, AJobsPageIsPlacedAsAForm) {
  // A page of a PDF of our own making stands for a job's page.
  PdfWriter source;
  source.beginPage(geometry::makeRect(0, 0, 50, 80));
  source.fillRect(geometry::makeRect(0, 0, 10, 10), PdfColour::rgb(1, 0, 0));
  auto sourceBytes = source.finish();
  ASSERT_TRUE(sourceBytes.ok());
  auto job = PdfDocument::open(
      std::make_shared<const std::vector<std::uint8_t>>(std::move(sourceBytes).value()));
  ASSERT_TRUE(job.ok()) << job.message();

  PdfWriter writer;
  writer.beginPage(geometry::makeRect(0, 0, 200, 200));
  PdfPageGraphicsContext context(writer);
  EXPECT_TRUE(context.drawPage(*job, 0).ok());
  EXPECT_FALSE(context.drawPage(*job, 1).ok());
  auto bytes = writer.finish();
  ASSERT_TRUE(bytes.ok()) << bytes.message();
  EXPECT_EQ(count(operatorsOf(std::move(bytes).value()), "Do"), 1);
}

}  // namespace
}  // namespace platform
