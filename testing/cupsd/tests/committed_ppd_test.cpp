// Every PPD committed under testing/ (fixtures of all components included)
// must pass cupstestppd. The files are found when the test runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

// A fixture of the queue setup tool's reviewed output names the
// installed-data folder as "@INSTALL@" in its profile lines, as that output
// does (the tool writes the folder it was given there). The folder stands for
// the original platform's "/Library/Printers/Kelvo", so the copy checked puts
// that path in its place; every other line is checked as committed.
fs::path withInstallFolderNamed(const fs::path& ppd, const fs::path& folder) {
  const std::string placeholder = "@INSTALL@";
  std::string text = suitetest::readTextFile(ppd);
  if (text.find(placeholder) == std::string::npos) return ppd;
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at))
    text.replace(at, placeholder.size(), "/Library/Printers/Kelvo");
  const fs::path copy = folder / ppd.filename();
  suitetest::writeTextFile(copy, text);
  return copy;
}

TEST(CommittedPpds, PassCupstestppd) {
  std::vector<fs::path> ppds;
  for (const auto& entry : fs::recursive_directory_iterator(TESTING_SOURCE_DIR)) {
    if (entry.is_regular_file() && entry.path().extension() == ".ppd") ppds.push_back(entry.path());
  }
  ASSERT_FALSE(ppds.empty()) << "no PPD found under " << TESTING_SOURCE_DIR;

  // The PPDs name their ICC profiles by the original platform's installed
  // paths; cupstestppd checks each file under a root that holds the sample
  // models' installed profiles at those paths (the profile bundles' too,
  // which a queue PPD of the queue setup tool names).
  suitetest::TempRoot root;
  const fs::path profiles = root.path() / "Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles";
  fs::create_directories(profiles);
  fs::copy(fs::path(TESTING_SOURCE_DIR) / "../data/install/QKPrinter/Resources/ICCProfiles",
           profiles, fs::copy_options::recursive);

  const fs::path copies = root.path() / "checked";
  fs::create_directories(copies);
  for (const auto& ppd : ppds) {
    const fs::path checked = withInstallFolderNamed(ppd, copies);
    // Filters are installed per test into a private ServerBin, so a missing
    // filter program is only a warning here; everything else must conform.
    auto r = suitetest::runProcess(
        {"cupstestppd", "-W", "filters", "-R", root.path().string(), checked.string()});
    EXPECT_EQ(r.exitStatus, 0) << ppd << "\n" << r.out << r.err;
  }
}

}  // namespace
