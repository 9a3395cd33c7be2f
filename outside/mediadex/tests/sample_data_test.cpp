// The sample model's committed media database files are what mdxtool makes
// of their sources, and the tool reports bad files truthfully.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mediadex/builder.h"
#include "platform/core/file_io.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using namespace mediadextest;

// Compares the sample model's committed database files with what the builder makes of their
// sources, then checks how the installed and printer copies relate and runs mdxtool as a child
// process. The tests share no state: they read the source tree through the paths of
// test_support.h, and only the tool test writes, into its own temporary root. Built files are
// compared byte for byte, so a change to a source or to the builder fails here until the data is
// built again.
TEST(SampleData, CommittedFilesAreBuiltFromTheirSources) {
  const struct {
    fs::path source, installed;
  } folders[] = {{kSources / "model-611", kInstalled611},
                 {kSources / "model-650", kInstalled650},
                 {kSources / "model-611-printer", kPrinter611}};
  for (const auto& folder : folders) {
    auto built = mediadex::buildFolder(folder.source);
    ASSERT_TRUE(built) << built.message();
    for (const mediadex::BuiltFile& file : built.value()) {
      // A committed file that can't be read stops the test, while one that differs is only
      // recorded, so one run can name several stale files.
      auto committed = platform::readFile(folder.installed / file.name, mediadex::kMaxFileBytes);
      ASSERT_TRUE(committed) << committed.message();
      EXPECT_TRUE(committed.value() == file.bytes)
          << folder.installed / file.name << " is out of date: build the mediadex-data target";
    }
  }
  // The PPD is made from the installed folder, not from the sources, so a stale installed file can
  // also show up in this comparison.
  auto ppd = mediadex::ppdWithMediaBlocks(
      suitetest::readTextFile(kSources / "kelvo-klv-s1000-pro.ppd.in"), kInstalled611);
  ASSERT_TRUE(ppd) << ppd.message();
  EXPECT_TRUE(ppd.value() == suitetest::readTextFile(kFixturePPD))
      << kFixturePPD << " is out of date: build the mediadex-data target";
}

TEST(SampleData, ThePrinterHasANewerDatabase) {
  auto installed = mediadex::readPop(
      platform::readFile(kInstalled611 / "pop-header.pop", 1 << 20).value(), "installed");
  auto printer = mediadex::readPop(
      platform::readFile(kPrinter611 / "pop-header.pop", 1 << 20).value(), "printer");
  ASSERT_TRUE(installed && printer);
  EXPECT_LT(installed->modified, printer->modified);
  // The loop indexes both lists by the installed count, so a wrong size has to stop the test here.
  ASSERT_EQ(printer->media.size(), installed->media.size() + 1);
  for (std::size_t i = 0; i < installed->media.size(); ++i) {
    // Equal IDs at equal positions put the printer's extra media last. The second check compares
    // two truth values: for kMatte both are false when the checksums differ, for the others both
    // are true when they match.
    EXPECT_EQ(printer->media[i].tolmID, installed->media[i].tolmID);
    // Only the matte media changed.
    EXPECT_EQ(printer->media[i].checksum == installed->media[i].checksum,
              installed->media[i].tolmID != kMatte)
        << installed->media[i].tolmID;
  }
}

TEST(SampleData, ThePrinterServesEveryProfileItsMediaName) {
  // The standard profiles come with the driver; every other one the
  // printer's media name is in its icc folder.
  const std::set<std::string> standard = {"QKColorPrinter2000.icc", "KelvoVQPrinterProfile2005.icc",
                                          "KL_VQPrinter_Profile2015.icc"};
  std::set<std::string> named;
  for (const auto& entry : fs::directory_iterator(kPrinter611)) {
    if (entry.path().extension() != ".mdx") continue;
    auto mdx = mediadex::readMdx(platform::readFile(entry.path(), 1 << 20).value(), "mdx");
    ASSERT_TRUE(mdx) << mdx.message();
    // The levels are dereferenced unchecked, so each sample .mdx must have colour modes,
    // borderless, purposes and qualities.
    for (const auto& color : mdx->colorModes->entries)
      for (const auto& border : color.borderless->entries)
        for (const auto& purpose : border.purposes->entries)
          for (const auto& quality : purpose.qualities->entries) named.insert(quality.profile);
  }
  // Proves that the walk collected names; with an empty set the loop below would pass without
  // opening a profile.
  EXPECT_TRUE(named.count("Sample611_Canvas.icc"));
  for (const std::string& name : named) {
    if (standard.count(name) != 0) continue;
    auto profile = platform::readFile(kPrinter611 / "icc" / name, 1 << 20);
    ASSERT_TRUE(profile) << name;
    // Bytes 36 to 39, where an ICC header keeps its signature, are read next, so the size check
    // must come first.
    ASSERT_GT(profile->size(), 40u) << name;
    EXPECT_EQ(std::string(profile->begin() + 36, profile->begin() + 40), "acsp") << name;
  }
}

TEST(SampleData, ToolReportsEachFileAndFailsOnABadOne) {
  suitetest::TempRoot root;
  suitetest::writeTextFile(root.path() / "bad.mdx", "<plist><dict/></plist>");
  const std::string good = (kInstalled611 / (baseName(kGlossy) + ".mdx")).string();
  auto ok = suitetest::runProcess({MDXTOOL_PATH, "validate", good});
  EXPECT_EQ(ok.exitStatus, 0) << ok.err;
  auto bad =
      suitetest::runProcess({MDXTOOL_PATH, "validate", good, (root.path() / "bad.mdx").string()});
  EXPECT_EQ(bad.exitStatus, 1);
  EXPECT_NE(bad.err.find("bad.mdx"), std::string::npos) << bad.err;
  auto help = suitetest::runProcess({MDXTOOL_PATH, "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("mdxtool pack"), std::string::npos);
  // Wrong usage gives 2, which tells it from the 1 of a refused file.
  EXPECT_EQ(suitetest::runProcess({MDXTOOL_PATH, "frobnicate"}).exitStatus, 2);

  // A source whose file name is not its keyword's is refused by pack.
  const fs::path source = root.path() / "source";
  fs::create_directories(source);
  fs::copy_file(kSources / "model-611" / "pop-header.plist", source / "pop-header.plist");
  fs::copy_file(kSources / "model-611" / (baseName(kPlain) + ".mdx"), source / "plain.mdx");
  auto pack = suitetest::runProcess(
      {MDXTOOL_PATH, "pack", source.string(), (root.path() / "out").string()});
  EXPECT_EQ(pack.exitStatus, 1);
  EXPECT_NE(pack.err.find("file name"), std::string::npos) << pack.err;
}

}  // namespace
