// kelvo-table-variant as a person runs it: a wrong variant name or a folder
// that cannot be written ends with a message and exit status 1, never an
// abort; a known variant writes the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

TEST(TableVariantTool, RefusesWhatItCannotDoWithAMessage) {
  suitetest::TempRoot root;
  const fs::path file = root.path() / "a-file";
  std::ofstream(file) << "not a folder\n";
  struct Case {
    const char* what;
    std::string name;
    fs::path folder;
    std::string said;  // a part of the message
  };
  const Case cases[] = {
      {"unknown variant", "x", root.path() / "out", "no table variant \"x\""},
      {"folder below a file", "352-clear-coat", file / "below", "cannot write in the folder"},
  };
  for (const Case& c : cases) {
    const auto r = suitetest::runProcess({TABLE_VARIANT_PROGRAM, c.name, c.folder.string()});
    ASSERT_TRUE(r.started) << c.what;
    EXPECT_EQ(r.exitStatus, 1) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.find(".cpp"), std::string::npos) << c.what << ": " << r.err;
  }
}

TEST(TableVariantTool, WritesAKnownVariant) {
  suitetest::TempRoot root;
  const fs::path folder = root.path() / "tables";
  const auto r = suitetest::runProcess({TABLE_VARIANT_PROGRAM, "352-clear-coat", folder.string()});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(folder / "Commandtables2.plist"));
}

}  // namespace
