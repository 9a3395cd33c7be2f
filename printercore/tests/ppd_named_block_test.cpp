// Named data blocks in PPD comment lines.
#include <gtest/gtest.h>

#include <cerrno>

#include "printercore/ppd.h"
#include "printercore/status.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

// Covers reading a dictionary out of a named block in a PPD's comment lines. A block runs from its
// START line to its END line, and the text after each "*%XML: " between them is joined into one
// property list. The tests write such blocks into a temporary folder, first good and then broken,
// and finish with a block in a fixture PPD. Each failure is told by its status, and the output is
// emptied when a block cannot be read.
constexpr const char* kGoodBlock =
    "*%BLOCK START\n"
    "*%XML: <plist version=\"1.0\">\n"
    "*% an ordinary comment inside the block is skipped\n"
    "*%XML: <dict><key>Printer Module URL</key>\n"
    "*%XML: <string>file://localhost/x/</string></dict>\n"
    "*%XML: </plist>\n"
    "*%BLOCK END\n";

TEST(NamedBlock, ReadsTheBlockOfThatName) {
  suitetest::TempRoot root;
  const auto path = root.path() / "a.ppd";
  // The OTHER block comes first and holds no property list, so finding BLOCK proves that the
  // reader goes by name and does not take the first block or mix in its lines.
  suitetest::writeTextFile(
      path,
      std::string("*PPD-Adobe: \"4.3\"\n*%OTHER START\n*%XML: junk\n*%OTHER END\n") + kGoodBlock);
  std::optional<platform::Value> dict;
  ASSERT_EQ(VQUtilsCopyNamedDictFromPPD(path.c_str(), "BLOCK", &dict), kPCNoErr);
  ASSERT_TRUE(dict.has_value());
  EXPECT_EQ((*dict)["Printer Module URL"].stringValue(), "file://localhost/x/");

  // The other block does not parse: its status is its own.
  EXPECT_EQ(VQUtilsCopyNamedDictFromPPD(path.c_str(), "OTHER", &dict), kVQErrNamedBlock);
  // The dictionary from the successful call must be gone, or a caller could take it for the
  // contents of OTHER.
  EXPECT_FALSE(dict.has_value());
}

TEST(NamedBlock, FailsCleanlyOnBrokenBlocks) {
  suitetest::TempRoot root;
  struct Case {
    const char* name;
    std::string text;
  };
  // The END line must match exactly: one trailing space makes it an ordinary comment, and the
  // block then has no end. Text cut off inside the XML and a block with no XML at all give the
  // same status.
  const Case cases[] = {
      {"no start", "*%XML: <plist version=\"1.0\"><dict/></plist>\n*%BLOCK END\n"},
      {"no end", "*%BLOCK START\n*%XML: <plist version=\"1.0\"><dict/></plist>\n"},
      {"end line differs", "*%BLOCK START\n*%XML: <plist><dict/></plist>\n*%BLOCK END \n"},
      {"truncated XML",
       "*%BLOCK START\n*%XML: <plist version=\"1.0\"><dict><key>a</key>\n*%BLOCK END\n"},
      {"empty block", "*%BLOCK START\n*%BLOCK END\n"},
      {"start line without newline", "*%BLOCK START"},
  };
  for (const Case& c : cases) {
    const auto path = root.path() / "broken.ppd";
    suitetest::writeTextFile(path, c.text);
    // Starting with a value in place shows that failure really clears the output.
    std::optional<platform::Value> dict = platform::Value(1);
    EXPECT_EQ(VQUtilsCopyNamedDictFromPPD(path.c_str(), "BLOCK", &dict), kVQErrNamedBlock)
        << c.name;
    EXPECT_FALSE(dict.has_value()) << c.name;
  }

  std::optional<platform::Value> dict;
  // A file that cannot be opened reports the system's error number, which keeps it apart from a
  // file whose block is broken.
  EXPECT_EQ(VQUtilsCopyNamedDictFromPPD((root.path() / "missing.ppd").c_str(), "BLOCK", &dict),
            ENOENT);
  // A name of 513 characters is refused as a bad parameter, like a null argument, and not reported
  // as a missing block.
  EXPECT_EQ(VQUtilsCopyNamedDictFromPPD("x", std::string(513, 'B').c_str(), &dict), kPCErrBadParam);
  EXPECT_EQ(VQUtilsCopyNamedDictFromPPD(nullptr, "BLOCK", &dict), kPCErrBadParam);
  EXPECT_EQ(VQUtilsCopyNamedDictFromPPD("x", "BLOCK", nullptr), kPCErrBadParam);
}

TEST(NamedBlock, ReadsTheWorksetOfTheForeignFixture) {
  std::optional<platform::Value> dict;
  const auto path = printercoretest::fixturePPD(printercoretest::kForeignPPD);
  ASSERT_EQ(VQUtilsCopyNamedDictFromPPD(path.c_str(), "APLWORKSET", &dict), kPCNoErr);
  EXPECT_EQ((*dict)["Printer Module URL"].stringValue(),
            "file://localhost/Library/Printers/Kelvo/QKPrinter/PMs/KelvoPrinterModule.plugin/");
}

}  // namespace
