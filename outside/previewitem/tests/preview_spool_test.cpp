// The preview item as the print dialog runs it: a job it is handed lands in
// the user's private spool, complete; what it cannot keep leaves nothing.
#include "preview_spool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/core/plist.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

class PreviewItem : public ::testing::Test {
 protected:
  suitetest::ProcessResult run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), PREVIEW_ITEM_PROGRAM);
    return suitetest::runProcess(arguments,
                                 {.environment = {{"KELVO_ROOT", root_.path().string()}}});
  }
  static unsigned modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
  }
  suitetest::TempRoot root_;
};

TEST_F(PreviewItem, KeepsTheJobInAFolderOnlyItsUserCanRead) {
  const fs::path pdf = root_.path() / "in.pdf";
  std::ofstream(pdf) << "%PDF-1.4\n% a page\n%%EOF\n";
  // No print preview is installed in this root: the hand-over fails and the
  // job stays in the spool.
  auto kept = run({"Report 1", "KLVQStartupPV=2 PageSize=A4", pdf.string(), "klv_s1000"});
  ASSERT_EQ(kept.exitStatus, 1) << kept.err;
  EXPECT_NE(kept.err.find("the job stays in the spool"), std::string::npos) << kept.err;
  const fs::path folder(kept.out.substr(0, kept.out.find('\n')));
  EXPECT_EQ(folder.parent_path(), previewitem::spoolFolder());
  EXPECT_EQ(modeOf(folder.parent_path()), 0700u);
  EXPECT_EQ(modeOf(folder), 0700u);
  std::ifstream copy(folder / "document.pdf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "%PDF-1.4\n% a page\n%%EOF\n");
  auto record = platform::readPropertyListFile(folder / "job.plist");
  ASSERT_TRUE(record.ok()) << record.message();
  EXPECT_EQ((*record)["Title"].stringValue(), "Report 1");
  EXPECT_EQ((*record)["Options"].stringValue(), "KLVQStartupPV=2 PageSize=A4");
  EXPECT_EQ((*record)["PrinterID"].stringValue(), "klv_s1000");
  EXPECT_EQ((*record)["PDF"].stringValue(), "document.pdf");
  EXPECT_EQ(modeOf(folder / "job.plist"), 0600u);
}

TEST_F(PreviewItem, RefusesWhatItCannotKeepAndLeavesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
  };
  const Case cases[] = {
      {{"Report", "", (root_.path() / "missing.pdf").string(), "q"}, 1},
      {{"Report", "", root_.path().string(), "q"}, 1},  // a folder is no PDF
      {{"Report", ""}, 2},
  };
  for (const auto& c : cases) {
    auto result = run(c.arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    EXPECT_FALSE(result.err.empty());
  }
  EXPECT_TRUE(!fs::exists(previewitem::spoolFolder()) || fs::is_empty(previewitem::spoolFolder()));
}

// The cases above fail before the job's folder exists; here the copy of the
// PDF fails inside it. A file-size limit below the PDF's size stops the copy
// even for root; with SIGXFSZ ignored the write fails (EFBIG) instead of
// killing the item. bash sets both (limit in KiB), and exec keeps them.
TEST_F(PreviewItem, ACopyFailingInsideTheJobsFolderLeavesNothing) {
  const fs::path pdf = root_.path() / "large.pdf";
  std::ofstream(pdf) << "%PDF-1.4\n" << std::string(64 * 1024, '%') << "\n%%EOF\n";
  auto result = suitetest::runProcess(
      {"bash", "-c", "trap '' XFSZ; ulimit -f 16; exec \"$@\"", "bash", PREVIEW_ITEM_PROGRAM,
       "Report", "", pdf.string(), "q"},
      {.environment = {{"KELVO_ROOT", root_.path().string()}}});
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  EXPECT_NE(result.err.find("cannot copy"), std::string::npos) << result.err;
  ASSERT_TRUE(fs::is_directory(previewitem::spoolFolder()));  // made before the job's folder
  EXPECT_TRUE(fs::is_empty(previewitem::spoolFolder()));
}

}  // namespace
