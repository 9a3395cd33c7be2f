/*
 * Checks what a page image record holds when new and what a copy takes over from another record. A
 * small subclass fills the inherited fields and forwards the copy, as the base class offers only
 * getters for reading them here. The PDF is built in memory and opened once, so that the tests can
 * tell a shared document from a reopened one by its address.
 */
#include "pagekit/page_image_record.h"

#include <gtest/gtest.h>

#include "suitetest/pdf_builder.h"

namespace pagekit {
namespace {

using platform::ui::makeRect;

// A record as an application's image data fills it in.
class FilledRecord : public PageImageRecord {
 public:
  void fill(Rect paper, Rect page, Rect content,
            std::shared_ptr<const platform::PdfDocument> pdf, std::int64_t drawPage) {
    paperRect_ = paper;
    pageRect_ = page;
    contentRect_ = content;
    pdfRep_ = std::move(pdf);
    drawPage_ = drawPage;
  }
  // A copy takes all five fields, replacing whatever the target held before.
  void copyFrom(const FilledRecord& other) { copyPageFrom(other); }
};

std::shared_ptr<const platform::PdfDocument> twoPagePdf() {
  suitetest::PdfBuilder builder;
  builder.page({0, 0, 595, 842});
  builder.page({0, 0, 842, 595});
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(builder.build());
  auto opened = platform::PdfDocument::open(bytes);
  // EXPECT is used because googletest's ASSERT macros work only in functions returning void. A
  // failed open therefore returns null, and the caller asserts on that.
  EXPECT_TRUE(opened.ok()) << opened.message();
  if (!opened.ok()) return nullptr;
  return std::make_shared<const platform::PdfDocument>(std::move(opened).value());
}

TEST(PageImageRecord, ACopyHasTheRectanglesThePageAndTheSameOpenedPdf) {
  const auto pdf = twoPagePdf();
  ASSERT_NE(nullptr, pdf);
  FilledRecord original;
  original.fill(makeRect(0, 0, 842, 595), makeRect(10, 20, 800, 550), makeRect(30, 40, 100, 200),
                pdf, 1);
  FilledRecord copy;
  // The target starts with different values in every field, so a field the copy forgot would keep
  // its old value and fail below.
  copy.fill(makeRect(1, 1, 1, 1), makeRect(2, 2, 2, 2), makeRect(3, 3, 3, 3), nullptr, 7);
  copy.copyFrom(original);
  EXPECT_EQ(makeRect(0, 0, 842, 595), copy.paperRect());
  EXPECT_EQ(makeRect(10, 20, 800, 550), copy.pageRect());
  EXPECT_EQ(makeRect(30, 40, 100, 200), copy.contentRect());
  EXPECT_EQ(1, copy.drawPage());
  // The job's PDF is shared, not opened again.
  EXPECT_EQ(pdf.get(), copy.pdfRep().get());
  // The original keeps its own values.
  EXPECT_EQ(makeRect(10, 20, 800, 550), original.pageRect());
  EXPECT_EQ(pdf.get(), original.pdfRep().get());
}

TEST(PageImageRecord, ANewRecordHasZeroRectanglesNoPdfAndPageZero) {
  FilledRecord record;
  EXPECT_EQ(Rect{}, record.paperRect());
  EXPECT_EQ(Rect{}, record.pageRect());
  EXPECT_EQ(Rect{}, record.contentRect());
  EXPECT_EQ(nullptr, record.pdfRep());
  EXPECT_EQ(0, record.drawPage());
}

}  // namespace
}  // namespace pagekit
