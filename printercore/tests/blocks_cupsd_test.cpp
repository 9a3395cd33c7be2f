// Through a private scheduler: data blocks written as "PPD:" lines by a
// filter come back byte for byte from the queue's stored PPD, and manual
// addresses carry the values of a queue's PPD.
#include <gtest/gtest.h>

#include <random>

#include "printercore/forms.h"
#include "printercore/manual_urls.h"
#include "printercore/ppd.h"
#include "printercore/ppdx.h"
#include "printercore/status.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using printercoretest::fixturePPD;

// The seed is fixed and the standard defines the output of mt19937, so each run tests the same
// bytes and a failure can be repeated. The cast keeps the low eight bits of each number.
platform::Data randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  platform::Data bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

// The tests drive the scheduler through the base class's cupsd_. root_ gives a test a folder for
// PPDs that it writes itself.
class ThroughTheScheduler : public suitetest::PrivateCupsdTest {
 protected:
  suitetest::TempRoot root_;
};

// Follows two blocks through one job: formatted as update lines, printed by the test filter,
// stored by the scheduler, then read back through libcups. A second job then replaces one of them.
TEST_F(ThroughTheScheduler, BlocksWrittenByAFilterReadBackFromTheStoredPPD) {
  ASSERT_TRUE(cupsd_->installFilter(KELVO_TEST_COMMAND_FILTER, "kelvo-test-command-filter"));
  ASSERT_TRUE(cupsd_->addQueue("blocks", KELVO_TEST_COMMAND_PPD, "file:///dev/null"));

  // Waits for the job to complete, because the stored PPD is read right after this returns. An
  // ASSERT inside a lambda leaves the lambda alone, so after a failed job the test body still runs
  // on.
  const auto runJob = [&](const std::string& lines) {
    auto job = cupsd_->submitCommandJob("blocks", lines);
    ASSERT_TRUE(job.ok()) << job.message();
    auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
    ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  };

  // Random bytes include zeros, quotation marks and line breaks, which would not survive if they
  // were written to a PPD line unencoded.
  const platform::Data header = randomBytes(1500, 11);  // ten pieces and more
  auto headerLines = printercore::ppdxFormatUpdateLines(kPPDXPOPBaseName, header);
  ASSERT_TRUE(headerLines.ok());
  // Starts from a list that already holds bob, so the checks below also show that adding ann keeps
  // his entry. Her "11-12" is a range and is expected back as two IDs.
  auto list = printercore::accountListWithEntry("bob=7", "ann", "11-12");
  ASSERT_TRUE(list.ok());
  // The block includes the string's terminating zero, hence size() + 1.
  auto accountLines = printercore::ppdxFormatUpdateLines(
      kPPDXAccountIDBaseName,
      {reinterpret_cast<const std::uint8_t*>(list->c_str()), list->size() + 1});
  ASSERT_TRUE(accountLines.ok());
  runJob(*headerLines + *accountLines);

  const std::string stored = suitetest::readTextFile(cupsd_->storedPpdPath("blocks"));
  // The scheduler stores the piece's text itself, without the quotation
  // marks of its line.
  const std::size_t open = headerLines->find('"');
  // Cuts out the text between the first two quotation marks, which is the value of the first line.
  const std::string firstPiece =
      headerLines->substr(open + 1, headerLines->find('"', open + 1) - open - 1);
  // The line breaks on both sides make this match a whole line, so a value stored with its
  // quotation marks or with text after it would fail.
  EXPECT_NE(stored.find("\n*KLVQPOP00: " + firstPiece + "\n"), std::string::npos) << stored;
  auto ppd = platform::ppd::open(cupsd_->storedPpdPath("blocks").c_str());
  ASSERT_TRUE(ppd) << stored;
  EXPECT_EQ(printercore::ppdxRead(ppd.get(), kPPDXPOPBaseName), header);
  EXPECT_EQ(VQUtilsCreateAccountIDArray(ppd.get(), "ann"), (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(VQUtilsCreateAccountIDArray(ppd.get(), "bob"), (std::vector<std::string>{"7"}));

  // A shorter block replaces a longer one: the pieces left over from the
  // longer run lie beyond the new run's end.
  const platform::Data shorter = randomBytes(10, 12);
  auto shorterLines = printercore::ppdxFormatUpdateLines(kPPDXPOPBaseName, shorter);
  ASSERT_TRUE(shorterLines.ok());
  runJob(*shorterLines);
  // The file is opened again because the earlier ppd was parsed before the second job ran and
  // still holds the long block.
  ppd = platform::ppd::open(cupsd_->storedPpdPath("blocks").c_str());
  ASSERT_TRUE(ppd);
  // Exact equality matters here: a reader that ran on into the left-over pieces would return more
  // than the ten bytes.
  EXPECT_EQ(printercore::ppdxRead(ppd.get(), kPPDXPOPBaseName), shorter);
}

// What a filter writes on "PPD:" lines never costs the stored PPD an
// attribute: values with a quotation mark (which the scheduler would store
// unescaped, swallowing the rest of the file) are refused before they reach a
// line, and everything written reads back through libcups as it was meant.
TEST_F(ThroughTheScheduler, UpdateLinesKeepEveryAttributeOfTheStoredPPD) {
  ASSERT_TRUE(cupsd_->installFilter(KELVO_TEST_COMMAND_FILTER, "kelvo-test-command-filter"));
  ASSERT_TRUE(cupsd_->addQueue("values", KELVO_TEST_COMMAND_PPD, "file:///dev/null"));

  EXPECT_FALSE(printercore::formatPPDUpdateLine("KLVQUTILSilentEndTime", "my \"best.form").ok());
  // Characters that might be mistaken for syntax, but no quotation mark, so this value has to be
  // accepted and to come back unchanged.
  const std::string odd = "a b\\c 'd' {e}";
  auto oddLine = printercore::formatPPDUpdateLine("KLVQUTILSilentStartTime", odd);
  ASSERT_TRUE(oddLine.ok());
  // FormName contains quotation marks in both entries below, yet "plain.form" is expected in the
  // list. What gets the other entry refused is the quotation mark in its file name.
  const platform::Dictionary form{{"FormName", platform::Value("Plan \"A\"")},
                                  {"DateModified", platform::Value(platform::Date{0})},
                                  {"PaperSize", platform::Value(13)},
                                  {"Borderless", platform::Value(false)},
                                  {"Pages", platform::Value(2)}};
  const platform::Dictionary forms{{"plain.form", platform::Value(form)},
                                   {"my \"best.form", platform::Value(form)}};
  const auto formLines = printercore::formatFormListLines(forms);
  EXPECT_NE(formLines.status, kPCNoErr);  // the quoted name is left out
  const platform::Data block = randomBytes(300, 13);
  auto blockLines = printercore::ppdxFormatUpdateLines(kPPDXPOPBaseName, block);
  ASSERT_TRUE(blockLines.ok());

  // Settings, forms and block go out in a single job, so damage done by any of the lines would
  // show in the same stored PPD.
  auto job = cupsd_->submitCommandJob("values", *oddLine + formLines.lines + *blockLines);
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();

  const std::string stored = suitetest::readTextFile(cupsd_->storedPpdPath("values"));
  auto original = platform::ppd::open(KELVO_TEST_COMMAND_PPD);
  auto updated = platform::ppd::open(cupsd_->storedPpdPath("values").c_str());
  ASSERT_TRUE(original);
  ASSERT_TRUE(updated) << stored;
  // Looks up each attribute of the original PPD by name and selector in the updated one. Presence
  // is what counts, not the value, since the job is meant to change values.
  for (int i = 0; i < original->num_attrs; ++i) {
    const ppd_attr_t* attr = original->attrs[i];
    EXPECT_NE(platform::ppd::findAttr(updated.get(), attr->name, platform::ppd::selectorOf(*attr)),
              nullptr)
        << attr->name << " " << platform::ppd::selectorOf(*attr) << " is missing from\n"
        << stored;
  }
  // PageSize is looked up as an option, which the attribute loop above does not do.
  EXPECT_NE(platform::ppd::findOption(updated.get(), "PageSize"), nullptr) << stored;
  const char* read = nullptr;
  ASSERT_TRUE(
      VQUtilsGetCharPtrValueSettingsWithPPD(updated.get(), "KLVQUTILSilentStartTime", &read));
  EXPECT_STREQ(read, odd.c_str());
  // A PPD that lost its PCFileName would pass for one of the driver's own.
  EXPECT_FALSE(VQUtilsIsCUPSPPD(updated.get()));
  ASSERT_TRUE(VQUtilsGetCharPtrValueSettingsWithPPD(updated.get(), "KLVQFORM-1_FILENAME", &read));
  EXPECT_STREQ(read, "plain.form");
  ASSERT_TRUE(VQUtilsGetCharPtrValueSettingsWithPPD(updated.get(), "KLVQFORM-2_FLAG", &read));
  EXPECT_STREQ(read, "0");  // the list ends after the one form written
  EXPECT_EQ(printercore::ppdxRead(updated.get(), kPPDXPOPBaseName), block);
}

// Adds two queues, then compares complete addresses, so the order of the parameters and their
// escaping are tested as well.
TEST_F(ThroughTheScheduler, ManualAddressesCarryTheQueuesPPDValues) {
  ASSERT_TRUE(
      cupsd_->addQueue("own", fixturePPD(printercoretest::kMediaDatabasePPD), "file:///dev/null"));
  const auto shortVersion = root_.path() / "short-version.ppd";
  suitetest::writeTextFile(shortVersion, printercoretest::minimalPPD(""));  // FileVersion "1.0"
  // The last rows but one of the table uses this queue to show that a two-part FileVersion yields
  // no address.
  ASSERT_TRUE(cupsd_->addQueue("short", shortVersion, "file:///dev/null"));

  const std::string base = "https://" + std::string(kZEPManualRedirectHost) + "/go2.cgi?";
  // An address of nullopt means that the call must return no address at all.
  struct Case {
    std::int16_t model;
    const char* topic;
    const char* queue;
    const char* language;
    std::optional<std::string> address;
  };
  // The first two rows write one topic in different case and both find a page; the device name and
  // the page's spelling ("Dg-" or "dg-") differ with the model. "/" in a page name is expected as
  // "%2F". The language "en&OSV=X" must come out as "en%26OSV%3DX", so that a language cannot add
  // a parameter of its own. The rows with nullopt cover a model, topics, a version and a queue
  // that give no address.
  const Case cases[] = {
      {456, "PDG_QUA_MED", "own", "en",
       base + "FNC=PD_HELP&OSV=M&DEV=Printer01&TYP=CUPS&SFV=10.2.1&CTV=1.0&LNG=en&CTN=PPG%2FDg-"
              "quality.html&PDR=2"},
      {457, "pdg_qua_med", "own", "en",
       base + "FNC=PD_HELP&OSV=M&DEV=KLV-N6700&TYP=CUPS&SFV=10.2.1&CTV=1.0&LNG=en&CTN=PPG%2Fdg-"
              "quality.html&PDR=2"},
      {665, "PDG_CLEAR", "own", "de",
       base + "FNC=PD_HELP&OSV=M&DEV=KLV_T2500&TYP=CUPS&SFV=10.2.1&CTV=CO&LNG=de&CTN=PPG%2Fdg-"
              "clearcoating.html&PDR=2"},
      {650, "PDG_FROD_FROMPRINTER", "own", "en&OSV=X",
       base + "FNC=PD_HELP_DE&DEV=KLV-T1000%20Pro&TYP=CUPS&SFV=10.2.1&CTV=1.0&LNG=en%26OSV%3DX"
              "&CTN=BG%2Fbg-pd_alignment.html&PDR=2"},
      {664, "PDG_QUA_MED", "own", "en", std::nullopt},
      {650, "PDG_NO_SUCH_TOPIC", "own", "en", std::nullopt},
      {456, "PDG_PAPER", "own", "en", std::nullopt},  // a topic of the newer models only
      {650, "PDG_QUA_MED", "short", "en", std::nullopt},
      {650, "PDG_QUA_MED", "no_such_queue", "en", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZEPUtilsCreateWebManualURLString(c.model, c.topic, c.queue, c.language), c.address)
        << c.model << " " << c.topic << " " << c.queue;
  }

  // This call takes no model; the expected device name is the one that model 456 gets above. The
  // topic is again found in lower case.
  EXPECT_EQ(ZEPUtilsCreateWebManualOldInkInfoURLString("pdg_ink_eu", "own", "fr"),
            base +
                "FNC=PD_HELP&OSV=M&DEV=Printer01&TYP=CUPS&SFV=10.2.1&CTV=1.0&LNG=fr&CTN=PPG%2FIh-"
                "30005.html&PDR=2");
  EXPECT_EQ(ZEPUtilsCreateWebManualOldInkInfoURLString("PDG_INK_MARS", "own", "fr"), std::nullopt);
}

// The number is read as bytes, highest first, and each non-zero byte is one character. 19024 is
// 0x00004A50: two zero bytes are skipped, then 0x4A is "J" and 0x50 is "P". 1095977281 is
// 0x41534941 and fills all four, "ASIA".
TEST(InkInformationAddress, HRICharactersComeFromTheNonZeroBytes) {
  const std::string base =
      "https://" + std::string(kZEPManualRedirectHost) + "/go2.cgi?FNC=PD_INK&DEV=KLV-T1000%20Pro";
  EXPECT_EQ(ZEPUtilsCreateWebManualInkInfoURLString(650, "19024", "en"),
            base + "&LNG=en&HRI=JP");  // 0x4A50
  // Zero has no non-zero byte to turn into a character, so the digit "0" itself is expected.
  EXPECT_EQ(ZEPUtilsCreateWebManualInkInfoURLString(650, "0", "en"), base + "&LNG=en&HRI=0");
  EXPECT_EQ(ZEPUtilsCreateWebManualInkInfoURLString(650, "1095977281", "ja"),
            base + "&LNG=ja&HRI=ASIA");
  // The number is the one that worked for model 650, so the missing address is due to the model.
  EXPECT_EQ(ZEPUtilsCreateWebManualInkInfoURLString(664, "19024", "en"), std::nullopt);
}

}  // namespace
