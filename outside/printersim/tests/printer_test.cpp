/*
 * Exercises Printer directly, with no process or sockets, on a clock the tests supply as plain
 * millisecond numbers. The fixture's send() passes bytes through a parser kept for each link into
 * takeInput(), then feeds the answers to a Statuskit interpreter, so results are checked as a
 * client would read them. Device state is read beside that through field() and get(). Timed
 * behaviour moves on when a test passes a later time to tick() or to another call, so no test has
 * to wait.
 */
#include "printer.h"

#include <gtest/gtest.h>
#include <suite/vendor.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "statuskit/Statuskit.h"

namespace printersim {
namespace {
namespace fs = std::filesystem;

// The parameters are inserted as they stand, so callers pass ready-made XML elements.
std::string command(const std::string& op, const std::string& service,
                    const std::string& params = "") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd "
         "xmlns:tolm=\"http://" SUITE_VENDOR_XML_HOST
         "/ns/cmd/2008/07/common/\"><tolm:contents><tolm:operation>" +
         op + "</tolm:operation><tolm:param_set servicetype=\"" + service + "\">" + params +
         "</tolm:param_set></tolm:contents></cmd>";
}

// Later tests count on these numbers: cyan starts at 80 and a deep cleaning takes 5, leaving 75; a
// cleaning of 2000 ms at scale 0.5 lasts 1000; the 2500-byte resource needs three chunks of at
// most 1024, as in 1024 + 1024 + 452.
Scenario sampleScenario() {
  Scenario s;
  s.modelID = 611;
  s.name = "KLV-S1000 Pro";
  s.serial = "T611";
  s.inks = {Ink{"C", 80, 0, 10, "00FFFF", "T01C", "none"}};
  s.operationMs = {{"Cleaning", 2000}};
  s.timeScale = 0.5;
  s.cleaningInk = {{"deep", 5}};
  s.popHeader = "pop header bytes";
  s.resources = {Resource{"icc_profile", "glossy", "", "g.icc", std::string(2500, 'p')}};
  return s;
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X's.
    char pattern[] = "/tmp/printersim-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    workdir_ = pattern;
    printer_ = std::make_unique<Printer>(sampleScenario(), log_, workdir_);
  }
  void TearDown() override { fs::remove_all(workdir_); }

  // Sends bytes on a link at a time; the answers are fed to the status
  // interpreter, as a backend's back channel would.
  std::vector<std::string> send(int link, const std::string& bytes, Millis now) {
    // Each link has its own parser, created on first use, so an unfinished unit on one link can't
    // run into the bytes of another.
    parsers_[link].append(bytes);
    auto answers = printer_->takeInput(link, parsers_[link], now);
    // One interpreter hears the answers of both links, so a check after send() sees the latest
    // answer to that command, whichever link asked.
    for (const auto& answer : answers)
      kit_->setStatus(reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size());
    return answers;
  }
  std::string field(const std::string& tag) {
    // A missing field reads as an empty string, so it fails a comparison with a number instead of
    // stopping the test.
    return simwire::findVstcField(printer_->statusFields(), tag).value_or("");
  }

  // Declared before printer_, which is built with it, so the log is destroyed after the printer.
  EventLog log_{fs::path()};
  fs::path workdir_;
  std::unique_ptr<Printer> printer_;
  std::map<int, InputParser> parsers_;
  std::shared_ptr<statuskit::Statuskit> kit_ = statuskit::Statuskit::initWithModelID(611);
};

TEST_F(PrinterTest, PrintJobRunsAndItsDoneStateHoldsUntilTheOwnerHasGone) {
  send(1, command("StartJob", "print", "<tolm:jobID>00000002</tolm:jobID>"), 0);
  EXPECT_EQ(kit_->responseForCommand("StartJob"), platform::Value("OK"));
  // The printer gives out its own job ID; the 00000002 sent with StartJob does not come back, and
  // EndJob below uses the new one.
  EXPECT_EQ(kit_->jobIDForCommand("StartJob"), platform::Value("00000101"));
  EXPECT_EQ(field("JST"), "1");
  EXPECT_EQ(field("STS"), "1");
  // Zero bytes and escapes inside the job are print data.
  const std::string data("\x1b@raster\x00\x01", 10);
  // The data is ten bytes, with its length given because of the NUL inside. In a job, the escape
  // at its start must not act as a reset.
  send(1, data, 10);
  send(1, command("EndJob", "print", "<tolm:jobID>00000101</tolm:jobID>"), 20);
  EXPECT_EQ(field("JST"), "4");
  EXPECT_EQ(field("STS"), "0");
  std::ifstream saved(workdir_ / "job-1.prn", std::ios::binary);
  // The file must hold the ten data bytes alone, without the commands that opened and closed the
  // job.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), data);

  // The owner's link closes at 1000 without an abort. The finished state 4 is still there at 1499
  // and gives way to 255 at 1500, so another client has 500 ms to see it.
  printer_->linkClosed(1, false, 1000);
  printer_->tick(1499);
  EXPECT_EQ(field("JST"), "4");
  printer_->tick(1500);
  EXPECT_EQ(field("JST"), "255");
}

TEST_F(PrinterTest, FramedTextPrinterReadsItsCommandsInsideAPrintJob) {
  Scenario framedText = sampleScenario();
  framedText.family = "QKL";
  printer_ = std::make_unique<Printer>(framedText, log_, workdir_);
  send(1, command("StartJob", "print", "<tolm:jobID>00000002</tolm:jobID>"), 0);
  // Its quiet mode as the utility reads it: ON 1, OFF 0.
  send(1, std::string("\x1b@\x1b[K\x02\x00\x00\x1fQKLSTART\nSETSILENT=ON\nQKLEND\n", 38), 10);
  EXPECT_EQ(printer_->get("setting.J"), "1");
  // The given length is 2 for the reset, 7 for the header, 9 and 7 for the start and end lines and
  // 14 for the setting: 39. It must follow any change to the text, or the block is cut short.
  send(1, std::string("\x1b@\x1b[K\x02\x00\x00\x1fQKLSTART\nSETSILENT=OFF\nQKLEND\n", 39), 15);
  EXPECT_EQ(printer_->get("setting.J"), "0");
  send(1, command("EndJob", "print", "<tolm:jobID>00000101</tolm:jobID>"), 20);
  EXPECT_EQ(field("JST"), "4");
}

// Model 405's framed-text lines, read through the command builder's table
// that its scenario names, act as their XML counterparts do.
TEST_F(PrinterTest, FramedTextCommandsActAsTheirXmlCounterparts) {
  auto model405 = loadScenario(fs::path(KELVO_SIM_SCENARIOS) / "model-405.plist");
  ASSERT_TRUE(model405.ok()) << model405.message();
  Scenario framedText = sampleScenario();  // cyan 80; a deep cleaning uses 5; time x 0.5
  framedText.family = "QKL";
  framedText.framedCommands = model405->framedCommands;
  // One framed line, the value that get() must then give for the path, and whether the line starts
  // a timed operation.
  struct Case {
    const char* line;
    const char* path;
    const char* value;
    bool runs;  // an operation that holds the job in state 3 for its time
  };
  // Ink shows which cleaning ran: 80 - 5 = 75 for the deep one, 80 - 1 = 79 for the normal one,
  // and 80 for the roller, which uses none. The last line is unknown to the table, so it changes
  // nothing and the job stays in state 1.
  for (const Case& c : {
           Case{"CLEAN=DEEP,ALL", "ink.C.level", "75", true},
           Case{"CLEAN=NORMAL,G1", "ink.C.level", "79", true},  // no CleaningInk: 1
           Case{"TESTPRINT=NOZZLE,GEN", "page.cur", "1", true},
           Case{"TESTPRINT=ALIGNMANUAL,BIN1,PAGE2", "page.cur", "1", true},
           Case{"ROLLERCLEAN=GEN", "ink.C.level", "80", true},
           Case{"QUIET=TIMER", "setting.J", "2", false},
           Case{"QUIETTIME=21300715", "setting.KS", "2130", false},
           Case{"QUIETTIME=21300715", "setting.KE", "0715", false},
           Case{"POWEROFF=OFF", "setting.B", "0", false},
           Case{"DRYLEVEL=3", "setting.E", "3", false},
           Case{"INKDETECT=OFF", "setting.M", "0", false},
           Case{"CLEAN=DEEP,ALLX", "ink.C.level", "80", false},  // not the table's
       }) {
    SCOPED_TRACE(c.line);
    // A new printer for each line puts the ink back at 80 and the job numbering at its start, on
    // which the fixed ID in EndJob depends.
    printer_ = std::make_unique<Printer>(framedText, log_, workdir_);
    // The old parsers go as well, so no pending bytes or print-job mode carry over from the
    // previous line.
    parsers_.clear();
    send(1, command("StartJob", "print", "<tolm:jobID>00000002</tolm:jobID>"), 0);
    const std::string line = std::string(c.line) + "\n";
    send(1, std::string("\x1b[K\x02\x00\x00\x1fQKLSTART\n", 16) + line + "QKLEND\n", 10);
    EXPECT_EQ(printer_->get(c.path), c.value);
    EXPECT_EQ(field("JST"), c.runs ? "3" : "1");
    send(1, command("EndJob", "print", "<tolm:jobID>00000101</tolm:jobID>"), 20);
    EXPECT_EQ(field("JST"), c.runs ? "3" : "4");  // done once the operation has ended
    // The line came at 10 and a cleaning lasts 2000 x 0.5 = 1000, so 1010 is the first moment at
    // which it can be over. The other operations must have ended by then too.
    printer_->tick(1010);
    EXPECT_EQ(field("JST"), "4");
  }
}

TEST(FramedCommandTableTest, ATableOfOtherThanTextsIsRefused) {
  // Refused at two levels: a value that is no dictionary, then a dictionary whose entry is a
  // number. An empty dictionary is accepted and simply finds no command.
  EXPECT_FALSE(FramedCommandTable::fromValue(platform::Value("CLEAN=")).ok());
  EXPECT_FALSE(FramedCommandTable::fromValue(platform::Dictionary{{"ZEPUtilityCleaning", 3}}).ok());
  const auto empty = FramedCommandTable::fromValue(platform::Dictionary{});
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->find("CLEAN=NORMAL,ALL"), std::nullopt);
}

TEST_F(PrinterTest, SecondLinkIsBusyWhileAJobIsOpenAndOwnerAbortCancels) {
  send(1, command("StartJob", "maintenance"), 0);
  send(2, command("StartJob", "maintenance"), 5);
  EXPECT_EQ(kit_->responseForCommand("StartJob"), platform::Value("Busy"));
  // With the abort flag true the job goes to state 2 as soon as its owner closes, and link 2 can
  // open a job 10 ms later without waiting for a hold to pass.
  printer_->linkClosed(1, true, 10);
  EXPECT_EQ(field("JST"), "2");
  send(2, command("StartJob", "maintenance"), 20);
  EXPECT_EQ(kit_->responseForCommand("StartJob"), platform::Value("OK"));
  EXPECT_EQ(field("JST"), "1");
}

TEST_F(PrinterTest, MaintenanceRunsItsTimeAndAnErrorPausesIt) {
  send(1, command("StartJob", "maintenance"), 0);
  send(1, command("Cleaning", "maintenance", "<tolm:type>deep</tolm:type>"), 0);
  EXPECT_EQ(field("JST"), "3");
  // The ink is taken when the cleaning starts, not when it ends.
  EXPECT_EQ(printer_->get("ink.C.level"), "75");
  send(1, command("EndJob", "maintenance"), 100);
  EXPECT_EQ(field("JST"), "3");  // done only after the operation
  printer_->setError(1234, true);
  printer_->tick(1000);  // 2000 ms x 0.5 have passed, but the error holds it
  EXPECT_EQ(field("JST"), "3");
  EXPECT_EQ(field("ERR"), "1234");
  printer_->setError(1234, false);
  // EndJob came long before, so once the error is cleared this tick is enough to end the operation
  // and, with it, the job.
  printer_->tick(1200);
  EXPECT_EQ(field("JST"), "4");
}

TEST_F(PrinterTest, ScriptedResultsComeFirstThenTheRealOnes) {
  // The count of 1 covers a single answer: the first GetCapability gets the scripted Error and the
  // second gets the printer's real result.
  printer_->queueResult("GetCapability", "Error", 1);
  send(1, command("GetCapability", "media"), 0);
  EXPECT_EQ(kit_->responseForCommand("GetCapability"), platform::Value("Error"));
  send(1, command("GetCapability", "media", "<tolm:format></tolm:format>"), 0);
  EXPECT_EQ(kit_->responseForCommand("GetCapability"), platform::Value("OK"));
  const auto raw = kit_->xmlDataOfTolmResponse("GetCapability");
  ASSERT_TRUE(raw.isData());
  // An unknown service type of a known operation is NotFoundFile, while an unknown operation is
  // NotSupported.
  send(1, command("GetCapability", "other"), 0);
  EXPECT_EQ(kit_->responseForCommand("GetCapability"), platform::Value("NotFoundFile"));
  send(1, command("Unheard", "device"), 0);
  EXPECT_EQ(kit_->responseForCommand("Unheard"), platform::Value("NotSupported"));
}

TEST_F(PrinterTest, ResourceComesInKilobyteChunksWithTheMoreFlag) {
  // No resource has been started yet, so there is nothing to receive.
  send(1, command("ReceiveData", "media"), 0);
  EXPECT_EQ(kit_->responseForCommand("ReceiveData"), platform::Value("NotFoundFile"));
  send(1,
       command("StartResource", "media",
               "<tolm:format>icc_profile</tolm:format><tolm:papertype>glossy</tolm:papertype>"
               "<tolm:icc_name>g.icc</tolm:icc_name>"),
       0);
  ASSERT_EQ(kit_->responseForCommand("StartResource"), platform::Value("OK"));
  std::string received;
  // Three rounds are enough for 2500 bytes; the limit of five stops the loop if the More flag
  // never clears.
  for (int round = 0; round < 5; ++round) {
    send(1, command("ReceiveData", "media"), 0);
    const auto chunk = kit_->contentsOfTolmReceiveDataResponse("ReceiveData");
    ASSERT_TRUE(chunk.isData());
    EXPECT_LE(chunk.asData()->size(), 1024u);
    received.append(chunk.asData()->begin(), chunk.asData()->end());
    if (!kit_->isMoreDataOfTolmReceiveDataResponse("ReceiveData")) break;
  }
  EXPECT_EQ(received, std::string(2500, 'p'));
}

TEST_F(PrinterTest, AResourceMayBeNamedByTheReceiveDataRequests) {
  send(1, command("StartResource", "media", "<tolm:bidi>1</tolm:bidi>"), 0);
  ASSERT_EQ(kit_->responseForCommand("StartResource"), platform::Value("OK"));
  const std::string name =
      "<tolm:format>icc_profile</tolm:format><tolm:papertype>glossy</tolm:papertype>"
      "<tolm:icc_name>g.icc</tolm:icc_name>";
  std::size_t received = 0;
  for (int round = 0; round < 5; ++round) {
    // The name is repeated in each request and must not restart the transfer: sending the first
    // 1024 bytes again each time would make the total 5120 instead of 2500.
    send(1, command("ReceiveData", "media", name), 0);
    ASSERT_EQ(kit_->responseForCommand("ReceiveData"), platform::Value("OK"));
    received += kit_->contentsOfTolmReceiveDataResponse("ReceiveData").asData()->size();
    if (!kit_->isMoreDataOfTolmReceiveDataResponse("ReceiveData")) break;
  }
  EXPECT_EQ(received, 2500u);
  // EndResource ends the transfer, so even a request that names the resource in full finds nothing
  // afterwards.
  send(1, command("EndResource", "media"), 0);
  send(1, command("ReceiveData", "media", name), 0);
  EXPECT_EQ(kit_->responseForCommand("ReceiveData"), platform::Value("NotFoundFile"));
}

TEST_F(PrinterTest, StatusFieldsAndDeviceIdReachTheInterpreter) {
  send(1, command("GetStatus", "device"), 0);
  EXPECT_EQ(kit_->jobState(), platform::Value(255));
  EXPECT_EQ(kit_->printerState(), platform::Value(0));
  const std::string text = printer_->deviceIdText();
  // The interpreter expects the ID behind a two-byte length, high byte first, that counts itself:
  // a text of 300 bytes gets 302, sent as 01 2E.
  const std::string form = std::string{static_cast<char>((text.size() + 2) >> 8),
                                       static_cast<char>((text.size() + 2) & 0xff)} +
                           text;
  kit_->setDeviceID(reinterpret_cast<const std::uint8_t*>(form.data()), form.size());
  EXPECT_TRUE(kit_->isDeviceIDInfoAvailable());
  EXPECT_EQ(kit_->printerSerialNumber(), platform::Value("T611"));
  EXPECT_EQ(kit_->hri(), platform::Value(0x4555));
  // With the two length bytes, 1022 makes at most 1024 in all.
  EXPECT_LE(text.size(), 1022u);
}

TEST_F(PrinterTest, SnmpTablesAnswerAsTheBackendReadsThem) {
  const std::string arc = SUITE_SNMP_ARC;
  std::vector<std::string> held = {"first", "second"};
  // The status packet fits in row 1, and the empty row 2 tells the reader that the table has
  // ended.
  EXPECT_EQ(printer_->snmpValue(arc + ".1.5.1.6.2.2.1.2.1.1", held), printer_->statusPacket());
  EXPECT_EQ(printer_->snmpValue(arc + ".1.5.1.6.2.2.1.2.1.2", held), "");
  // Row n of this table is held[n - 1]. Reading a row takes nothing away, so "second" is still
  // found in row 2 after "first" was read.
  EXPECT_EQ(printer_->snmpValue(arc + ".1.5.1.6.2.3.1.2.1.1", held), "first");
  EXPECT_EQ(printer_->snmpValue(arc + ".1.5.1.6.2.3.1.2.1.2", held), "second");
  EXPECT_EQ(printer_->snmpValue(arc + ".1.5.1.6.2.3.1.2.1.3", held), "");
  std::string capability;
  // Joins the slices from row 1 up to the first empty one. A row with no value at all fails the
  // test, since the end must be marked by an empty string.
  for (int row = 1;; ++row) {
    const auto slice = printer_->snmpValue(arc + ".1.5.1.6.3.2.1.2.1." + std::to_string(row), held);
    ASSERT_TRUE(slice);
    if (slice->empty()) break;
    capability += *slice;
  }
  EXPECT_EQ(capability, printer_->mediaCapabilityDocument());
  EXPECT_EQ(printer_->snmpValue(".1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1", held),
            printer_->deviceIdText());
  // An unknown object gives no value, unlike the empty string past the last row. Row 0 counts as
  // unknown, because rows start at 1.
  EXPECT_EQ(printer_->snmpValue(".1.2.3", held), std::nullopt);
  EXPECT_EQ(printer_->snmpValue(arc + ".1.5.1.6.2.2.1.2.1.0", held), std::nullopt);
}

TEST_F(PrinterTest, SetConfigurationChangesTheDeviceSettings) {
  send(1,
       command("SetConfiguration", "device",
               "<tolm:autopoweroff><tolm:mode>ON</tolm:mode><tolm:time>30</tolm:time>"
               "</tolm:autopoweroff><tolm:autopoweron>OFF</tolm:autopoweron><tolm:silentmode>"
               "<tolm:mode>time</tolm:mode><tolm:starttime>2200</tolm:starttime>"
               "<tolm:endtime>0600</tolm:endtime></tolm:silentmode>"),
       0);
  EXPECT_EQ(kit_->responseForCommand("SetConfiguration"), platform::Value("OK"));
  // Quiet mode 0 off, 1 on, 2 by time; its hours as four digits.
  EXPECT_EQ(field("MST"), "B=30,A=0,J=2,KS=2200,KE=0600");
  send(1,
       command("SetConfiguration", "device",
               "<tolm:autopoweroff><tolm:mode>OFF</tolm:mode><tolm:time>30</tolm:time>"
               "</tolm:autopoweroff><tolm:silentmode><tolm:mode>off</tolm:mode></tolm:silentmode>"),
       0);
  // Mode OFF makes B 0 even though a time of 30 was sent with it. Settings the command leaves out,
  // here A, KS and KE, keep their values.
  EXPECT_EQ(field("MST"), "B=0,A=0,J=0,KS=2200,KE=0600");
  // On, and hours sent with a colon.
  send(1,
       command("SetConfiguration", "device",
               "<tolm:silentmode><tolm:mode>ON</tolm:mode><tolm:starttime>22:30</tolm:starttime>"
               "<tolm:endtime>0615</tolm:endtime></tolm:silentmode>"),
       0);
  // The colon is dropped on the way in, so 22:30 is reported as 2230.
  EXPECT_EQ(field("MST"), "B=0,A=0,J=1,KS=2230,KE=0615");
}

// A printer without a battery reports none; one with a battery reports
// its state and level, which the control lines change.
TEST_F(PrinterTest, ABatteryReachesTheInterpreterAndFollowsTheControlLines) {
  send(1, command("GetStatus", "device"), 0);
  EXPECT_TRUE(kit_->batteryInfo().isNull());
  EXPECT_FALSE(printer_->set("battery.level", "40")) << "no battery to set";

  Scenario withBattery = sampleScenario();
  withBattery.battery = Battery{"charging", 75};
  printer_ = std::make_unique<Printer>(withBattery, log_, workdir_);
  // The interpreter is replaced along with the printer, so nothing it learned from the first one
  // remains, and it now works as model 462.
  kit_ = statuskit::Statuskit::initWithModelID(462);
  send(1, command("GetStatus", "device"), 0);
  EXPECT_EQ(kit_->batteryInfo(),
            platform::Value(platform::Dictionary{{statuskit::kStatuskitBatteryInfoState, "charging"},
                                                 {statuskit::kStatuskitBatteryInfoLevel, 75}}));
  EXPECT_TRUE(printer_->set("battery.state", "low"));
  EXPECT_TRUE(printer_->set("battery.level", "15"));
  EXPECT_FALSE(printer_->set("battery.state", "low.1")) << "not a reason keyword's token";
  EXPECT_FALSE(printer_->set("battery.level", "120"));
  // The two refused calls must leave the earlier values, low and 15, as they were.
  EXPECT_EQ(printer_->get("battery.state"), "low");
  EXPECT_EQ(printer_->get("battery.level"), "15");
  send(1, command("GetStatus", "device"), 0);
  EXPECT_EQ(kit_->batteryInfo(),
            platform::Value(platform::Dictionary{{statuskit::kStatuskitBatteryInfoState, "low"},
                                                 {statuskit::kStatuskitBatteryInfoLevel, 15}}));
}

TEST_F(PrinterTest, AsleepPrinterWakesForAJobAfterItsWakeTime) {
  Scenario s = sampleScenario();
  s.printerState = kStateAsleep;
  s.wakeMs = 400;  // x 0.5
  printer_ = std::make_unique<Printer>(s, log_, workdir_);
  send(1, command("StartJob", "maintenance"), 1000);
  EXPECT_EQ(kit_->responseForCommand("StartJob"), platform::Value("OK"));
  EXPECT_EQ(field("STS"), "16");
  // The wake time is 400 x 0.5 = 200, so a job that came at 1000 wakes the printer at 1200.
  // StartJob is answered OK at once, before the printer is awake.
  EXPECT_EQ(printer_->nextDeadline(), 1200);
  printer_->tick(1199);
  EXPECT_EQ(field("STS"), "16");
  printer_->tick(1200);
  EXPECT_EQ(field("STS"), "1");
}

TEST_F(PrinterTest, SessionRecordHoldsTheJobsNamesInUtf16) {
  send(1,
       command("StartJob", "print",
               "<tolm:jobname>Poster</tolm:jobname><tolm:username>ana</tolm:username>"
               "<tolm:computername>lab</tolm:computername>"),
       0);
  const std::string record = printer_->sessionRecord();
  ASSERT_EQ(record.size(), 388u);
  // Names are UTF-16 with the high byte first. The computer name starts at byte 4, the user name
  // at 68 and the job name at 132, which leaves 64 bytes for each of the first two.
  EXPECT_EQ(record.substr(4, 6), std::string("\0l\0a\0b", 6));
  EXPECT_EQ(record.substr(68, 6), std::string("\0a\0n\0a", 6));
  EXPECT_EQ(record.substr(132, 4), std::string("\0P\0o", 4));
  // "Poster" takes 12 bytes from 132 on, so byte 144 is the first one after it and must be zero.
  EXPECT_EQ(record[138 + 6], '\0');
}

}  // namespace
}  // namespace printersim
