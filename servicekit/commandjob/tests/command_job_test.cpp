// The command-job receiver through the facade, against a scripted scheduler
// on a manual clock: the command line of each request, the lines refused
// before anything is submitted, one job at a time, the debug modes,
// cancelling, and the status thread's notifications and completion.
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/system.h"
#include "printercore/settings.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/scripted_printing_system.h"
#include "servicekit_test/value_printer.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace command_jobs {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using test::NotificationLog;
using test::ScriptedCycle;
using test::ScriptedPrintingSystem;

constexpr const char* kQueue = "maintenance";
// The serial is part of the device identity: SubmissionFailures swaps the queue to a URI that
// differs in its serial alone and expects the request to be refused.
constexpr const char* kURI = "usb://Kelvo/KLV-S1000%20Pro?serial=SK611";
// Begins the printer state reasons and the PPD's reason keys the tests compose, so an expected
// reason is built with the same prefix the code under test was compiled with.
const std::string kVendor = SUITE_VENDOR_PREFIX;

// A job that completes in its first cycle.
ScriptedCycle completed() {
  // Every cycle gives the same answer and the job is already final in cycle 0, so a test that does
  // not care about progress only has to wait for the end notification.
  ScriptedCycle cycle;
  cycle.jobState = kJobStateCompleted;
  cycle.printerState = 3;
  return cycle;
}

// Each test gets its own scripted system, notification log and kit, so job IDs start again at 100
// and the history starts empty. Requests run on the caller's thread up to submission; a status
// thread then reads one scripted cycle after another and posts to the log, which is why the tests
// wait for an end notification before they look at results.
class CommandJobReceiver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The queue, its PPD and a script have to be in place before the kit is opened by the queue's
    // name.
    system_->addQueue(kQueue, kURI, true, writeQueuePPD());
    system_->setScript([](int) { return completed(); });
    kit_ = Servicekit2::initWithQueName(kQueue, 611, 0);
    // Attached before a test can send anything, so the start notification is in the log as well.
    log_.attach(*kit_);
  }

  // A PPD of the suite (its command filter named) that knows the texts of
  // two report reasons.
  std::string writeQueuePPD() {
    const auto path = root_.path() / "queue.ppd";
    // The stream is flushed and closed by its destructor when this method returns, before addQueue
    // receives the path and the PPD can be read.
    std::ofstream ppd(path);
    // The two cupsIPPReason entries at the end are what the notification tests look for: a reason
    // listed here is shown with its text, while one such as "-other-report" has no entry and
    // therefore contributes no text.
    ppd << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"KLVQ611.ppd\"\n"
           "*Manufacturer: \"Kelvo\"\n*Product: \"(KLV-S1000 Pro)\"\n*ModelName: \"Kelvo KLV-S1000 "
           "Pro\"\n"
           "*ShortNickName: \"Kelvo KLV-S1000 Pro\"\n*NickName: \"Kelvo KLV-S1000 Pro\"\n"
           "*PSVersion: \"(3010.000) 0\"\n"
           "*cupsFilter: \"application/vnd.cups-command 0 Orderpress2\"\n*cupsIPPReason "
        << kVendor << "-ink-low-report/Ink is low.: \"\"\n*cupsIPPReason " << kVendor
        << "-waste-full-report/Waste ink pad is full.: \"\"\n";
    return path.string();
  }

  // The command line of the job received: the document without its header.
  static std::string lineOf(const test::ReceivedJob& job) {
    const std::string header = "#CUPS-COMMAND\n";
    // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and this
    // helper returns a string.
    EXPECT_TRUE(job.document.starts_with(header)) << job.document;
    // For example "#CUPS-COMMAND\nZEPUtilityAgitation\n" loses its 14-byte header here and its
    // last line end below, leaving "ZEPUtilityAgitation". A second line in the document would stay
    // in the result and fail the comparison.
    std::string line = job.document.substr(header.size());
    EXPECT_TRUE(line.ends_with("\n")) << line;
    // pop_back on an empty string is undefined, and an empty document body must show up as a
    // failed expectation rather than a crash.
    if (!line.empty()) line.pop_back();
    return line;
  }

  VQPrinterRequestReceiverCF2& receiver() { return kit_->receiver().zep_receiverCF2(); }

  // Waits until the kit has posted `count` end notifications.
  bool waitForEnds(std::size_t count) { return log_.waitForCount(kZEPPMStatusEnded, count); }

  // Members are destroyed in reverse order: the kit goes first, then the log it posts to, then the
  // installed printing system, and the directory holding the PPD last. Keep that order when adding
  // members.
  suitetest::TempRoot root_;
  std::shared_ptr<ScriptedPrintingSystem> system_ = std::make_shared<ScriptedPrintingSystem>();
  // Takes system_ as its argument, so it must be declared after it; it is also constructed before
  // SetUp creates the kit.
  test::ScopedPrintingSystem installed_{system_};
  NotificationLog log_;
  std::shared_ptr<Servicekit2> kit_;
};

// Runs every request through one kit in sequence, so the table also shows that nothing of one
// command line, clear-ink mode or history entry carries over into the next request.
TEST_F(CommandJobReceiver, EachRequestSubmitsItsCommandLine) {
  // Set once for the whole table; each job must carry it, and the maintenance job at the end must
  // not.
  kit_->setJobTitle("Title");
  const struct {
    const char* what;
    std::function<bool(Servicekit2&)> request;
    std::string line;
    // The action name the request is recorded under. It is not always the command's own name: the
    // automatic power settings are recorded as custom settings, and the ink, delete and PPD update
    // commands as a printer status update.
    const char* history;
    // Rows that leave this out expect 0; the deletion of files expects 99 and the PPD update 100.
    int clearInkMode = 0;
  } cases[] = {
      {"cleaning of a group", [](Servicekit2& k) { return k.cleaning("ZEPUtilityCleaning_All"); },
       "ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All",
       "ZEPUtilityCleaning"},
      {"cleaning without group", [](Servicekit2& k) { return k.cleaning(std::nullopt); },
       "ZEPUtilityCleaning", "ZEPUtilityCleaning"},
      {"roller cleaning: no count, number when not 0",
       [](Servicekit2& k) { return k.rollerCleaning(std::nullopt, 3, 2); },
       "ZEPUtilityRollerCleaning ZEPUtilityCleaningNumber=2", "ZEPUtilityRollerCleaning"},
      {"roller cleaning number 0", [](Servicekit2& k) { return k.rollerCleaning("Roll1", 1, 0); },
       "ZEPUtilityRollerCleaning ZEPUtilityFeederType=Roll1", "ZEPUtilityRollerCleaning"},
      {"agitation", [](Servicekit2& k) { return k.agitation(); }, "ZEPUtilityAgitation",
       "ZEPUtilityAgitation"},
      // 70000 = 0x11170: its low 16 bits are 0x1170 = 4464.
      {"nozzle check by bin and media",
       [](Servicekit2& k) { return k.nozzleCheckWithInputBin(7, 70000); },
       "ZEPUtilityNozzleCheck ZEPUtilityFeederType=7 ZEPUtilityPaperType=4464",
       "ZEPUtilityNozzleCheck"},
      {"feed adjustment without media",
       [](Servicekit2& k) { return k.feedAdjustmentWithInputBin("Roll1", {}); },
       "ZEPUtilityFeedAdjustment ZEPUtilityFeederType=Roll1", "ZEPUtilityFeedAdjustment"},
      {"head alignment saved in the PPD",
       [](Servicekit2& k) { return k.headAlignment("T1", 2, "Roll1", std::nullopt, "Fine", true); },
       "ZEPUtilityHeadAlignment ZEPUtilityHeadAlignmentType=T1 ZEPUtilityHeadAlignmentPage=2 "
       "ZEPUtilityFeederType=Roll1 ZEPUtilityMaintenanceOption=Fine ZEPUtilitySavePPDKeywords=1",
       "ZEPUtilityHeadAlignment"},
      {"alignment values in their order",
       [](Servicekit2& k) {
         // The fields follow the order in which the dictionary was filled, B before A, and are not
         // sorted. The integer 1 and the string "x" are both written as plain text.
         return k.setHeadAlignment(Dictionary{{"B", 1}, {"A", "x"}}, 3, "C1");
       },
       "ZEPUtilitySetHeadAlignment B=1 A=x ZEPUtilityHeadAlignmentPage=3 "
       "ZEPUtilityCartridgeType=C1",
       "ZEPUtilitySetHeadAlignment"},
      {"reset ink counter", [](Servicekit2& k) { return k.resetInkCounter("G1"); },
       "ZEPUtilityResetInkCounter ZEPUtilityResetInkCounterGroupType=G1",
       "ZEPUtilityResetInkCounter"},
      {"silent mode on, saved", [](Servicekit2& k) { return k.setSilentMode(true, true); },
       "ZEPUtilitySetSilentMode ZEPUtilitySetSilentSetting=1 ZEPUtilitySavePPDKeywords=1",
       "ZEPUtilitySetSilentMode"},
      {"silent hours",
       [](Servicekit2& k) { return k.setSilentMode("ZEPUtilitySettingTime", "22:00", "06:00"); },
       "ZEPUtilitySetSilentMode ZEPUtilitySetSilentSetting=ZEPUtilitySettingTime "
       "ZEPUtilitySilentStartTime=22:00 ZEPUtilitySilentEndTime=06:00",
       "ZEPUtilitySetSilentMode"},
      {"automatic power, recorded as custom settings",
       [](Servicekit2& k) {
         // The dictionary's key goes onto the line unchanged as the field name, and the number 30
         // becomes the text after the equals sign.
         return k.setAutoPowerSettings(Dictionary{{"ZEPUtilitySetAutoPowerOff", 30}});
       },
       "ZEPUtilitySetAutoPowerSettings ZEPUtilitySetAutoPowerOff=30",
       "ZEPUtilitySetCustomSettings"},
      {"plain-paper feeder",
       [](Servicekit2& k) { return k.setPlainPaperFeeder("ZEPUtilityFeeder_Bin1", false); },
       "ZEPUtilitySetPlainPaperFeeder ZEPUtilitySetPlainPaperFeeder=ZEPUtilityFeeder_Bin1",
       "ZEPUtilitySetPlainPaperFeeder"},
      {"ink detection off", [](Servicekit2& k) { return k.setInkDetection(false); },
       "ZEPUtilitySetInkDetection ZEPUtilitySetInkDetection=0", "ZEPUtilitySetInkDetection"},
      {"account IDs joined",
       [](Servicekit2& k) {
         // The integers are joined with commas into one field. The saving of PPD keywords is asked
         // for on the line although the caller passes no such argument.
         return k.setAccountIDArray(Array{1, 2}, "ana");
       },
       "ZEPUtilitySaveAccountID ZEPUtilityUserName=ana ZEPUtilityAccountID=1,2 "
       "ZEPUtilitySavePPDKeywords=1",
       "ZEPUtilitySaveAccountID"},
      {"PPD keywords",
       [](Servicekit2& k) {
         return k.ppdWriteAttrAndValue(Dictionary{{"KLVQUTILSilentMode", "2"}});
       },
       "ZEPUtilitySavePPDKeywords KLVQUTILSilentMode=2", "ZEPUtilitySavePPDKeywords"},
      {"ink levels ask for the ink command",
       [](Servicekit2& k) {
         // 0x21 is 0x20 and 0x01 together, and 0x01 is the bit the ink tests below send. With it
         // set, one ink level command goes out instead of the general status command.
         k.updatePrinterStatusWithRequests(0x21);
         // The status request has no result to check here, so the row answers true and the wait
         // for its end and the count of jobs prove that it was submitted.
         return true;
       },
       "ZEPUtilityUpdateInkLevel", "ZEPUtilityUpdatePrinterStatus"},
      {"settings ask for the status command",
       [](Servicekit2& k) {
         // Without bit 0x01 the request falls to the general status command, although both rows
         // are recorded under the same history action.
         k.updatePrinterStatusWithRequests(0x02);
         return true;
       },
       "ZEPUtilityUpdatePrinterStatus", "ZEPUtilityUpdatePrinterStatus"},
      {"clear-coat files: an empty list",
       [](Servicekit2& k) { return k.deleteClearCoatFiles(Array{}); },
       "ZEPUtilityDeleteFile ZEPUtilityFileUUIDs=", "ZEPUtilityUpdatePrinterStatus", 99},
      {"clear-coat files: only form UUIDs are sent",
       [](Servicekit2& k) {
         // Entries are judged whole. The second one begins with a valid UUID but goes on with
         // ",../x"; it is dropped, not cut down, since its comma would otherwise add another entry
         // to the list. The first and fourth remain and are joined with a comma, and the dropped
         // entries do not fail the request.
         return k.deleteClearCoatFiles(Array{
             "6F9619FF-8B86-D011-B42D-00C04FC964FF", "0E984725-C51C-4BF4-9960-E1C80E27ABA0,../x",
             "../../keep.txt", "0E984725-C51C-4BF4-9960-E1C80E27ABA0"});
       },
       "ZEPUtilityDeleteFile ZEPUtilityFileUUIDs=6F9619FF-8B86-D011-B42D-00C04FC964FF,"
       "0E984725-C51C-4BF4-9960-E1C80E27ABA0",
       "ZEPUtilityUpdatePrinterStatus", 99},
      {"PPD update", [](Servicekit2& k) { return k.updatePPD(); }, "ZEPUtilityUpdatePPD",
       "ZEPUtilityUpdatePrinterStatus", 100},
  };
  // Counts the requests sent so far, which is at once the number of end notifications to wait for
  // and the number of jobs the scheduler must have received.
  std::size_t submitted = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.request(*kit_));
    ++submitted;
    // The receiver takes one job at a time, so the next row's request would be refused if it were
    // sent before this end.
    ASSERT_TRUE(waitForEnds(submitted));
    const auto jobs = system_->receivedJobs();
    // An exact count, so a request that submitted two jobs would fail as well as one that
    // submitted none. It is an ASSERT because back() below needs a job.
    ASSERT_EQ(jobs.size(), submitted);
    EXPECT_EQ(lineOf(jobs.back()), c.line);
    EXPECT_EQ(jobs.back().title, "Title");
    EXPECT_EQ(jobs.back().clearInkMode, c.clearInkMode);
    EXPECT_EQ(jobs.back().queue, kQueue);
    // Index 0 is the latest entry, so it changes with every row.
    EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), c.history);
  }
  // The maintenance job after a correction has no title and no history.
  EXPECT_TRUE(kit_->receiver().sendEmptyCommand());
  // The counter was not raised for the maintenance job, hence the one added here.
  ASSERT_TRUE(waitForEnds(submitted + 1));
  EXPECT_EQ(lineOf(system_->receivedJobs().back()), "ZEPUtilityMaintenance");
  EXPECT_EQ(system_->receivedJobs().back().title, "");
  // Still the entry of the table's last row, the PPD update, which shows that the maintenance job
  // recorded nothing.
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityUpdatePrinterStatus");
}

// A field can never start a second field or a second line of the command
// filter's file: such requests, and those missing a required argument,
// answer NO before anything is submitted, posted or recorded.
TEST_F(CommandJobReceiver, LinesTheFilterWouldReadOtherwiseAreRefusedWhole) {
  // Rows need no expected line: the outcome is the same for each of them, and the checks after the
  // loop look at what all of them together left behind.
  const struct {
    const char* what;
    std::function<bool(Servicekit2&)> request;
  } cases[] = {
      {"a line end in a custom value",
       [](Servicekit2& k) {
         // Written as it is, the value would end the command line after "A=1" and put
         // ZEPUtilityPowerOff on a line of its own, which would read as a second command.
         return k.setCustomSettings(Dictionary{{"A", "1\nZEPUtilityPowerOff"}}, true);
       }},
      {"a line end in a key",
       [](Servicekit2& k) {
         // Keys reach the line just as values do, so they need the same check.
         return k.setCustomSettings(Dictionary{{"A\nZEPUtilityPowerOff", "1"}});
       }},
      {"a blank in a PPD keyword's value",
       [](Servicekit2& k) {
         // A blank separates fields, so this value would add a second field and turn on the saving
         // of PPD keywords without the caller having asked for it.
         return k.ppdWriteAttrAndValue(Dictionary{{"KLVQUTILX", "1 ZEPUtilitySavePPDKeywords=1"}});
       }},
      {"an equals sign in a value",
       [](Servicekit2& k) {
         // An equals sign separates a field's name from its value, so "KLVQUTILX=a=b" could be
         // split in more than one place.
         return k.ppdWriteAttrAndValue(Dictionary{{"KLVQUTILX", "a=b"}});
       }},
      {"a key with a dot",
       [](Servicekit2& k) {
         return k.ppdWriteAttrAndValue(Dictionary{{"KLVQ.X", "1"}});
       }},
      {"a quotation mark in a feeder name",
       [](Servicekit2& k) { return k.setPlainPaperFeeder("Bin\"1", true); }},
      {"a line end in a cleaning group",
       [](Servicekit2& k) { return k.cleaning("All\nZEPUtilityPowerOff"); }},
      {"a non-ASCII account ID", [](Servicekit2& k) { return k.setAccountID("\xC3\xA9", "ana"); }},
      // Account IDs are 1 to 20 letters or digits.
      {"an account ID of other characters",
       [](Servicekit2& k) { return k.setAccountID("a:b@c+d.e_f", "ana"); }},
      {"an account ID of 21 characters",
       [](Servicekit2& k) { return k.setAccountID(std::string(21, 'A'), "ana"); }},
      {"an account ID of other characters in a list",
       [](Servicekit2& k) { return k.setAccountIDArray(Array{"1234", "a-b"}, "ana"); }},
      {"a value that is a list",
       [](Servicekit2& k) {
         // A list has no single text form for a field. The account ID and file requests take lists
         // because they join the entries themselves.
         return k.setCustomSettings(Dictionary{{"A", Array{1}}});
       }},
      {"a line over 4,096 bytes",
       [](Servicekit2& k) {
         // 4,100 digits exceed the limit on their own, before the command name and "A=" are added.
         // The line is refused, not shortened, as a cut value would be a different setting.
         return k.setCustomSettings(Dictionary{{"A", std::string(4100, '1')}});
       }},
      {"no alignment type",
       [](Servicekit2& k) {
         return k.headAlignment(std::nullopt, 1, std::nullopt, std::nullopt, std::nullopt);
       }},
      {"no reset group", [](Servicekit2& k) { return k.resetInkCounter(std::nullopt); }},
      {"no feeder", [](Servicekit2& k) { return k.setPlainPaperFeeder(std::nullopt); }},
      {"no silent mode",
       [](Servicekit2& k) { return k.setSilentMode(std::nullopt, "22:00", std::nullopt); }},
      {"no user", [](Servicekit2& k) { return k.setAccountID("1", std::nullopt); }},
      {"no account ID list", [](Servicekit2& k) { return k.setAccountIDArray({}, "ana"); }},
      {"no PPD keywords", [](Servicekit2& k) { return k.ppdWriteAttrAndValue({}); }},
      {"no form UUID among the forms to delete",
       [](Servicekit2& k) {
         // Both entries are dropped, which leaves nothing of a list that was not empty. That is
         // refused, whereas the empty list in the table of accepted requests is sent with an empty
         // field.
         return k.deleteClearCoatFiles(Array{"a,b", "../../keep.txt"});
       }},
  };
  // No waiting between the rows: a refused request starts no job, so the receiver stays idle. If
  // one were accepted by mistake, its job would show in the checks below.
  for (const auto& c : cases) EXPECT_FALSE(c.request(*kit_)) << c.what;
  EXPECT_TRUE(system_->receivedJobs().empty());
  EXPECT_TRUE(log_.received().empty());
  // No value at all, as opposed to an empty text: the history has no entry yet.
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), std::nullopt);
  // Empty values are fine: they are what the filter takes.
  EXPECT_TRUE(kit_->setCustomSettings(Dictionary{{"A", ""}}));
  // The first end in this test. That the request was accepted also shows that the refusals before
  // it did not leave the receiver marked as busy.
  ASSERT_TRUE(waitForEnds(1));
  EXPECT_EQ(lineOf(system_->receivedJobs().back()), "ZEPUtilitySetCustomSettings A=");
}

TEST_F(CommandJobReceiver, ARequestWhileAJobRunsIsRefusedUntilItsStatusThreadEnds) {
  // Shared with the script: the status thread of the last job may still ask
  // it while this test ends.
  const auto release = std::make_shared<std::atomic<bool>>(false);
  // The script holds its own reference to the flag. Until the flag is set, every cycle reports the
  // job as processing, so the first job lasts exactly as long as the test wants.
  system_->setScript([release](int) {
    ScriptedCycle cycle;
    cycle.jobState = release->load() ? kJobStateCompleted : kJobStateProcessing;
    return cycle;
  });
  EXPECT_TRUE(kit_->cleaning(std::nullopt));
  // The arguments are valid, as the same call succeeds further down; the running job is the only
  // ground for the refusal.
  EXPECT_FALSE(kit_->nozzleCheck(std::nullopt, std::nullopt));
  EXPECT_EQ(system_->receivedJobs().size(), 1u);
  // Refused while running, also for status requests that clear their data.
  receiver().setZep_mediaParamArray(Array{Dictionary{{"type", "50"}}});
  // The media parameters were put in by hand just above, because without them a cleared array
  // could not be told from one that was never filled.
  kit_->updatePrinterStatusWithRequests(0x20);
  // The request drops the old media parameters before it finds out that it cannot run, so a caller
  // is left with none rather than with stale ones.
  EXPECT_TRUE(kit_->mediaParametersArray().isNull()) << "cleared although refused";
  EXPECT_EQ(system_->receivedJobs().size(), 1u);
  release->store(true);
  // The scheduler reporting the job as completed is not enough: the receiver is free again once
  // its status thread has ended, and the end notification is what tells the test so.
  ASSERT_TRUE(waitForEnds(1));
  EXPECT_TRUE(kit_->nozzleCheck(std::nullopt, std::nullopt));
  EXPECT_EQ(system_->receivedJobs().size(), 2u);
  // The flag stays set, so the second job completes in its first cycle; waiting for it leaves no
  // job running when the fixture is taken down.
  EXPECT_TRUE(waitForEnds(2));
}

// The debug mode is the third argument of the kit's creation, so each block makes a kit of its
// own. Each also has its own log, so that a wait cannot be met by another kit's end notification,
// while the scripted system is shared by the blocks.
TEST_F(CommandJobReceiver, DebugModes) {
  {
    SCOPED_TRACE("1: the debug field on the submitted line only");
    auto kit = Servicekit2::initWithQueName(kQueue, 611, 1);
    NotificationLog log;
    log.attach(*kit);
    ASSERT_TRUE(kit->cleaning("ZEPUtilityCleaning_All"));
    ASSERT_TRUE(log.waitForCode(kZEPPMStatusEnded));
    EXPECT_EQ(lineOf(system_->receivedJobs().back()),
              "ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All "
              "ZEPUtilityDebugMode=ZEPUtilityDebugModeOn");
    // Remembering the line belongs to mode 3; mode 1 changes only what is sent.
    EXPECT_EQ(kit->lastCommand(), std::nullopt);
  }
  {
    SCOPED_TRACE("3: the last line remembered");
    auto kit = Servicekit2::initWithQueName(kQueue, 611, 3);
    NotificationLog log;
    log.attach(*kit);
    ASSERT_TRUE(kit->cleaning("ZEPUtilityCleaning_All"));
    ASSERT_TRUE(log.waitForCode(kZEPPMStatusEnded));
    // Without the debug field that mode 1 adds to the same request.
    EXPECT_EQ(kit->lastCommand(),
              "ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All");
  }
  {
    SCOPED_TRACE("2: built, not sent; the job counts as done");
    // The blocks above have already submitted jobs to the shared system, so the check is that the
    // count does not grow, not that it is zero.
    const std::size_t before = system_->receivedJobs().size();
    auto kit = Servicekit2::initWithQueName(kQueue, 611, 2);
    NotificationLog log;
    log.attach(*kit);
    ASSERT_TRUE(kit->cleaning(std::nullopt));
    ASSERT_TRUE(log.waitForCode(kZEPPMStatusEnded));
    EXPECT_EQ(system_->receivedJobs().size(), before);
    // No scheduler gave out an ID, so the receiver uses 1. The scripted scheduler's IDs start at
    // 100, which keeps the two apart.
    EXPECT_EQ(kit->receiver().zep_receiverCF2().utilityJobID(), 1);
    EXPECT_TRUE(kit->isPrinterDone());
    // Callers see the same start and end as for a real job, so code that waits for the end works
    // in this mode too.
    EXPECT_EQ(log.codes(), (std::vector<int>{kZEPPMStatusStarted, kZEPPMStatusEnded}));
  }
}

// An ink request: the printer reports the count and the inks of this job
// while it is processing; the receiver ends the job itself.
TEST_F(CommandJobReceiver, AnInkRequestEndsTheJobOnceEveryInkArrived) {
  const std::string ink = kVendor + ".vqprinter.ink.";
  // Both states are ones in which the scheduler does not consider the job finished, so the end has
  // to come from the receiver in either pass.
  for (const int waitingJobState : {kJobStateProcessing, kJobStatePending}) {
    SCOPED_TRACE(waitingJobState);
    // The scripted scheduler numbers jobs from 100 upwards, so the next ID is known before the
    // request: 100 in the first pass, 101 in the second. The script needs it, since the reasons
    // name the job they belong to.
    const int job = 100 + static_cast<int>(system_->receivedJobs().size());
    system_->setScript([&, job, waitingJobState](int) {
      ScriptedCycle cycle;
      cycle.jobState = waitingJobState;
      // Pending counts only while the printer is busy with another job.
      cycle.printerState = 4;
      // The first reason ties the ink report to this job and the second announces eight inks. The
      // read is complete when as many positions as announced have arrived.
      cycle.reasons = {ink + "job" + std::to_string(job), ink + "num8"};
      // Out of order on purpose, to make the sorting visible. Position 5, for example, is reported
      // as "pos5.colorC5.level50".
      for (int position : {5, 2, 8, 1, 7, 3, 6, 4})
        cycle.reasons.push_back(ink + "pos" + std::to_string(position) + ".colorC" +
                                std::to_string(position) + ".level" +
                                std::to_string(10 * position));
      return cycle;
    });
    const auto codes = log_.codes();
    // The log keeps growing over both passes, so the wait below asks for one end more than there
    // are now.
    const auto ends =
        static_cast<std::size_t>(std::count(codes.begin(), codes.end(), kZEPPMStatusEnded));
    kit_->updatePrinterStatusWithRequests(0x01);
    ASSERT_TRUE(waitForEnds(ends + 1));
    // The script never reports a final state, so the cancel at the scheduler is what ended the
    // job.
    EXPECT_EQ(system_->cancelledJobs().back(), job) << "ended by the receiver";
    // A job the receiver ended itself after getting its data counts as done, although the
    // scheduler saw a cancel.
    EXPECT_TRUE(kit_->isPrinterDone());
    const Value levels = kit_->inkLevels();
    // An ASSERT, because the loop and the comparison below index into the array.
    ASSERT_EQ(levels.asArray()->size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(levels[i]["pos"], Value(i + 1)) << "sorted by position";
    // The number after "level" arrives as an integer and the text after "color" as a string:
    // "pos3.colorC3.level30" becomes position 3, color "C3", level 30.
    EXPECT_EQ(levels[2], Value(Dictionary{{"pos", 3}, {"color", "C3"}, {"level", 30}}));
    // Tells an end by the receiver apart from a cancel asked for by a caller.
    EXPECT_EQ(receiver().cancelCondition(), kCancelEndedByReceiver);
  }
}

// Whether the ink levels can be read is what the printer says: its
// remaining-ink detection setting where it reports one, else whether it
// reported levels; NO before any read. With detection off an ink request
// has no levels to wait for: it ends done without them.
TEST_F(CommandJobReceiver, TheInkLevelCheckIsAvailableAsThePrinterSays) {
  const std::string ink = kVendor + ".vqprinter.ink.";
  const std::string setting = kVendor + ".vqprinter.setting.";
  struct Case {
    const char* what;
    bool levels;
    // A pointer rather than a flag because three situations differ: reported as on, reported as
    // off, and not reported, which is nullptr.
    const char* setting;  // the detection setting's value; none: not reported
    bool available;
  };
  // The order matters as well: the third row follows one that switched detection off and expects
  // true, so a setting from an earlier read must not linger when the new read reports none.
  const Case cases[] = {
      {"detection on, levels", true, "1", true},
      {"detection off, levels", true, "0", false},
      {"no detection setting, levels", true, nullptr, true},
      {"detection off, no levels", false, "0", false},
  };
  EXPECT_FALSE(kit_->isInkLevelCheckAvailable()) << "before any read";
  std::size_t ends = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int job = 100 + static_cast<int>(system_->receivedJobs().size());
    // Captured by value, so the script does not depend on the loop's row or on the strings above
    // while the status thread asks it.
    system_->setScript([c, ink, setting, job](int) {
      ScriptedCycle cycle;
      cycle.jobState = kJobStateProcessing;
      cycle.printerState = 4;
      cycle.reasons = {ink + "job" + std::to_string(job)};
      // The count and the ink come together or not at all. In the last row neither is there, and
      // an ink request that went on waiting for them would not reach its end.
      if (c.levels) cycle.reasons.insert(cycle.reasons.end(), {ink + "num1", ink + "pos1.colorC.level80"});
      // Composes, for "0", the reason ending in "inkdetection0", with the setting report's own job
      // and count reasons before it, as the ink report has.
      if (c.setting)
        cycle.reasons.insert(cycle.reasons.end(),
                             {setting + "job" + std::to_string(job), setting + "num1",
                              setting + "inkdetection" + c.setting});
      return cycle;
    });
    kit_->updatePrinterStatusWithRequests(0x01);
    ASSERT_TRUE(waitForEnds(++ends));
    // Also in the row without levels: the reported "off" is answer enough, and the receiver ends
    // the job instead of waiting for inks.
    EXPECT_EQ(system_->cancelledJobs().back(), job) << "ended by the receiver";
    EXPECT_TRUE(kit_->isPrinterDone());
    EXPECT_EQ(kit_->isInkLevelCheckAvailable(), c.available);
  }
}

// The values a direct-path read posts give the ink entries a command job's
// read gives: the marker names posted with them, and the message in the
// words of the queue's PPD, or, where it has none (another driver's), of
// the model's status texts (the installed texts' English).
TEST_F(CommandJobReceiver, PostedValuesCarryMarkerNamesAndMessages) {
  // Needed for the second queue only in its effect: its message comes from the installed status
  // texts, which are looked up under this directory.
  suitetest::ScopedEnvironment install{"KELVO_INSTALL_DIR", SERVICEKIT_INSTALL_DIR};
  const auto foreignPPD = root_.path() / "foreign.ppd";
  // The stream is a temporary, so the file is complete at the end of this statement, before the
  // queue that names it is added. The PPD has no cupsIPPReason entries, which forces the fall back
  // to the model's texts.
  std::ofstream(foreignPPD) << "*PPD-Adobe: \"4.3\"\n*PCFileName: \"GENKLV1.PPD\"\n"
                               "*Manufacturer: \"Kelvo\"\n*ModelName: \"Kelvo KLV-S1000 Pro\"\n";
  system_->addQueue("foreign", kURI, false, foreignPPD.string());
  const std::string ink = kVendor + ".vqprinter.ink.";
  // Posted values carry no job reason, as no command job is involved. Position 2 comes first, so
  // the result shows both the sorting and that names are matched by position.
  const std::vector<std::string> posted{ink + "num2", ink + "pos2.colorK.level12.msgink-low",
                                        ink + "pos1.colorC.level80"};
  const std::pair<const char*, const char*> cases[] = {
      {kQueue, "Ink is low."},
      {"foreign", "Ink is running low. Prepare a new ink tank."},
  };
  for (const auto& [queue, message] : cases) {
    SCOPED_TRACE(queue);
    auto kit = Servicekit2::initWithQueName(queue, 611, 0);
    // The first name belongs to position 1 and the second to position 2, whatever the order of the
    // reasons. The values are taken on this thread, so the levels can be read at once without
    // waiting for a notification.
    kit->receiver().zep_receiverCF2().zepPrinterTakePostedStatus(posted, {"T01C", "T01K"});
    // The first entry has no "msg" key at all, since no message was reported for it; the second
    // one's "msgink-low" is looked up as "ink-low" and replaced by the text.
    EXPECT_EQ(kit->inkLevels(),
              Value(Array{Dictionary{{"pos", 1}, {"color", "C"}, {"level", 80}, {"name", "T01C"}},
                          Dictionary{{"pos", 2},
                                     {"color", "K"},
                                     {"level", 12},
                                     {"msg", message},
                                     {"name", "T01K"}}}));
  }
}

// Jobs sent while the kit removes completed jobs leave the queue's job
// history once completed; a job that did not complete stays there for a
// person to see, and jobs sent after the switch is off stay too.
TEST_F(CommandJobReceiver, OnlyCompletedJobsSentToBeRemovedLeaveTheHistory) {
  struct Case {
    const char* what;
    bool removes;
    // All three states used below end the job for the receiver, which posts its end; only one of
    // them permits the removal.
    int finalState;
    bool purged;
  };
  const Case cases[] = {
      {"completed, to be removed", true, kJobStateCompleted, true},
      {"completed, kept", false, kJobStateCompleted, false},
      {"stopped, to be removed", true, kJobStateStopped, false},
      {"aborted, to be removed", true, kJobStateAborted, false},
  };
  std::size_t ends = 0;
  std::vector<int> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies the state out of the row, so the script does not refer to the loop variable.
    system_->setScript([state = c.finalState](int) {
      ScriptedCycle cycle = completed();
      cycle.jobState = state;
      return cycle;
    });
    kit_->setRemovesCompletedJobs(c.removes);
    ASSERT_TRUE(kit_->updatePPD());
    // Switched off right after the submission and before the job's end is awaited. What counts is
    // therefore the switch at the moment of sending, not at the moment the job completes.
    kit_->setRemovesCompletedJobs(false);
    ASSERT_TRUE(waitForEnds(++ends));
    if (c.purged) expected.push_back(receiver().utilityJobID());
    // The list grows over the rows: after the first it holds one ID and must stay the same for the
    // other three. It is read straight after the end notification, so the removal has to come
    // before that notification.
    EXPECT_EQ(system_->purgedJobs(), expected);
  }
}

TEST_F(CommandJobReceiver, AJobThePrinterCancelledIsNotDone) {
  // The scheduler reports the job as completed while the printer's reason names job 100, the first
  // ID here, as cancelled. The printer's word decides whether the job counts as done.
  system_->setScript([&](int) {
    ScriptedCycle cycle = completed();
    cycle.reasons = {kVendor + ".vqprinter.cancel.job100"};
    return cycle;
  });
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  ASSERT_TRUE(waitForEnds(1));
  EXPECT_FALSE(kit_->isPrinterDone());
}

TEST_F(CommandJobReceiver, AJobTheFilterGaveUpOnIsEndedAtTheSchedulerOnceItOutstaysItsEnd) {
  // The filter failed the request and set the printer's cancel of the job
  // from the first cycle on; the job runs on in the backend for some cycles
  // of half a second. A job that ends within moments (a refused request)
  // keeps its own end; one still running ten seconds after its failure was
  // told waits for a printer that no longer answers, and is ended once.
  struct Case {
    const char* what;
    // A cycle is half a second on the manual clock, so 15 cycles are 7.5 seconds and 60 are 30,
    // without the test taking that long.
    int runningCycles;
    int finalState;
    bool endedByReceiver;
  };
  const Case cases[] = {
      {"ends by itself after 7.5 s", 15, kJobStateCompleted, false},
      {"still running after 30 s", 60, kJobStateCanceled, true},
  };
  std::size_t ends = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int job = 100 + static_cast<int>(system_->receivedJobs().size());
    system_->setScript([&c, job](int cycleNumber) {
      ScriptedCycle cycle;
      cycle.printerState = 4;
      // With 15 running cycles, cycles 0 to 14 report processing and cycle 15 the final state. In
      // the second row the ten seconds are over after about 20 cycles, long before cycle 60.
      cycle.jobState = cycleNumber < c.runningCycles ? kJobStateProcessing : c.finalState;
      cycle.jobMessage = "The printer did not answer for 60 seconds; the request was given up.";
      // Present from cycle 0, so the failure is told at the start of the job and the ten seconds
      // run from there.
      cycle.reasons = {kVendor + ".vqprinter.cancel.job" + std::to_string(job)};
      return cycle;
    });
    // Marks where this row's notifications begin, because the log also holds those of the row
    // before.
    const std::size_t loggedBefore = log_.codes().size();
    ASSERT_TRUE(kit_->cleaning(std::nullopt));
    ASSERT_TRUE(waitForEnds(++ends));
    const auto cancelled = system_->cancelledJobs();
    // Exactly one cancel in the second row: the job is not cancelled again in each cycle after the
    // limit.
    EXPECT_EQ(std::count(cancelled.begin(), cancelled.end(), job), c.endedByReceiver ? 1 : 0);
    // Holds for both rows, also for the one whose job the scheduler reports as completed, because
    // the printer's cancel reason names it.
    EXPECT_FALSE(kit_->isPrinterDone());
    const auto codes = log_.codes();
    const auto first = codes.begin() + static_cast<std::ptrdiff_t>(loggedBefore);
    // If no error was posted, find returns the end of the list, which is not before anything, so
    // the comparison below fails for a missing failure as well as for a late one.
    const auto failure = std::find(first, codes.end(), kZEPPMStatusError);
    EXPECT_LT(failure, std::find(first, codes.end(), kZEPPMStatusEnded))
        << "the failure is told before the end";
  }
}

// One scripted cycle for each state, and the expected codes list what each of them posts, so the
// order and the number of notifications are both checked.
TEST_F(CommandJobReceiver, NotificationsFollowTheJobsState) {
  // Pending three cycles, held once, processing with messages, completed.
  system_->setScript([&](int cycle) {
    ScriptedCycle answer;
    answer.printerState = 3;
    if (cycle < 3) {
      answer.jobState = kJobStatePending;
    } else if (cycle == 3) {
      answer.jobState = kJobStateHeld;
    } else if (cycle == 4) {
      answer.jobState = kJobStateProcessing;
      // Four reasons of which the PPD knows two. "media-low" does not carry the vendor's prefix,
      // and "-other-report" carries it but has no entry.
      answer.reasons = {kVendor + "-ink-low-report", "media-low", kVendor + "-other-report",
                        kVendor + "-waste-full-report"};
    } else if (cycle == 5) {
      answer.jobState = kJobStateProcessing;
      // Both messages are set, to show that the job's goes before the printer's; the next cycle
      // leaves out the job's and the printer's is used.
      answer.jobMessage = "Cleaning the print head.";
      answer.printerMessage = "Printer busy.";
    } else if (cycle == 6) {
      answer.jobState = kJobStateProcessing;
      answer.printerMessage = "Printer busy.";
    } else if (cycle == 7) {
      answer.jobState = kJobStateProcessing;  // no message: no notification
    } else {
      answer.jobState = kJobStateCompleted;
    }
    return answer;
  });
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  ASSERT_TRUE(waitForEnds(1));
  const auto received = log_.received();
  // Nine codes: the start, three for pending, one for held, three for the processing cycles that
  // had something to say, and the end. Cycle 7 adds none.
  const std::vector<int> expectedCodes = {
      kZEPPMStatusStarted,    kZEPPMStatusJobPending, kZEPPMStatusJobPending,
      kZEPPMStatusJobPending, kZEPPMStatusJobHeld,    kZEPPMStatusProgress,
      kZEPPMStatusProgress,   kZEPPMStatusProgress,   kZEPPMStatusEnded};
  // An ASSERT, since the checks below pick notifications by their position in this list.
  ASSERT_EQ(log_.codes(), expectedCodes);
  // The text is the receiver's own for a cleaning: no cycle had reported a message yet, as the
  // first ones are pending and carry none.
  EXPECT_EQ(received[0], (Dictionary{{ZEPUtilityStatusMessage, "Cleaning the print head."},
                                     {ZEPUtilityEventCode, 0},
                                     {ZEPUtilityStatusCode, 0},
                                     {ZEPPMStatusCodeKey, 1}}));
  // A pending job is told with event code 2, the same as the printer's reasons further down, but
  // without a message key.
  EXPECT_EQ(received[1].get(ZEPUtilityEventCode), Value(2));
  EXPECT_FALSE(received[1].contains(ZEPUtilityStatusMessage));
  // The reasons' texts joined by an empty line (reasons without a text skipped).
  EXPECT_EQ(received[5].get(ZEPUtilityStatusMessage),
            Value("Ink is low.\n\nWaste ink pad is full."));
  EXPECT_EQ(received[5].get(ZEPUtilityEventCode), Value(2));
  // Else the job's message, else the printer's, as information.
  EXPECT_EQ(received[6].get(ZEPUtilityStatusMessage), Value("Cleaning the print head."));
  EXPECT_EQ(received[6].get(ZEPUtilityEventCode), Value(0));
  EXPECT_EQ(received[7].get(ZEPUtilityStatusMessage), Value("Printer busy."));
  // Listeners must see the kit as the sender, not the receiver that works behind it.
  for (const auto& sender : log_.senders()) EXPECT_EQ(sender, kit_.get());
}

// Two jobs on one kit: the first passes through a stopped state and still completes, the second
// cannot be read at all.
TEST_F(CommandJobReceiver, AStoppedJobIsAnErrorAndAnUnreadableOneAborts) {
  system_->setScript([](int cycle) {
    ScriptedCycle answer;
    // Stopped is reported once as an error but does not end the job; the thread goes on to the
    // next cycle and finds it completed.
    answer.jobState = cycle == 0 ? kJobStateStopped : kJobStateCompleted;
    return answer;
  });
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  ASSERT_TRUE(waitForEnds(1));
  EXPECT_EQ(log_.codes(),
            (std::vector<int>{kZEPPMStatusStarted, kZEPPMStatusError, kZEPPMStatusEnded}));
  EXPECT_EQ(log_.received()[1].get(ZEPUtilityEventCode), Value(1));
  // Neither the job's nor the printer's state: aborted.
  system_->setScript([](int) {
    ScriptedCycle answer;
    // The job's state is left unset too, so the cycle gives the status thread nothing to go by. It
    // has to end the job rather than ask for ever.
    answer.printerState.reset();
    return answer;
  });
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  ASSERT_TRUE(waitForEnds(2));
  EXPECT_EQ(receiver().jobState(), kJobStateAborted);
  // An aborted job still posts its end notification, so a caller has to ask this to tell success
  // from failure.
  EXPECT_FALSE(kit_->isPrinterDone());
}

TEST_F(CommandJobReceiver, TheQueueSettingsAreCollectedInTheFinalCycleOnly) {
  const std::string vqpd = kVendor + ".vqpd.";
  system_->setScript([&](int cycle) {
    ScriptedCycle answer;
    answer.jobState = cycle == 0 ? kJobStateProcessing : kJobStateCompleted;
    // The reason of cycle 0 exists only to be ignored; had it been collected, the result would
    // hold a key "early" as well.
    answer.reasons = cycle == 0 ? std::vector<std::string>{vqpd + "custom.early.1"}
                                : std::vector<std::string>{vqpd + "auto-power.autopoweroff.30",
                                                           vqpd + "silent.silent.2"};
    return answer;
  });
  EXPECT_TRUE(kit_->serverPPDSettings().isNull()) << "nil while empty";
  kit_->updatePrinterStatus();
  ASSERT_TRUE(waitForEnds(1));
  // The group in the middle of the reason is dropped and the value stays text:
  // "auto-power.autopoweroff.30" becomes the key "autopoweroff" with "30".
  EXPECT_EQ(kit_->serverPPDSettings(), Value(Dictionary{{"autopoweroff", "30"}, {"silent", "2"}}));
}

// A settings request: the printer's settings arrive while the job runs, the
// queue's stored settings only in the job's last cycle, as the command
// filter reports them last; ended once the printer had answered, the job
// would lose them.
TEST_F(CommandJobReceiver, ASettingsRequestWaitsForTheQueueSettingsAtTheJobsEnd) {
  const std::string setting = kVendor + ".vqprinter.setting.";
  const std::string vqpd = kVendor + ".vqpd.";
  const int job = 100 + static_cast<int>(system_->receivedJobs().size());
  system_->setScript([&, job](int cycle) {
    ScriptedCycle answer;
    answer.jobState = cycle < 2 ? kJobStateProcessing : kJobStateCompleted;
    // The printer's answer is complete from cycle 0 on, one setting announced and one reported. An
    // ink request would be ended by the receiver at such a point; this one has to go on until
    // cycle 2.
    answer.reasons = {setting + "job" + std::to_string(job), setting + "num1",
                      setting + "autopoweroff30"};
    if (cycle >= 2) answer.reasons.push_back(vqpd + "custom.KLVQUTILPreventPaperJam.1");
    return answer;
  });
  kit_->updatePrinterStatusWithRequests(kStatusRequestPrinterSettings);
  ASSERT_TRUE(waitForEnds(1));
  EXPECT_TRUE(system_->cancelledJobs().empty()) << "the job ran to its end";
  EXPECT_TRUE(kit_->isPrinterDone());
  // The entry exists only in cycles from 2 on, so finding it proves that the final cycle was read.
  EXPECT_EQ(kit_->serverPPDSettings(), Value(Dictionary{{"KLVQUTILPreventPaperJam", "1"}}));
}

// Systems older than 10.6: the printer's status comes from what the command
// filter stored for the queue's printer, whatever the queue's reasons say;
// from 10.6 on from the queue's reasons.
TEST_F(CommandJobReceiver, BeforeTenSixTheStatusComesFromTheFiltersStoredStates) {
  const std::string status = kVendor + ".vqprinter.";
  const std::string vqpd = kVendor + ".vqpd.";
  // Builds the form the stored states have: an array with one byte string for each reason text.
  const auto stored = [](std::initializer_list<std::string> texts) {
    Array entries;
    for (const std::string& text : texts) {
      platform::Data bytes(text.begin(), text.end());
      // Whoever reads the entries must take the NUL off again, or the last part of each text, such
      // as a level's digits, would end in a stray byte.
      bytes.push_back(0);  // stored with its closing NUL
      entries.emplace_back(std::move(bytes));
    }
    return Value(std::move(entries));
  };
  // Stored under the model number and device URI the kit was opened for; any other pair would not
  // be found. The ink report names job 100, the ID of the first request below.
  ASSERT_EQ(QKUtilsSetAppSettingsObjectWithPrinterSpecifier(
                611, kURI, "Ink State",
                stored({status + "ink.job100", status + "ink.num2",
                        status + "ink.pos2.colorM.level20", status + "ink.pos1.colorC.level10"})),
            0);
  // Names job 99, which is not one this test sends, so on the older system the stored cancel must
  // leave job 100 done.
  ASSERT_EQ(QKUtilsSetAppSettingsObjectWithPrinterSpecifier(611, kURI, "Cancel Job",
                                                            stored({status + "cancel.job99"})),
            0);
  ASSERT_EQ(QKUtilsSetAppSettingsObjectWithPrinterSpecifier(
                611, kURI, vqpd + "auto-power", stored({vqpd + "auto-power.autopoweroff.30"})),
            0);
  // The queue's reasons cancel both jobs and hold another setting.
  system_->setScript([&](int) {
    ScriptedCycle cycle = completed();
    // The first request gets ID 100 and the second 101, so both are cancelled by the queue's
    // reasons. On 10.5.8 that must have no effect, and on 10.6.0 it must make the job not done.
    cycle.reasons = {status + "cancel.job100", status + "cancel.job101", vqpd + "silent.silent.2"};
    return cycle;
  });
  struct Case {
    platform::OSVersion system;
    bool done;
    Value settings;
  };
  const Case cases[] = {
      {{10, 5, 8}, true, Dictionary{{"autopoweroff", "30"}}},
      {{10, 6, 0}, false, Dictionary{{"silent", "2"}}},
  };
  std::size_t ends = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system.toString());
    // Changed before the request, so the whole job is run under the row's version.
    platform::setOSVersion(c.system);
    kit_->updatePrinterStatusWithRequests(kStatusRequestInkLevels);
    ASSERT_TRUE(waitForEnds(++ends));
    EXPECT_EQ(kit_->isPrinterDone(), c.done);
    EXPECT_EQ(kit_->serverPPDSettings(), c.settings);
  }
  // The version is a setting of the process, not of the kit, so it has to be put back for the
  // tests that follow.
  platform::resetOSVersion();
  // The inks of the stored states, sorted by position (10.6 read none).
  EXPECT_EQ(kit_->inkLevels(), Value(Array{Dictionary{{"pos", 1}, {"color", "C"}, {"level", 10}},
                                           Dictionary{{"pos", 2}, {"color", "M"}, {"level", 20}}}));
}

// Systems older than 10.6 show a recoverable error's text (the printer's
// last com.apple.print.recoverable-message) when its reason comes before
// any reason with a text of the PPD's; from 10.6 on the reasons' texts.
TEST_F(CommandJobReceiver, BeforeTenSixARecoverableErrorShowsItsText) {
  system_->setScript([&](int cycle) {
    ScriptedCycle answer;
    answer.printerState = 4;
    answer.jobState = cycle == 0 ? kJobStateProcessing : kJobStateCompleted;
    // The order is the point: the recoverable reason stands before the one with a text in the PPD,
    // so the older system takes it and the newer one passes over it.
    answer.reasons = {"com.apple.print.recoverable-warning", kVendor + "-ink-low-report"};
    // Two messages, to show that the last one is used and not the first.
    answer.recoverableMessages = {"Earlier.", "The printer is out of paper."};
    return answer;
  });
  struct Case {
    platform::OSVersion system;
    const char* message;
  };
  const Case cases[] = {{{10, 5, 8}, "The printer is out of paper."}, {{10, 6, 0}, "Ink is low."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system.toString());
    platform::setOSVersion(c.system);
    // Emptied for each row, so that one end notification and index 1 mean the same in both.
    log_.clear();
    ASSERT_TRUE(kit_->cleaning(std::nullopt));
    ASSERT_TRUE(waitForEnds(1));
    const auto received = log_.received();
    // One progress only, from cycle 0: the final cycle repeats the reasons but posts nothing
    // besides the end.
    ASSERT_EQ(log_.codes(),
              (std::vector<int>{kZEPPMStatusStarted, kZEPPMStatusProgress, kZEPPMStatusEnded}));
    EXPECT_EQ(received[1].get(ZEPUtilityStatusMessage), Value(c.message));
    EXPECT_EQ(received[1].get(ZEPUtilityEventCode), Value(2));
  }
  platform::resetOSVersion();
}

// Covers the three moments a cancel can come: before any job, while one runs, and after one has
// completed. Only the second reaches the scheduler.
TEST_F(CommandJobReceiver, CancelJobEndsTheJobAndWaitsForItsThread) {
  // Nothing to cancel: nothing posted.
  kit_->cancelJob();
  EXPECT_TRUE(log_.received().empty());

  system_->setScript([](int) {
    ScriptedCycle answer;
    answer.jobState = kJobStateProcessing;
    return answer;
  });
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  // Two cycles seen mean that the status thread is really at work, so the cancel meets a running
  // job and not one that is just starting.
  ASSERT_TRUE(system_->waitUntil([](const auto& seen) { return seen.cycles >= 2; }));
  // The script reports processing for ever, so the job can end only through this call.
  kit_->cancelJob();
  // Returned only once the status thread ended.
  EXPECT_EQ(receiver().jobCondition(), kJobIdle);
  EXPECT_EQ(system_->cancelledJobs(), (std::vector<int>{100}));
  const auto codes = log_.codes();
  ASSERT_FALSE(codes.empty());
  // The cancelled code takes the place of the end code, so whoever waits for a job to finish has
  // to listen for both.
  EXPECT_EQ(codes.back(), kZEPPMStatusCancelled);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusEnded), 0);
  EXPECT_FALSE(kit_->isPrinterDone());

  // A completed job is not cancelled again.
  system_->setScript([](int) { return completed(); });
  // Accepted, which shows that the cancelled job left the receiver free for a new one.
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  ASSERT_TRUE(waitForEnds(1));
  log_.clear();
  kit_->cancelJob();
  EXPECT_TRUE(log_.received().empty());
  // Still the one cancel from the first half of the test.
  EXPECT_EQ(system_->cancelledJobs().size(), 1u);
}

// Three ways a request can fail before a job exists. Each is undone or replaced before the next,
// so that one failure cannot stand in for another.
TEST_F(CommandJobReceiver, SubmissionFailures) {
  kit_->setJobTitle("Clean");
  // The queue's device changed: refused with the title as message.
  system_->setDeviceURI(kQueue, "usb://Kelvo/KLV-S1000%20Pro?serial=OTHER");
  EXPECT_FALSE(kit_->cleaning(std::nullopt));
  // Compared right after the call without a wait: no status thread was started, and the failure is
  // posted on the caller's thread. There is no start notification before it.
  EXPECT_EQ(log_.received(), (std::vector<Dictionary>{{{ZEPUtilityStatusMessage, "Clean"},
                                                       {ZEPPMStatusCodeKey, 0x9000},
                                                       {ZEPUtilityEventCode, 1},
                                                       {ZEPUtilityStatusCode, 0}}}));
  // -1 stands for a count that could not be read, as opposed to 0 for an empty queue.
  EXPECT_EQ(kit_->jobCount(), -1);
  EXPECT_EQ(kit_->printerState(), 0);
  // Put back at once, as otherwise the following cases would be refused for the changed device.
  system_->setDeviceURI(kQueue, kURI);
  log_.clear();

  // The scheduler cannot be reached: NO, silently.
  system_->setReachable(false);
  EXPECT_FALSE(kit_->cleaning(std::nullopt));
  EXPECT_TRUE(log_.received().empty());
  EXPECT_EQ(kit_->jobCount(), -1);
  system_->setReachable(true);

  // The scheduler refuses the job (client-error-not-possible).
  system_->setSubmissionAnswer(0, 0x0404);
  EXPECT_FALSE(kit_->cleaning(std::nullopt));
  // Unlike the refusal for a changed device, this one has no message key although the title is
  // set, and it passes on the scheduler's own status code, 0x0404.
  EXPECT_EQ(log_.received(), (std::vector<Dictionary>{{{ZEPPMStatusCodeKey, 0x8000},
                                                       {ZEPUtilityEventCode, 1},
                                                       {ZEPUtilityStatusCode, 0x0404}}}));
  // Checked after all three failures: the history records requests that were submitted, not those
  // that were tried.
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), std::nullopt);
}

TEST_F(CommandJobReceiver, WithoutANotificationNameNothingIsPostedAndValuesAreKept) {
  auto kit = Servicekit2::initWithQueName(kQueue, 611, 0);
  NotificationLog log;
  // Used in place of attach, so a post made without a name would still arrive in this log and fail
  // the last check.
  kit->setNotificationCenter(&log.center());  // a centre but no name
  const std::string ink = kVendor + ".vqprinter.ink.";
  system_->setScript([&](int) {
    ScriptedCycle cycle;
    cycle.jobState = kJobStateProcessing;
    cycle.reasons = {ink + "job100", ink + "num1", ink + "pos1.colorK.level42"};
    return cycle;
  });
  kit->updatePrinterStatusWithRequests(0x01);
  // No notification can be awaited here, so the test watches the scheduler instead: the receiver
  // cancels the job once the single announced ink has arrived.
  ASSERT_TRUE(system_->waitUntil([](const auto& seen) { return !seen.cancelled.empty(); }));
  // The cancel is seen before the status thread has finished, so this call is used for its
  // waiting; afterwards the levels are complete and can be read.
  kit->cancelJob();  // waits for the thread; nothing to cancel any more
  EXPECT_EQ(kit->inkLevels(), Value(Array{Dictionary{{"pos", 1}, {"color", "K"}, {"level", 42}}}));
  EXPECT_TRUE(log.received().empty());
}

}  // namespace command_jobs
}  // namespace
}  // namespace servicekit
