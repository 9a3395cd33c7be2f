// Hostile documents end with the limit they pass, before Poppler goes over
// them: a few hundred bytes declaring an image of millions of pixels a side
// (as an XObject, in a form, as a soft mask, inline, on an annotation), a
// deflate bomb, a page tree of a hundred thousand pages. Each case asserts
// the failure naming the limit; the test's time-out is the watchdog (each
// of these drew for minutes or hours before the limits). Real pages just
// inside the limits still draw, and encrypted files open as every viewer
// opens them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_test_support.h"
#include "platform/core/address_sanitizer.h"
#include "platform/graphics/pdf_document.h"
#include "platform/graphics/pdf_scanner.h"
#include "suitetest/hostile_pdf.h"

namespace platform {
namespace {

using graphics_test::openPdf;
using graphics_test::share;
using suitetest::PdfBuilder;

using suitetest::hostile::deflateBomb;
using suitetest::hostile::manyPages;
using suitetest::hostile::onePage;
using suitetest::hostile::rawPdf;
using suitetest::hostile::stream;

const std::string kHugeImage = suitetest::hostile::declaredImage(2'000'000, 2'000'000);

TEST(PdfLimitsTest, HostilePagesEndWithTheLimitTheyPassBeforeDrawing) {
  const std::string drawImage = "q 612 0 0 792 0 0 cm /Im Do Q";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> pdf;
    const char* limit;
  } cases[] = {
      {"an image of 2,000,000 x 2,000,000 pixels",
       onePage(drawImage, "<< /XObject << /Im 5 0 R >> >>", {kHugeImage}),
       "the limit of image pixels per page"},
      {"that image in a form",
       onePage("/Fm Do", "<< /XObject << /Fm 5 0 R >> >>",
               {stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] "
                       "/Resources << /XObject << /Im 6 0 R >> >>",
                       drawImage),
                kHugeImage}),
       "the limit of image pixels per page"},
      {"that image as the soft mask of a small one",
       onePage(drawImage, "<< /XObject << /Im 5 0 R >> >>",
               {stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                       "/BitsPerComponent 8 /SMask 6 0 R",
                       std::string(1, '\0')),
                kHugeImage}),
       "the limit of image pixels per page"},
      {"an inline image of 200,000 x 200,000 pixels",
       onePage("q 612 0 0 792 0 0 cm BI /W 200000 /H 200000 /CS /G /BPC 8 ID x EI Q", "<< >>"),
       "the limit of image pixels per page"},
      // A reader takes a stray token for a key's value and keeps the size.
      {"an inline image whose keys hold a stray token",
       onePage("q 612 0 0 792 0 0 cm BI /m BI /W 200000 /H 200000 /CS /G /BPC 8 ID x EI Q",
               "<< >>"),
       "the limit of image pixels per page"},
      {"that image on an annotation's face",
       onePage("", "<< >>",
               {"<< /Type /Annot /Subtype /Square /Rect [0 0 612 792] /AP << /N 6 0 R >> >>",
                stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] "
                       "/Resources << /XObject << /Im 7 0 R >> >>",
                       drawImage),
                kHugeImage},
               " /Annots [5 0 R]"),
       "the limit of image pixels per page"},
      // Past the damage Poppler's inflating goes on where zlib's stops.
      {"content that cannot be inflated", PdfBuilder().page({0, 0, 612, 792}).undecodableContent().build(),
       "has a stream that cannot be inflated"},
      {"content deflated from 1.1 GiB",
       rawPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
               stream("/Filter /FlateDecode", deflateBomb(std::size_t{1100} << 20))}),
       "the limit of inflated bytes per page"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_LT(c.pdf.size(), std::size_t{2} << 20);
    PdfDocument document = openPdf(std::move(c.pdf));
    ASSERT_EQ(document.pageCount(), 1);
    auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
    ASSERT_FALSE(bitmap);
    EXPECT_NE(bitmap.message().find(c.limit), std::string::npos) << bitmap.message();
    EXPECT_NE(bitmap.message().find("page 1"), std::string::npos) << bitmap.message();
    // Nor is the page's content gone over for its drawn objects.
    auto scan = PdfScanner::scan(document);
    ASSERT_FALSE(scan);
    EXPECT_NE(scan.message().find(c.limit), std::string::npos) << scan.message();
  }
}

// The table gives object 5, the huge image, another generation than its
// text: qpdf reads the page's reference to it as null and measures nothing,
// while Poppler, repairing its table, would find the image and draw it for
// ever. Such a file is drawn from qpdf's copy, so its drawing ends.
TEST(PdfLimitsTest, AnImageTheCrossReferenceTableMisnumbersIsNotDrawnUnmeasured) {
  const std::vector<std::uint8_t> built = onePage("q 612 0 0 792 0 0 cm /Im Do Q",
                                                  "<< /XObject << /Im 5 0 R >> >>", {kHugeImage});
  std::string text(built.begin(), built.end());
  // Past "xref", "0 6" and the entries of objects 0 to 4.
  std::size_t entry = text.find("xref\n");
  ASSERT_NE(entry, std::string::npos);
  for (int line = 0; line < 7; ++line) entry = text.find('\n', entry) + 1;
  ASSERT_EQ(text.substr(entry + 11, 7), "00000 n");
  text.replace(entry + 11, 5, "02000");
  PdfDocument document = openPdf(std::vector<std::uint8_t>(text.begin(), text.end()));
  ASSERT_EQ(document.pageCount(), 1);
  auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
  if (!bitmap) {
    EXPECT_NE(bitmap.message().find("limit"), std::string::npos) << bitmap.message();
  }
}

TEST(PdfLimitsTest, PagesJustInsideTheLimitsDrawAndJustOutsideAreRefused) {
  // A 100 × 100 red image over the page: 10,000 declared pixels. The page's
  // streams inflate to its 3,072 bytes of content plus 30,000 of pixels.
  const std::string spaces(3072 - 30, ' ');
  const auto pdf = PdfBuilder()
                       .page({0, 0, 100, 100})
                       .image({0, 0, 100, 100}, 100, 100, std::vector<std::uint8_t>(30000, 0))
                       .rawContent(spaces)
                       .build();
  auto inflatedBytes = [&] {
    // The builder's content: measured as the page's own inflated size less
    // the image's bytes, so the case below follows the builder's operators.
    GraphicsLimits limits;
    std::uint64_t low = 30000, high = 1 << 20;
    while (low < high) {  // the smallest limit the page passes
      limits.maxInflatedBytesPerPage = (low + high) / 2;
      PdfDocument document = openPdf(pdf, limits);
      if (document.render(0, RenderRequest::wholePage(document.page(0), 72, 72))) {
        high = limits.maxInflatedBytesPerPage;
      } else {
        low = limits.maxInflatedBytesPerPage + 1;
      }
    }
    return low;
  }();
  // The content is the image's drawing operators and the spaces.
  EXPECT_GE(inflatedBytes, 30000u + spaces.size());
  EXPECT_LT(inflatedBytes, 30000u + spaces.size() + 100);

  struct Case {
    const char* what;
    GraphicsLimits limits;
    const char* refusal;  // none: drawn
  } cases[] = {
      {"the default limits", {}, nullptr},
      {"image pixels at the limit", {.maxImagePixels = 10000}, nullptr},
      {"image pixels one over", {.maxImagePixels = 9999}, "the limit of image pixels per page"},
      {"inflated bytes one over", {.maxInflatedBytesPerPage = inflatedBytes - 1},
       "the limit of inflated bytes per page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdfDocument document = openPdf(pdf, c.limits);
    auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
    if (c.refusal == nullptr) {
      ASSERT_TRUE(bitmap) << bitmap.message();
      EXPECT_EQ(bitmap->rgbAt(50, 50), (graphics_test::Rgb{0, 0, 0}));
    } else {
      ASSERT_FALSE(bitmap);
      EXPECT_NE(bitmap.message().find(c.refusal), std::string::npos) << bitmap.message();
    }
  }
}

TEST(PdfLimitsTest, ADocumentOfMorePagesThanTheLimitIsRefusedBeforeItsPagesAreRead) {
  // Made first: the files' own bytes are not what is measured.
  const auto truthful = share(manyPages(100'000, 100'000));
  const auto understated = share(manyPages(100'000, 1));
  const long before = graphics_test::peakResidentMegabytes();
  for (const auto& pdf : {truthful, understated}) {
    SCOPED_TRACE(pdf == truthful ? "/Count 100000" : "/Count 1");
    auto document = PdfDocument::open(pdf);
    ASSERT_FALSE(document);
    EXPECT_NE(document.message().find("more than 10000 pages, the limit of pages per document"),
              std::string::npos)
        << document.message();
  }
  // Reading every page took 400 MB. (The address sanitizer's red zones and
  // quarantine multiply every allocation: there the failure alone counts.)
  if (!kUnderAddressSanitizer) {
    EXPECT_LT(graphics_test::peakResidentMegabytes() - before, 100);
  }

  const GraphicsLimits limits{.maxPages = 50};
  EXPECT_EQ(openPdf(manyPages(50, 50), limits).pageCount(), 50);
  auto over = PdfDocument::open(share(manyPages(51, 51)), limits);
  ASSERT_FALSE(over);
  EXPECT_NE(over.message().find("more than 50 pages"), std::string::npos) << over.message();
}

TEST(PdfLimitsTest, AHeavyPageIsDrawnInLargerBandsToTheSamePixels) {
  // 300 dpi of a letter page is 33 MB of pixels, nine bands of a light page;
  // 8 MiB of content makes the page heavy, drawn in two bands. What is
  // drawn is the same.
  auto page = [](bool heavy) {
    PdfBuilder builder;
    builder.page({0, 0, 612, 792})
        .cornerMarkers(20)
        .strokeLine(0, 0, 612, 792, 3)
        .text(72, 400, 40, "Kelvo");
    if (heavy) builder.rawContent(std::string(std::size_t{8} << 20, ' '));
    PdfDocument document = openPdf(builder.build());
    auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 300, 300));
    EXPECT_TRUE(bitmap) << bitmap.message();
    const auto bytes = bitmap->pixels().bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  const auto light = page(false);
  EXPECT_TRUE(page(true) == light);
  EXPECT_NE(std::count(light.begin(), light.end(), 255), static_cast<long>(light.size()));
}

TEST(PdfLimitsTest, EncryptedFilesOpenWithTheEmptyUserPasswordOnly) {
  const auto red = [](PdfBuilder builder) {
    return builder.page({0, 0, 100, 100}).rgbRect({0, 0, 100, 100}, {255, 0, 0});
  };
  PdfDocument document = openPdf(red(PdfBuilder()).encrypted().build());
  auto bitmap = document.render(0, RenderRequest::wholePage(document.page(0), 72, 72));
  ASSERT_TRUE(bitmap) << bitmap.message();
  EXPECT_EQ(bitmap->rgbAt(50, 50), (graphics_test::Rgb{255, 0, 0}));

  auto locked = PdfDocument::open(share(red(PdfBuilder()).encrypted("secret").build()));
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.message(), "the PDF is encrypted: a password is needed to open it");
}

}  // namespace
}  // namespace platform
