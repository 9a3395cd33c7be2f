/*
 * Writes PDFs with PdfWriter and reads them back to check them. Pages are drawn between beginPage
 * and a finishing call, which gives the bytes, replaces a file or fills a scratch file; beginning
 * another page or finishing ends a page still open. What a page looks like is checked by rendering
 * it through PdfDocument, and how its objects are stored by parsing the bytes with qpdf. The file
 * tests also check what else is left on disk.
 */
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <filesystem>
#include <fstream>

#include "graphics_test_support.h"
#include "platform/graphics/pdf_writer.h"
#include "suitetest/temp_root.h"

namespace platform {
namespace {

using graphics_test::kWhite;
using graphics_test::openPdf;
using graphics_test::Rgb;
using graphics_test::rgb;
using suitetest::PdfBuilder;

// Renders at 72 dpi, so a pixel is one point and the tests can give positions in page coordinates;
// rgbAt counts y upwards from the bottom. A failed render marks the test failed but still returns,
// with an empty bitmap, so check the width before relying on pixels.
Bitmap renderFirstPage(const std::vector<std::uint8_t>& pdf) {
  PdfDocument document = openPdf(pdf);
  auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
  EXPECT_TRUE(bitmap) << bitmap.message();
  return bitmap ? bitmap.value() : Bitmap();
}

TEST(PdfWriterTest, DrawsRectanglesUnderTheStateItKeeps) {
  PdfWriter writer;
  writer.beginPage(geometry::makeRect(0, 0, 100, 100));
  writer.saveState();
  writer.clipRect(geometry::makeRect(0, 0, 50, 100));
  // The fill covers the whole page, so only the clip keeps red out of the right half.
  writer.fillRect(geometry::makeRect(0, 0, 100, 100), PdfColour::rgb(1, 0, 0));
  writer.restoreState();
  // Moves the next square from x 0–50 to x 50–100, outside the earlier clip: had restoreState kept
  // that clip, the black at (75, 25) would be missing.
  writer.concat(AffineTransform::translation(50, 0));
  writer.fillRect(geometry::makeRect(0, 0, 50, 50), PdfColour::grey(0));
  auto pdf = writer.finish();
  ASSERT_TRUE(pdf) << pdf.message();

  const Bitmap page = renderFirstPage(*pdf);
  ASSERT_EQ(page.width(), 100);
  EXPECT_EQ(page.rgbAt(25, 50), (Rgb{255, 0, 0}));
  EXPECT_EQ(page.rgbAt(75, 25), (Rgb{0, 0, 0}));
  EXPECT_EQ(page.rgbAt(75, 75), kWhite);
}

TEST(PdfWriterTest, StrokesDashedLinesFromTheirPhase) {
  // A 10-point line along y = 50 dashed 20 on, 20 off, starting 10 in.
  PdfWriter writer;
  writer.beginPage(geometry::makeRect(0, 0, 100, 100));
  // Starting 10 into the first dash leaves ink at x 0–10, a gap at 10–30 and ink again at 30–50,
  // hence the samples at 5, 20 and 40. The width of 10 covers y 45–55, so y = 57 is clear.
  writer.strokePath({{0, 50}, {100, 50}}, false, {.width = 10, .dash = {20, 20}, .dashPhase = 10});
  StrokeStyle hairline;
  // In PDF a width of 0 means the thinnest line the device can draw, not no line. At y = 10.5 it
  // runs through the middle of pixel row 10.
  hairline.width = 0;
  writer.strokePath({{0, 10.5}, {100, 10.5}}, false, hairline);
  auto pdf = writer.finish();
  ASSERT_TRUE(pdf) << pdf.message();
  const Bitmap page = renderFirstPage(*pdf);
  EXPECT_EQ(page.rgbAt(5, 50), (Rgb{0, 0, 0}));
  EXPECT_EQ(page.rgbAt(20, 50), kWhite);
  EXPECT_EQ(page.rgbAt(40, 50), (Rgb{0, 0, 0}));
  EXPECT_EQ(page.rgbAt(40, 57), kWhite);
  // The thinnest line still shows.
  EXPECT_NE(page.rgbAt(50, 10), kWhite);
}

TEST(PdfWriterTest, PlacesASourcePageAsOneFormWithItsMediaBoxAndResources) {
  // The rotation and the crop box are there to be ignored: either would move or cut the corner
  // markers if the writer applied it.
  const auto source = PdfBuilder()
                          .page({100, 100, 300, 200})
                          .rotate(90)
                          .cropBox({150, 100, 300, 200})
                          .cornerMarkers(10)
                          .separationRect({140, 140, 160, 160}, "Pink", {0xFF, 0x55, 0x00})
                          .build();
  PdfWriter writer;
  {
    // The writer keeps what it needs of the source.
    PdfDocument document = openPdf(source);
    writer.beginPage(geometry::makeRect(0, 0, 200, 100));
    // Brings the media box's lower left corner, (100, 100), to the new page's origin; drawPage
    // itself does not shift the source.
    writer.concat(AffineTransform::translation(-100, -100));
    ASSERT_TRUE(writer.drawPage(document, 0));
  }
  auto pdf = writer.finish();
  ASSERT_TRUE(pdf) << pdf.message();

  // Drawn in the page's own coordinates: no turn, the media box whole (not
  // cut to the crop box), the Separation colour space kept.
  const Bitmap page = renderFirstPage(*pdf);
  ASSERT_EQ(page.width(), 200);
  // This pixel is x = 103 in the source, left of the crop box's edge at 150, so it shows only if
  // the whole media box is drawn.
  EXPECT_EQ(page.rgbAt(3, 96), rgb(PdfBuilder::kTopLeftMarker));
  EXPECT_EQ(page.rgbAt(196, 96), rgb(PdfBuilder::kTopRightMarker));
  EXPECT_EQ(page.rgbAt(3, 3), rgb(PdfBuilder::kBottomLeftMarker));
  EXPECT_EQ(page.rgbAt(196, 3), rgb(PdfBuilder::kBottomRightMarker));
  // Source point (150, 150), the middle of the Separation rectangle; full tint draws its alternate
  // colour, and 0x55 is 85.
  EXPECT_EQ(page.rgbAt(50, 50), (Rgb{255, 85, 0}));

  QPDF written;
  written.processMemoryFile("written", reinterpret_cast<const char*>(pdf->data()), pdf->size());
  ASSERT_EQ(written.getAllPages().size(), 1u);
  QPDFObjectHandle writtenPage = written.getAllPages()[0];
  QPDFObjectHandle xobjects = writtenPage.getKey("/Resources").getKey("/XObject");
  ASSERT_EQ(xobjects.getKeys().size(), 1u);
  QPDFObjectHandle form = xobjects.getKey(*xobjects.getKeys().begin());
  EXPECT_TRUE(form.isStream());
  EXPECT_EQ(form.getDict().getKey("/Subtype").getName(), "/Form");
  // The box stays in the source's coordinates and there is no matrix, so placement rests wholly on
  // the transform set by the caller.
  EXPECT_EQ(form.getDict().getKey("/BBox").unparse(), "[ 100 100 300 200 ]");
  EXPECT_FALSE(form.getDict().hasKey("/Matrix"));
}

TEST(PdfWriterTest, APagePlacedAgainSharesItsForm) {
  PdfDocument document = openPdf(PdfBuilder().page({0, 0, 100, 100}).cornerMarkers(10).build());
  PdfWriter writer;
  // The second beginPage ends the first page, as no endPage is called.
  for (int page = 0; page < 2; ++page) {
    writer.beginPage(geometry::makeRect(0, 0, 100, 100));
    ASSERT_TRUE(writer.drawPage(document, 0));
  }
  auto pdf = writer.finish();
  ASSERT_TRUE(pdf) << pdf.message();
  QPDF written;
  written.processMemoryFile("written", reinterpret_cast<const char*>(pdf->data()), pdf->size());
  std::vector<QPDFObjGen> forms;
  for (QPDFObjectHandle page : written.getAllPages()) {
    QPDFObjectHandle xobjects = page.getKey("/Resources").getKey("/XObject");
    ASSERT_EQ(xobjects.getKeys().size(), 1u);
    forms.push_back(xobjects.getKey(*xobjects.getKeys().begin()).getObjGen());
  }
  ASSERT_EQ(forms.size(), 2u);
  // Equal object and generation numbers mean both pages refer to one stored form, not to two equal
  // copies.
  EXPECT_EQ(forms[0], forms[1]);
}

TEST(PdfWriterTest, RefusesToPlaceAPageWithoutABox) {
  PdfDocument document = openPdf(PdfBuilder().page({0, 0, 0, 0}).build());
  PdfWriter writer;
  writer.beginPage(geometry::makeRect(0, 0, 100, 100));
  EXPECT_FALSE(writer.drawPage(document, 0));
  // The document has a single page, so index 1 is past its end; that too is answered as a failure.
  EXPECT_FALSE(writer.drawPage(document, 1));
}

TEST(PdfWriterTest, WritesTheFileAtomicallyReplacingALinkNotItsTarget) {
  suitetest::TempRoot root;
  const auto target = root.path() / "elsewhere.txt";
  std::ofstream(target) << "keep me";
  const auto path = root.path() / "out.pdf";
  // The output path starts as a link to another file: writing through it would overwrite "keep
  // me", while replacing the directory entry leaves the target alone.
  std::filesystem::create_symlink(target, path);

  PdfWriter writer;
  writer.beginPage(geometry::makeRect(0, 0, 50, 50));
  writer.endPage();
  writer.beginPage(geometry::makeRect(0, 0, 60, 60));
  ASSERT_TRUE(writer.finish(path));

  EXPECT_FALSE(std::filesystem::is_symlink(path));
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
  auto document = PdfDocument::open(path);
  ASSERT_TRUE(document) << document.message();
  ASSERT_EQ(document->pageCount(), 2);
  EXPECT_EQ(document->page(1).mediaBox, (geometry::makeRect(0, 0, 60, 60)));
  // Only the target and the finished PDF may remain, so a temporary file left behind would fail
  // here.
  for (const auto& entry : std::filesystem::directory_iterator(root.path())) {
    EXPECT_TRUE(entry.path() == target || entry.path() == path) << entry.path();
  }
}

TEST(PdfWriterTest, AScratchFileHoldsThePdfAndNothingOfWhatItHeld) {
  suitetest::TempRoot root;
  const auto path = root.path() / "scratch.pdf";
  {
    std::ofstream earlier(path);
    // Writes 90,000 bytes, so that a shorter PDF written over the start without cutting the file
    // would leave old text after its end.
    for (int i = 0; i < 10000; ++i) earlier << "LEFTOVER\n";
  }
  PdfDocument source = openPdf(PdfBuilder().page({0, 0, 200, 100}).page({0, 0, 80, 90}).build());
  PdfWriter writer;
  writer.beginPage(geometry::makeRect(0, 0, 300, 300));
  // Places the source's second page, 80 by 90; the written page keeps the 300 by 300 box given to
  // beginPage.
  ASSERT_TRUE(writer.drawPage(source, 1));
  writer.beginPage(geometry::makeRect(0, 0, 50, 50));  // left open: finishing ends it
  ASSERT_TRUE(writer.finishIntoScratchFile(path));

  std::ifstream in(path, std::ios::binary);
  const std::string written(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(written.find("LEFTOVER"), std::string::npos) << "the earlier content is gone";
  auto document = PdfDocument::open(path);
  ASSERT_TRUE(document) << document.message();
  ASSERT_EQ(document->pageCount(), 2);
  EXPECT_EQ(document->page(0).mediaBox, (geometry::makeRect(0, 0, 300, 300)));
  EXPECT_EQ(document->page(1).mediaBox, (geometry::makeRect(0, 0, 50, 50)));
  // The raw bytes can be searched because a stream's dictionary is written as plain text even when
  // its data is compressed.
  EXPECT_NE(written.find("/Subtype /Form"), std::string::npos) << "the placed page";
}

}  // namespace
}  // namespace platform
