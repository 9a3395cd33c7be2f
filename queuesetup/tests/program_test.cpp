// The Queuesetup program: its command line, exit status and the PPDs it
// writes for the sample models.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/strings_table.h"
#include "platform/printing/cups_ppd.h"
#include "program_support.h"
#include "queuesetup/ppd_output.h"

namespace {

using namespace queuesetuptest;

std::filesystem::path writeFile(const suitetest::TempRoot& root, const std::string& name,
                                const std::string& text) {
  const auto path = root.path() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Every key of every installed VQLocalizable table.
std::set<std::string> installedStringKeys() {
  std::set<std::string> keys;
  const auto resources = kInstall / "QKPrinter/Frameworks/Phrasebook2.framework/Contents/Resources";
  for (const auto& entry : std::filesystem::directory_iterator(resources)) {
    if (entry.path().extension() != ".lproj") continue;
    auto table = platform::StringsTable::readFile(entry.path() / "VQLocalizable.strings");
    if (!table.ok()) continue;
    for (const auto& item : table->entries()) keys.insert(std::string(item.key));
  }
  return keys;
}

class GeneratedPPD : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedPPD, OpensWithLibcupsFitsTheLineLimitAndCarriesNoKeyAsText) {
  suitetest::TempRoot root("queuesetup");
  const auto run = runQueuesetup(root, {"-ppdgen", GetParam()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(queuesetup::PPDOutput::firstOverlongLine(run.out), std::string::npos);

  const auto path = writeFile(root, "model.ppd", run.out);
  platform::ppd::File ppd = platform::ppd::open(path.c_str());
  ASSERT_TRUE(ppd) << platform::ppd::errorString(platform::ppd::lastError(nullptr));
  ASSERT_NE(ppd->shortnickname, nullptr);
  EXPECT_EQ(std::string(ppd->shortnickname), GetParam());

  // Translation lines "*<code>.<keyword> <name>/<text>: """: no text is a
  // strings-table key standing in for a missing translation.
  const std::set<std::string> keys = installedStringKeys();
  ASSERT_FALSE(keys.empty());
  const std::regex translation(R"(^\*[A-Za-z_]+\.\S+ [^/]*/(.*): ""$)");
  std::istringstream lines(run.out);
  std::string line;
  int translations = 0;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (!std::regex_match(line, match, translation)) continue;
    ++translations;
    EXPECT_EQ(keys.count(match[1].str()), 0u) << line;
  }
  EXPECT_GT(translations, 0);
  // The Linux lines: filters by their bare names.
  EXPECT_NE(run.out.find("*cupsFilter: \"application/vnd.cups-raster 0 Dotpress2S\"\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("*cupsFilter: \"application/vnd.cups-command 0 Orderpress2\"\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SampleModels, GeneratedPPD, ::testing::ValuesIn(kSampleModels));

TEST(QueuesetupProgram, TheWordAfterTheModelNameChangesNothing) {
  suitetest::TempRoot root("queuesetup");
  const auto plain = runQueuesetup(root, {"-ppdgen", "KLV-S1000 Pro"});
  const auto disc = runQueuesetup(root, {"-ppdgen", "KLV-S1000 Pro", "CDR"});
  const auto other = runQueuesetup(root, {"-ppdgen", "KLV-S1000 Pro", "other"});
  ASSERT_EQ(plain.exitStatus, 0);
  EXPECT_EQ(disc.out, plain.out);
  EXPECT_EQ(other.out, plain.out);
}

TEST(QueuesetupProgram, FailuresWriteNoPPDAndExitWithTheirStatus) {
  suitetest::TempRoot root("queuesetup");
  const auto generated = runQueuesetup(root, {"-ppdgen", "KLV-S1000 Pro"});
  ASSERT_EQ(generated.exitStatus, 0);
  const std::string oldPPD = writeFile(root, "old.ppd", generated.out).string();
  const std::string refused =
      "ERROR:Kelvo AutoSetup Tool:Inappropriate device-uri for the driver\n";
  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
    std::string out;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"-ppdgen"}, 255, "Usage: Queuesetup device_uri, ppd_path\n", ""},
      {{"a", "b", "c", "d"}, 255, "Usage: Queuesetup device_uri, ppd_path\n", ""},
      {{"-ppdgen", "KLV-Nothing"}, 255, "", ""},
      {{"usb://Kelvo/x", (root.path() / "missing.ppd").string()}, 255, "", ""},
      {{"http://printer/", oldPPD}, 255, "", refused},
      {{"dnssd://Kelvo._unknown._tcp.local./", oldPPD}, 255, "", refused},
      // A URI that would change the PPD's lines is refused.
      {{"usb://Kelvo/x\"\n*cupsFilter: \"x 0 evil\"", oldPPD}, 255, "", refused},
      {{"usb://Kelvo/x\ty", oldPPD}, 255, "", refused},
      {{"usb://Kelvo/\xC3\xA9", oldPPD}, 255, "", refused},
  };
  for (const Case& c : cases) {
    const auto run = runQueuesetup(root, c.arguments);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.arguments[0];
    EXPECT_EQ(run.out, c.out) << c.arguments[0];
    EXPECT_EQ(run.err, c.err) << c.arguments[0];
  }
}

// Model 650 is above 649, where a failed step used to be passed over: each
// installed file it needs, removed from a copy of the install tree, ends the
// run with a non-zero exit, no PPD and a diagnostic on standard error.
TEST(QueuesetupProgram, AModelAbove649EndsAtItsFirstFailedStep) {
  suitetest::TempRoot root("queuesetup");
  const auto complete = runQueuesetup(root, {"-ppdgen", "KLV-T1000 Pro"});
  ASSERT_EQ(complete.exitStatus, 0) << complete.err;
  // The model's own data is what the PPD carries: its hard-disk options and
  // the profiles of its colour-matching bundle.
  EXPECT_NE(complete.out.find("*OpenUI *KLVQOutputMethod/"), std::string::npos);
  EXPECT_NE(complete.out.find("KLVT1000Pro.kelvoicc/Contents/Resources/Sample650_Plain.icc\""),
            std::string::npos);

  const std::filesystem::path database =
      "QKPrinter/Resources/Database/ZEPKLVT1000Pro.db/Contents/Resources";
  const std::filesystem::path phrasebook =
      "QKPrinter/Frameworks/Phrasebook2.framework/Contents/Resources";
  const struct {
    std::filesystem::path removed;
    std::string failedStep;
  } cases[] = {
      {database / "pop-header.pop", "media data failed"},
      {database / "mpi_6500.tbl", "profiles failed"},
      {phrasebook / "650.plist", "colour matching name failed"},
  };
  for (const auto& c : cases) {
    const auto install = root.path() / "install";
    std::filesystem::remove_all(install);
    std::filesystem::copy(kInstall, install, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(install / c.removed)) << c.removed;
    const auto run = runQueuesetup(root, {"-ppdgen", "KLV-T1000 Pro"},
                                   {{"KELVO_INSTALL_DIR", install.string()}});
    EXPECT_NE(run.exitStatus, 0) << c.removed;
    EXPECT_EQ(run.out, "") << c.removed;
    EXPECT_NE(run.err.find("ERROR:Kelvo AutoSetup Tool:" + c.failedStep), std::string::npos)
        << c.removed << ": " << run.err;
  }
}

TEST(QueuesetupProgram, QueueModeWritesTheDeviceURIFromTheOldPPDsModel) {
  suitetest::TempRoot root("queuesetup");
  const auto generated = runQueuesetup(root, {"-ppdgen", "KLV-L6200"});
  ASSERT_EQ(generated.exitStatus, 0);
  const std::string oldPPD = writeFile(root, "old.ppd", generated.out).string();
  const std::string uri = "dnssd://KLV-L6200._pdl-datastream._tcp.local./?uuid=6a2f0352";
  const auto run = runQueuesetup(root, {uri, oldPPD});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("*KLVQDeviceURI: \"" + uri + "\"\n"), std::string::npos);
  EXPECT_NE(run.out.find("*ShortNickName: \"KLV-L6200\"\n"), std::string::npos);
  // The old PPD's reason and marker block is copied, not written anew.
  const auto block = generated.out.find("*% Backend error messages");
  ASSERT_NE(block, std::string::npos);
  EXPECT_NE(run.out.find(generated.out.substr(block)), std::string::npos);
}

// Text inside a quoted value of the old PPD is not a line of it, though a
// search line by line meets it: a marker there does not start the copied
// reason block, and a translation there that libcups would refuse as a line
// of its own is not copied. Either way the new PPD opens with libcups.
TEST(QueuesetupProgram, QueueModeCopiesOnlyLinesLibcupsReadsFromTheOldPPD) {
  suitetest::TempRoot root("queuesetup");
  const auto generated = runQueuesetup(root, {"-ppdgen", "KLV-L6200"});
  ASSERT_EQ(generated.exitStatus, 0);
  const std::string block = generated.out.substr(generated.out.find("*% Backend error messages"));
  const std::string rearTray = "*fr.KLVQMediaSupply 27/Rear Tray: \"\"\n";
  ASSERT_NE(generated.out.find(rearTray), std::string::npos);

  const struct {
    const char* what;
    std::string quotedLines;  // inserted in a value before the reason block
    bool withoutRearTray;     // the old PPD's own line for the text is removed
    std::string refused;      // must not be in the new PPD
  } cases[] = {
      {"a marker line", "*% Backend error messages -----------------\n*cupsIPPRea/son", false,
       "*cupsIPPRea/son"},
      {"a translation with a control character",
       "*fr.KLVQMediaSupply 27/Bac\x0F arri\xC3\xA8re:", true, "\x0F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string old = generated.out;
    if (c.withoutRearTray) old.erase(old.find(rearTray), rearTray.size());
    old.insert(old.find(block), "*KLVQNote: \"a value\n" + c.quotedLines + "\n\"\n");
    const auto oldPath = writeFile(root, "old.ppd", old);
    ASSERT_TRUE(platform::ppd::open(oldPath.c_str()));

    const auto run = runQueuesetup(root, {"smb://printer/queue", oldPath.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out.find(c.refused), std::string::npos);
    EXPECT_TRUE(run.out.ends_with(block));
    EXPECT_TRUE(platform::ppd::open(writeFile(root, "new.ppd", run.out).c_str()));
  }
}

}  // namespace
