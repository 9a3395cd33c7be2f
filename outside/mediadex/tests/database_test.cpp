// Opening a database by each road, and what it answers about the database
// as a whole and about media names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/printing/cups_ppd.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using namespace mediadextest;

// The installed collection of model 611, as the queue setup tool lists it.
std::vector<std::string> installedCollection() {
  // An entry ending in "/" names the folder for the entries after it, so it has to come first.
  std::vector<std::string> entries = {kInstalled611.string() + "/", "pop-header.pop"};
  for (const std::string& k : kAll611) entries.push_back(baseName(k) + ".mdx");
  for (const std::string& k : kAll611) entries.push_back(baseName(k) + ".mdn");
  return entries;
}

// Returns a marker entry on failure, so that a refused call and an empty list do not compare equal
// in the tests.
std::vector<std::string> listedMedia(MDXHandle h) {
  _tagMDXAvailableMedia list{};
  if (!MDXCreateAvailableMedia(h, &list, 0, 0)) return {"(failed)"};
  std::vector<std::string> out;
  for (std::uint64_t i = 0; i < list.count; ++i) out.push_back(list.media[i]);
  // The keywords have been copied into strings by now, and they share one block, so one free is
  // enough.
  std::free(list.media);
  return out;
}

// The ASSERT macros need a function returning void, and a failure leaves only this helper, not the
// test that called it.
void writeBytes(const fs::path& path, const Data& bytes) {
  ASSERT_TRUE(platform::createDirectories(path.parent_path()));
  ASSERT_TRUE(platform::writeFileAtomically(path, bytes, 0644));
}

// Opens the same model from two layouts and expects the same media list, since that list comes
// from the header and not from the media files present.
TEST(MediadexOpen, ReadsBothCollectionLayouts) {
  Handle installed(openFiles(installedCollection()));
  ASSERT_NE(installed.h, nullptr);
  EXPECT_EQ(listedMedia(installed), kListed611);

  // The cache layout: another header name, and a second folder for media
  // that did not change.
  suitetest::TempRoot root;
  const fs::path container = root.path() / "container";
  const fs::path defaults = container / "default";
  fs::create_directories(defaults);
  fs::copy_file(kInstalled611 / "pop-header.pop", container / "PopHeader.pop");
  fs::copy_file(kInstalled611 / (baseName(kGlossy) + ".mdx"),
                container / (baseName(kGlossy) + ".mdx"));
  // The copy gets an upper-case extension, so the open also has to accept ".MDX".
  fs::copy_file(kInstalled611 / (baseName(kPlain) + ".mdx"),
                defaults / (baseName(kPlain) + ".MDX"));
  // The second folder entry takes over from the first in mid-list: the glossy file is looked for
  // in the container, the plain one in "default".
  Handle cached(openFiles({container.string() + "/", "PopHeader.pop", baseName(kGlossy) + ".mdx",
                           defaults.string() + "/", baseName(kPlain) + ".MDX"}));
  ASSERT_NE(cached.h, nullptr);
  EXPECT_EQ(listedMedia(cached), kListed611);
  EXPECT_NE(MDXFilterMedia(cached, kGlossy.c_str()), nullptr);
  EXPECT_NE(MDXFilterMedia(cached, kPlain.c_str()), nullptr);
  // Listed in the header but without a file in this collection, so there is nothing to select.
  EXPECT_EQ(MDXFilterMedia(cached, kMatte.c_str()), nullptr);
  // Keywords match whatever their case.
  std::string lower = kGlossy;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Compares the pointers, not just success: both spellings must lead to one and the same
  // selection.
  EXPECT_EQ(MDXFilterMedia(cached, lower.c_str()), MDXFilterMedia(cached, kGlossy.c_str()));
}

// Each kind of file appears twice with a difference that shows which one was kept, mixed with
// entries that must be passed over without failing the open.
TEST(MediadexOpen, SkipsBadFilesAndKeepsTheFirstOfEach) {
  suitetest::TempRoot root;
  const fs::path dir = root.path();
  // Both files describe the plain media and differ only in category, so the category read back
  // identifies the winner.
  Value first = smallMdx(kPlain);
  at(first, "Category") = 1;
  Value second = smallMdx(kPlain);
  at(second, "Category") = 2;
  Value older = smallPop({kPlain});
  Value newer = smallPop({kPlain, kGlossy});
  writeBytes(dir / "a.mdx", xml(first));
  writeBytes(dir / "b.mdx", xml(second));
  writeBytes(dir / "bad.mdx", Data{'<', 'x'});
  // The extension promises one kind and the content is another, so the entry must not yield glossy
  // media.
  writeBytes(dir / "kind.mdx", xml(smallMdn(kGlossy, "x")));  // an MDN in an .mdx file
  writeBytes(dir / "a.pop", binary(older));
  writeBytes(dir / "b.pop", binary(newer));
  writeBytes(dir / "names.txt", xml(smallMdn(kPlain, "x")));

  // The order is the point. The unusable entries come first, to show that reading goes on after
  // them, and each "a" file precedes its "b" counterpart.
  Handle h(openFiles({dir.string() + "/", "missing.mdx", "bad.mdx", "kind.mdx", "a.mdx", "b.mdx",
                      "names.txt", "a.pop", "b.pop"}));
  ASSERT_NE(h.h, nullptr);
  // One keyword proves that a.pop was kept, as b.pop would have listed two.
  EXPECT_EQ(listedMedia(h), std::vector<std::string>{kPlain});
  _tagMDXMediaInfo info{};
  ASSERT_TRUE(MDXGetMediaInfo(h, kPlain.c_str(), &info));
  EXPECT_EQ(info.category, 1);
  // Glossy appears only in the header that lost and in the mislabelled file, so no selection
  // exists for it.
  EXPECT_EQ(MDXFilterMedia(h, kGlossy.c_str()), nullptr);

  // With no usable entry at all the open itself fails. The result is null, so there is no handle
  // to close.
  EXPECT_EQ(openFiles({dir.string() + "/", "bad.mdx", "names.txt", "missing.pop"}), nullptr);
  EXPECT_EQ(MDXOpenWithFiles(nullptr, 3), nullptr);
  const char* one[] = {"x.mdx"};
  EXPECT_EQ(MDXOpenWithFiles(one, 0), nullptr);
  EXPECT_EQ(MDXOpenWithPPD(nullptr), nullptr);
}

TEST(MediadexHeader, AnswersFromTheHeaderOnly) {
  Handle h(openFiles(installedCollection()));
  _tagMDXCommonInfo info{};
  // A preset the fixture does not hold, so the 1 expected below must have been written by the
  // call.
  info.mediaArea = -2;
  ASSERT_TRUE(MDXGetCommonInfo(h, &info));
  EXPECT_STREQ(info.modifiedDate, "20240301120000");
  EXPECT_EQ(info.mediaArea, 1);
  EXPECT_EQ(info.listedMedia, 5u);

  _tagMDXMediaInfoHeader header{};
  ASSERT_TRUE(MDXGetMediaInfoHeader(h, kMatte.c_str(), &header));
  // Counted from 1, so matte is the third media in the header.
  EXPECT_EQ(header.position, 3u);
  EXPECT_EQ(std::strlen(header.checksum), 32u);
  // The printer-setting media has files but is never listed.
  EXPECT_FALSE(MDXGetMediaInfoHeader(h, kPrinterSetting.c_str(), &header));
  EXPECT_NE(MDXFilterMedia(h, kPrinterSetting.c_str()), nullptr);

  // Without a header: no list, no common information.
  std::vector<std::string> mediaOnly = {kInstalled611.string() + "/", baseName(kPlain) + ".mdx"};
  // Media files alone are enough to open a database; only the questions answered from the header
  // fail.
  Handle noHeader(openFiles(mediaOnly));
  ASSERT_NE(noHeader.h, nullptr);
  EXPECT_FALSE(MDXGetCommonInfo(noHeader, &info));
  EXPECT_EQ(listedMedia(noHeader), std::vector<std::string>{"(failed)"});
}

TEST(MediadexHeader, LeavesTheMediaAreaAloneWhenTheHeaderHasNone) {
  // An empty media list, so that one image serves both the missing media area and the list of
  // none.
  Value pop = smallPop({});
  pop.asDictionary()->erase("MediaArea");
  const Data image = binary(pop);
  // A Direct handle is opened without any files; the header comes with each call instead.
  Handle direct(MDXOpenForDirect());
  _tagMDXCommonInfo info{};
  info.mediaArea = -2;
  ASSERT_TRUE(
      MDXGetCommonInfoDirect(direct, &info, image.data(), static_cast<long long>(image.size())));
  EXPECT_EQ(info.mediaArea, -2);
  // An empty media list is a list of none, with no array to free.
  _tagMDXAvailableMedia list{};
  ASSERT_TRUE(MDXCreateAvailableMediaDirect(direct, &list, image.data(),
                                            static_cast<long long>(image.size()), 0, 0));
  EXPECT_EQ(list.count, 0u);
  EXPECT_EQ(list.media, nullptr);
}

// Runs two Direct queries over the same images, so that both agree on what is readable.
TEST(MediadexHeader, DirectCallsReadEitherFormOfTheImage) {
  const Data pop = platform::readFile(kInstalled611 / "pop-header.pop", 1 << 20).value();
  const std::string answer = mediadex::answerDocumentWithPop(pop);
  const Data document(answer.begin(), answer.end());
  // Cutting the header file in half gives bytes that begin correctly but cannot be read to the
  // end.
  Data garbage = pop;
  garbage.resize(garbage.size() / 2);
  struct Case {
    const char* what;
    const Data* image;
    long long length;
    bool readable;
  };
  // The last three cases vary pointer and length separately: a good image with length 0 or -5, and
  // a null image with a positive length. Each must be refused by its arguments.
  const Case cases[] = {
      {"header file", &pop, static_cast<long long>(pop.size()), true},
      {"answer document", &document, static_cast<long long>(document.size()), true},
      {"truncated", &garbage, static_cast<long long>(garbage.size()), false},
      {"length 0", &pop, 0, false},
      {"negative length", &pop, -5, false},
      {"no image", nullptr, 10, false},
  };
  Handle h(MDXOpenForDirect());
  for (const Case& c : cases) {
    const unsigned char* bytes = c.image != nullptr ? c.image->data() : nullptr;
    _tagMDXCommonInfo info{};
    EXPECT_EQ(MDXGetCommonInfoDirect(h, &info, bytes, c.length) != 0, c.readable) << c.what;
    _tagMDXMediaInfoHeader header{};
    EXPECT_EQ(MDXGetMediaInfoHeaderDirect(h, kGlossy.c_str(), &header, bytes, c.length) != 0,
              c.readable)
        << c.what;
    if (c.readable) {
      EXPECT_STREQ(info.modifiedDate, "20240301120000") << c.what;
    }
  }
  // The same buffer with other content is read again, not taken from the cache.
  Data changed = binary(smallPop({kPlain}));
  Data buffer = changed;
  _tagMDXCommonInfo info{};
  ASSERT_TRUE(
      MDXGetCommonInfoDirect(h, &info, buffer.data(), static_cast<long long>(buffer.size())));
  EXPECT_EQ(info.listedMedia, 1u);
  Value two = smallPop({kPlain});
  // The new date has 14 digits like the old one, so the two images come out equally long. With
  // address and length unchanged, only the content can tell them apart.
  at(two, "Modified") = "20250101000000";
  const Data other = binary(two);
  // Guards the premise of the step below: with another size, the new length alone would give the
  // change away.
  ASSERT_EQ(other.size(), buffer.size());
  buffer = other;  // same size; std::vector keeps its storage
  ASSERT_TRUE(
      MDXGetCommonInfoDirect(h, &info, buffer.data(), static_cast<long long>(buffer.size())));
  EXPECT_STREQ(info.modifiedDate, "20250101000000");
  // The plain calls of a Direct handle have no header.
  EXPECT_FALSE(MDXGetCommonInfo(h, &info));
}

// Checks result, text and reported length together, since a failed call may still have to report a
// length.
TEST(MediadexNames, FollowTheLocaleAndTheBuffer) {
  Handle h(openFiles(installedCollection()));
  const std::string matte = kMatte;
  const std::string fineArt = kFineArt;
  struct Case {
    const char* what;
    const std::string* keyword;
    const char* locale;
    unsigned char ascii;
    unsigned long size;
    bool ok;
    const char* name;
    unsigned long length;
  };
  // Lengths include the terminator: "Papier mat" has 10 characters and gives 11. The two kinds of
  // failure differ: an unknown language leaves length at 0, while a buffer of 11 bytes for "Matte
  // Paper" fails and still reports 12.
  const Case cases[] = {
      {"no locale is English", &matte, nullptr, 0, 64, true, "Matte Paper", 12},
      {"empty locale is English", &matte, "", 0, 64, true, "Matte Paper", 12},
      {"any case", &matte, "fr", 0, 64, true, "Papier mat", 11},
      {"UTF-8 name", &fineArt, "FR", 0, 64, true, "Papier beaux-arts", 18},
      {"ASCII form of a UTF-8 name", &matte, "JP", 1, 64, false, nullptr, 0},
      {"ASCII name when plain", &matte, "DE", 1, 64, true, "Mattpapier", 11},
      {"no such language", &matte, "IT", 0, 64, false, nullptr, 0},
      {"buffer one byte short", &matte, "EN", 0, 11, false, nullptr, 12},
      {"buffer just large enough", &matte, "EN", 0, 12, true, "Matte Paper", 12},
  };
  for (const Case& c : cases) {
    char buffer[64];
    // Filled with non-zero bytes, so the terminator that ends the compared text must come from the
    // call.
    std::memset(buffer, 'x', sizeof buffer);
    // Starts at 0 for each case, so a 0 afterwards shows that the call did not write it.
    unsigned long length = 0;
    EXPECT_EQ(
        MDXGetMediaName(h, c.keyword->c_str(), c.locale, buffer, c.size, &length, c.ascii) != 0,
        c.ok)
        << c.what;
    EXPECT_EQ(length, c.length) << c.what;
    if (c.ok) {
      EXPECT_STREQ(buffer, c.name) << c.what;
    }
  }
  unsigned long length = 0;
  // A null buffer with size 0 only asks for the length, and that counts as success.
  EXPECT_TRUE(MDXGetMediaName(h, kGlossy.c_str(), "EN", nullptr, 0, &length, 0));
  EXPECT_EQ(length, std::strlen("Sample Glossy Roll") + 1);
  EXPECT_FALSE(MDXGetMediaName(h, nullptr, "EN", nullptr, 0, &length, 0));
  EXPECT_FALSE(MDXGetMediaName(nullptr, kGlossy.c_str(), "EN", nullptr, 0, &length, 0));
}

TEST(MediadexNames, UseTheAsciiFormWhereTheFileGivesOne) {
  suitetest::TempRoot root;
  Value names = smallMdn(kPlain, "Plain");
  // The French name holds a two-byte UTF-8 character, so it could not itself serve as an ASCII
  // name. The first query below can succeed only through the separate ASCII entry.
  at(names, "Names").asDictionary()->set("FR", "Papier ordinaire \xc3\xa9");
  names.asDictionary()->set("ASCIINames", Dictionary{{"FR", "Papier ordinaire e"}});
  writeBytes(root.path() / "p.mdn", xml(names));
  Handle h(openFiles({root.path().string() + "/", "p.mdn"}));
  char buffer[64];
  unsigned long length = 0;
  ASSERT_TRUE(MDXGetMediaName(h, kPlain.c_str(), "FR", buffer, sizeof buffer, &length, 1));
  EXPECT_STREQ(buffer, "Papier ordinaire e");
  // The same locale without the ASCII flag must go back to the full name, although an ASCII one
  // exists.
  ASSERT_TRUE(MDXGetMediaName(h, kPlain.c_str(), "FR", buffer, sizeof buffer, &length, 0));
  EXPECT_STREQ(buffer, "Papier ordinaire \xc3\xa9");
}

// A copy of the fixture PPD with one line changed (or none).
fs::path ppdCopy(const suitetest::TempRoot& root, const std::string& from, const std::string& to) {
  // Only the first occurrence of the searched text is replaced, so it has to be long enough to be
  // unique where that matters. An empty search text gives an unchanged copy.
  std::string text = suitetest::readTextFile(kFixturePPD);
  if (!from.empty()) {
    const std::size_t at = text.find(from);
    // EXPECT is used because ASSERT cannot be used in a function that returns a value. A missing
    // text is reported and the copy is written unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  // The name is fixed, so a second copy in the same root overwrites the first; open each one
  // before making the next.
  const fs::path path = root.path() / "queue.ppd";
  suitetest::writeTextFile(path, text);
  return path;
}

// Closes the PPD at the end of the scope. A file that did not open leaves a null pointer, which
// the destructor skips and the tests can check for.
struct PPD {
  ppd_file_t* ppd;
  explicit PPD(const fs::path& path) : ppd(platform::ppd::openFile(path.c_str())) {}
  ~PPD() {
    if (ppd != nullptr) platform::ppd::close(ppd);
  }
};

TEST(MediadexPPD, ReadsTheHeaderMediaAndNamesOfAQueue) {
  PPD ppd(kFixturePPD);
  ASSERT_NE(ppd.ppd, nullptr);
  // Declared after the PPD and therefore destroyed before it, so the PPD stays open for as long as
  // the handle exists.
  Handle h(MDXOpenWithPPD(ppd.ppd));
  ASSERT_NE(h.h, nullptr);
  EXPECT_EQ(listedMedia(h), kListed611);
  for (const std::string& keyword : kAll611)
    EXPECT_NE(MDXFilterMedia(h, keyword.c_str()), nullptr) << keyword;
  char buffer[64];
  unsigned long length = 0;
  // A null locale means English here as well.
  ASSERT_TRUE(MDXGetMediaName(h, kGlossy.c_str(), nullptr, buffer, sizeof buffer, &length, 0));
  EXPECT_STREQ(buffer, "Sample Glossy Roll");
  // libcups keeps the localized lines of the PPD opener's language only.
  EXPECT_FALSE(MDXGetMediaName(h, kFineArt.c_str(), "FR", buffer, sizeof buffer, &length, 0));
  // The printer-setting media has no choice, so no name.
  EXPECT_FALSE(
      MDXGetMediaName(h, kPrinterSetting.c_str(), "EN", buffer, sizeof buffer, &length, 0));
}

TEST(MediadexPPD, ReadsTheNamesOfTheOpenersLanguage) {
  // libcups takes the language once per thread, from the environment while
  // the process locale is "C": a new thread sees the French setting.
  std::string name;
  // A fresh thread has not fixed its language yet, so it picks up the variable set as its first
  // step.
  std::thread opener([&] {
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    PPD ppd(kFixturePPD);
    Handle h(MDXOpenWithPPD(ppd.ppd));
    char buffer[64];
    unsigned long length = 0;
    // The name is stored only on success. A failure leaves the string empty, and the comparison
    // after the join reports it.
    if (MDXGetMediaName(h, kFineArt.c_str(), "FR", buffer, sizeof buffer, &length, 0))
      name = buffer;
    ::unsetenv("LANG");
  });
  // Joining first makes it correct to read the string that the other thread wrote.
  opener.join();
  EXPECT_EQ(name, "Papier beaux-arts");
}

TEST(MediadexPPD, EachPPDGetsWhatItsOwnDataHoldsAndHandlesOutliveWhatIsKept) {
  // Databases opened from PPDs share what was loaded before from the same
  // data: a PPD that differs in a name, a block or a media line must get its
  // own, and the fixture again its first.
  suitetest::TempRoot root;
  // The first text is replaced by the second in a copy of the fixture. The last two fields are the
  // answers that change must produce, and they show whether data from another PPD was used.
  struct Case {
    const char* what;
    std::string from, to;
    const char* glossyName;
    bool matte;  // the matte media is there
  };
  // The fixture stands first and last, so its own answers must come back after variants that
  // differ from it in a single place.
  const Case cases[] = {
      {"the fixture", "", "", "Sample Glossy Roll", true},
      {"another name of the glossy roll", "*KLVQMediaType 50/Sample Glossy Roll:",
       "*KLVQMediaType 50/Renamed Roll:", "Renamed Roll", true},
      {"a broken piece of the matte block", "*KLVQMDX000000005100: \"",
       "*KLVQMDX000000005100: \"!!", "Sample Glossy Roll", false},
      {"the matte line naming the plain media", "*KLVQMediaTypeTOLM 51: \"" + kMatte,
       "*KLVQMediaTypeTOLM 51: \"" + kPlain, "Sample Glossy Roll", false},
      {"the fixture again", "", "", "Sample Glossy Roll", true},
  };
  PPD first(kFixturePPD);
  // Stays open through the whole loop, to be questioned again after all the other databases have
  // come and gone.
  Handle kept(MDXOpenWithPPD(first.ppd));
  ASSERT_NE(kept.h, nullptr);
  // The second round opens each variant again after the others, when results of the first round
  // may be reused.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Each copy is written to the same path, so the path cannot tell the variants apart; their
      // data must.
      PPD ppd(ppdCopy(root, c.from, c.to));
      Handle h(MDXOpenWithPPD(ppd.ppd));
      ASSERT_NE(h.h, nullptr);
      char buffer[64];
      unsigned long length = 0;
      ASSERT_TRUE(MDXGetMediaName(h, kGlossy.c_str(), nullptr, buffer, sizeof buffer, &length, 0));
      EXPECT_STREQ(buffer, c.glossyName);
      // Compares presence with the expected flag, so one line covers the media that must be there
      // and those that must not.
      EXPECT_EQ(MDXFilterMedia(h, kMatte.c_str()) != nullptr, c.matte);
    }
  }
  // More PPDs came since the first handle was opened than are kept; it
  // still answers from its own content.
  EXPECT_NE(MDXFilterMedia(kept, kMatte.c_str()), nullptr);
  EXPECT_EQ(listedMedia(kept), kListed611);
}

TEST(MediadexPPD, LeavesOutWhatItsBlocksDoNotCarry) {
  suitetest::TempRoot root;
  // A piece of the matte media's block that is not base64: that media only
  // is missing.
  PPD broken(ppdCopy(root, "*KLVQMDX000000005100: \"", "*KLVQMDX000000005100: \"!!"));
  Handle h(MDXOpenWithPPD(broken.ppd));
  ASSERT_NE(h.h, nullptr);
  EXPECT_EQ(MDXFilterMedia(h, kMatte.c_str()), nullptr);
  EXPECT_NE(MDXFilterMedia(h, kGlossy.c_str()), nullptr);
  // The list comes from the header block, which is intact, so matte stays listed although it
  // cannot be selected.
  EXPECT_EQ(listedMedia(h), kListed611);

  // A line that names the glossy block for the matte media: the block
  // describes another media and is refused.
  PPD swapped(
      ppdCopy(root, "*KLVQMediaTypeTOLM 51: \"" + kMatte, "*KLVQMediaTypeTOLM 51: \"" + kPlain));
  Handle s(MDXOpenWithPPD(swapped.ppd));
  ASSERT_NE(s.h, nullptr);
  EXPECT_EQ(MDXFilterMedia(s, kMatte.c_str()), nullptr);

  // No header block and no media blocks: nothing to open.
  std::string text = suitetest::readTextFile(kFixturePPD);
  std::string stripped;
  std::size_t pos = 0;
  // Copies the text line by line, line ends included. When the last line has no newline, end
  // becomes the last character: in a text of 10 characters it is 9, the rest is taken, and pos
  // becomes 10, which ends the loop.
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size() - 1;
    const std::string line = text.substr(pos, end - pos + 1);
    // Searching backwards from position 0 tests for a prefix only. Lines of other keywords, such
    // as those with the media names, stay in, so names alone must not be enough to open a
    // database.
    if (line.rfind("*KLVQPOP", 0) != 0 && line.rfind("*KLVQMDX", 0) != 0) stripped += line;
    pos = end + 1;
  }
  suitetest::writeTextFile(root.path() / "bare.ppd", stripped);
  PPD bare(root.path() / "bare.ppd");
  // Makes sure the stripped file still opens as a PPD, so the null below is due to the removed
  // blocks.
  ASSERT_NE(bare.ppd, nullptr);
  EXPECT_EQ(MDXOpenWithPPD(bare.ppd), nullptr);
}

}  // namespace
