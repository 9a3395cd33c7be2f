// ICC profiles: the bit depth and profile indexes, the colour profile and
// profile choice lines, the folder of an update's profiles and the "icc"
// list for the privileged helper service.
#include <gtest/gtest.h>

#include "media_update_test_support.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;

// A PPD of one language besides English with one profile.
const std::string kProfiles =
    "*PPD-Adobe: \"4.3\"\n*cupsLanguages: \"fr\"\n*DefaultColorModel: RGB16\n"
    "*cupsICCProfile RGB16.1./A.icc: \"/p/A.icc\"\n"
    "*OpenUI *KLVQProfileID/ProfileID: PickOne\n*DefaultKLVQProfileID: 1\n"
    "*KLVQProfileID 1/A.icc: \"\"\n*CloseUI: *KLVQProfileID\n\n"
    "*fr.KLVQProfileID 1/A.icc: \"\"\n";

// Exercises how profile names become PPD lines, folder names and the list handed to the helper.
// The fixture registers queue "q" with a small PPD holding one profile and keeps a manager for it;
// tests then add other queues or change the model and pass PPD text directly. The model name and a
// number give the custom folder, the folder and a profile name give a path, and that path ends up
// both in the written lines and in the helper's list.
class MediaUpdateProfiles : public MediaUpdateTest {
 protected:
  // GoogleTest calls just this override, so the base fixture's setup has to be invoked here,
  // before a queue is added.
  void SetUp() override {
    MediaUpdateTest::SetUp();
    addQueue("q", kProfiles);
    manager_ = manager("q");
  }
  // Expected location of fetched profiles; the name is the model part plus the folder number, for
  // instance "KLV-S1000_Pro1".
  std::string customFolder(const std::string& name) {
    return (install() / "QKPrinter/Resources/ICCProfiles" / name).string();
  }
  std::shared_ptr<ZEPMediaUpdateManager> manager_;
};

TEST_F(MediaUpdateProfiles, ProfileLinesCarryTheIndexOfTheirPositionForTheBitDepth) {
  const std::string eight = "*DefaultColorModel: RGB8\n";
  const std::string none = "*Other: 1\n";
  long depth = 0;
  ASSERT_TRUE(manager_->zepRGBValueWithPPDString(&eight, &depth));
  EXPECT_EQ(depth, 8);
  // A PPD without a default colour model still succeeds and reports 16 bits, which is why the
  // table below can use this text for its 16-bit cases.
  ASSERT_TRUE(manager_->zepRGBValueWithPPDString(&none, &depth));
  EXPECT_EQ(depth, 16);
  // Position 80 at 8 bits passes the thresholds 80, 81, 82 and 83: index 84.
  // At 16 bits the first threshold is 90: index 80; 90 passes 90, 91, 92.
  const struct {
    const std::string* text;
    long position;
    std::optional<std::string> line;
  } cases[] = {
      {&eight, 80, "*cupsICCProfile RGB8.84./x.icc: \"/p/x.icc\"\n"},
      {&none, 80, "*cupsICCProfile RGB16.80./x.icc: \"/p/x.icc\"\n"},
      {&none, 90, "*cupsICCProfile RGB16.93./x.icc: \"/p/x.icc\"\n"},
      {&none, 284, std::nullopt},  // no index from position 284 on
  };
  for (const auto& c : cases)
    EXPECT_EQ(manager_->zepCupsICCProfileLineWithIndex(c.position, "x.icc", "/p/x.icc", c.text),
              c.line)
        << c.position;
}

TEST_F(MediaUpdateProfiles, TheFolderNumberIsTheQueuesOwnElseTheLowestNoOtherQueueOfTheModelUses) {
  const std::string own = "*KLVQMediaUpdateID: 3\n";
  // A number already in the queue's PPD is returned as it stands, without looking for a free one.
  EXPECT_EQ(manager_->iccDirectoryIDWithPPDString(&own), 3u);
  addQueue("other1", "*KLVQMediaUpdateID: 1\n");
  addQueue("other3", "*KLVQMediaUpdateID: 3\n");
  addQueue("otherModel", "*KLVQMediaUpdateID: 2\n", "Kelvo KLV-T1000 Pro");
  addQueue("foreign", "*KLVQMediaUpdateID: 2\n", "Other Printer");
  // Queues of the same model hold 1 and 3. The two queues with 2 are of another model and another
  // make and do not count, so the lowest free number is 2.
  EXPECT_EQ(manager_->iccDirectoryIDWithPPDString(&kProfiles), 2u);
  // The queue's own 3 wins even though "other3" now has the same number.
  EXPECT_EQ(manager_->iccDirectoryIDWithPPDString(&own), 3u);
  // When the queue list can't be read no number appears taken, so the search ends at 1 instead of
  // failing. The flag stays set for the null-text check as well.
  scheduler_->listFails = true;
  EXPECT_EQ(manager_->iccDirectoryIDWithPPDString(&kProfiles), 1u);
  EXPECT_EQ(manager_->iccDirectoryIDWithPPDString(nullptr), 1u);
}

TEST_F(MediaUpdateProfiles, TheFolderNameIsTheModelNameWithItsNumberUnlessItCouldLeaveTheFolder) {
  const struct {
    const char* makeAndModel;
    // The leading "Kelvo " is dropped, each space becomes an underscore (two spaces give two) and
    // the folder number is appended, here 1. A slash, quotation mark or line break gives no name,
    // as the name becomes part of a path and of a quoted PPD value.
    std::optional<std::string> name;
  } cases[] = {{"Kelvo KLV-S1000 Pro", "KLV-S1000_Pro1"},
               {"Kelvo KLV S1000  Pro", "KLV_S1000__Pro1"},
               {"Kelvo ../../etc", std::nullopt},
               {"Kelvo a/b", std::nullopt},
               {"Kelvo a\"b", std::nullopt},
               {"Kelvo a\nb", std::nullopt}};
  for (const auto& c : cases) {
    // Adding "q" again changes its model while the manager stays the same, so the expected names
    // depend on the model being looked up at the call.
    addQueue("q", kProfiles, c.makeAndModel);
    EXPECT_EQ(manager_->iccDirectoryNameWithPPDString(&kProfiles), c.name) << c.makeAndModel;
  }
}

TEST_F(MediaUpdateProfiles, ACustomProfilePathGetsTheIccExtensionAndStaysInTheFolder) {
  const std::string folder = customFolder("KLV-S1000_Pro1");
  const struct {
    const char* name;
    // A name without an extension gets ".icc", while an existing ".icm" is kept; a name with a
    // folder part gives no path.
    std::optional<std::string> path;
  } cases[] = {{"Canvas", folder + "/Canvas.icc"},
               {"Canvas.icm", folder + "/Canvas.icm"},
               {"../Canvas.icc", std::nullopt},
               {"a/b.icc", std::nullopt},
               {"..", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(manager_->zepCustomICCResolveLinkPathWithICCName(c.name, &kProfiles), c.path)
        << c.name;
  // The label is C.icc but the file is Canvas.icc: the lookup goes by the file name in the quoted
  // path, and finds it without the extension being given.
  const std::string withCanvas = kProfiles + "*cupsICCProfile RGB16.2./C.icc: \"/p/Canvas.icc\"\n";
  EXPECT_EQ(manager_->zepICCPathWithPPDString(&withCanvas, "Canvas"), "/p/Canvas.icc");
}

TEST_F(MediaUpdateProfiles, EveryProfileKindIsWrittenAndFetchedProfilesGoToTheCustomFolder) {
  // A from the PPD, B neither fetched nor named by the PPD, C fetched.
  const std::vector<std::string> profiles = {"A.icc", "B.icc", "C.icc"};
  platform::Value media = mediaEntry(kCanvasTOLMID, kCanvasID32, kCanvasID16, true);
  // Fetched profile bytes travel inside the media entry, keyed by profile file name; this is what
  // makes C a fetched profile.
  media.asDictionary()->set(kMediaUpdateICCDictionary,
                            platform::Dictionary{{"C.icc", platform::Data{'c'}}});
  const platform::Array mediaList = {media};
  std::string text = kProfiles;
  ASSERT_TRUE(manager_->writeICCWithICCArray(&profiles, &mediaList, &text, nullptr, nullptr));
  const std::string folder = customFolder("KLV-S1000_Pro1");
  // B has no known path and so gets no colour profile line, yet it keeps position 2 and its choice
  // lines. C therefore stays at 3 in all three kinds of line, and the numbers still match each
  // other.
  EXPECT_EQ(text,
            "*PPD-Adobe: \"4.3\"\n*cupsLanguages: \"fr\"\n*DefaultColorModel: RGB16\n"
            "*cupsICCProfile RGB16.1./A.icc: \"/p/A.icc\"\n"
            "*cupsICCProfile RGB16.3./C.icc: \"" + folder + "/C.icc\"\n"
            "*OpenUI *KLVQProfileID/ProfileID: PickOne\n*DefaultKLVQProfileID: 1\n"
            "*KLVQProfileID 1/A.icc: \"\"\n*KLVQProfileID 2/B.icc: \"\"\n*KLVQProfileID 3/C.icc: \"\"\n"
            "*CloseUI: *KLVQProfileID\n\n"
            "*fr.KLVQProfileID 1/A.icc: \"\"\n*fr.KLVQProfileID 2/B.icc: \"\"\n"
            "*fr.KLVQProfileID 3/C.icc: \"\"\n"
            // The French lines end the text: their block ended after the
            // empty value of the last one, and its line end stays.
            "\n");

  // The text passed is the rewritten one, which already names C in the custom folder.
  const auto icc = manager_->iccProfileDicForMediaUpdateWithICCNameArray(&profiles, &mediaList, &text);
  ASSERT_TRUE(icc);
  ASSERT_EQ(icc->size(), 3u);
  // A profile that was not fetched is listed by name alone; path and data go with the fetched one.
  EXPECT_EQ((*icc)[0].asDictionary()->keys(), std::vector<std::string>{kRequestICCName});
  EXPECT_EQ((*icc)[2][kRequestICCPath].stringValue(), folder + "/C.icc");
  EXPECT_EQ(*(*icc)[2][kRequestICCData].asData(), platform::Data{'c'});
}

TEST_F(MediaUpdateProfiles, AProfileNameThatCouldInjectALineOrLeaveTheFolderIsRefused) {
  for (const std::string name : {"../evil.icc", "a\"b.icc", "a:b.icc", "a\nb.icc", ".."}) {
    // The bad name comes second, after a valid one, so an unchanged text shows that the whole list
    // is refused before anything is written.
    const std::vector<std::string> profiles = {"A.icc", name};
    const platform::Array mediaList = {mediaEntry(kPlainTOLMID, 0, 0, false)};
    std::string text = kProfiles;
    EXPECT_FALSE(manager_->writeICCWithICCArray(&profiles, &mediaList, &text, nullptr, nullptr))
        << name;
    EXPECT_EQ(text, kProfiles) << name;
  }
  // Without localized profile lines of a supported language nothing is written.
  const std::string withoutFrench = kProfiles.substr(0, kProfiles.find("*fr."));
  const std::vector<std::string> profiles = {"A.icc"};
  const platform::Array mediaList = {mediaEntry(kPlainTOLMID, 0, 0, false)};
  std::string text = withoutFrench;
  EXPECT_FALSE(manager_->writeICCWithICCArray(&profiles, &mediaList, &text, nullptr, nullptr));
  EXPECT_EQ(text, withoutFrench);
}

}  // namespace
}  // namespace mediaupdatetest
