// The simulator as a process: ports, hellos, the control channel and the
// bus, driven through the test helper.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/plist.h"
#include "printer.h"
#include "scenario.h"
#include "simwire/bus.h"
#include "simwire/codings.h"
#include "simwire/line_socket.h"
#include "simwire/vstc.h"
#include "statuskit/Statuskit.h"
#include "suitetest/sim_printer.h"

namespace printersim {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kScenarios = KELVO_SIM_SCENARIOS;

// A failed start is recorded here and returned as null, because ASSERT can't be used in a function
// that returns a value; the caller has to check the pointer before using it.
std::unique_ptr<suitetest::SimPrinter> startPrinter(const char* scenario) {
  auto printer = suitetest::SimPrinter::start(kScenarios / scenario);
  EXPECT_TRUE(printer.ok()) << printer.message();
  return printer ? std::move(*printer) : nullptr;
}

// Sends the hello and puts the printer's first line into answer, or the read error in brackets,
// which can't be mistaken for an OK. If connecting or sending fails, that is recorded as a test
// failure.
simwire::LineSocket openLink(suitetest::SimPrinter& printer, const std::string& hello,
                             std::string* answer) {
  auto link = simwire::LineSocket::connect(printer.address(), printer.svcPort(), 5s);
  EXPECT_TRUE(link.ok()) << link.message();
  if (!link) return {};
  EXPECT_TRUE(link->sendAll(hello + "\n"));
  auto line = link->readLine(5s);
  *answer = line ? *line : "(" + line.message() + ")";
  // Bytes that arrived along with the hello's answer stay in the socket's buffer, so callers that
  // read on begin with takeBuffered().
  return std::move(*link);
}

TEST(SampleScenarios, EveryScenarioLoadsAndItsFullPacketFitsThreeKilobytes) {
  for (const auto& file : fs::directory_iterator(kScenarios)) {
    // The folder also holds the media files that some scenarios serve, so anything without the
    // .plist extension is passed over.
    if (file.path().extension() != ".plist") continue;
    auto scenario = loadScenario(file.path());
    ASSERT_TRUE(scenario.ok()) << scenario.message();
    EventLog log{fs::path()};
    // The printer is asked just for its packet and its device ID and gets no input, so its working
    // folder need not exist.
    Printer printer(*scenario, log, "/nonexistent");
    EXPECT_LE(printer.statusPacket().size(), 3072u) << file.path();
    // The same bound as for the sample printer: 1022 bytes of text and 2 of length make 1024.
    EXPECT_LE(printer.deviceIdText().size(), 1022u) << file.path();
    // A framed-text printer reads its maintenance through a command table.
    if (scenario->family == "QKL") {
      EXPECT_FALSE(scenario->framedCommands.empty()) << file.path();
    }
  }
  auto large = loadScenario(kScenarios / "large-611.plist");
  ASSERT_TRUE(large.ok());
  EXPECT_EQ(large->inks.size(), 11u);
  EXPECT_EQ(large->feeders.size(), 3u);
  EXPECT_EQ(large->settings.size(), 15u);
}

// A feeder's bin is the printer's keyword (the input-bin table's
// "inputbin_p1"); it is a component of the control channel's
// "feeder.<bin>.len" paths, so "." and blanks are refused.
TEST(SampleScenarios, FeederBinsAreThePrintersKeywords) {
  struct Case {
    const char* bin;
    bool loads;
  };
  for (const Case& c : {Case{"inputbin_p1", true}, Case{"roll-auto", true}, Case{"Tray1", true},
                        Case{"feeder.1", false}, Case{"Roll 1", false}, Case{"", false}}) {
    // The feeder's bin is the one entry given, so whether the scenario loads depends on the bin
    // alone.
    const platform::Dictionary scenario{
        {"Feeders", platform::Array{platform::Dictionary{{"Bin", c.bin}}}}};
    EXPECT_EQ(scenarioFromValue(scenario, kScenarios).ok(), c.loads) << c.bin;
  }
}

// A battery's state stands in a reason keyword ([A-Za-z0-9-]) and its
// level is a percentage; model-462.plist's battery is charging at 75 %.
TEST(SampleScenarios, ABatteryHasAStateWordAndAPercentage) {
  struct Case {
    const char* state;
    int level;
    bool loads;
  };
  // Both ends of the range, 0 and 100, are accepted, while -1 and 101 just outside it are not. The
  // states "", "on battery" and "low.1" are refused at a valid level, so it is the word that fails
  // there.
  for (const Case& c : {Case{"charging", 75, true}, Case{"ac", 100, true}, Case{"low", 0, true},
                        Case{"", 50, false}, Case{"on battery", 50, false},
                        Case{"low.1", 50, false}, Case{"low", 101, false},
                        Case{"low", -1, false}}) {
    const platform::Dictionary scenario{
        {"Battery", platform::Dictionary{{"State", c.state}, {"Level", c.level}}}};
    EXPECT_EQ(scenarioFromValue(scenario, kScenarios).ok(), c.loads) << c.state << " " << c.level;
  }
  auto model462 = loadScenario(kScenarios / "model-462.plist");
  ASSERT_TRUE(model462.ok()) << model462.message();
  ASSERT_TRUE(model462->battery.has_value());
  EXPECT_EQ(model462->battery->state, "charging");
  EXPECT_EQ(model462->battery->level, 75);
}

// model-611.plist serves the media its database has beyond the installed
// one from the files beside it, byte for byte; a file that is not there
// makes the scenario fail to load.
TEST(SampleScenarios, ResourcesMayBeFilesBesideTheScenario) {
  auto scenario = loadScenario(kScenarios / "model-611.plist");
  ASSERT_TRUE(scenario.ok()) << scenario.message();
  const fs::path media = kScenarios / "media/model-611";
  // Opened as binary so that the comparison covers the exact bytes of the file.
  const auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string canvas = "custom-media-type-kelvo-0e0e0e0e-0000-4001-8000-00000000c0de";
  struct Served {
    const char* format;
    const char* iccName;
    fs::path file;
  };
  for (const Served& s :
       {Served{"mdx1", "", media / "0e0e0e0e-0000-4001-8000-00000000c0de.mdx"},
        Served{"media_name", "", media / "0e0e0e0e-0000-4001-8000-00000000c0de.mdn"},
        Served{"icc_profile", "Sample611_Canvas.icc", media / "icc/Sample611_Canvas.icc"}}) {
    // The format alone would not be enough, as several media can share it. The paper type and the
    // profile name must match too, and the two entries without a profile expect an empty name.
    const auto found = std::find_if(
        scenario->resources.begin(), scenario->resources.end(), [&](const Resource& r) {
          return r.format == s.format && r.customPaperType == canvas && r.iccName == s.iccName;
        });
    // Has to stop the test, because the next lines dereference the iterator.
    ASSERT_NE(found, scenario->resources.end()) << s.format;
    EXPECT_FALSE(found->data.empty()) << s.format;
    EXPECT_EQ(found->data, bytes(s.file)) << s.format;
  }
  // The path is relative, so it is looked up beside the scenarios in the folder passed as the
  // second argument.
  const platform::Dictionary missing{
      {"Resources", platform::Array{platform::Dictionary{{"Format", "mdx1"},
                                                         {"File", "media/no-such-file.mdx"}}}}};
  EXPECT_FALSE(scenarioFromValue(missing, kScenarios).ok());
}

TEST(Simulator, LinkGetsStatusPacketsAndAnswersAsInterpreterInput) {
  auto printer = startPrinter("model-611.plist");
  ASSERT_TRUE(printer);
  std::string answer;
  auto link = openLink(*printer, "LINK pipe " + printer->serial() + " test", &answer);
  ASSERT_TRUE(answer.starts_with("OK ")) << answer;
  auto kit = statuskit::Statuskit::initWithModelID(611);
  auto feed = [&](const std::string& bytes) {
    kit->setStatus(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  };
  // The first status packet may have come in with the OK line; without this step those bytes would
  // be lost to the interpreter.
  feed(link.takeBuffered());
  // One read may end in the middle of a packet, so bytes are fed until the interpreter knows a job
  // state. A read that brings nothing within five seconds fails the test.
  while (kit->jobState().isNull()) {
    auto bytes = link.readSome(5s);
    ASSERT_TRUE(bytes.ok() && !bytes->empty()) << bytes.message();
    feed(*bytes);
  }
  EXPECT_EQ(kit->jobState(), platform::Value(255));

  // The mark is set before the command is sent, so the event that the command causes comes after
  // it.
  ASSERT_TRUE(printer->mark());
  ASSERT_TRUE(link.sendAll(
      "<?xml version=\"1.0\"?><cmd xmlns:tolm=\"urn:x\"><tolm:contents><tolm:operation>StartJob"
      "</tolm:operation><tolm:param_set servicetype=\"maintenance\"/></tolm:contents></cmd>"));
  ASSERT_TRUE(printer->waitFor("ev=resp op=StartJob result=OK"));
  // The log shows that the answer was made, not that it has arrived, so the link is read until the
  // interpreter has it. Status packets in between are fed as well.
  while (kit->responseForCommand("StartJob").isNull()) {
    auto bytes = link.readSome(5s);
    ASSERT_TRUE(bytes.ok() && !bytes->empty()) << bytes.message();
    feed(*bytes);
  }
  EXPECT_EQ(kit->jobIDForCommand("StartJob"), platform::Value("00000101"));
  auto jobState = printer->ctl("GET job.state");
  EXPECT_TRUE(jobState.ok() && *jobState == "OK 1") << jobState.message();

  // A second client cannot take over the open job; a usb link is exclusive.
  std::string second;
  // The socket is kept in a named variable so that the link stays open; a temporary would close at
  // once, and the next usb hello might not find it busy.
  auto usb1 = openLink(*printer, "LINK usb " + printer->serial() + " a", &second);
  EXPECT_TRUE(second.starts_with("OK")) << second;
  auto usb2 = openLink(*printer, "LINK usb " + printer->serial() + " b", &second);
  EXPECT_EQ(second, "BUSY");
  // The serial is checked too: a hello for a printer with another serial gets ERR rather than
  // BUSY, even while the usb link is taken.
  auto wrong = openLink(*printer, "LINK usb NOSUCH c", &second);
  EXPECT_TRUE(second.starts_with("ERR")) << second;
}

TEST(Simulator, RawPortKeepsTheBytesAndPowerOffRefusesLinks) {
  auto printer = startPrinter("model-405.plist");
  ASSERT_TRUE(printer);
  ASSERT_TRUE(printer->mark());
  // 1007 bytes: a reset, a body of 1000 and five zeros, so both the event log and the saved input
  // have something to show.
  const std::string bytes = std::string("\x1b@", 2) + std::string(1000, 'R') + std::string(5, '\0');
  {
    // The socket lives in this inner block, and leaving the block closes it; that close is what
    // brings on the link-close event awaited below.
    auto raw = simwire::LineSocket::connect(printer->address(), printer->rawPort(), 5s);
    ASSERT_TRUE(raw.ok()) << raw.message();
    ASSERT_TRUE(raw->sendAll(bytes));
  }
  auto closed = printer->waitFor("ev=link-close");
  ASSERT_TRUE(closed.ok()) << closed.message();
  // The number follows "link=", five characters on from where it is found, and atoi stops at the
  // first character that is no digit.
  const int link = std::atoi(closed->substr(closed->find("link=") + 5).c_str());
  // The saved input must equal what was sent, zeros included, although the parser has also read
  // the reset out of it.
  EXPECT_EQ(printer->linkInput(link), bytes);
  const auto events = printer->events();
  EXPECT_NE(
      std::find_if(events.begin(), events.end(),
                   [](const std::string& e) { return e.find("ev=reset") != std::string::npos; }),
      events.end());

  // Switched off by a command, the printer answers it and then ends the link.
  std::string answer;
  auto netLink = openLink(*printer, "LINK net " + printer->serial() + " x", &answer);
  ASSERT_TRUE(answer.starts_with("OK")) << answer;
  ASSERT_TRUE(netLink.sendAll(
      "<?xml version=\"1.0\"?><cmd xmlns:tolm=\"urn:x\"><tolm:contents><tolm:operation>PowerOff"
      "</tolm:operation><tolm:param_set servicetype=\"device\"/></tolm:contents></cmd>"));
  auto statusKit = statuskit::Statuskit::initWithModelID(405);
  // Starts with whatever came in behind the hello's answer and feeds each piece before reading the
  // next, so the answer to PowerOff is not missed when the link closes right after it.
  for (std::string bytes = netLink.takeBuffered();;) {
    statusKit->setStatus(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    auto more = netLink.readSome(5s);
    ASSERT_TRUE(more.ok()) << more.message();
    if (more->empty()) break;  // the printer closed the link
    bytes = *more;
  }
  EXPECT_EQ(statusKit->responseForCommand("PowerOff"), platform::Value("OK"));
  auto refused = openLink(*printer, "LINK net " + printer->serial() + " x", &answer);
  // A switched-off printer still accepts the connection and says OFF. The raw port has no hello to
  // answer, so there the client sees an empty read.
  EXPECT_EQ(answer, "OFF");
  auto raw = simwire::LineSocket::connect(printer->address(), printer->rawPort(), 5s);
  ASSERT_TRUE(raw.ok());
  auto nothing = raw->readSome(5s);
  EXPECT_TRUE(nothing.ok() && nothing->empty()) << "the raw port closes at once";
  ASSERT_TRUE(printer->ctl("POWER on"));
  // A word other than a known power state is refused, not taken for on or off.
  EXPECT_FALSE(printer->ctl("POWER dim"));
}

TEST(Simulator, ControlChannelAnswersSidebandRequests) {
  auto printer = startPrinter("model-611.plist");
  ASSERT_TRUE(printer);
  struct Case {
    std::string line;
    bool ok;
  };
  // The lines run in this order on one printer, and what they set remains: after the loop the cyan
  // level is 3 and error 4100 is active. An error needs its sign, a result count must be a number,
  // and an ink that the printer lacks can't be set.
  const Case cases[] = {
      {"DEVICEID", true},
      {"STATE", true},
      {"BIDI", true},
      {"SNMP .1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1", true},
      {"SNMP .1.2.3", false},
      {"SET ink.C.level 3", true},
      {"SET ink.Q.level 3", false},
      {"ERROR +4100", true},
      {"ERROR 4100", false},
      {"NEXT StartJob Busy 2", true},
      {"NEXT StartJob Busy x", false},
      {"SOFTRESET 99", false},
      {"SYNC 99", true},
      {"FROB", false},
  };
  for (const auto& c : cases) {
    auto reply = printer->ctl(c.line);
    EXPECT_EQ(reply.ok(), c.ok) << c.line << ": " << (reply ? *reply : reply.message());
  }
  auto state = printer->ctl("STATE");
  ASSERT_TRUE(state.ok());
  // The three characters cut off are "OK "; the rest is the packet in hexadecimal.
  const auto packet = simwire::hexDecode(state->substr(3));
  ASSERT_TRUE(packet);
  // Two bytes stand before the fields and are skipped.
  const auto fields = simwire::parseVstcFields(packet->substr(2));
  EXPECT_EQ(simwire::findVstcField(fields, "ERR"), "4100");
  EXPECT_NE(simwire::findVstcField(fields, "INK").value_or("").find("C,3,"), std::string::npos);
  auto bidi = printer->ctl("BIDI");
  ASSERT_TRUE(bidi.ok());
  // The 388-byte session record takes 776 hexadecimal digits, and "OK " makes it 779 characters.
  EXPECT_EQ(bidi->size(), 3 + 2 * 388u);
}

TEST(Simulator, RulesRunControlLinesAndDeltaPacketsMergeToTheFullPicture) {
  char pattern[] = "/tmp/printersim-rules.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path scenarioFile = fs::path(pattern) / "rules.plist";
  // Rules tie a log event to control lines: when StartJob is answered, the printer raises error
  // 4321 on itself. The status period of 50 ms keeps the test short, and RULES1 is the serial that
  // the hello must name.
  platform::Dictionary scenario{
      {"Model", platform::Dictionary{{"ID", 611}, {"Name", "KLV-S1000 Pro"}, {"Serial", "RULES1"}}},
      {"Inks", platform::Array{platform::Dictionary{{"Color", "C"}, {"Level", 50}}}},
      {"DeltaPackets", true},
      {"Timing", platform::Dictionary{{"StatusPeriodMs", 50}}},
      {"Rules", platform::Array{platform::Dictionary{{"When", "ev=resp op=StartJob"},
                                                     {"Then", platform::Array{"ERROR +4321"}}}}}};
  ASSERT_TRUE(platform::writePropertyListFile(scenarioFile, scenario));
  auto started = suitetest::SimPrinter::start(scenarioFile);
  ASSERT_TRUE(started.ok()) << started.message();
  // A reference into started, which stays the owner; it must not be used after the reset at the
  // end.
  auto& printer = **started;

  std::string answer;
  auto link = openLink(printer, "LINK net RULES1 test", &answer);
  ASSERT_TRUE(answer.starts_with("OK ")) << answer;
  simwire::VstcStreamReader packets;
  auto kit = statuskit::Statuskit::initWithModelID(611);
  std::vector<std::string> bodies;
  // Gives the same bytes to the interpreter and to the packet reader, so the test can compare what
  // the packets contain with what the interpreter has concluded. Buffered bytes go first, and a
  // new read is made if there are none.
  auto readPackets = [&] {
    std::string bytes = link.takeBuffered();
    if (bytes.empty()) {
      auto more = link.readSome(5s);
      ASSERT_TRUE(more.ok() && !more->empty()) << more.message();
      bytes = *more;
    }
    kit->setStatus(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    for (auto& body : packets.feed(bytes)) bodies.push_back(body);
  };
  while (bodies.empty()) readPackets();
  // A client that has just connected knows nothing yet, so its first packet has to include the
  // ink.
  EXPECT_NE(bodies.front().find("INK:"), std::string::npos) << "the first packet is full";

  ASSERT_TRUE(printer.mark());
  ASSERT_TRUE(link.sendAll(
      "<?xml version=\"1.0\"?><cmd xmlns:tolm=\"urn:x\"><tolm:contents><tolm:operation>StartJob"
      "</tolm:operation><tolm:param_set servicetype=\"maintenance\"/></tolm:contents></cmd>"));
  ASSERT_TRUE(printer.waitFor("ev=rule line=\"ERROR +4321\""));
  // Packets from here on are expected to be deltas. The ink level has not changed since the first
  // packet, so INK must be missing from them.
  const std::size_t before = bodies.size();
  while (kit->activeErrorCodes() != platform::Value(platform::Array{4321})) readPackets();
  // Packets after the first carry only what changed, yet the interpreter
  // still knows everything.
  for (std::size_t i = before; i < bodies.size(); ++i)
    EXPECT_EQ(bodies[i].find("INK:"), std::string::npos) << bodies[i];
  // The job and printer states are still known after packets that carry just the changes, which
  // shows that the interpreter merges them with what it had.
  EXPECT_EQ(kit->jobState(), platform::Value(1));
  EXPECT_EQ(kit->printerState(), platform::Value(1));
  // The simulator is stopped before its folder goes, since its scenario file is in there.
  started->reset();
  fs::remove_all(pattern);
}

TEST(Simulator, StoppingByProcessIdTakesItOffTheBus) {
  auto printer = startPrinter("model-352.plist");
  ASSERT_TRUE(printer);
  EXPECT_TRUE(simwire::findBySerial(printer->busFolder(), printer->serial()));
  // The socket address has to use the port this process really got, while the usb address
  // identifies the printer by its serial.
  EXPECT_EQ(printer->deviceURI("socket"),
            "socket://127.0.0.1:" + std::to_string(printer->rawPort()));
  EXPECT_EQ(printer->deviceURI("usb"), "usb://Kelvo/KLV-L6200?serial=SIM352A");
  ASSERT_TRUE(printer->stop());
  // Stopping must also remove the bus entry, or a later search by serial would find a printer that
  // no longer runs.
  EXPECT_FALSE(simwire::findBySerial(printer->busFolder(), printer->serial()));
}

}  // namespace
}  // namespace printersim
