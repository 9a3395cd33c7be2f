/*
 * Runs the PDF command line program as a child process and judges it by its exit status, its
 * output and the files it leaves behind. Input comes from PdfBuilder, from the fixture program or
 * from PDF text put together by hand, and lives in a temporary root made by each test that needs
 * files. Turned files are checked twice, by qpdf and by opening them with PdfDocument, while
 * rendered colours are read back through libpng. In the cases here status 0 means success, 1 a
 * file that can't be used and 2 wrong arguments.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/graphics/pdf_document.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

using suitetest::PdfBuilder;
using suitetest::runProcess;

// Only the command lines are searched for, so the text around them can change without breaking the
// test.
TEST(KelvoPdfTest, HelpListsTheCommands) {
  const auto result = runProcess({KELVO_PDF_PROGRAM, "--help"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  for (const char* command : {"info FILE", "render FILE PAGE DPI OUT.png",
                              "rotate FILE left|right|half OUT.pdf",
                              "spots FILE [--dpi N] [KEY...]"}) {
    EXPECT_NE(result.out.find(command), std::string::npos) << command;
  }
}

TEST(KelvoPdfTest, InfoRenderAndRotateAJob) {
  suitetest::TempRoot root;
  const auto job = root.path() / "job.pdf";
  // The two pages differ in size, and only the second has a rotation entry, so the info lines can
  // be matched to their page. Its media box is reported unturned, as 300 x 200.
  PdfBuilder().page({0, 0, 595, 842}).cornerMarkers(20).page({0, 0, 300, 200}).rotate(90).write(job);

  const auto info = runProcess({KELVO_PDF_PROGRAM, "info", job.string()});
  ASSERT_EQ(info.exitStatus, 0) << info.err;
  EXPECT_NE(info.out.find("pages: 2"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("page 2: media [0 0 300 200]"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("rotate 90"), std::string::npos) << info.out;

  const auto png = root.path() / "page.png";
  const auto render = runProcess({KELVO_PDF_PROGRAM, "render", job.string(), "1", "36", png.string()});
  ASSERT_EQ(render.exitStatus, 0) << render.err;
  // 36 dpi is half a pixel per point: 595 x 842 pt gives 297.5 x 421, and the half pixel is
  // rounded up to 298.
  EXPECT_NE(render.out.find("298 x 421"), std::string::npos) << render.out;
  ASSERT_TRUE(std::filesystem::exists(png));

  const auto turned = root.path() / "turned.pdf";
  const auto rotate = runProcess({KELVO_PDF_PROGRAM, "rotate", job.string(), "left", turned.string()});
  ASSERT_EQ(rotate.exitStatus, 0) << rotate.err;
  // qpdf --check exits with a status other than 0 for warnings as well as errors, so this also
  // rejects a file that readers could only open by repairing it.
  const auto check = runProcess({QPDF_PROGRAM, "--check", turned.string()});
  EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
  auto document = platform::PdfDocument::open(turned);
  ASSERT_TRUE(document) << document.message();
  // The count has to be asserted before page(0) is used.
  ASSERT_EQ(document->pageCount(), 2);
  // The quarter turn swaps the sides of the box itself, from 595 x 842 to 842 x 595, with its
  // corner back at the origin.
  EXPECT_EQ(document->page(0).mediaBox, (platform::geometry::makeRect(0, 0, 842, 595)));
}

// The PNG render holds the page's colours where the page has them: a
// 100 x 100 pt page at 72 dpi is 100 x 100 pixels, its left half red, a
// grey 128 band over the top right quarter, the rest white.
TEST(KelvoPdfTest, RenderWritesThePagesColoursAsAnRgbPng) {
  suitetest::TempRoot root;
  const auto job = root.path() / "colours.pdf";
  PdfBuilder()
      .page({0, 0, 100, 100})
      .rgbRect({0, 0, 50, 100}, {255, 0, 0})
      .greyRect({50, 50, 100, 100}, 128)
      .write(job);
  const auto png = root.path() / "colours.png";
  const auto render = runProcess({KELVO_PDF_PROGRAM, "render", job.string(), "1", "72", png.string()});
  ASSERT_EQ(render.exitStatus, 0) << render.err;

  // libpng's simplified interface requires a zeroed structure with the version filled in before
  // the read begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, png.c_str()), 0) << image.message;
  EXPECT_EQ(image.width, 100u);
  EXPECT_EQ(image.height, 100u);
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  // The format found in the file is checked first, because this assignment replaces it with the
  // layout wanted in memory. It must come before PNG_IMAGE_SIZE, which computes the buffer size
  // from it: 100 * 100 * 3 = 30000 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
  const auto at = [&](int x, int y) {
    // The row stride of 0 passed above means rows packed without padding, so pixel (75, 25) starts
    // at (25 * 100 + 75) * 3 = 7725.
    const std::size_t i = (static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x)) * 3;
    return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
  };
  // Rows run from the top: y 25 is in the top half.
  EXPECT_EQ(at(25, 75), (std::array<int, 3>{255, 0, 0}));
  // PDF heights count from the bottom, so the band from 50 to 100 pt fills rows 0 to 49 of the
  // picture. Row 25 is inside it and row 75 below it is bare paper.
  EXPECT_EQ(at(75, 25), (std::array<int, 3>{128, 128, 128}));
  EXPECT_EQ(at(75, 75), (std::array<int, 3>{255, 255, 255}));
}

TEST(KelvoPdfTest, TurnsTheSpotColourFixtureIntoAFileQpdfAccepts) {
  suitetest::TempRoot root;
  const auto fixture = root.path() / "spot-colours.pdf";
  const auto made = runProcess({PDF_FIXTURE_PROGRAM, "spot-colours", fixture.string()});
  ASSERT_EQ(made.exitStatus, 0) << made.err;
  // Each turn starts from the same untouched fixture and writes a file of its own, so no result
  // depends on an earlier turn.
  for (const char* turn : {"left", "right", "half"}) {
    const auto turned = root.path() / (std::string(turn) + ".pdf");
    const auto rotate = runProcess({KELVO_PDF_PROGRAM, "rotate", fixture.string(), turn, turned.string()});
    ASSERT_EQ(rotate.exitStatus, 0) << rotate.err;
    const auto check = runProcess({QPDF_PROGRAM, "--check", turned.string()});
    EXPECT_EQ(check.exitStatus, 0) << turn << ": " << check.out << check.err;
    auto document = platform::PdfDocument::open(turned);
    ASSERT_TRUE(document) << document.message();
    EXPECT_EQ(document->pageCount(), 2) << turn;
  }
}

TEST(KelvoPdfTest, SpotsAnswersPerPageForTheChosenKeys) {
  suitetest::TempRoot root;
  const auto fixture = root.path() / "spot-colours.pdf";
  const auto made = runProcess({PDF_FIXTURE_PROGRAM, "spot-colours", fixture.string()});
  ASSERT_EQ(made.exitStatus, 0) << made.err;
  // Page 1 holds an FF5500 patch beside a near miss; page 2, boxed from
  // (100, 100), another FF5500 patch.
  struct Case {
    // Options and keys may come in either order. Without keys the program still finds the patches,
    // and a key it doesn't know is answered with NO and status 0, not treated as an error.
    std::vector<std::string> options;
    const char* answer;
  } cases[] = {
      {{}, "page 1: YES\npage 2: YES\n"},
      {{"--dpi", "600", "KLVQFluorescentSpotColorFF5500"}, "page 1: YES\npage 2: YES\n"},
      {{"KLVQFluorescentSpotColorFF00FF", "--dpi", "72"}, "page 1: NO\npage 2: NO\n"},
      {{"NoSuchKey"}, "page 1: NO\npage 2: NO\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{KELVO_PDF_PROGRAM, "spots", fixture.string()};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    // A search at 600 dpi renders a page in many bands on every processor;
    // under the sanitizers on a loaded two-core machine that can take more
    // than the default minute, which only guards against a hang.
    suitetest::ProcessOptions options;
    options.timeLimit = std::chrono::minutes(4);
    const auto result = runProcess(argv, options);
    // The note tells a run stopped by the limit from one that failed by itself.
    ASSERT_EQ(result.exitStatus, 0) << result.err << (result.timedOut ? " (stopped: time limit)" : "");
    EXPECT_EQ(result.out, c.answer) << testing::PrintToString(c.options);
  }
}

TEST(KelvoPdfTest, BadInputFailsWithAMessage) {
  suitetest::TempRoot root;
  const auto notes = root.path() / "notes.txt";
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // any program reads it.
  std::ofstream(notes) << "plain text";
  struct Case {
    std::vector<std::string> args;
    // Status 1 means that the arguments were fine but the file is no PDF; 2 means that the
    // arguments themselves were wrong. Where both apply, as with "sideways" or a dpi of -3 on the
    // text file, the argument error wins.
    int status;
  } cases[] = {
      {{"info", notes.string()}, 1},
      {{"rotate", notes.string(), "left", (root.path() / "out.pdf").string()}, 1},
      {{"rotate", notes.string(), "sideways", (root.path() / "out.pdf").string()}, 2},
      {{"render", notes.string(), "1", "-3", (root.path() / "out.png").string()}, 2},
      {{"spots", notes.string()}, 1},
      {{"spots", notes.string(), "--dpi", "fine"}, 2},
      {{"spots", notes.string(), "--dpi"}, 2},
      {{"spots"}, 2},
      {{"spin"}, 2},
      {{"info"}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{KELVO_PDF_PROGRAM};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto result = runProcess(argv);
    EXPECT_EQ(result.exitStatus, c.status) << c.args[0];
    EXPECT_FALSE(result.err.empty()) << c.args[0];
  }
  // Both rotate cases name this file, so neither kind of failure may leave an output behind.
  EXPECT_FALSE(std::filesystem::exists(root.path() / "out.pdf"));
}

// A file of a few hundred bytes declaring an image of 2,000,000 × 2,000,000
// pixels drew for ever; a file encrypted with only an owner password, which
// every viewer opens, was refused; one that needs a user password says so.
// (runProcess's time limit is the watchdog.)
TEST(KelvoPdfTest, HostileAndEncryptedFilesEndWithTheirReason) {
  suitetest::TempRoot root;
  const auto hugeImage = root.path() / "huge-image.pdf";
  {
    // An object's number is its index plus one, so the order of this array must match the
    // references: 4 0 R is the page content and 5 0 R the image. The content's /Length of 29 is
    // the exact number of characters between its stream lines and has to follow any edit. The
    // image declares 2000000 * 2000000 = 4e12 pixels but carries a single byte.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        " /Resources << /XObject << /Im 5 0 R >> >> >>",
        "<< /Length 29 >>\nstream\nq 612 0 0 792 0 0 cm /Im Do Q\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 2000000 /Height 2000000"
        " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length 1 >>\nstream\nx\nendstream"};
    std::string pdf = "%PDF-1.7\n";
    for (std::size_t i = 0; i < std::size(objects); ++i)
      pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    // There is no cross-reference table, so a reader has to find the objects by scanning the file.
    pdf += "trailer\n<< /Root 1 0 R >>\n%%EOF\n";  // read by repairing
    std::ofstream(hugeImage, std::ios::binary) << pdf;
  }
  const auto ownerOnly = root.path() / "owner-only.pdf";
  // Without an argument no password is needed to open the file, while "secret" below makes one
  // necessary. Both files are otherwise the same, so only the password explains their different
  // results.
  PdfBuilder().page({0, 0, 300, 200}).encrypted().write(ownerOnly);
  const auto locked = root.path() / "locked.pdf";
  PdfBuilder().page({0, 0, 300, 200}).encrypted("secret").write(locked);
  const std::string png = (root.path() / "out.png").string();

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* said;
  } cases[] = {
      {{"render", hugeImage.string(), "1", "72", png}, 1,
       "page 1 declares images of more than 1073741824 pixels, the limit of image pixels per page"},
      {{"info", ownerOnly.string()}, 0, "pages: 1"},
      {{"render", ownerOnly.string(), "1", "72", png}, 0, "300 x 200"},
      {{"info", locked.string()}, 1, "a password is needed to open it"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{KELVO_PDF_PROGRAM};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto result = runProcess(argv);
    // A timeout is ruled out first, since the exit status of a stopped process would say nothing
    // about the file.
    ASSERT_FALSE(result.timedOut) << c.args[1];
    EXPECT_EQ(result.exitStatus, c.status) << c.args[1] << ": " << result.err;
    // Answers and refusals may arrive on different streams, so the two are searched together.
    EXPECT_NE((result.out + result.err).find(c.said), std::string::npos)
        << c.args[1] << ": " << result.out << result.err;
  }
}

}  // namespace
