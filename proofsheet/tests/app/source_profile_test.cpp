// The source-profile scan of a spooled PDF and the installed RGB profile
// list, on PDFs and profiles the tests write.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <fstream>

#include "ZEPPVColorSyncAPI.h"
#include "ZEPPVPDFScanner.h"
#include "platform/core/paths.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using suitetest::PdfBuilder;

// An sRGB-based profile with this description, class and colour space.
std::vector<std::uint8_t> profileBytes(const std::string& description,
                                       cmsProfileClassSignature profileClass = cmsSigDisplayClass,
                                       cmsColorSpaceSignature space = cmsSigRgbData) {
  // The sRGB base brings the tags of a working display profile. The calls below replace its
  // description and change two header fields, so a "CMYK" profile from here is CMYK by its header
  // alone and still holds sRGB's tags.
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description.c_str());
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  // cmsWriteTag puts its own copy of the text into the profile, so the text can be freed before
  // the profile is saved.
  cmsMLUfree(text);
  cmsSetDeviceClass(profile, profileClass);
  cmsSetColorSpace(profile, space);
  cmsUInt32Number size = 0;
  // With a null buffer this call reports the size needed. The second call, after the vector has
  // been given that size, writes the bytes.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete when the function returns.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ProofsheetSourceProfile : public ::testing::Test {
 protected:
  ProofsheetSourceProfile() {
    // The system sRGB profile as data/icc installs it.
    const fs::path installed = platform::resolvePath(proofsheet::kSystemSRGBProfile);
    // copy_file creates no directories and throws if the target exists. The parents must therefore
    // be made first, and each test needs a root without the profile. root_ is a member, so it is
    // already constructed when this body runs.
    fs::create_directories(installed.parent_path());
    fs::copy_file(SRGB_PROFILE_FILE, installed);
  }
  fs::path write(const PdfBuilder& pdf) {
    // The counter gives each PDF of a test its own name (scan-0.pdf, scan-1.pdf), so a file from
    // an earlier case is not overwritten or scanned by mistake.
    const fs::path path = root_.path() / ("scan-" + std::to_string(count_++) + ".pdf");
    pdf.write(path);
    return path;
  }
  suitetest::TempRoot root_;
  int count_ = 0;
  // Two by two pixels with three bytes each make 12 bytes, which matches the width and height of 2
  // passed to image(). The expected results do not depend on the grey value.
  const std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(2 * 2 * 3, 128);
};

TEST_F(ProofsheetSourceProfile, ReportsDrawnObjectsAndTheFirstEmbeddedProfile) {
  struct Case {
    const char* what;
    PdfBuilder pdf;
    bool isImObj;
    std::optional<std::string> description;
  };
  // Each call returns a fresh builder with one page, so the cases share no pages.
  const auto page = [] { return PdfBuilder().page({0, 0, 100, 100}); };
  // An image without a profile yields the sRGB description, but an embedded profile on a later
  // page replaces that. In the two-profile case page 1 has a plain image, page 2 "First RGB" and
  // page 3 "Second RGB", and "First RGB" is expected. In the last case page 1 alone would give
  // true and "Studio RGB", yet the unreadable second page discards both.
  const Case cases[] = {
      {"an ICC-based image", page().image({0, 0, 50, 50}, 2, 2, pixels_, profileBytes("Studio RGB")),
       true, "Studio RGB"},
      {"a DeviceRGB image", page().image({0, 0, 50, 50}, 2, 2, pixels_), true,
       "sRGB IEC61966-2.1"},
      {"text and vector art only",
       page().rgbRect({10, 10, 40, 40}, {255, 0, 0}).text(10, 60, 12, "Title").strokeLine(0, 0, 90, 90, 1),
       false, std::nullopt},
      {"a name drawn that the page does not hold", page().rawContent("/Missing Do"), false,
       std::nullopt},
      {"two profiles: the first in page order wins",
       page()
           .image({0, 0, 50, 50}, 2, 2, pixels_)
           .page({0, 0, 100, 100})
           .image({0, 0, 50, 50}, 2, 2, pixels_, profileBytes("First RGB"))
           .page({0, 0, 100, 100})
           .image({0, 0, 50, 50}, 2, 2, pixels_, profileBytes("Second RGB")),
       true, "First RGB"},
      {"a page whose content stream cannot be read",
       page()
           .image({0, 0, 50, 50}, 2, 2, pixels_, profileBytes("Studio RGB"))
           .page({0, 0, 100, 100})
           .undecodableContent(),
       false, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new scanner per case keeps the result of one PDF out of the next.
    proofsheet::ZEPPVPDFScanner scanner;
    scanner.scanPDFWithURL(write(c.pdf));
    EXPECT_EQ(scanner.isImObj(), c.isImObj) << c.what;
    EXPECT_EQ(scanner.srcProfileDescription(), c.description) << c.what;
  }
}

TEST_F(ProofsheetSourceProfile, AScanThatStoppedLeavesTheNextOneClean) {
  // The good page comes first so that the scan has already met an image and a profile when the
  // second page stops it. There is then something that could leak into the next scan.
  const fs::path broken = write(PdfBuilder()
                                    .page({0, 0, 100, 100})
                                    .image({0, 0, 50, 50}, 2, 2, pixels_, profileBytes("Studio RGB"))
                                    .page({0, 0, 100, 100})
                                    .undecodableContent());
  const fs::path vectorOnly = write(PdfBuilder().page({0, 0, 100, 100}).rgbRect({1, 1, 9, 9}, {0, 0, 0}));
  proofsheet::ZEPPVPDFScanner first;
  first.scanPDFWithURL(broken);
  // This is a second object, so the check is for state held outside a scanner, not for its members
  // being reset.
  proofsheet::ZEPPVPDFScanner next;
  next.scanPDFWithURL(vectorOnly);
  EXPECT_FALSE(next.isImObj());
  EXPECT_EQ(next.srcProfileDescription(), std::nullopt);
  // Nor does an unreadable file change anything.
  next.scanPDFWithURL(root_.path() / "missing.pdf");
  EXPECT_FALSE(next.isImObj());
}

// The files cover both ways to be left out: by content (CMYK, grey, an input-class profile, bytes
// that are no profile) and by name (a real profile called readme.txt). "Paper B" lies deep inside
// a bundle directory and "Paper C" has an upper-case extension, and both must still be found.
TEST_F(ProofsheetSourceProfile, ListsTheInstalledRgbDisplayAndPrinterProfilesOnly) {
  const fs::path vendor = platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles");
  const fs::path user = platform::homeDir() / ".local/share/color/icc";
  writeFile(vendor / "Display A.icc", profileBytes("Display A"));
  writeFile(vendor / "Model.kelvoicc/Contents/Resources/Paper B.icc",
            profileBytes("Paper B", cmsSigOutputClass));
  writeFile(user / "Paper C.ICM", profileBytes("Paper C", cmsSigOutputClass));
  writeFile(user / "Press CMYK.icc", profileBytes("Press CMYK", cmsSigOutputClass, cmsSigCmykData));
  writeFile(user / "Grey.icc", profileBytes("Grey", cmsSigDisplayClass, cmsSigGrayData));
  writeFile(user / "Scanner.icc", profileBytes("Scanner", cmsSigInputClass));
  writeFile(user / "notes.icc", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'I', 'C', 'C'});
  writeFile(user / "readme.txt", profileBytes("Not a profile file name"));

  struct Expected {
    fs::path url;
    const char* description;
    const char* profileClass;
  };
  // The order is part of the expectation, since the loop compares by index: the vendor directory,
  // then the system profile, then the user's directory. "mntr" and "prtr" are the ICC signatures
  // of the display and output classes.
  const Expected expected[] = {
      {vendor / "Display A.icc", "Display A", "mntr"},
      {vendor / "Model.kelvoicc/Contents/Resources/Paper B.icc", "Paper B", "prtr"},
      {platform::resolvePath(proofsheet::kSystemSRGBProfile), "sRGB IEC61966-2.1", "mntr"},
      {user / "Paper C.ICM", "Paper C", "prtr"},
  };
  const platform::Array list = proofsheet::ZEPPVColorSyncAPI::arrayOfAllIccProfiles();
  // This has to be an ASSERT, because a longer list would make the loop read past the end of
  // expected.
  ASSERT_EQ(list.size(), std::size(expected));
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]["URL"].stringValue(), expected[i].url.string());
    EXPECT_EQ(list[i]["DSC"].stringValue(), expected[i].description);
    EXPECT_EQ(list[i]["CLASS"].stringValue(), expected[i].profileClass);
    // ICC signatures are four characters long, hence the trailing space.
    EXPECT_EQ(list[i]["COLORSPACE"].stringValue(), "RGB ");
  }
}

}  // namespace
