// The backend under a private cupsd, against a simulated printer: print data
// arrives byte for byte, and a filter's side-channel questions get the
// answers of each scheme.
#include <cups/cups.h>
#include <cups/sidechannel.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <suite/vendor.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "simwire/codings.h"
#include "simwire/vstc.h"
#include "suitetest/sim_printer_queue_test.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kScenarios = KELVO_SIM_SCENARIOS;
const fs::path kTestDir = KELVO_SIMBACKEND_TEST_DIR;

class BackendUnderCupsd : public suitetest::SimPrinterQueueTest {
 protected:
  // The probe folder must exist before the scheduler starts, because its path goes into the
  // environment that the filters are run with. A failed assertion in here ends the setup, and the
  // test body is then not run.
  void SetUp() override {
    char pattern[] = "/tmp/kelvo-probe.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    probeOutput_ = pattern;
    // mkdtemp makes the folder with mode 0700, so a filter that runs as lp could not create its
    // answer file in a folder owned by another user. Where the account exists, the test therefore
    // needs the right to give the folder away.
    if (const passwd* lp = getpwnam("lp")) {
      ASSERT_EQ(chown(pattern, lp->pw_uid, lp->pw_gid), 0);
    }

    suitetest::SimPrinterQueueOptions options;
    options.scenario = kScenarios / "model-611.plist";
    options.backend = KELVO_SIMBACKEND;
    options.schemes = {"usb", "kelvovqnetwork", "ipp"};
    options.environment = {{"KELVO_PROBE_OUTPUT", probeOutput_.string()}};
    ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler(options));
    ASSERT_TRUE(cupsd_->installFilter(KELVO_SIDEBAND_PROBE));
  }
  // The scheduler goes first, while the printer its backends talk to still exists, and the probe's
  // folder goes last.
  void TearDown() override {
    cupsd_.reset();
    printer_.reset();
    fs::remove_all(probeOutput_);
  }

  // The probe's answers of one job: name -> (status, answer bytes).
  std::map<std::string, std::pair<int, std::string>> probeAnswers(int job) {
    std::map<std::string, std::pair<int, std::string>> answers;
    std::ifstream in(probeOutput_ / ("probe-" + std::to_string(job) + ".txt"));
    std::string name, hex;
    int status = 0;
    // An empty answer leaves a line such as "RESET 1 " with nothing after the space. Since >>
    // skips line breaks, reading hex there would swallow the name on the next line, so the one
    // space is taken by hand and hex is read only if the line goes on.
    while (in >> name >> status) {
      hex.clear();
      if (in.peek() == ' ') in.get();
      if (in.peek() != '\n') in >> hex;
      // Hex that does not decode becomes a text that matches none of the expected answers, so it
      // shows up in the failure message.
      answers[name] = {status, simwire::hexDecode(hex).value_or("(bad hex)")};
    }
    return answers;
  }

  fs::path probeOutput_;
};

TEST_F(BackendUnderCupsd, RawJobBytesReachThePrinterUnchanged) {
  ASSERT_TRUE(
      cupsd_->addQueue("raw", kTestDir / "kelvo-sideband-probe.ppd", printer_->deviceURI("usb")));
  std::string bytes;
  // The factor is odd, so the low byte runs through all 256 values before it repeats: zeros, line
  // breaks and bytes above 127 are all sent. For i = 1 it is 7919 & 0xff = 239. The largest
  // product, 199999 * 7919, still fits a 32-bit int.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>((i * 7919) & 0xff);
  ASSERT_TRUE(printer_->mark());
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, "raw", "raw bytes", 0, nullptr);
  ASSERT_GT(job, 0) << cupsLastErrorString();
  ASSERT_EQ(cupsStartDocument(CUPS_HTTP_DEFAULT, "raw", job, "data", CUPS_FORMAT_RAW, 1),
            HTTP_STATUS_CONTINUE);
  ASSERT_EQ(cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()),
            HTTP_STATUS_CONTINUE);
  ASSERT_EQ(cupsFinishDocument(CUPS_HTTP_DEFAULT, "raw"), IPP_STATUS_OK);
  auto state = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << cupsd_->errorLogText();
  // The link's number is taken from its close event, so the input is compared only after the link
  // has closed.
  auto closed = printer_->waitFor("ev=link-close");
  ASSERT_TRUE(closed.ok()) << closed.message();
  const int link = std::atoi(closed->substr(closed->find("link=") + 5).c_str());
  EXPECT_EQ(printer_->linkInput(link), bytes);
}

TEST_F(BackendUnderCupsd, SideChannelAnswersFollowTheScheme) {
  const std::string packetOnly = "packet";
  struct Case {
    const char* scheme;
    bool vendorState;  // GET_STATE and GET_BIDI carry the printer's data
    bool snmp;         // SNMP_GET is answered
  };
  const Case cases[] = {
      {"usb", false, false}, {"kelvovqnetwork", true, false}, {"ipp", false, true}};
  auto deviceId = printer_->ctl("DEVICEID");
  ASSERT_TRUE(deviceId.ok());
  // The first three characters are "OK" and a space; the hex digits of the device ID follow.
  const std::string deviceIdText = *simwire::hexDecode(deviceId->substr(3));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scheme);
    // Each scheme gets a queue of its own with the same PPD and the same printer, so differing
    // answers come from the URI's scheme.
    const std::string queue = std::string("probe-") + c.scheme;
    ASSERT_TRUE(cupsd_->addQueue(queue, kTestDir / "kelvo-sideband-probe.ppd",
                                 printer_->deviceURI(c.scheme)));
    ASSERT_TRUE(printer_->mark(c.scheme));
    auto job = cupsd_->submitCommandJob(queue, "Probe\n");
    ASSERT_TRUE(job.ok()) << job.message();
    auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
    ASSERT_TRUE(state.ok()) << state.message();
    // The probe writes its file while the job runs, so it is read only after the job has
    // completed.
    auto answers = probeAnswers(*job);

    // A name the probe did not write comes out of the map as status 0 and no data. That is
    // CUPS_SC_STATUS_NONE, so a missing answer fails here instead of passing as OK.
    EXPECT_EQ(answers["DRAIN"].first, CUPS_SC_STATUS_OK);
    EXPECT_EQ(answers["RESET"].first, CUPS_SC_STATUS_OK);
    EXPECT_EQ(answers["DEVICEID"], std::make_pair(int{CUPS_SC_STATUS_OK}, deviceIdText));
    const auto& stateAnswer = answers["STATE"].second;
    const auto& bidi = answers["BIDI"].second;
    if (c.vendorState) {
      ASSERT_GE(stateAnswer.size(), 2u);
      // The packet's first two bytes are its length word, not part of the fields.
      const auto fields = simwire::parseVstcFields(stateAnswer.substr(2));
      EXPECT_TRUE(simwire::findVstcField(fields, "STS")) << "state answer is a status packet";
      EXPECT_EQ(bidi.size(), 388u);
    } else {
      EXPECT_EQ(stateAnswer, std::string(1, static_cast<char>(CUPS_SC_STATE_ONLINE)));
      EXPECT_EQ(bidi, std::string(1, static_cast<char>(CUPS_SC_BIDI_SUPPORTED)));
    }
    const std::string arc = SUITE_SNMP_ARC;
    // The names must equal what the probe prints: "SNMP" directly followed by the identifier with
    // its leading dot.
    const std::string rowA1 = "SNMP" + arc + ".1.5.1.6.2.2.1.2.1.1";
    const std::string rowA2 = "SNMP" + arc + ".1.5.1.6.2.2.1.2.1.2";
    const std::string devid = "SNMP.1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1";
    if (c.snmp) {
      // libcups hands the filter the value alone.
      EXPECT_EQ(answers[rowA1].first, CUPS_SC_STATUS_OK);
      const auto fields = simwire::parseVstcFields(answers[rowA1].second.substr(2));
      EXPECT_TRUE(simwire::findVstcField(fields, "JST"));
      // An object that exists but holds nothing is answered with OK and no bytes, which differs
      // from the NOT_IMPLEMENTED of a scheme without SNMP.
      EXPECT_EQ(answers[rowA2], std::make_pair(int{CUPS_SC_STATUS_OK}, std::string()));
      EXPECT_EQ(answers[devid].second, deviceIdText);
    } else {
      EXPECT_EQ(answers[rowA1].first, CUPS_SC_STATUS_NOT_IMPLEMENTED);
    }
    // The probe's print data went through before its drain returned.
    auto data = printer_->waitFor("ev=print-data", 10s);
    EXPECT_TRUE(data.ok()) << data.message();
  }
}

}  // namespace
