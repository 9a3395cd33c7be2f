// Media names for every language and the media-type choices, the default
// media type and the localized names they are written into.
#include <gtest/gtest.h>

#include <fstream>

#include "media_update_test_support.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;

// A media-type group with two choices and French names.
const std::string kGroup =
    "*PPD-Adobe: \"4.3\"\n*cupsLanguages: \"fr\"\n"
    "*OpenUI *KLVQMediaType/Media Type: PickOne\n*DefaultKLVQMediaType: 51\n"
    "*KLVQMediaType 0/Plain Paper: \"\"\n*KLVQMediaType 51/Matte Paper: \"\"\n"
    "*CloseUI: *KLVQMediaType\n\n"
    "*fr.KLVQMediaType 0/Papier ordinaire: \"\"\n*fr.KLVQMediaType 51/Papier mat: \"\"\n";

// The open-UI name key is left out, not set empty, when no text is given. In these tests English
// entries carry it because the choice lines of the media-type group are written from it, while
// entries of other languages hold just the localized name.
platform::Value nameEntry(std::uint32_t id32, std::int16_t id16, const std::string& name,
                          std::optional<std::string> openUIName = std::nullopt) {
  platform::Dictionary entry;
  entry.set(kResultInfoMediaID32, id32);
  entry.set(kResultInfoMediaID16, id16);
  entry.set(kResultInfoMediaName, name);
  if (openUIName) entry.set(kResultInfoOpenUIMediaName, *openUIName);
  return entry;
}

// The matte media's names in English, French and German.
platform::Dictionary matteInThreeLanguages(const std::string& french) {
  // All three entries use ID 51, a choice that kGroup already has. The French name is a parameter
  // so that a test can pass text that disturbs the search for the next language's lines.
  return {{"English", platform::Array{nameEntry(51, 51, "Matte", "Matte")}},
          {"French", platform::Array{nameEntry(51, 51, french)}},
          {"German", platform::Array{nameEntry(51, 51, "Matt")}}};
}

// A PPD text that lists French and German as its languages.
std::string inFrenchAndGerman(std::string ppd) {
  // The 4 counts the two quotes with the two letters. The quoted form occurs once in kGroup, in
  // the cupsLanguages line, so the "*fr." lines stay as they are. A text without it makes replace
  // throw, since find then returns npos.
  ppd.replace(ppd.find("\"fr\""), 4, "\"fr de\"");
  return ppd;
}

// Gives each test a manager for queue "q", whose PPD is just kGroup. The edit methods work on a
// string passed by the test, so the queue's own file stays unchanged and a test can start again
// from kGroup.
class MediaUpdateNames : public MediaUpdateTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: addQueue writes below its temporary root and registers the
    // queue with its fake scheduler.
    MediaUpdateTest::SetUp();
    addQueue("q", kGroup);
    manager_ = manager("q");
  }
  std::shared_ptr<ZEPMediaUpdateManager> manager_;
};

TEST_F(MediaUpdateNames, NamesComeFromTheMediaNameDataForFetchedMediaAndFromThePPDForOthers) {
  // Stores the canvas's name data, from which its names are expected below. The plain media gets
  // no such data, so its names have to come from the choice lines of the PPD.
  saveFetched(*manager_, {kCanvasTOLMID});
  const platform::Array media = {mediaEntry(kPlainTOLMID, 0, 0, false),
                                 mediaEntry(kCanvasTOLMID, kCanvasID32, kCanvasID16, true)};
  // Collects the paths of the stored name files for the media in the list; the names are then
  // built from this collection together with the PPD.
  const auto files = manager_->pathCollectionArrayWithMediaArray(&media, "mdn");
  ASSERT_TRUE(files);
  const std::vector<std::string> languages = {"English", "French"};
  const auto names = manager_->mdnDictionaryWithModelID(kModel611, &languages, &media, &*files,
                                                        false, nullptr, nullptr);
  ASSERT_TRUE(names);
  const platform::Array& english = *names->get("English").asArray();
  const platform::Array& french = *names->get("French").asArray();
  // Each language gets one entry per media in the order of the media array, so index 0 is the
  // plain paper and index 1 the canvas.
  ASSERT_EQ(english.size(), 2u);
  ASSERT_EQ(french.size(), 2u);
  // Without localized English names the choice texts are the names.
  EXPECT_EQ(english[0][kResultInfoMediaName].stringValue(), "Plain Paper");
  EXPECT_EQ(english[0][kResultInfoOpenUIMediaName].stringValue(), "Plain Paper");
  EXPECT_EQ(english[1][kResultInfoMediaName].stringValue(), "Kelvo Canvas");
  EXPECT_EQ(english[1][kResultInfoMediaID32].intValue(), kCanvasID32);
  EXPECT_EQ(english[1][kResultInfoMediaID16].intValue(), kCanvasID16);
  EXPECT_EQ(french[0][kResultInfoMediaName].stringValue(), "Papier ordinaire");
  EXPECT_EQ(french[1][kResultInfoMediaName].stringValue(), "Toile Kelvo");
  // The fetched canvas has a localized name in French but no choice text.
  EXPECT_FALSE(french[1].asDictionary()->contains(kResultInfoOpenUIMediaName));
}

TEST_F(MediaUpdateNames, AFetchedMediaWithoutAnASCIINameHasItsNameAsChoiceText) {
  saveFetched(*manager_, {kCanvasTOLMID});
  // The canvas's names replaced by ones whose English name is not ASCII.
  const platform::Data mdn = fileBytes(printerDatabase() / "0e0e0e0e-0000-4001-8000-00000000c0de.mdn");
  std::string text(mdn.begin(), mdn.end());
  const std::string english = "<string>Kelvo Canvas</string>";
  // The two bytes C3 A9 are one accented letter in UTF-8, which is enough to make the name
  // non-ASCII. Just the first occurrence of the English name is replaced.
  text.replace(text.find(english), english.size(), "<string>Toile caf\xC3\xA9</string>");
  const platform::Data changed(text.begin(), text.end());
  // Saving again under the same ID puts the altered names in place of those stored by saveFetched,
  // so this must come before the paths are collected and the names built.
  ASSERT_TRUE(manager_->saveWithMDN(&changed, kCanvasTOLMID));
  const platform::Array media = {mediaEntry(kCanvasTOLMID, kCanvasID32, kCanvasID16, true)};
  const auto files = manager_->pathCollectionArrayWithMediaArray(&media, "mdn");
  const std::vector<std::string> languages = {"English"};
  const auto names = manager_->mdnDictionaryWithModelID(kModel611, &languages, &media, &*files,
                                                        true, nullptr, nullptr);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->get("English")[0][kResultInfoOpenUIMediaName].stringValue(),
            "Toile caf\xC3\xA9");
}

TEST_F(MediaUpdateNames, TheChoicesAreRewrittenAndTheDefaultIsTheFirstWithoutADatabaseDefault) {
  // Name and choice text differ for the matte media, which shows which one is written: the line
  // below reads "51/Matte Paper 2", not "51/Matte".
  const platform::Array names = {nameEntry(51, 51, "Matte", "Matte Paper 2"),
                                 nameEntry(kCanvasID32, kCanvasID16, "Canvas", "Kelvo Canvas")};
  std::string text = kGroup;
  // No database header has been saved at this point, so the default falls to the first entry, 51.
  ASSERT_TRUE(manager_->zepEditOpenUIMediaTypeWithMediaArray(&names, &text));
  // One search text spans the default line to the CloseUI line, so a leftover choice such as
  // "0/Plain Paper" between them would break the match.
  EXPECT_NE(text.find("*DefaultKLVQMediaType: 51\n*KLVQMediaType 51/Matte Paper 2: \"\"\n"
                      "*KLVQMediaType 18924766/Kelvo Canvas: \"\"\n*CloseUI: *KLVQMediaType\n"),
            std::string::npos)
      << text;

  // The database's default media (200 in model 611's media tables) is
  // chosen when an entry has its 16-bit ID.
  saveFetched(*manager_, {});
  // The default media stands second on purpose. Taking the first entry would give 0, so the 200
  // found below can only come from the database.
  const platform::Array withDefault = {nameEntry(0, 0, "Plain", "Plain"),
                                       nameEntry(200, 200, "Printer Setting", "Printer Setting")};
  text = kGroup;
  ASSERT_TRUE(manager_->zepEditDefaultKLVQMediaTypeWithMediaNameArray(&withDefault, &text));
  EXPECT_NE(text.find("*DefaultKLVQMediaType: 200\n"), std::string::npos);
  // An empty list is not an error: the call succeeds and the default line gets 0.
  const platform::Array empty;
  text = kGroup;
  ASSERT_TRUE(manager_->zepEditDefaultKLVQMediaTypeWithMediaNameArray(&empty, &text));
  EXPECT_NE(text.find("*DefaultKLVQMediaType: 0\n"), std::string::npos);
}

// The rewrite needs a default line, at least one choice line and the CloseUI line. Each case lacks
// exactly one of them, and the call must then return false.
TEST_F(MediaUpdateNames, AGroupThatLacksAPartIsLeftAlone) {
  const platform::Array names = {nameEntry(51, 51, "Matte", "Matte")};
  const std::string cases[] = {
      // a default line but no choice lines
      "*OpenUI *KLVQMediaType/Media Type: PickOne\n*DefaultKLVQMediaType: 0\n"
      "*CloseUI: *KLVQMediaType\n",
      // no CloseUI line
      "*OpenUI *KLVQMediaType/Media Type: PickOne\n*DefaultKLVQMediaType: 0\n"
      "*KLVQMediaType 0/Plain: \"\"\n",
      // no default line
      "*OpenUI *KLVQMediaType/Media Type: PickOne\n*KLVQMediaType 0/Plain: \"\"\n"
      "*CloseUI: *KLVQMediaType\n"};
  for (const std::string& before : cases) {
    std::string text = before;
    EXPECT_FALSE(manager_->zepEditOpenUIMediaTypeWithMediaArray(&names, &text)) << before;
    // A refused edit must not leave a half-changed text behind, so the whole string is compared.
    EXPECT_EQ(text, before);
  }
}

TEST_F(MediaUpdateNames, NamesThatCouldInjectLinesAreRefusedAndLongOnesShortened) {
  // The second case would close its line and add a filter line of its own. A colon ends the option
  // part of a PPD line, line breaks and tabs are control characters, and the byte FF never occurs
  // in valid UTF-8.
  const struct {
    std::string name;
    bool written;
  } cases[] = {{"Kelvo Canvas", true},
               {"Canvas\"\n*cupsFilter: \"application/vnd.cups-raster 0 evil", false},
               {"Canvas: glossy", false},
               {"Canvas\nnext", false},
               {"Canvas\ttab", false},
               {"Canvas\xC2\x85", false},  // NEL, a C1 control character
               {"Canvas\xFF", false}};
  for (const auto& c : cases) {
    const platform::Dictionary names{
        {"English", platform::Array{nameEntry(kCanvasID32, kCanvasID16, c.name, c.name)}},
        {"French", platform::Array{nameEntry(kCanvasID32, kCanvasID16, c.name)}}};
    std::string text = kGroup;
    // The same name goes in as English choice text and as French name. One bad name makes the
    // whole write return false, and the text must then still equal kGroup.
    EXPECT_EQ(manager_->writeMDNWithMDNDic(&names, &text, false, nullptr, nullptr), c.written)
        << c.name;
    if (!c.written) {
      EXPECT_EQ(text, kGroup) << c.name;
    }
  }
  // 300 two-byte characters: the choice line "*KLVQMediaType 7/" (17 bytes)
  // and ': ""' (4 bytes) leave 234 bytes, 117 characters, for the name.
  std::string longName;
  // Each round appends one character of two bytes, 600 bytes in all, well over the room on the
  // line.
  for (int i = 0; i < 300; ++i) longName += "\xC3\xA9";
  const platform::Array names = {nameEntry(7, 7, longName, longName)};
  std::string text = kGroup;
  ASSERT_TRUE(manager_->zepEditOpenUIMediaTypeWithMediaArray(&names, &text));
  // The lengths are bytes: 17 + 234 + 4 = 255 for the line without its newline. As 234 is even,
  // the cut falls between two characters and the name stays valid UTF-8.
  EXPECT_NE(text.find("*KLVQMediaType 7/" + longName.substr(0, 234) + ": \"\"\n"),
            std::string::npos);
}

TEST_F(MediaUpdateNames, ALanguageWithoutLocalizedLinesFailsTheWholeWrite) {
  // German is supported but the PPD has no "*de.KLVQMediaType" lines.
  const std::string ppd = inFrenchAndGerman(kGroup);
  addQueue("q2", ppd);
  // The local variable has the same name as the fixture's method and hides it in its own
  // initializer, hence the this->.
  const auto manager = this->manager("q2");
  const platform::Dictionary names = matteInThreeLanguages("Mat");
  std::string text = ppd;
  // The English and French lines alone could be written, but German names are given and have no
  // block to go into. The call fails as a whole and the text keeps its old content, so it can be
  // reused below.
  EXPECT_FALSE(manager->writeMDNWithMDNDic(&names, &text, false, nullptr, nullptr));
  EXPECT_EQ(text, ppd);
  const platform::Dictionary withoutGerman{{"English", names.get("English")},
                                           {"French", names.get("French")}};
  // A language that the PPD lists but the names lack is no failure: without the German entry the
  // same text is written.
  ASSERT_TRUE(manager->writeMDNWithMDNDic(&withoutGerman, &text, false, nullptr, nullptr));
  EXPECT_NE(text.find("*KLVQMediaType 51/Matte: \"\"\n*CloseUI"), std::string::npos);
  EXPECT_NE(text.find("\n*fr.KLVQMediaType 51/Mat: \"\"\n"), std::string::npos);
  // Both old French names contain "Papier", so its absence shows that the two old lines gave way
  // to the single new one.
  EXPECT_EQ(text.find("Papier"), std::string::npos);
}

TEST_F(MediaUpdateNames, InterleavedLanguagesAreRewrittenOneAfterTheOther) {
  // The French block runs from its first to its last line and takes the
  // German line between them; the German block is then its last line.
  const std::string ppd =
      inFrenchAndGerman(kGroup.substr(0, kGroup.find("*fr."))) +
      "*fr.KLVQMediaType 0/A: \"\"\n*de.KLVQMediaType 0/B: \"\"\n"
      "*fr.KLVQMediaType 51/C: \"\"\n*de.KLVQMediaType 51/D: \"\"\n*Z: 1\n";
  addQueue("q2", ppd);
  const auto manager = this->manager("q2");
  const platform::Dictionary names = matteInThreeLanguages("Mat");
  std::string text = ppd;
  ASSERT_TRUE(manager->writeMDNWithMDNDic(&names, &text, false, nullptr, nullptr));
  // The French block from 0/A to 51/C, with the German 0/B inside it, becomes one line for "Mat".
  // What is left of German is 51/D, which becomes "Matt". The line "*Z: 1" after the blocks must
  // survive.
  EXPECT_TRUE(text.ends_with("\n*fr.KLVQMediaType 51/Mat: \"\"\n*de.KLVQMediaType 51/Matt: \"\"\n"
                             "*Z: 1\n"))
      << text;

  // A French name that holds the German key: the search for the German
  // block finds that occurrence first (searches are literal), so the German
  // block starts inside the French line.
  const platform::Dictionary holding = matteInThreeLanguages("Mat *de.KLVQMediaType 7/x");
  // Starts again from the unedited PPD, because the first write has already replaced the blocks.
  text = ppd;
  ASSERT_TRUE(manager->writeMDNWithMDNDic(&holding, &text, false, nullptr, nullptr));
  // After the French step the line ends in "*de.KLVQMediaType 7/x". The German block runs from
  // there through the 51/D line, so the tail of the French line is replaced too and both languages
  // end up on one line.
  EXPECT_TRUE(text.ends_with("\n*fr.KLVQMediaType 51/Mat *de.KLVQMediaType 51/Matt: \"\"\n*Z: 1\n"))
      << text;
}

TEST_F(MediaUpdateNames, AfterACorrectionTheDefaultIsKeptOrBecomesTheFirstRemainingChoice) {
  std::uint32_t chosen = 0;
  std::string text = kGroup;
  // Choice 51 has another text here than in kGroup. The text still has to come back unchanged, as
  // the strings serve to check which IDs remain and just the default line may be edited.
  const std::string keeps = "*KLVQMediaType 0/Plain Paper: \"\"\n*KLVQMediaType 51/Matte: \"\"\n";
  ASSERT_TRUE(manager_->zepEditDefaultKLVQMediaTypeWithSupportMediaStrings(&keeps, &text, &chosen));
  EXPECT_EQ(chosen, 51u);
  EXPECT_EQ(text, kGroup);
  const std::string without = "*KLVQMediaType 0/Plain Paper: \"\"\n";
  // The current default 51 is no longer among the strings, so the first one left, 0, takes its
  // place. Since chosen held 51 before this call, the 0 checked next must have been written by it.
  ASSERT_TRUE(manager_->zepEditDefaultKLVQMediaTypeWithSupportMediaStrings(&without, &text, &chosen));
  EXPECT_EQ(chosen, 0u);
  EXPECT_NE(text.find("*DefaultKLVQMediaType: 0\n"), std::string::npos);
  // Without a single media-type choice line there is nothing to choose, and the call returns
  // false.
  const std::string none = "*Other 0/x: \"\"\n";
  EXPECT_FALSE(manager_->zepEditDefaultKLVQMediaTypeWithSupportMediaStrings(&none, &text, &chosen));

  // The ID is the text between the space after the keyword and the slash. A line whose keyword is
  // followed directly by the slash has no ID and gives no value.
  EXPECT_EQ(ZEPMediaUpdateManager::zepMediaIDStringWithKLVQMediaTypeString(
                "*KLVQMediaType 18924766/Kelvo Canvas: \"\"\n"),
            "18924766");
  EXPECT_FALSE(ZEPMediaUpdateManager::zepMediaIDStringWithKLVQMediaTypeString(
      "*KLVQMediaType/Media Type: PickOne\n"));
}

}  // namespace
}  // namespace mediaupdatetest
