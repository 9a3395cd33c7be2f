// The Queuesetup program: its command line, exit status and the PPDs it
// writes for the sample models.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/plist.h"
#include "platform/core/strings_table.h"
#include "platform/printing/cups_ppd.h"
#include "printercore/model.h"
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

// The text as a regular expression that matches it alone.
std::string literally(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([^A-Za-z0-9_/ -])"), R"(\$&)");
}

// A copy of the installed data in the test's root, for changing.
std::filesystem::path copyOfInstall(const suitetest::TempRoot& root) {
  const auto install = root.path() / "install";
  std::filesystem::remove_all(install);
  std::filesystem::copy(kInstall, install, std::filesystem::copy_options::recursive);
  return install;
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
  const auto& run = generatedPPD(GetParam());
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
  const auto& plain = generatedPPD("KLV-S1000 Pro");
  const auto disc = runQueuesetup(root, {"-ppdgen", "KLV-S1000 Pro", "CDR"});
  const auto other = runQueuesetup(root, {"-ppdgen", "KLV-S1000 Pro", "other"});
  ASSERT_EQ(plain.exitStatus, 0);
  EXPECT_EQ(disc.out, plain.out);
  EXPECT_EQ(other.out, plain.out);
}

// Every failing exit writes no PPD and says why in one line on standard
// error, "ERROR:Kelvo AutoSetup Tool:<why>", where text from outside (a model
// name, a path) is shown with its unprintable bytes escaped. Standard output
// carries nothing but the usage line.
TEST(QueuesetupProgram, FailuresWriteNoPPDAndSayWhyInOneLine) {
  suitetest::TempRoot root("queuesetup");
  const auto& generated = generatedPPD("KLV-S1000 Pro");
  ASSERT_EQ(generated.exitStatus, 0);
  const std::string oldPPD = writeFile(root, "old.ppd", generated.out).string();
  const std::string missing = (root.path() / "missing.ppd").string();
  const std::string binary = writeFile(root, "binary.ppd",
                                       std::string("\x7f"
                                                   "ELF\x02\x01\x01\0\0\0",
                                                   10))
                                 .string();
  const std::string headerless =
      writeFile(root, "headerless.ppd", generated.out.substr(generated.out.find('\n') + 1))
          .string();
  std::string unnamedText = generated.out;
  unnamedText.erase(unnamedText.find("*ShortNickName:"),
                    unnamedText.find('\n', unnamedText.find("*ShortNickName:")) + 1 -
                        unnamedText.find("*ShortNickName:"));
  const std::string unnamed = writeFile(root, "unnamed.ppd", unnamedText).string();
  const std::string usage = "Usage: Queuesetup device_uri, ppd_path\n";
  const std::string refused =
      "ERROR:Kelvo AutoSetup Tool:Inappropriate device-uri for the driver\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    std::string err;  // a regular expression for the whole of standard error
  };
  const std::vector<Case> cases = {
      {{"-ppdgen"}, usage, R"(ERROR:Kelvo AutoSetup Tool:wrong number of arguments \(1, .*\)\n)"},
      {{"a", "b", "c", "d"},
       usage,
       R"(ERROR:Kelvo AutoSetup Tool:wrong number of arguments \(4, .*\)\n)"},
      {{"-ppdgen", "KLV-Nothing"},
       "",
       R"(ERROR:Kelvo AutoSetup Tool:unknown model "KLV-Nothing"\n)"},
      // A model the model table knows but DeviceInfo.tbl does not.
      {{"-ppdgen", "KLV-T4000 Studio"},
       "",
       R"(ERROR:Kelvo AutoSetup Tool:model [0-9]+ has no row in DeviceInfo\.tbl\n)"},
      // A terminal's escape sequence and a quotation mark reach no one raw.
      {{"-ppdgen", "KLV\x1b[2J\"x"},
       "",
       R"(ERROR:Kelvo AutoSetup Tool:unknown model "KLV\\x1B\[2J\\x22x"\n)"},
      {{"usb://Kelvo/x", missing},
       "",
       "ERROR:Kelvo AutoSetup Tool:the PPD \"" + literally(missing) + "\" cannot be read: .*\n"},
      {{"usb://Kelvo/x", binary},
       "",
       "ERROR:Kelvo AutoSetup Tool:the PPD \"" + literally(binary) + "\" cannot be read: .*\n"},
      {{"usb://Kelvo/x", headerless},
       "",
       "ERROR:Kelvo AutoSetup Tool:the PPD \"" + literally(headerless) + "\" cannot be read: .*\n"},
      {{"usb://Kelvo/x", unnamed},
       "",
       "ERROR:Kelvo AutoSetup Tool:the PPD \"" + literally(unnamed) +
           "\" names no model \\(no ShortNickName\\)\n"},
      {{"http://printer/", oldPPD}, "", refused},
      {{"dnssd://Kelvo._unknown._tcp.local./", oldPPD}, "", refused},
      // A URI that would change the PPD's lines is refused.
      {{"usb://Kelvo/x\"\n*cupsFilter: \"x 0 evil\"", oldPPD}, "", refused},
      {{"usb://Kelvo/x\ty", oldPPD}, "", refused},
      {{"usb://Kelvo/\xC3\xA9", oldPPD}, "", refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const auto run = runQueuesetup(root, c.arguments);
    EXPECT_EQ(run.exitStatus, 255);
    EXPECT_EQ(run.out, c.out);
    EXPECT_TRUE(std::regex_match(run.err, std::regex(c.err))) << run.err;
  }
}

// Without the tool's data the failure says where the tool looked and which
// variable selects the data, so that a person running it from the build
// tree knows what to set.
TEST(QueuesetupProgram, MissingDataSaysWhereTheToolLookedAndWhatSelectsTheData) {
  suitetest::TempRoot root("queuesetup");
  const std::filesystem::path empty = root.path() / "no-data";
  std::filesystem::create_directories(empty);
  const auto run =
      runQueuesetup(root, {"-ppdgen", "KLV-S1000 Pro"}, {{"KELVO_INSTALL_DIR", empty.string()}});
  EXPECT_EQ(run.exitStatus, 255);
  EXPECT_EQ(run.out, "");
  const std::string bundle = (empty / "QKPrinter/Utilities/Queuesetup.app").string();
  EXPECT_EQ(run.err,
            "ERROR:Kelvo AutoSetup Tool:the tool's bundle with DeviceInfo.tbl is not installed: "
            "looked for \"" + bundle + "\"; the folder of the suite's data is \"" + empty.string() +
                "\" (KELVO_INSTALL_DIR selects it)\n");
}

// The build's program run as a person runs it from build/bin, with no
// variable naming the data: it reads the data of the sources it was built
// from, as the same run with KELVO_INSTALL_DIR at data/install does.
TEST(QueuesetupProgram, RunFromItsBuildItReadsItsSourcesDataWithoutAVariable) {
  suitetest::TempRoot root("queuesetup");
  // The build's programs find the data by their own real place, so the
  // data's path in the PPD (its colour profiles) is the canonical one, not
  // the one the build was configured through.
  const auto told = runQueuesetup(root, {"-ppdgen", "KLV-S1000 Pro"},
                                  {{"KELVO_INSTALL_DIR", std::filesystem::canonical(kInstall).string()}});
  ASSERT_EQ(told.exitStatus, 0) << told.err;
  const auto untold =
      suitetest::runProcess({QUEUESETUP_PROGRAM, "-ppdgen", "KLV-S1000 Pro"},
                            {.environment = {{"KELVO_INSTALL_DIR", std::nullopt},
                                             {"KELVO_ROOT", std::nullopt},
                                             {"KELVO_OS_VERSION", "10.15.0"}}});
  EXPECT_EQ(untold.exitStatus, 0) << untold.err;
  EXPECT_EQ(untold.out, told.out);
}

// A PPD that cannot be written out entirely is a failure that says so.
TEST(QueuesetupProgram, AFullStandardOutputIsAFailureThatSaysSo) {
  suitetest::TempRoot root("queuesetup");
  const auto run = suitetest::runProcess({"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full",
                                          QUEUESETUP_PROGRAM, "-ppdgen", "KLV-S1000 Pro"},
                                         toolOptions(root));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "ERROR:Kelvo AutoSetup Tool:the PPD could not be written to standard output: No space "
            "left on device\n");
}

// Models 462 and 463 are not set up over the vendor network scheme; the
// run says so (the row in DeviceInfo.tbl is added to a copy of the data, as
// the sample data has none for them).
TEST(QueuesetupProgram, TheNetworkSchemeRefusalOfModel463SaysWhy) {
  suitetest::TempRoot root("queuesetup");
  const auto install = copyOfInstall(root);
  const auto table =
      install / "QKPrinter/Utilities/Queuesetup.app/Contents/Resources/DeviceInfo.tbl";
  auto rows = platform::readPropertyListFile(table);
  ASSERT_TRUE(rows.ok() && rows->isDictionary());
  platform::Dictionary changed = *rows->asDictionary();
  changed.set("463", *changed.find("611"));
  ASSERT_TRUE(
      platform::writePropertyListFile(table, platform::Value(changed), platform::PlistFormat::Xml)
          .ok());
  const auto name = QKUtilsCreateDeviceIDWithModelID(463);
  ASSERT_TRUE(name);
  const auto& generated = generatedPPD("KLV-S1000 Pro");
  ASSERT_EQ(generated.exitStatus, 0);
  const std::string old =
      std::regex_replace(generated.out, std::regex(R"(\*ShortNickName: "[^"]*")"),
                         "*ShortNickName: \"" + *name + "\"");
  const auto run =
      runQueuesetup(root, {"kelvovqnetwork://printer/", writeFile(root, "463.ppd", old)},
                    {{"KELVO_INSTALL_DIR", install.string()}});
  EXPECT_EQ(run.exitStatus, 255);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "ERROR:Kelvo AutoSetup Tool:model 463 is not set up over the vendor network scheme\n");
}

// The model name is matched without regard to case, and the model's
// installed files are found under the model table's own spelling: the PPD
// is the model's, but for the four lines that carry the name as typed.
TEST(QueuesetupProgram, AModelNameInAnotherCaseFindsTheModelsFiles) {
  suitetest::TempRoot root("queuesetup");
  const auto& listed = generatedPPD("KLV-S1000 Pro");
  const auto typed = runQueuesetup(root, {"-ppdgen", "klv-s1000 PRO"});
  ASSERT_EQ(listed.exitStatus, 0) << listed.err;
  ASSERT_EQ(typed.exitStatus, 0) << typed.err;
  EXPECT_EQ(typed.err, "");
  std::istringstream listedLines(listed.out), typedLines(typed.out);
  std::string expected, line;
  int renamed = 0;
  while (std::getline(listedLines, expected)) {
    ASSERT_TRUE(std::getline(typedLines, line)) << "missing: " << expected;
    if (expected.find("KLV-S1000 Pro") != std::string::npos) {
      EXPECT_EQ(line, std::regex_replace(expected, std::regex("KLV-S1000 Pro"), "klv-s1000 PRO"));
      ++renamed;
    } else {
      EXPECT_EQ(line, expected);
    }
  }
  EXPECT_FALSE(std::getline(typedLines, line)) << "more: " << line;
  // ModelName, NickName, ShortNickName, Product.
  EXPECT_EQ(renamed, 4);
}

// Model 650 is above 649, where a failed step used to be passed over: each
// installed file it needs, removed from a copy of the install tree, ends the
// run with a non-zero exit, no PPD and a diagnostic on standard error.
TEST(QueuesetupProgram, AModelAbove649EndsAtItsFirstFailedStep) {
  suitetest::TempRoot root("queuesetup");
  const auto& complete = generatedPPD("KLV-T1000 Pro");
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
  const auto& generated = generatedPPD("KLV-L6200");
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

// An old PPD that lists a language twice gets it once in the new PPD:
// one word in "cupsLanguages" and one line per translation.
TEST(QueuesetupProgram, QueueModeWritesALanguageListedTwiceOnce) {
  suitetest::TempRoot root("queuesetup");
  const auto& generated = generatedPPD("KLV-L6200");
  ASSERT_EQ(generated.exitStatus, 0);
  const std::string languages = "*cupsLanguages: \"";
  std::string old = generated.out;
  const auto at = old.find(languages);
  ASSERT_NE(at, std::string::npos);
  old.insert(at + languages.size(), "fr fr ");
  const auto run =
      runQueuesetup(root, {"smb://printer/queue", writeFile(root, "old.ppd", old).string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string rearTray = "*fr.KLVQMediaSupply 27/Rear Tray: \"\"\n";
  const auto first = run.out.find(rearTray);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(run.out.find(rearTray, first + 1), std::string::npos);
  const auto listAt = run.out.find(languages) + languages.size();
  std::istringstream words(run.out.substr(listAt, run.out.find('"', listAt) - listAt));
  int french = 0;
  for (std::string word; words >> word;) french += word == "fr";
  EXPECT_EQ(french, 1);
}

// Text inside a quoted value of the old PPD is not a line of it, though a
// search line by line meets it: a marker there does not start the copied
// reason block, and a translation there that libcups would refuse as a line
// of its own is not copied. Either way the new PPD opens with libcups.
TEST(QueuesetupProgram, QueueModeCopiesOnlyLinesLibcupsReadsFromTheOldPPD) {
  suitetest::TempRoot root("queuesetup");
  const auto& generated = generatedPPD("KLV-L6200");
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

// The PPD declares ISOLatin1: texts of its main lines copied from an old PPD
// are written in Latin-1 (libcups reads them so and hands them on in UTF-8),
// translation lines in UTF-8, and a re-setup over its own output writes the
// same bytes again.
TEST(QueuesetupProgram, QueueModeKeepsTheEncodingOfEachLine) {
  suitetest::TempRoot root("queuesetup");
  const auto& generated = generatedPPD("KLV-S1000 Pro");
  ASSERT_EQ(generated.exitStatus, 0);
  const std::string title = "*OpenUI *KLVQMediaSupply/";
  const std::string choice = "*KLVQMediaSupply 70/";
  const std::string german = "*de.KLVQMediaSupply 70/";
  auto replaceLine = [](std::string& text, const std::string& start, const std::string& line) {
    const std::size_t at = text.find(start);
    ASSERT_NE(at, std::string::npos) << start;
    text.replace(at, text.find('\n', at) - at, line);
  };
  std::string old = generated.out;
  // "Papierzuführung" with ü as the Latin-1 byte 0xFC; the translation line
  // in UTF-8 (0xC3 0xBC).
  replaceLine(old, title, title + "Papierzuf\xFChrung: PickOne");
  replaceLine(old, choice, choice + "Blattzuf\xFChrung: \"\"");
  replaceLine(old, german, german + "Blattzuf\xC3\xBChrung: \"\"");
  const auto first = runQueuesetup(root, {"smb://server/queue", writeFile(root, "old.ppd", old)});
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  for (const std::string& line :
       {title + "Papierzuf\xFChrung: PickOne\n", choice + "Blattzuf\xFChrung: \"\"\n",
        german + "Blattzuf\xC3\xBChrung: \"\"\n"})
    EXPECT_NE(first.out.find(line), std::string::npos) << line;
  const auto written = writeFile(root, "first.ppd", first.out);
  platform::ppd::File ppd = platform::ppd::open(written.c_str());
  ASSERT_TRUE(ppd);
  ppd_option_t* supply = platform::ppd::findOption(ppd.get(), "KLVQMediaSupply");
  ASSERT_NE(supply, nullptr);
  EXPECT_STREQ(supply->text, "Papierzuf\xC3\xBChrung");
  const auto second = runQueuesetup(root, {"smb://server/queue", written});
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
}

}  // namespace
