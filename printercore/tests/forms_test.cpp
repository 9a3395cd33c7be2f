// Saved forms: the update lines written for a forms file, read back through
// the scheduler's own option parser and the PPD reader; the forms list of a
// PPD; the forms file.
#include "printercore/forms.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/paths.h"
#include "printercore/ppd.h"
#include "printercore/status.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr std::int16_t kFormsModel = 650;

// Builds a saved form with selected gaps. Without borderless there is no AmountOfExtension, and
// withPages set to false leaves out Pages; both count as missing fields when the update lines are
// written. The fixed date is 2024-03-05 21:07:09 UTC.
Dictionary form(std::string name, bool borderless, bool withPages = true) {
  Dictionary entry{{"FormName", Value(std::move(name))},
                   {"DateModified", Value(platform::Date::fromUnixTime(1709672829))},
                   {"PaperSize", Value(13)},
                   {"Borderless", Value(borderless)}};
  if (withPages) entry.set("Pages", Value(2));
  if (borderless) entry.set("AmountOfExtension", Value(3));
  return entry;
}

// The PPD lines the scheduler saves for update lines: every assignment of
// every "PPD:" line, as cupsParseOptions reads it.
std::string storedLines(const std::string& lines) {
  // Each line, the last one included, must end in a newline, because the search for it is what
  // moves the loop forward.
  std::string ppd;
  std::size_t at = 0;
  while (at < lines.size()) {
    const std::size_t end = lines.find('\n', at);
    const std::string line = lines.substr(at, end - at);
    at = end + 1;
    EXPECT_EQ(line.rfind("PPD: ", 0), 0u);
    EXPECT_LE(line.size(), kQKFormLineLength);
    cups_option_t* options = nullptr;
    // Skipping four characters removes "PPD:" and leaves the blank, which the option parser passes
    // over. Quotes are resolved here, so a file name with a blank arrives as one value.
    const int count = cupsParseOptions(line.c_str() + 4, 0, &options);
    for (int i = 0; i < count; ++i)
      ppd += std::string("*") + options[i].name + ": \"" + options[i].value + "\"\n";
    // The names and values belong to the option array, so they are copied into the text before it
    // is freed.
    cupsFreeOptions(count, options);
  }
  return ppd;
}

class Forms : public ::testing::Test {
 protected:
  suitetest::TempRoot root_;
};

TEST_F(Forms, UpdateLinesOfAFormAreExact) {
  const auto list =
      printercore::formatFormListLines(Dictionary{{"form 1.prn", Value(form("Ann & Bob", true))}});
  EXPECT_EQ(list.status, kPCNoErr);
  printercoretest::ScopedEnvironment zone("TZ", "UTC");
  ::tzset();
  // The date is written in local time, so the exact text can be compared only after the zone is
  // set to UTC. The earlier call checks the status alone, which does not depend on the zone.
  const auto utc =
      printercore::formatFormListLines(Dictionary{{"form 1.prn", Value(form("Ann & Bob", true))}});
  // Slashes, colons, blanks and the ampersand are percent-escaped in the date and the user name,
  // while the file name is quoted instead. The "+" piece closes the name, and the zero flag of
  // form 2 closes the list.
  EXPECT_EQ(utc.lines,
            "PPD: KLVQFORM-1_FLAG=1 KLVQFORM-1_DATE=2024%2F03%2F05%2021%3A07%3A09 "
            "KLVQFORM-1_FILENAME=\"form 1.prn\" KLVQFORM-1_USERNAME-1=Ann%20%26%20Bob "
            "KLVQFORM-1_USERNAME-2=+ "
            "KLVQFORM-1_TOTALPAGE=2 KLVQFORM-1_PAGESIZE=13 KLVQFORM-1_BORDERLESS=1 "
            "KLVQFORM-1_EXTENTION=3\n"
            "PPD: KLVQFORM-2_FLAG=0\n");
}

TEST_F(Forms, NamePiecesAndStatusOfTheList) {
  struct Case {
    const char* what;
    Dictionary forms;
    int status;
    std::vector<std::size_t> pieceSizes;  // of form 1's name pieces, the "+" piece last
    bool extension;
  };
  // A name is cut into pieces of at most 222 characters: 500 becomes 222, 222 and 56, followed by
  // the one-character "+". A form that lacks a field is still written, with the status reporting
  // the gap, but a form with an unusable file name is left out entirely. In the two-form case the
  // complete second form does not reset the status; both names have one character, so the sizes
  // hold for either.
  const Case cases[] = {
      {"exactly one piece",
       {{"a", Value(form(std::string(222, 'n'), true))}},
       kPCNoErr,
       {222, 1},
       true},
      {"three pieces",
       {{"a", Value(form(std::string(500, 'n'), true))}},
       kPCNoErr,
       {222, 222, 56, 1},
       true},
      {"not borderless", {{"a", Value(form("n", false))}}, kVQErrFieldMissing, {1, 1}, false},
      {"a field missing",
       {{"a", Value(form("n", true, false))}, {"b", Value(form("m", true))}},
       kVQErrFieldMissing,
       {1, 1},
       true},
      {"a file name with a slash",
       {{"../a", Value(form("n", true))}},
       kVQErrFieldMissing,
       {},
       false},
      {"a file name with a quotation mark",
       {{"my \"best.form", Value(form("n", true))}},
       kVQErrFieldMissing,
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto list = printercore::formatFormListLines(c.forms);
    EXPECT_EQ(list.status, c.status);
    auto ppd = printercoretest::openPPDText(root_.path(), "forms.ppd",
                                            printercoretest::minimalPPD(storedLines(list.lines)));
    ASSERT_TRUE(ppd);
    std::vector<std::size_t> sizes;
    // Pieces are numbered from 1 without gaps, so the first keyword that is not found ends the
    // name.
    for (int k = 1;; ++k) {
      const char* piece = nullptr;
      const std::string keyword = "KLVQFORM-1_USERNAME-" + std::to_string(k);
      if (!VQUtilsGetCharPtrValueSettingsWithPPD(ppd.get(), keyword.c_str(), &piece)) break;
      sizes.push_back(std::strlen(piece));
    }
    EXPECT_EQ(sizes, c.pieceSizes);
    // The stored amount is 3, yet the answer compares equal to true, so this call tells whether
    // the extension is set and not how large it is.
    EXPECT_EQ(VQUtilsGetCharValueSettingsWithPPD(ppd.get(), "KLVQFORM-1_EXTENTION"), c.extension);
  }
}

TEST_F(Forms, WrittenListsReadBackAsTheSameForms) {
  // Both forms are borderless with pages, as a missing field would spoil the status. The names try
  // quotation marks, UTF-8 bytes and a length of 601, which has to be split and joined again with
  // its blank intact.
  const Dictionary forms{
      {"form 1.prn", Value(form("Plan \"A\" \xc3\xa9t\xc3\xa9", true))},
      {"b.prn", Value(form(std::string(300, 'x') + " " + std::string(300, 'y'), true))}};
  const auto list = printercore::formatFormListLines(forms);
  ASSERT_EQ(list.status, kPCNoErr);
  auto ppd = printercoretest::openPPDText(root_.path(), "forms.ppd",
                                          printercoretest::minimalPPD(storedLines(list.lines)));
  ASSERT_TRUE(ppd);
  const auto read = ZEPUtilCreateFormDictionaryWithPPDForCUPS(ppd.get());
  ASSERT_TRUE(read);
  // Comparing whole dictionaries also covers the date, which must return as the same instant after
  // being written as local time text.
  EXPECT_EQ(*read, forms);
}

TEST_F(Forms, TheListOfAPPDEndsAtTheFirstFormWithoutFlag) {
  std::string lines;
  // Five forms, of which form 4 has the zero flag. Forms 2 and 3 keep their flag, so the reader
  // must step over them and go on, whereas form 4 makes it stop.
  for (int n = 1; n <= 5; ++n) {
    const std::string prefix = "*KLVQFORM-" + std::to_string(n) + "_";
    lines += prefix + "FLAG: \"" + (n == 4 ? "0" : "1") + "\"\n";
    if (n != 2)
      lines += prefix + "FILENAME: \"" + (n == 3 ? ".." : "f" + std::to_string(n)) + "\"\n";
    lines += prefix + "TOTALPAGE: \"" + std::to_string(n) + "\"\n";
  }
  auto ppd =
      printercoretest::openPPDText(root_.path(), "list.ppd", printercoretest::minimalPPD(lines));
  ASSERT_TRUE(ppd);
  const auto read = ZEPUtilCreateFormDictionaryWithPPDForCUPS(ppd.get());
  ASSERT_TRUE(read);
  // Form 2 has no file name and form 3 an unusable one; form 5 comes after
  // the end of the list.
  EXPECT_EQ(*read, (Dictionary{{"f1", Value(Dictionary{{"Pages", Value(1)}})}}));

  auto foreign =
      platform::ppd::open(printercoretest::fixturePPD(printercoretest::kForeignPPD).c_str());
  // A PPD without form keywords gives an empty list, while a null PPD gives no list at all;
  // callers can tell the two apart.
  EXPECT_EQ(ZEPUtilCreateFormDictionaryWithPPDForCUPS(foreign.get()), Dictionary{});
  EXPECT_EQ(ZEPUtilCreateFormDictionaryWithPPDForCUPS(nullptr), std::nullopt);
}

TEST_F(Forms, TheFormsFileOfAModel) {
  // Nothing has been saved yet, so deleting finds no forms file to read. Updating the PPD list in
  // the same state succeeds.
  EXPECT_EQ(ZEPUtilDeleteFormItem(kFormsModel, "a.prn"), kVQErrFileNotReadable);
  EXPECT_EQ(ZEPUpdatePPDFormListWithPlist(kFormsModel), kPCNoErr);
  const Dictionary entry = form("n", true);
  // These refused saves come before the valid ones, and the final comparison shows that they left
  // no entry behind. Model 0 counts as a missing argument, 664 as a model that is not known.
  EXPECT_EQ(ZEPUtilSaveFormItem(kFormsModel, "../a.prn", &entry), kVQErrPathNotUsable);
  EXPECT_EQ(ZEPUtilSaveFormItem(0, "a.prn", &entry), kVQErrMissingArgument);
  EXPECT_EQ(ZEPUtilSaveFormItem(664, "a.prn", &entry), kVQErrUnknownModel);
  ASSERT_EQ(ZEPUtilSaveFormItem(kFormsModel, "a.prn", &entry), kPCNoErr);
  ASSERT_EQ(ZEPUtilSaveFormItem(kFormsModel, "b.prn", &entry), kPCNoErr);
  EXPECT_EQ(ZEPUtilDeleteFormItem(kFormsModel, "a.prn"), kPCNoErr);
  // Saving b.prn must keep a.prn in the file, and deleting a.prn must keep b.prn, so each call
  // reads the stored list and changes one entry.
  EXPECT_EQ(ZEPUtilCreateFormDictionary(kFormsModel), (Dictionary{{"b.prn", Value(entry)}}));
  EXPECT_TRUE(
      std::filesystem::exists(root_.path() / "state/QKPrinter/FormFiles/KLV-T1000 Pro.plist"));

  ASSERT_EQ(ZEPUtilCreateFormFileFolder(kFormsModel), kPCNoErr);
  const auto folder = ZEPUtilCreateFormFileFolderPath(kFormsModel);
  ASSERT_TRUE(folder);
  // The folder for the form files sits beside the property list and has the same name without the
  // extension.
  EXPECT_EQ(*folder, (root_.path() / "state/QKPrinter/FormFiles/KLV-T1000 Pro").string());
  EXPECT_TRUE(std::filesystem::is_directory(*folder));

  const auto saved = ZEPUtilCreateFormDictionary(kFormsModel);
  ASSERT_EQ(DEBUG_MakePlistWithPPDFormList(&*saved, kFormsModel), kPCNoErr);
  EXPECT_TRUE(std::filesystem::exists(root_.path() /
                                      "state/QKPrinter/FormFiles/KLV-T1000 Pro_debug.plist"));
}

TEST(FormFileUUID, OnlyUUIDsAreFormIdentifiers) {
  struct Case {
    std::string_view name;
    bool uuid;
  };
  // The accepted shape is 36 characters in groups of 8, 4, 4, 4 and 12 hexadecimal digits, in
  // either case. The misplaced dash case has the right length and the right number of dashes, so
  // counting alone would let it through.
  const Case cases[] = {
      {"6F9619FF-8B86-D011-B42D-00C04FC964FF", true},
      {"0e984725-c51c-4bf4-9960-e1c80e27aba0", true},    // lower case
      {"6F9619FF-8B86-D011-B42D-00C04FC964F", false},    // 35 characters
      {"6F9619FF-8B86-D011-B42D-00C04FC964FFA", false},  // 37
      {"6F9619FF8B86-D011-B42D-00C04FC964FF-", false},   // dash misplaced
      {"6F9619FG-8B86-D011-B42D-00C04FC964FF", false},   // G
      {"../../../../../../../../../etc/passwd", false},  // 36 characters
      {"6F9619FF-8B86-D011-B42D-00C04FC9,4FF", false},   // a comma splits a list
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(printercore::isFormFileUUID(c.name), c.uuid) << c.name;
}

TEST_F(Forms, AFormFileIsDeletedInsideTheFormsFolderWithoutFollowingLinks) {
  using printercore::FormFileDeletion;
  ASSERT_EQ(ZEPUtilCreateFormFileFolder(kFormsModel), kPCNoErr);
  const std::filesystem::path folder = *ZEPUtilCreateFormFileFolderPath(kFormsModel);
  const std::string plain = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
  const std::string linked = "0E984725-C51C-4BF4-9960-E1C80E27ABA0";
  const auto outside = root_.path() / "keep.txt";
  suitetest::writeTextFile(outside, "keep");
  suitetest::writeTextFile(folder / plain, "form");
  // The link's name is a valid UUID, so it passes the name check and tests how the deletion itself
  // treats links.
  std::filesystem::create_symlink(outside, folder / linked);

  EXPECT_EQ(printercore::deleteFormFile(folder, plain), FormFileDeletion::Deleted);
  EXPECT_FALSE(std::filesystem::exists(folder / plain));
  EXPECT_EQ(printercore::deleteFormFile(folder, plain), FormFileDeletion::Missing);
  // The link goes, its target stays.
  EXPECT_EQ(printercore::deleteFormFile(folder, linked), FormFileDeletion::Deleted);
  // symlink_status looks at the link itself; a plain exists call would follow it and answer for
  // the target.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / linked)));
  EXPECT_TRUE(std::filesystem::exists(outside));
  // A name that is no UUID touches nothing, even one that names a file.
  EXPECT_EQ(printercore::deleteFormFile(folder, "../../../../keep.txt"), FormFileDeletion::Refused);
  EXPECT_TRUE(std::filesystem::exists(outside));

  // A forms folder replaced by a link is not entered.
  const auto elsewhere = root_.path() / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  // The file in the other folder has the same valid name, so following the link would find
  // something to delete.
  suitetest::writeTextFile(elsewhere / plain, "form");
  // remove takes away a folder only when it is empty, which holds here because both entries were
  // deleted above.
  std::filesystem::remove(folder);
  std::filesystem::create_directory_symlink(elsewhere, folder);
  // The answer is NoFolder and not Missing, so a replaced folder can be told from a form that is
  // already gone.
  EXPECT_EQ(printercore::deleteFormFile(folder, plain), FormFileDeletion::NoFolder);
  EXPECT_TRUE(std::filesystem::exists(elsewhere / plain));
}

}  // namespace
