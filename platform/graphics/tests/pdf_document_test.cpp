/*
 * Opens small PDFs, built in memory or written to a temporary folder, and checks what PdfDocument
 * makes of them: page boxes, failure messages, memory use and drawn pixels. The usual path is that
 * a builder yields bytes, PdfDocument::open turns them into a document or a message, page() gives
 * the boxes, and RenderRequest::wholePage makes from these the request that render() draws. What
 * open() and render() return is tested before it is dereferenced, since a failure holds only a
 * message. Pages are counted from 0. The last tests compare drawings made on several threads and
 * check the row order of Bitmap.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sys/resource.h>

#include <string>
#include <thread>

#include "graphics_test_support.h"
#include "platform/graphics/pdf_document.h"
#include "suitetest/temp_root.h"

namespace platform {
namespace {

using graphics_test::openPdf;
using graphics_test::share;
using suitetest::PdfBuilder;

// The builder takes a box as two corners (left, bottom, right, top) while makeRect takes an
// origin, a width and a height, so the expected numbers differ from the ones written.
TEST(PdfDocumentTest, ReadsEachPagesBoxesWithTheirFallbacksAndRotation) {
  PdfDocument document = openPdf(PdfBuilder()
                                     .page({0, 0, 595, 842})
                                     .page({100, 100, 500, 400})
                                     .cropBox({50, 150, 300, 350})
                                     .rotate(90)
                                     .page({0, 0, 200, 300})
                                     .cropBox({10, 10, 190, 290})
                                     .artBox({20, 30, 40, 50})
                                     .rotate(-90)
                                     .build());
  ASSERT_EQ(document.pageCount(), 3);

  const PdfPageBoxes& plain = document.page(0);
  EXPECT_EQ(plain.mediaBox, (geometry::makeRect(0, 0, 595, 842)));
  EXPECT_EQ(plain.cropBox, plain.mediaBox);
  EXPECT_EQ(plain.artBox, plain.mediaBox);
  EXPECT_EQ(plain.rotate, 0);

  // The crop box is cut to the media box; the art box falls back to it.
  const PdfPageBoxes& cut = document.page(1);
  EXPECT_EQ(cut.mediaBox, (geometry::makeRect(100, 100, 400, 300)));
  // The left edge 50 lies outside the media box and becomes 100; the right edge stays 300, so the
  // width is 200. Bottom 150 and top 350 lie inside and give the height of 200.
  EXPECT_EQ(cut.cropBox, (geometry::makeRect(100, 150, 200, 200)));
  EXPECT_EQ(cut.artBox, cut.cropBox);
  EXPECT_EQ(cut.rotate, 90);

  const PdfPageBoxes& art = document.page(2);
  EXPECT_EQ(art.cropBox, (geometry::makeRect(10, 10, 180, 280)));
  EXPECT_EQ(art.artBox, (geometry::makeRect(20, 30, 20, 20)));
  // A negative turn is brought into the range from 0 up to 360: -90 + 360 = 270.
  EXPECT_EQ(art.rotate, 270);

  EXPECT_THROW(document.page(3), std::out_of_range);
}

TEST(PdfDocumentTest, DocumentsShareOneCopyOfTheBytes) {
  auto bytes = share(PdfBuilder().page({0, 0, 100, 100}).build());
  auto first = PdfDocument::open(bytes);
  auto second = PdfDocument::open(bytes);
  ASSERT_TRUE(first && second);
  // Comparing addresses rather than contents is what shows that opening made no copy.
  EXPECT_EQ(first->bytes().get(), bytes.get());
  EXPECT_EQ(second->bytes().get(), bytes.get());
}

TEST(PdfDocumentTest, OpensAFileAndNamesItInFailures) {
  suitetest::TempRoot root;
  const auto path = root.path() / "job.pdf";
  PdfBuilder().page({0, 0, 100, 100}).page({0, 0, 200, 100}).write(path);
  auto document = PdfDocument::open(path);
  ASSERT_TRUE(document) << document.message();
  EXPECT_EQ(document->pageCount(), 2);

  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is opened below.
  std::ofstream(root.path() / "notes.pdf") << "just some notes\n";
  auto notPdf = PdfDocument::open(root.path() / "notes.pdf");
  ASSERT_FALSE(notPdf);
  EXPECT_NE(notPdf.message().find("notes.pdf"), std::string::npos) << notPdf.message();
}

TEST(PdfDocumentTest, ABrokenCrossReferenceTableIsRepaired) {
  const auto intact = PdfBuilder().page({0, 0, 100, 100}).page({0, 0, 300, 200}).build();
  PdfDocument repaired = openPdf(suitetest::pdfWithBrokenCrossReferences(intact));
  ASSERT_EQ(repaired.pageCount(), 2);
  // The second page is the one checked because its size differs from the first's, so pages lost or
  // swapped in the repair would show.
  EXPECT_EQ(repaired.page(1).mediaBox, (geometry::makeRect(0, 0, 300, 200)));
}

TEST(PdfDocumentTest, RefusesWhatIsNoReadablePdfWithAClearFailure) {
  const auto intact = PdfBuilder().page({0, 0, 100, 100}).rgbRect({0, 0, 50, 50}, {255, 0, 0}).build();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    GraphicsLimits limits;
    const char* message;
  } cases[] = {
      {"no PDF", {'h', 'e', 'l', 'l', 'o'}, {}, "not a PDF"},
      {"empty", {}, {}, "not a PDF"},
      {"cut after its header", suitetest::truncatedPdf(intact, 20), {}, "not a PDF"},
      {"encrypted with a user password",
       PdfBuilder().page({0, 0, 100, 100}).encrypted("secret").build(), {},
       "a password is needed"},
      {"over the limit", intact, GraphicsLimits{.maxDocumentBytes = intact.size() - 1}, "limit"},
  };
  // The last case sets the limit one byte below the size of a file that is otherwise good, so only
  // its size can be the reason for the refusal. The loop variable is not const because each case's
  // bytes are moved out, once.
  for (Case& c : cases) {
    auto document = PdfDocument::open(share(std::move(c.bytes)), c.limits);
    ASSERT_FALSE(document) << c.what;
    EXPECT_NE(document.message().find(c.message), std::string::npos)
        << c.what << ": " << document.message();
  }
}

// A one-page document whose page is object `pageNumber`; with a
// cross-reference table when `whole`, else without one, so a reader repairing
// it looks for every "n g obj" in it.
std::vector<std::uint8_t> pdfNamingObject(long pageNumber, bool whole) {
  // pageNumber has to be above 2, as objects 1 and 2 are the catalog and the page tree. Each
  // offset is taken from pdf.size() just before its object is appended, because a cross-reference
  // entry gives the byte where the object starts.
  std::string pdf = "%PDF-1.4\n";
  const std::size_t catalog = pdf.size();
  pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  const std::size_t pages = pdf.size();
  pdf += "2 0 obj\n<< /Type /Pages /Kids [" + std::to_string(pageNumber) +
         " 0 R] /Count 1 >>\nendobj\n";
  const std::size_t page = pdf.size();
  pdf += std::to_string(pageNumber) +
         " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] >>\nendobj\n";
  if (whole) {
    const std::size_t xref = pdf.size();
    // An entry has to be exactly 20 bytes, as the format fixes: ten digits of offset and ten more
    // characters up to the line end. The catalog starts after the 9 bytes of the header line, so
    // its offset is written 0000000009.
    auto entry = [](std::size_t offset) {
      std::string digits = std::to_string(offset);
      return std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    };
    // Two subsections keep the table short: the first covers object 0, which is free, and objects
    // 1 and 2, the second the page alone. /Size is the highest number plus one, so page object
    // 8,000,000 declares 8,000,001 entries.
    pdf += "xref\n0 3\n0000000000 65535 f \n" + entry(catalog) + entry(pages) +
           std::to_string(pageNumber) + " 1\n" + entry(page) + "trailer\n<< /Size " +
           std::to_string(pageNumber + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
  } else {
    pdf += "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  }
  return {pdf.begin(), pdf.end()};
}

long peakMegabytes() {
  // Linux gives ru_maxrss in kilobytes. It is the highest resident size the process has reached
  // and never falls, so only its growth between two calls says something about the work in
  // between.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// A reader keeps a table entry for every object number up to the highest it
// meets: for object 8,000,000 hundreds of megabytes, made in seconds, from a
// file of three hundred bytes. Such a file is refused, naming the limit,
// before either reader makes its table.
TEST(PdfDocumentTest, AnObjectNumberedInTheMillionsIsRefusedBeforeATableOfMillions) {
  const long before = peakMegabytes();
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "with its cross-reference table" : "repaired");
    auto document = PdfDocument::open(graphics_test::share(pdfNamingObject(8'000'000, whole)));
    ASSERT_FALSE(document);
    EXPECT_NE(document.message().find("8000001 entries, more than 1048576, the limit of "
                                      "cross-reference entries"),
              std::string::npos)
        << document.message();
  }
  // The peak would still show a table that had already been freed, so one check after both
  // openings is enough.
  EXPECT_LT(peakMegabytes() - before, 100);
  // Numbered just inside the limit, it opens and draws.
  PdfDocument document = openPdf(pdfNamingObject((1 << 20) - 1, true));
  ASSERT_EQ(document.pageCount(), 1);
  EXPECT_EQ(document.page(0).mediaBox, (geometry::makeRect(0, 0, 300, 200)));
  auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 18, 18));
  ASSERT_TRUE(bitmap) << bitmap.message();
  // 300 points at 18 dots per inch are 300 * 18 / 72 = 75 pixels.
  EXPECT_EQ(bitmap->width(), 75);
}

TEST(PdfDocumentTest, APageWithoutAUsableMediaBoxHasNoBoxAndIsNotRendered) {
  // The four unusable boxes are one without area, one whose right edge is left of its left edge,
  // one with a number too large for a double, and one with a name in place of a number. Their
  // pages still count.
  PdfDocument document = openPdf(PdfBuilder()
                                     .page({0, 0, 0, 0})
                                     .page({0, 0, -595, 842})
                                     .pageWithMediaBoxText("[0 0 1" + std::string(400, '0') + ".0 842]")
                                     .pageWithMediaBoxText("[0 0 /A 842]")
                                     .page({0, 0, 100, 100})
                                     .build());
  ASSERT_EQ(document.pageCount(), 5);
  for (int page = 0; page < 4; ++page) {
    EXPECT_FALSE(document.page(page).hasBox()) << page;
    // The size is set by hand, so that the missing box and not an empty picture is what the
    // drawing fails on.
    RenderRequest request;
    request.width = 10;
    request.height = 10;
    EXPECT_FALSE(document.render(page, request)) << page;
  }
  EXPECT_TRUE(document.page(4).hasBox());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(PdfDocumentTest, AHundredPageJobOpensWithEveryPage) {
  suitetest::PdfBuilder builder;
  for (int page = 0; page < 100; ++page) {
    // Each page is one point wider than the one before, so the last has to be 595 + 99 = 694 wide;
    // a page out of order would not match.
    builder.page({0, 0, 595.0 + page, 842}).text(72, 700, 12, "Page " + std::to_string(page + 1));
  }
  PdfDocument document = graphics_test::openPdf(builder.build());
  ASSERT_EQ(document.pageCount(), 100);
  EXPECT_EQ(document.page(99).mediaBox, (geometry::makeRect(0, 0, 694, 842)));
}

TEST(PdfDocumentTest, ThreadsRenderTheSameBytesWithADocumentEach) {
  const auto bytes = graphics_test::share(suitetest::PdfBuilder()
                                              .page({0, 0, 200, 100})
                                              .cornerMarkers(10)
                                              .text(20, 40, 14, "Proof")
                                              .strokeLine(0, 0, 200, 100, 2)
                                              .build());
  auto renderOnce = [&bytes] {
    auto document = PdfDocument::open(bytes);
    EXPECT_TRUE(document) << document.message();
    // At 144 dots per inch a point is two pixels, so the picture is 400 by 200.
    auto bitmap = document->render(0, RenderRequest::wholePage(document->page(0), 144, 144));
    EXPECT_TRUE(bitmap) << bitmap.message();
    const auto pixels = bitmap->pixels().bytes();
    return std::vector<std::uint8_t>(pixels.begin(), pixels.end());
  };
  std::vector<std::uint8_t> results[4];
  std::vector<std::thread> threads;
  for (auto& result : results) {
    // Each thread opens its own document over the shared bytes and writes only its own element of
    // results, so no lock is needed as long as the results are read after the joins.
    threads.emplace_back([&result, &renderOnce] { result = renderOnce(); });
  }
  for (auto& thread : threads) thread.join();
  const std::vector<std::uint8_t> alone = renderOnce();
  for (const auto& result : results) {
    EXPECT_TRUE(result == alone);
  }
  // Text and lines were drawn: not every pixel away from the markers is white.
  EXPECT_NE(std::count(alone.begin(), alone.end(), 255), static_cast<long>(alone.size()));
}

TEST(BitmapTest, HoldsRgbxOrGreyAndReadsPixelsFromTheBottomLeft) {
  // Both constructors, the one given a size and the one given a finished buffer, have to refuse a
  // format with alpha.
  EXPECT_THROW(Bitmap(2, 2, PixelFormat::RGBA8), std::invalid_argument);
  EXPECT_THROW(Bitmap(PixelBuffer(1, 1, PixelFormat::RGBA8)), std::invalid_argument);
  // Rows are stored top row first: the first row is y = 1.
  Bitmap bitmap(PixelBuffer(1, 2, PixelFormat::RGBX8, {1, 2, 3, 0, 4, 5, 6, 0}));
  // With a height of 2, y = 1 is stored row 2 - 1 - 1 = 0. The fourth byte of each pixel is
  // padding and is not part of the colour.
  EXPECT_EQ(bitmap.rgbAt(0, 1), (graphics_test::Rgb{1, 2, 3}));
  EXPECT_EQ(bitmap.rgbAt(0, 0), (graphics_test::Rgb{4, 5, 6}));
  EXPECT_THROW(bitmap.rgbAt(0, 2), std::out_of_range);
  // A copy shares the pixels, as a draw list's image does.
  const Bitmap copy = bitmap;
  EXPECT_EQ(copy.pixels().bytes().data(), bitmap.pixels().bytes().data());
}

}  // namespace
}  // namespace platform
