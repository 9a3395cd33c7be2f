// Every PPD committed under testing/ (fixtures of all components included)
// must pass cupstestppd. The files are found when the test runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

TEST(CommittedPpds, PassCupstestppd) {
  std::vector<fs::path> ppds;
  for (const auto& entry : fs::recursive_directory_iterator(TESTING_SOURCE_DIR)) {
    if (entry.is_regular_file() && entry.path().extension() == ".ppd") ppds.push_back(entry.path());
  }
  ASSERT_FALSE(ppds.empty()) << "no PPD found under " << TESTING_SOURCE_DIR;

  // The PPDs name their ICC profiles by the original platform's installed
  // paths; cupstestppd checks each file under a root that holds the sample
  // models' installed profiles at those paths.
  suitetest::TempRoot root;
  const fs::path profiles = root.path() / "Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles";
  fs::create_directories(profiles);
  fs::copy(fs::path(TESTING_SOURCE_DIR) / "../data/install/QKPrinter/Resources/ICCProfiles",
           profiles);

  for (const auto& ppd : ppds) {
    // Filters are installed per test into a private ServerBin, so a missing
    // filter program is only a warning here; everything else must conform.
    auto r = suitetest::runProcess(
        {"cupstestppd", "-W", "filters", "-R", root.path().string(), ppd.string()});
    EXPECT_EQ(r.exitStatus, 0) << ppd << "\n" << r.out << r.err;
  }
}

}  // namespace
