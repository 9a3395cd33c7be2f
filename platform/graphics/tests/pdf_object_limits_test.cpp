// Objects and the cross-reference table are counted from the file's text
// before qpdf or Poppler read a single object: a file of a million unused
// objects cost 2.2 s and 222 MB before it was drawn (two million, 26 s and
// 1.8 GB), and each refusal names its limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_test_support.h"
#include "platform/graphics/pdf_document.h"
#include "suitetest/hostile_pdf.h"

namespace platform {
namespace {

using graphics_test::share;
using suitetest::hostile::manyObjects;

// One page whose objects are listed by a cross-reference stream declaring
// `declared` entries (the census reads only the stream's dictionary).
std::vector<std::uint8_t> crossReferenceStreamDeclaring(long declared) {
  const std::vector<std::uint8_t> body = manyObjects(0);
  std::string text(body.begin(), body.end());
  text.erase(text.find("xref\n"));  // the table and trailer the stream replaces
  const std::size_t at = text.size();
  text += "4 0 obj\n<< /Type /XRef /Size " + std::to_string(declared) + " /Index [0 " +
          std::to_string(declared) + "] /W [1 4 2] /Root 1 0 R /Length 0 >>\nstream\n\nendstream\n"
          "endobj\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
  return {text.begin(), text.end()};
}

TEST(PdfObjectLimitsTest, FilesOverTheObjectLimitsAreRefusedBeforeAnyObjectIsRead) {
  // Made first: the files' own bytes are not what is measured.
  const auto million = share(manyObjects(1'000'000));
  const auto declared = share(crossReferenceStreamDeclaring(3'000'000));
  const long before = graphics_test::peakResidentMegabytes();
  struct Case {
    const char* what;
    PdfDocument::Bytes pdf;
    const char* refusal;
  } cases[] = {
      {"a page and a million unused objects", million,
       "holds more than 500000 objects, the limit of objects per document"},
      {"a cross-reference stream of three million entries", declared,
       "holds more than 500000 objects, the limit of objects per document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto document = PdfDocument::open(c.pdf);
    ASSERT_FALSE(document);
    EXPECT_NE(document.message().find(c.refusal), std::string::npos) << document.message();
  }
  // Reading the million objects took 222 MB.
  EXPECT_LT(graphics_test::peakResidentMegabytes() - before, 100);
}

TEST(PdfObjectLimitsTest, TheLimitsHoldToTheObject) {
  // Three objects of the page, ten unused, and entry 0: fourteen entries.
  const std::vector<std::uint8_t> pdf = manyObjects(10);
  struct Case {
    const char* what;
    GraphicsLimits limits;
    const char* refusal;  // none: opened
  } cases[] = {
      {"objects at the limit", {.maxObjects = 13}, nullptr},
      {"objects one over", {.maxObjects = 12}, "more than 12 objects, the limit of objects"},
      {"entries at the limit", {.maxCrossReferenceSize = 14}, nullptr},
      {"entries one over", {.maxCrossReferenceSize = 13},
       "has 14 entries, more than 13, the limit of cross-reference entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto document = PdfDocument::open(share(pdf), c.limits);
    if (c.refusal == nullptr) {
      ASSERT_TRUE(document) << document.message();
      EXPECT_EQ(document->pageCount(), 1);
    } else {
      ASSERT_FALSE(document);
      EXPECT_NE(document.message().find(c.refusal), std::string::npos) << document.message();
    }
  }
}

}  // namespace
}  // namespace platform
