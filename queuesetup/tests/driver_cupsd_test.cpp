// The CUPS driver program: lpinfo -m lists the sample models and lpadmin -m
// makes a queue whose PPD the tool wrote, under a private scheduler that runs
// the program as lp.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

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

TEST(QueuesetupDriver, ListsTheModelsAndMakesAQueueWithTheToolsPPD) {
  suitetest::TempRoot root("queuesetup-driver");
  const fs::path base = installForLp(root);
  suitetest::PrivateCupsdOptions options;
  options.environment["KELVO_INSTALL_DIR"] = (base / "install").string();
  options.environment["KELVO_QUEUESETUP"] = (base / "Queuesetup").string();
  auto started = suitetest::PrivateCupsd::start(options);
  ASSERT_TRUE(started.ok()) << started.message();
  auto& cupsd = *started;
  ASSERT_TRUE(cupsd->installDriver(QUEUESETUP_DRIVER, "kelvo-queuesetup").ok());
  for (const char* filter : {"Dotpress2S", "Orderpress2"}) {
    if (!fs::exists(cupsd->filterDirectory() / filter)) {
      ASSERT_TRUE(cupsd->installFilter("/bin/true", filter).ok());
    }
  }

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

}  // namespace
