// The CUPS driver program: lpinfo -m lists the sample models and lpadmin -m
// makes a queue whose PPD the tool wrote, under a private scheduler that runs
// the program as lp.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "program_support.h"
#include "suitetest/private_cupsd.h"

namespace {

using namespace queuesetuptest;
namespace fs = std::filesystem;

// The tool, the build tree's shared libraries it loads and the installed
// data, copied into a folder user lp can read (a build tree may not be).
fs::path installForLp(const suitetest::TempRoot& root) {
  const fs::path base = root.path() / "lp";
  const fs::path libraries = base / "lib";
  fs::create_directories(libraries);
  fs::copy_file(QUEUESETUP_PROGRAM, base / "Queuesetup");
  const auto ldd = suitetest::runProcess({"ldd", QUEUESETUP_PROGRAM});
  std::istringstream lines(ldd.out);
  for (std::string line; std::getline(lines, line);) {
    const auto arrow = line.find("=> ");
    if (arrow == std::string::npos) continue;
    const std::string path = line.substr(arrow + 3, line.find(" (") - arrow - 3);
    if (path.rfind(QUEUESETUP_BUILD_ROOT, 0) == 0)
      fs::copy_file(path, libraries / fs::path(path).filename(),
                    fs::copy_options::overwrite_existing);
  }
  fs::copy(kInstall, base / "install", fs::copy_options::recursive);
  // Readable and searchable by everyone, from the temporary root down.
  for (fs::path p = base; p != root.path().parent_path(); p = p.parent_path())
    ::chmod(p.c_str(), 0755);
  for (const auto& entry : fs::recursive_directory_iterator(base))
    ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0755);
  return base;
}

// A private scheduler with the driver program installed as a person installs
// it, running the tool over the installed data.
void startSchedulerWithDriver(const suitetest::TempRoot& root,
                              std::unique_ptr<suitetest::PrivateCupsd>& cupsd) {
  const fs::path base = installForLp(root);
  suitetest::PrivateCupsdOptions options;
  options.environment["KELVO_INSTALL_DIR"] = (base / "install").string();
  options.environment["KELVO_QUEUESETUP"] = (base / "Queuesetup").string();
  auto started = suitetest::PrivateCupsd::start(options);
  ASSERT_TRUE(started.ok()) << started.message();
  cupsd = std::move(*started);
  ASSERT_TRUE(cupsd->installDriver(QUEUESETUP_DRIVER, "kelvo-queuesetup").ok());
  // Stand-ins of the test's own, never a link to an installed suite's
  // filter, which an install or removal on the machine may replace mid-test.
  for (const char* filter : {"Dotpress2S", "Orderpress2"})
    ASSERT_TRUE(cupsd->installFilter("/bin/true", filter).ok());
}

TEST(QueuesetupDriver, ListsTheModelsAndMakesAQueueWithTheToolsPPD) {
  suitetest::TempRoot root("queuesetup-driver");
  std::unique_ptr<suitetest::PrivateCupsd> cupsd;
  ASSERT_NO_FATAL_FAILURE(startSchedulerWithDriver(root, cupsd));

  const auto listed = suitetest::runProcess({"lpinfo", "-m"});
  ASSERT_EQ(listed.exitStatus, 0) << listed.err;
  EXPECT_NE(listed.out.find("kelvo-queuesetup:///611 Kelvo KLV-S1000 Pro"), std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("kelvo-queuesetup:///352 Kelvo KLV-L6200"), std::string::npos);
  EXPECT_NE(listed.out.find("kelvo-queuesetup:///405 Kelvo KLV-N1500"), std::string::npos);
  EXPECT_NE(listed.out.find("kelvo-queuesetup:///462 Kelvo KLV-P1000"), std::string::npos);

  const auto added = suitetest::runProcess(
      {"lpadmin", "-p", "q611", "-E", "-v", "file:///dev/null", "-m", "kelvo-queuesetup:///611"});
  ASSERT_EQ(added.exitStatus, 0) << added.err << cupsd->errorLogText();
  std::ifstream stored(cupsd->storedPpdPath("q611"));
  std::stringstream text;
  text << stored.rdbuf();
  EXPECT_NE(text.str().find("*ShortNickName: \"KLV-S1000 Pro\""), std::string::npos);
  EXPECT_NE(text.str().find("*% Backend error messages"), std::string::npos);

  // A name the program does not list is refused, whoever asks.
  const auto refused = suitetest::runProcess(
      {"lpadmin", "-p", "q999", "-E", "-v", "file:///dev/null", "-m", "kelvo-queuesetup:///999"});
  EXPECT_NE(refused.exitStatus, 0);
}

// The scheduler gives a queue whose PPD's default ColorModel is not named
// "RGB" or "CMYK" (the suite's is "RGB16") the print-color-mode default
// monochrome, so that desktop dialogs would offer grey first; a colour
// model's queue made as the README says (then lpadmin -o
// print-color-mode-default=color) reports colour, while the PPD's
// ColorModel default, which the filters read, stays.
TEST(QueuesetupDriver, AColourModelsQueueMadeAsTheReadmeSaysReportsColour) {
  suitetest::TempRoot root("queuesetup-driver");
  std::unique_ptr<suitetest::PrivateCupsd> cupsd;
  ASSERT_NO_FATAL_FAILURE(startSchedulerWithDriver(root, cupsd));
  struct Case {
    const char* queue;
    bool setColour;
    const char* colourMode;
  };
  const Case cases[] = {{"plain611", false, "monochrome"}, {"colour611", true, "color"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    const auto added = suitetest::runProcess({"lpadmin", "-p", c.queue, "-E", "-v",
                                              "file:///dev/null", "-m", "kelvo-queuesetup:///611"});
    ASSERT_EQ(added.exitStatus, 0) << added.err << cupsd->errorLogText();
    // A second command: given with -m, the option is dropped when the
    // scheduler loads the new PPD.
    if (c.setColour) {
      const auto set = suitetest::runProcess(
          {"lpadmin", "-p", c.queue, "-o", "print-color-mode-default=color"});
      ASSERT_EQ(set.exitStatus, 0) << set.err;
    }
    auto attributes = cupsd->printerAttributes(c.queue);
    ASSERT_TRUE(attributes.ok()) << attributes.message();
    EXPECT_EQ((*attributes)["color-supported"], std::vector<std::string>{"true"});
    EXPECT_EQ((*attributes)["print-color-mode-default"], std::vector<std::string>{c.colourMode});
    // The PPD the filters read keeps its ColorModel default.
    std::ifstream stored(cupsd->storedPpdPath(c.queue));
    std::stringstream ppd;
    ppd << stored.rdbuf();
    EXPECT_NE(ppd.str().find("\n*DefaultColorModel: RGB16\n"), std::string::npos);
  }
}

}  // namespace
