// Usage-survey records against the stand-in survey plug-in, loaded by path
// from the install folder of a temporary root: counters and their carry,
// merging with the saved record, the text handed over, and what is never
// saved.
#include "printercore/survey.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "platform/core/plist.h"
#include "platform/core/preferences.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;

constexpr std::int16_t kModel = 650;

// Gives each test a root with the plug-in installed, participation switched on and the clock
// stopped, which is what a record needs to exist and to have a predictable date. Tests then follow
// a record to two places: the saved property list and the text the plug-in puts in its inbox.
class Survey : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path plugins = root_.path() / "install/Application Support/Kelvo/Tallyworks/Plugins";
    fs::create_directories(plugins);
    fs::copy(SURVEY_PLUGIN_BUNDLE, plugins / "Tallylib.bundle", fs::copy_options::recursive);
    participate(true);
    std::tm day{};
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 mean 5 March 2024. timegm reads
    // them as UTC, and the tests expect 2024-03-05 as FirstTime.
    day.tm_year = 124;
    day.tm_mon = 2;
    day.tm_mday = 5;
    const std::time_t at = ::timegm(&day);
    previousClock_ = printercore::setWallClock([at] { return at; });
  }
  // The clock is replaced for the whole process, so the previous one goes back after each test.
  void TearDown() override { printercore::setWallClock(std::move(previousClock_)); }

  // ASSERT_TRUE returns from this helper only; a test that calls it carries on, with the failure
  // recorded.
  static void participate(bool on) {
    ASSERT_TRUE(platform::Preferences::setValue("Participate", Value(on), "org.kelvo.Tallyworks",
                                                platform::PreferenceUser::Any,
                                                platform::PreferenceHost::Any));
  }
  fs::path savedRecord() const {
    return root_.path() / "state/QKPrinter/ALMData/KLV-T1000 Pro.plist";
  }
  fs::path handedOver() const {
    return root_.path() / "state/Tallyworks/Inbox/MacPrinterDriver_KLV-T1000 Pro.xml";
  }
  // A missing file and one that is not a dictionary both read as empty, so tests for "not saved"
  // check fs::exists instead.
  Dictionary saved() const {
    auto value = platform::readPropertyListFile(savedRecord());
    return value && value->isDictionary() ? *value->asDictionary() : Dictionary{};
  }

  suitetest::TempRoot root_;
  printercore::WallClock previousClock_;
};

TEST_F(Survey, RecordsExistOnlyWhileTheSurveyIsActive) {
  VQALMData record = VQALMDataCreate(kModel);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->entries, (Dictionary{{"DevID", Value("KLV-T1000 Pro")}}));
  // An unknown model still gets a record, only without a DevID. Null is kept for an inactive
  // survey.
  EXPECT_EQ(VQALMDataCreate(664)->entries, Dictionary{});
  participate(false);
  EXPECT_FALSE(VQALMDataCreate(kModel));
  // Participation alone is not enough: with the plug-in gone there is again no record.
  fs::remove_all(root_.path() / "install");
  participate(true);
  EXPECT_FALSE(VQALMDataCreate(kModel));
}

TEST_F(Survey, CountersCarryOrSaturate) {
  struct Case {
    const char* key;
    std::int64_t before;
    std::uint16_t add;
    int status;
    Dictionary after;
  };
  // Counters hold at most 65535. 65530 + 10 is 65540, that is 65536 + 4, so SIZE_A4 keeps 4 and
  // SIZE_A4_U gains 1. 65526 + 10 is exactly 65536, and a remainder of 0 removes the key. IF_USB
  // has no upper counter, so it stops at 65535 and reports saturation. Adding 0, or counting on a
  // text key or an unknown one, changes nothing.
  const Case cases[] = {
      {"SIZE_A4", 65530, 10, kPCNoErr, {{"SIZE_A4", Value(4)}, {"SIZE_A4_U", Value(1)}}},
      {"SIZE_A4", 65526, 10, kPCNoErr, {{"SIZE_A4_U", Value(1)}}},
      {"IF_USB", 65530, 10, kVQALMErrSaturated, {{"IF_USB", Value(65535)}}},
      {"IF_USB", 0, 10, kPCNoErr, {{"IF_USB", Value(10)}}},
      {"IF_USB", 0, 0, kVQALMErrBadArgument, {}},
      {"DevID", 0, 1, kVQALMErrBadArgument, {}},
      {"NO_SUCH_KEY", 0, 1, kVQALMErrBadArgument, {}},
  };
  for (const Case& c : cases) {
    VQALMDataRecord record;
    // A count of zero is represented by an absent key, so the key is set only for other starting
    // values.
    if (c.before != 0) record.entries.set(c.key, Value(c.before));
    EXPECT_EQ(VQALMDataAddCount(&record, c.key, c.add), c.status) << c.key << " " << c.before;
    EXPECT_EQ(record.entries, c.after) << c.key << " " << c.before;
  }
  VQALMDataRecord record;
  EXPECT_EQ(VQALMDataSetString(&record, "IF_USB", "x"), kVQALMErrBadArgument);
  EXPECT_EQ(VQALMDataSetString(&record, "CUPSVersion", "line\nbreak"), kVQALMErrBadArgument);
  EXPECT_EQ(VQALMDataSetString(&record, "CUPSVersion", std::nullopt), kVQALMErrBadArgument);
  // An overwrite that is too large stores nothing, whereas an added count that is too large leaves
  // 65535 behind. The empty record at the end confirms it for all these calls.
  EXPECT_EQ(VQALMDataOverwrite(&record, "LogVer", 70000), kVQALMErrSaturated);
  EXPECT_EQ(VQALMDataOverwrite(&record, "IF_USB", 3), kVQALMErrBadArgument);
  EXPECT_EQ(VQALMDataOverwrite(nullptr, "LogVer", 3), kVQALMErrBadArgument);
  EXPECT_EQ(record.entries, Dictionary{});
}

TEST_F(Survey, SavingMergesDropsNewerKeysAndHandsOverEscapedText) {
  VQALMData record = VQALMDataCreate(kModel);
  ASSERT_TRUE(record);
  ASSERT_EQ(VQALMDataOverwrite(record.get(), "LogVer", 7), kPCNoErr);
  // Contains the five characters that XML escapes. They must be escaped in the text handed over
  // and stay plain in the saved record.
  ASSERT_EQ(VQALMDataSetString(record.get(), "CUPSVersion", "2.4 <b>&'\""), kPCNoErr);
  ASSERT_EQ(VQALMDataAddCount(record.get(), "IF_USB", 3), kPCNoErr);
  // LogVer is 7 here, so this key is accepted when counted but dropped from both outputs when the
  // record is stored.
  ASSERT_EQ(VQALMDataAddCount(record.get(), "IF_P9100", 26),
            kPCNoErr);  // exists from version 16 on
  ASSERT_EQ(VQALMDataStoreAndWriteAppInfo(record.get()), kPCNoErr);

  EXPECT_EQ(suitetest::readTextFile(handedOver()),
            "<Application NAME=\"MacPrinterDriver\"><IF_USB>3</IF_USB><LogVer>7</LogVer>"
            "<CUPSVersion>2.4 &lt;b&gt;&amp;&apos;&quot;</CUPSVersion><DevID>KLV-T1000 Pro</DevID>"
            "<FirstTime>2024-03-05</FirstTime></Application>");
  EXPECT_EQ(saved(), (Dictionary{{"IF_USB", Value(3)},
                                 {"LogVer", Value(7)},
                                 {"CUPSVersion", Value("2.4 <b>&'\"")},
                                 {"DevID", Value("KLV-T1000 Pro")},
                                 {"FirstTime", Value("2024-03-05")}}));

  // The next record of the same version adds to the saved counts.
  VQALMData next = VQALMDataCreate(kModel);
  ASSERT_EQ(VQALMDataOverwrite(next.get(), "LogVer", 7), kPCNoErr);
  // Merging gives 3 + 65535, which is above the limit. The saved count stops at 65535 and storing
  // still reports success.
  ASSERT_EQ(VQALMDataAddCount(next.get(), "IF_USB", 65535), kPCNoErr);
  ASSERT_EQ(VQALMDataStoreAndWriteAppInfo(next.get()), kPCNoErr);
  EXPECT_EQ(saved().get("IF_USB"), Value(65535));  // saturated: IF_USB carries nowhere

  // A record of another version starts the counts afresh.
  VQALMData other = VQALMDataCreate(kModel);
  // The saved record has LogVer 7 and this one 20, so nothing is merged: IF_USB is 1 and the old
  // CUPSVersion disappears. Version 20 is past 16, so IF_P9100 is kept this time.
  ASSERT_EQ(VQALMDataOverwrite(other.get(), "LogVer", 20), kPCNoErr);
  ASSERT_EQ(VQALMDataAddCount(other.get(), "IF_USB", 1), kPCNoErr);
  ASSERT_EQ(VQALMDataAddCount(other.get(), "IF_P9100", 2), kPCNoErr);
  ASSERT_EQ(VQALMDataStoreAndWriteAppInfo(other.get()), kPCNoErr);
  EXPECT_EQ(saved().get("IF_USB"), Value(1));
  EXPECT_EQ(saved().get("IF_P9100"), Value(2));
  EXPECT_FALSE(saved().contains("CUPSVersion"));
}

TEST_F(Survey, NothingIsSavedUnlessTheDevIDIsAModelAndTheHandOverWorks) {
  VQALMData stranger = VQALMDataCreate(kModel);
  // The DevID names the record's file. This one ends in a real model name, but the whole text has
  // to be a model, so neither folder is even created.
  ASSERT_EQ(VQALMDataSetString(stranger.get(), "DevID", "../../../etc/KLV-T1000 Pro"), kPCNoErr);
  ASSERT_EQ(VQALMDataAddCount(stranger.get(), "IF_USB", 1), kPCNoErr);
  EXPECT_EQ(VQALMDataStoreAndWriteAppInfo(stranger.get()), kVQALMErrNotSaved);
  EXPECT_FALSE(fs::exists(root_.path() / "state/QKPrinter/ALMData"));
  EXPECT_FALSE(fs::exists(root_.path() / "state/Tallyworks"));

  // The plug-in refuses records it cannot keep.
  fs::create_directories(root_.path() / "state/Tallyworks");
  // A plain file where the inbox folder belongs makes the hand-over fail. The record must then not
  // be saved either, so its counts are not taken as delivered.
  suitetest::writeTextFile(root_.path() / "state/Tallyworks/Inbox", "in the way");
  VQALMData refused = VQALMDataCreate(kModel);
  ASSERT_EQ(VQALMDataAddCount(refused.get(), "IF_USB", 1), kPCNoErr);
  EXPECT_EQ(VQALMDataStoreAndWriteAppInfo(refused.get()), kVQALMErrNotSaved);
  EXPECT_FALSE(fs::exists(savedRecord()));

  VQALMDataRecord withoutDevID;
  // A record without a DevID is answered with success, while a null record is an argument error.
  EXPECT_EQ(VQALMDataStoreAndWriteAppInfo(&withoutDevID), kPCNoErr);
  EXPECT_EQ(VQALMDataStoreAndWriteAppInfo(nullptr), kVQALMErrBadArgument);
}

// Whoever can open the record's lock file can hold it and stop every saver.
// It is as narrow as the other shared locks (owner and group, 0660, also
// when an older one is wider), and a holder that never lets go (one that
// opened it read-only will do: flock needs no write access) makes a save
// fail after a bounded wait instead of hanging; once it lets go, saving works.
TEST_F(Survey, TheRecordsLockIsClosedToOthersAndWaitedOnForABoundedTime) {
  const fs::path lockFile = savedRecord().string() + ".lock";
  fs::create_directories(lockFile.parent_path());
  suitetest::writeTextFile(lockFile, "");
  // Stands for an older lock file that is wider than 0660; the first save has to narrow it.
  fs::permissions(lockFile, fs::perms(0664));
  VQALMData first = VQALMDataCreate(kModel);
  ASSERT_EQ(VQALMDataAddCount(first.get(), "IF_USB", 1), kPCNoErr);
  ASSERT_EQ(VQALMDataStoreAndWriteAppInfo(first.get()), kPCNoErr);
  EXPECT_EQ(fs::status(lockFile).permissions() & fs::perms::all, fs::perms(0660));

  // flock belongs to the open file and not to the process, so this second descriptor shuts out the
  // saver just as another program would.
  const int holder = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // Shortens the wait so that the blocked save gives up quickly. The setting is shared by the
  // process, hence the restore at the end.
  const auto previousWait = printercore::setSurveyLockWait(std::chrono::milliseconds(50));
  VQALMData blocked = VQALMDataCreate(kModel);
  ASSERT_EQ(VQALMDataAddCount(blocked.get(), "IF_USB", 1), kPCNoErr);
  EXPECT_EQ(VQALMDataStoreAndWriteAppInfo(blocked.get()), kVQALMErrNotSaved);
  EXPECT_EQ(saved().get("IF_USB"), Value(1));

  ::close(holder);
  // Closing the only descriptor released the lock. The failed save left the record's own count
  // intact, so the same record can be stored again: 1 saved plus 1 gives 2.
  EXPECT_EQ(VQALMDataStoreAndWriteAppInfo(blocked.get()), kPCNoErr);
  EXPECT_EQ(saved().get("IF_USB"), Value(2));
  printercore::setSurveyLockWait(previousWait);
}

}  // namespace
