/*
 * Feeds hand-built printer bytes to a Statuskit object and checks what its getters answer. Status
 * reaches the kit through setStatus() in two forms, length-prefixed packets of "KEY:value;" fields
 * and XML answer documents, while the device ID goes through setDeviceID(). The helpers build
 * these bytes, and the tests then split, repeat or damage them. The kit keeps state between feeds,
 * so in tests with several steps the order of the calls matters, and table-driven tests make a new
 * kit for each case.
 */
#include "statuskit/Statuskit.h"

#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <string>

namespace statuskit {
namespace {
using platform::Value;

const std::string kNs = "http://example.invalid/ns/cmd/2008/07/common/";
const std::string kNsv = "http://example.invalid/ns/cmd/2008/07/kelvo/";

// A packet written out by hand: length word, then fields.
std::string packet(const std::string& fields) {
  // The length word counts itself and is written high byte first: "STS:1;" has 6 bytes, so total
  // is 8 and the packet starts with 0x00 0x08. Two bytes hold at most 65535, which leaves 65533
  // bytes for the fields.
  const std::size_t total = fields.size() + 2;
  return std::string{static_cast<char>(total >> 8), static_cast<char>(total & 0xff)} + fields;
}

// The root element declares both namespace prefixes, so the pieces made by contents() can use
// tolm: and vkl: without declaring them again. Several of them can be joined in one document.
std::string answer(const std::string& contents) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd xmlns:tolm=\"" + kNs + "\" xmlns:vkl=\"" +
         kNsv + "\">" + contents + "</cmd>";
}

// One operation's answer. The text given as op is the name under which the tests later ask for the
// result, and params is inserted as raw XML, so it must be well formed.
std::string contents(const std::string& op, const std::string& result, const std::string& params) {
  return "<tolm:contents><tolm:operation>" + op + "</tolm:operation><tolm:result>" + result +
         "</tolm:result><tolm:param_set servicetype=\"print\">" + params +
         "</tolm:param_set></tolm:contents>";
}

// Passes the size explicitly because the bytes hold NULs: the length word of a short packet
// already starts with one.
void feed(Statuskit& kit, const std::string& bytes) {
  kit.setStatus(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void feedDeviceId(Statuskit& kit, const std::string& form) {
  kit.setDeviceID(reinterpret_cast<const std::uint8_t*>(form.data()), form.size());
}

TEST(StatuskitDeviceId, FieldsComeFromThePrefixedText) {
  auto kit = Statuskit::initWithModelID(611);
  EXPECT_FALSE(kit->isDeviceIDInfoAvailable());
  const std::string text =
      "MFG:Kelvo;MDL:KLV-S1000 Pro;CMD:TOLM,NMMP;SN:SN611A;PDR:3;HRI:EU;SOJ:TOLM,NMMP;";
  // The prefix counts its own two bytes as well. The text has 79 bytes, so the low byte is 81 and
  // the high byte can stay 0.
  feedDeviceId(*kit, std::string{0, static_cast<char>(text.size() + 2)} + text);
  EXPECT_TRUE(kit->isDeviceIDInfoAvailable());
  EXPECT_EQ(kit->pdr(), Value(3));
  // The two letters are packed into one number, first letter high: 'E' is 0x45 and 'U' is 0x55,
  // giving 0x4555.
  EXPECT_EQ(kit->hri(), Value(0x4555));
  EXPECT_EQ(kit->printerSerialNumber(), Value("SN611A"));
  EXPECT_EQ(kit->soj(), Value(platform::Array{"TOLM", "NMMP"}));
}

TEST(StatuskitDeviceId, PrefixAndLengthBoundTheText) {
  struct Case {
    const char* name;
    std::string form;
    bool available;
  };
  // The forms contain NUL bytes, so each is built with an explicit length; without it the string
  // would end at the first NUL. In the first case 0x000d is 13, less 2 for the prefix leaves 11
  // bytes, "MFG:K;MDL:M", which is enough for the model without its closing semicolon. In the
  // second the prefix claims 1024 bytes and the text ends with the bytes that are there.
  const Case cases[] = {
      // The prefix says 11 bytes of text; the serial behind them is not read.
      {"prefix shorter than the bytes", std::string("\x00\x0dMFG:K;MDL:M;SN:X;", 19), true},
      {"prefix longer than the bytes", std::string("\x04\x00MFG:K;MDL:M;", 14), true},
      {"cut before the model", std::string("\x00\x10MFG:K;MD", 10), false},
      {"one byte", std::string("\x00", 1), false},
  };
  for (const auto& c : cases) {
    auto kit = Statuskit::initWithModelID(611);
    feedDeviceId(*kit, c.form);
    EXPECT_EQ(kit->isDeviceIDInfoAvailable(), c.available) << c.name;
    EXPECT_TRUE(kit->printerSerialNumber().isNull()) << c.name;
  }
}

// The second packet changes JST from 1 to 4 and STS from 1 to 0 and adds RGR. PGI, RDY, QUE and
// HDD appear just in the first packet, so their checks show that a later packet merges into the
// snapshot and does not replace it.
TEST(StatuskitStatus, PacketsSplitAtAnyByteMergeIntoOneSnapshot) {
  const std::string stream =
      packet("STS:1;JST:1;PGI:3,2;RDY:1;QUE:1;HDD:1,0;ERR:;") + packet("JST:4;STS:0;RGR:2;");
  // Both ends are included, so one of the two feeds is empty at cut 0 and at cut stream.size().
  // The cuts between them fall inside length words, inside fields and between the packets.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    auto kit = Statuskit::initWithModelID(352);
    feed(*kit, stream.substr(0, cut));
    feed(*kit, stream.substr(cut));
    // Stops at the first bad cut, so one fault in joining does not repeat its failures for all
    // later cuts.
    ASSERT_EQ(kit->jobState(), Value(4)) << "cut at " << cut;
    EXPECT_EQ(kit->printerState(), Value(0));
    EXPECT_EQ(kit->regiRequest(), Value(2));
    EXPECT_EQ(kit->pageInfo(), Value(platform::Dictionary{{kStatuskitPageInfoCurrent, 3},
                                                          {kStatuskitPageInfoCompleted, 2}}));
    EXPECT_EQ(kit->isPrinterReadyForMode(255), 1);
    EXPECT_TRUE(kit->printerHasJobQueue());
    // Having disk information and having a disk are separate answers: HDD:1,0 is reported, yet
    // says that none is available.
    EXPECT_TRUE(kit->isHddInfoAvailable());
    EXPECT_FALSE(kit->isHddAvailable());
  }
}

TEST(StatuskitStatus, UnreportedFieldsAreNullAndGarbageChangesNothing) {
  auto kit = Statuskit::initWithModelID(352);
  // Taken as a length word, 0xff 0xfe would announce 65534 bytes. The packet fed next must still
  // be read, so the kit may not wait for that many.
  feed(*kit, std::string("\xff\xfe garbage \x00", 12));
  // PGI:x is malformed and gives null by itself, while STS and ERR from the same packet are kept.
  feed(*kit, packet("STS:16;ERR:1234/5678;PGI:x;"));
  EXPECT_EQ(kit->printerState(), Value(16));
  EXPECT_TRUE(kit->jobState().isNull());
  EXPECT_TRUE(kit->pageInfo().isNull());
  EXPECT_EQ(kit->activeErrorCodes(), Value(platform::Array{1234, 5678}));
  // Without an RDY field the answer is 0, not null as for the other unreported values.
  EXPECT_EQ(kit->isPrinterReadyForMode(255), 0);
}

TEST(StatuskitSupplies, InksWasteInksSettingsAndFeedersAsReported) {
  auto kit = Statuskit::initWithModelID(611);
  // Components are split before they are percent-decoded. PK%2C1 therefore stays one component and
  // becomes "PK,1", and T01%2FK becomes "T01/K" without starting a new entry at the slash.
  feed(*kit, packet("INK:C,80,0,10,00FFFF,T01C,none/PK%2C1,12,2,15,000000+202020,T01%2FK,ink-low;"
                    "WST:20,0,808080,WT-01,waste-near-full;"
                    "MST:B=30,J=3,KS=22%3A00,KE=06:00,H=x;"
                    "MED:Roll1,,glossy,Roll_610,1,4500000,61000,0/Tray2,c1,plain,A4,0,0,21000,1;"
                    "BAT:charging,75;"));
  const std::string prefix = SUITE_VENDOR_PREFIX;
  // The first ink's message is "none", so its dictionary has no message key at all. The second's
  // "ink-low" gains the vendor prefix and the ending "-warning". The colour "000000+202020"
  // becomes an array of two, and a single colour is still an array of one.
  const Value expectedInks(platform::Array{
      platform::Dictionary{{kStatuskitInkInfoColor, "C"},
                           {kStatuskitInkInfoLevel, 80},
                           {kStatuskitInkInfoIcon, 0},
                           {kStatuskitInkInfoLowerThreshold, 10},
                           {kStatuskitInkInfoRGB, platform::Array{"00FFFF"}},
                           {kStatuskitInkInfoModel, "T01C"}},
      platform::Dictionary{{kStatuskitInkInfoColor, "PK,1"},
                           {kStatuskitInkInfoLevel, 12},
                           {kStatuskitInkInfoIcon, 2},
                           {kStatuskitInkInfoLowerThreshold, 15},
                           {kStatuskitInkInfoRGB, platform::Array{"000000", "202020"}},
                           {kStatuskitInkInfoModel, "T01/K"},
                           {kStatuskitInkInfoMessage, prefix + "-ink-low-warning"}}});
  EXPECT_EQ(kit->inkInfo(), expectedInks);
  EXPECT_EQ(kit->wasteInkInfo(),
            Value(platform::Array{platform::Dictionary{
                {kStatuskitWasteInkInfoLevel, 20},
                {kStatuskitWasteInkInfoIcon, 0},
                {kStatuskitWasteInkInfoRGB, platform::Array{"808080"}},
                {kStatuskitWasteInkInfoModel, "WT-01"},
                {kStatuskitWasteInkInfoMessage, prefix + "-waste-near-full-warning"}}}));
  // In the printer's order; the silent hours stay text, other settings are
  // numbers where the printer sent numbers.
  const Value settings = kit->maintenanceSettingInfo();
  ASSERT_TRUE(settings.isDictionary());
  std::string order;
  // Walks the dictionary itself, because comparing single keys would not show whether the
  // printer's order was kept.
  for (const auto& [key, value] : *settings.asDictionary()) order += key + " ";
  EXPECT_EQ(order, "B J KS KE H ");
  EXPECT_EQ(settings["B"], Value(30));
  EXPECT_EQ(settings["KS"], Value("22:00"));
  EXPECT_EQ(settings["H"], Value("x"));
  const Value media = kit->mediaInfo();
  ASSERT_EQ(media.asArray()->size(), 2u);
  EXPECT_EQ(media[0][kStatuskitMediaInfoPhysicalInputbin], Value("Roll1"));
  // An empty component is an empty text, not null, and it does not shift the components after it.
  EXPECT_EQ(media[0][kStatuskitMediaInfoCurrentCustomPapertype], Value(""));
  EXPECT_EQ(media[0][kStatuskitMediaInfoCurrentpapersize], Value("Roll_610"));
  EXPECT_EQ(media[0][kStatuskitMediaInfoLingerLength], Value(4500000));
  EXPECT_EQ(media[0][kZEPStatusMediaInfoIsOptionBin], Value(0));
  EXPECT_EQ(media[1][kStatuskitMediaInfoCurrentCustomPapertype], Value("c1"));
  EXPECT_EQ(media[1][kStatuskitMediaInfoCurrentPapersizeWidth], Value(21000));
  EXPECT_EQ(media[1][kZEPStatusMediaInfoIsOptionBin], Value(1));
  EXPECT_EQ(kit->batteryInfo(),
            Value(platform::Dictionary{{kStatuskitBatteryInfoState, "charging"},
                                       {kStatuskitBatteryInfoLevel, 75}}));
}

// One bad component spoils the whole field. In the second INK case the first ink is complete, but
// the level "x" of the second makes the answer null instead of a list with one ink.
TEST(StatuskitSupplies, MalformedFieldsAnswerNullNeverPartOfAnEntry) {
  struct Case {
    const char* fields;
    Value (Statuskit::*getter)() const;
  };
  // Each row names the getter to ask. The last row feeds a good INK field and asks for the
  // battery, so a field that was never sent gives the same null as a malformed one.
  const Case cases[] = {
      {"INK:C,80,0,10,00FFFF,T01C;", &Statuskit::inkInfo},  // a component short
      {"INK:C,80,0,10,00FFFF,T01C,none/C,x,0,1,0,M,none;", &Statuskit::inkInfo},  // level
      {"INK:;", &Statuskit::inkInfo},
      {"WST:20,0,808080,WT-01,none,extra;", &Statuskit::wasteInkInfo},
      {"MST:B30;", &Statuskit::maintenanceSettingInfo},
      {"MST:=1;", &Statuskit::maintenanceSettingInfo},
      {"MED:Roll1,,glossy,Roll_610,1,45x,61000,0;", &Statuskit::mediaInfo},
      {"MED:Roll1//Tray1;", &Statuskit::mediaInfo},
      {"BAT:charging;", &Statuskit::batteryInfo},  // no level
      {"BAT:low,x;", &Statuskit::batteryInfo},
      {"BAT:,50;", &Statuskit::batteryInfo},
      {"INK:C,80,0,10,00FFFF,T01C,none;", &Statuskit::batteryInfo},  // a printer without one
  };
  for (const auto& c : cases) {
    auto kit = Statuskit::initWithModelID(611);
    feed(*kit, packet(c.fields));
    // The inner parentheses are needed because a call binds tighter than the .* operator.
    EXPECT_TRUE(((*kit).*c.getter)().isNull()) << c.fields;
  }
}

TEST(StatuskitErrors, FirstActiveErrorElseTheJobTypesMessageElseNull) {
  const std::string prefix = SUITE_VENDOR_PREFIX;
  auto kit = Statuskit::initWithModelID(611);
  EXPECT_TRUE(kit->errorInfo().isNull());
  // With no active error the job type supplies the message, and event code and state are both 0.
  kit->setJobType(16);
  EXPECT_EQ(kit->errorInfo(),
            Value(platform::Dictionary{{kStatuskitErrorInfoEventCode, 0},
                                       {kStatuskitErrorInfoState, 0},
                                       {kStatuskitErrorInfoMessage, "Cleaning the print head."}}));
  // Job type 165 is the saves to the queue (PPD update, keywords, account
  // IDs); the ink counter reset is 48.
  kit->setJobType(165);
  EXPECT_EQ(kit->errorInfo()[kStatuskitErrorInfoMessage], Value("Saving settings to the queue."));
  // Type 15 has no message. It stays set for the rest of the test, so the last check can expect
  // null once the errors are cleared.
  kit->setJobType(15);
  EXPECT_TRUE(kit->errorInfo().isNull());

  // The codes are sent out of numeric order: state 2 in the answer shows that the first listed
  // error is taken, not the lowest.
  feed(*kit, packet("ERR:2/1;"));
  const Value jam = kit->errorInfo();
  EXPECT_EQ(jam[kStatuskitErrorInfoEventCode], Value(1));
  EXPECT_EQ(jam[kStatuskitErrorInfoState], Value(2));
  EXPECT_EQ(jam[kStatuskitErrorInfoStdReasons], Value(platform::Array{"media-jam-error"}));
  EXPECT_EQ(jam[kStatuskitErrorInfoReasons], Value(platform::Array{prefix + "-paper-jam-error"}));
  EXPECT_EQ(jam[kZEPStatusErrorInfoReasons], jam[kStatuskitErrorInfoReasons]);

  // A warning sets reasons (event code 2); a code the table lacks still stops.
  feed(*kit, packet("ERR:6;"));
  EXPECT_EQ(kit->errorInfo()[kStatuskitErrorInfoEventCode], Value(2));
  feed(*kit, packet("ERR:9999;"));
  EXPECT_EQ(kit->errorInfo()[kStatuskitErrorInfoEventCode], Value(1));
  EXPECT_EQ(kit->errorInfo()[kStatuskitErrorInfoState], Value(9999));
  // An empty ERR field clears the errors, whereas a packet without the field would leave them as
  // they were.
  feed(*kit, packet("ERR:;"));
  EXPECT_TRUE(kit->errorInfo().isNull());
}

TEST(StatuskitErrors, ModuleStatusesOfTheLibraryAreErrors) {
  auto kit = Statuskit::initWithModelID(611);
  // No packet is fed here: the codes go straight to the lookup, so the answers do not depend on
  // any active error.
  for (int code : {768, 774, 785, 25, 24, 787}) {
    const Value info = kit->driverErrorInfoForCode(code);
    EXPECT_EQ(info[kStatuskitErrorInfoEventCode], Value(1)) << code;
    EXPECT_EQ(info[kStatuskitErrorInfoState], Value(code)) << code;
    EXPECT_FALSE(info[kStatuskitErrorInfoMessage].stringValue().empty()) << code;
  }
  EXPECT_EQ(kit->driverErrorInfoForCode(768)[kStatuskitErrorInfoMessage],
            Value("The printer is not responding."));
  // Zero and a code outside the table give null here, unlike an unknown code in an ERR field,
  // which still answers as a stop.
  EXPECT_TRUE(kit->driverErrorInfoForCode(0).isNull());
  EXPECT_TRUE(kit->driverErrorInfoForCode(-30000).isNull());
}

TEST(StatuskitAnswers, EmbeddedAnswerIsStoredOnceAndRepeatsAreIgnored) {
  auto kit = Statuskit::initWithModelID(611);
  const std::string document =
      answer(contents("StartJob", "OK", "<tolm:jobID>00000101</tolm:jobID>"));
  // base64 of the document, made by hand here with the standard alphabet.
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string encoded;
  for (std::size_t i = 0; i < document.size(); i += 3) {
    // Three bytes make 24 bits, read as four 6-bit digits: "hel" is 0x68656C, giving 26, 6, 21 and
    // 44, or "aGVs". The cast to unsigned char keeps a byte above 0x7F from being sign-extended
    // over its neighbours. At the end of the document, missing bytes count as zero bits and their
    // digits become '='.
    std::uint32_t chunk = static_cast<unsigned char>(document[i]) << 16;
    if (i + 1 < document.size()) chunk |= static_cast<unsigned char>(document[i + 1]) << 8;
    if (i + 2 < document.size()) chunk |= static_cast<unsigned char>(document[i + 2]);
    encoded += kAlphabet[(chunk >> 18) & 63];
    encoded += kAlphabet[(chunk >> 12) & 63];
    encoded += i + 1 < document.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
    encoded += i + 2 < document.size() ? kAlphabet[chunk & 63] : '=';
  }
  // The base64 alphabet has no semicolon, so the encoded document cannot end the field early.
  const std::string xrs = packet("XRS:7," + encoded + ";");
  feed(*kit, xrs);
  EXPECT_EQ(kit->responseForCommand("StartJob"), Value("OK"));
  EXPECT_EQ(kit->jobIDForCommand("StartJob"), Value("00000101"));
  const Value raw = kit->xmlDataOfTolmResponse("StartJob");
  // Must hold before the next line, which dereferences asData().
  ASSERT_TRUE(raw.isData());
  EXPECT_EQ(std::string(raw.asData()->begin(), raw.asData()->end()), document);

  // Removing the stored answer first makes the repeat visible: if the second feed were processed,
  // "OK" would be back.
  kit->removeTolmResponseForCommand("StartJob");
  feed(*kit, xrs);  // the same packet again: already delivered
  EXPECT_TRUE(kit->responseForCommand("StartJob").isNull());
}

TEST(StatuskitAnswers, DocumentInPiecesWithFieldsAndData) {
  auto kit = Statuskit::initWithModelID(611);
  // Set first so that the end of the test can show it outlives the removal of an answer.
  feedDeviceId(*kit, std::string("\x00\x0dMFG:K;MDL:M;", 15));
  // The status fields inside the GetStatus answer are read like those of a packet, so JST:4 sets
  // the job state. The base64 of the ReceiveData answer is broken by a newline, which decoding has
  // to skip to give "hello".
  const std::string document =
      answer(contents("GetStatus", "OK", "<vkl:fields>STS:1;JST:4;</vkl:fields>") +
             contents("ReceiveData", "OK",
                      "<tolm:jobID>00000102</tolm:jobID><vkl:data>aGVs\nbG8=</vkl:data>"
                      "<vkl:more>1</vkl:more>"));
  // Pieces of 17 bytes cut through tags and text alike, and substr() shortens the last one. No
  // length word precedes them, so the kit has to find the document's end by itself.
  for (std::size_t at = 0; at < document.size(); at += 17) feed(*kit, document.substr(at, 17));
  EXPECT_EQ(kit->responseForCommand("GetStatus"), Value("OK"));
  EXPECT_EQ(kit->jobState(), Value(4));
  EXPECT_EQ(kit->contentsOfTolmReceiveDataResponse("ReceiveData"),
            Value(platform::Data{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_TRUE(kit->isMoreDataOfTolmReceiveDataResponse("ReceiveData"));

  // Forgetting GetStatus forgets the job state with it, not the device ID.
  kit->removeTolmResponseForCommand("GetStatus");
  EXPECT_TRUE(kit->jobState().isNull());
  EXPECT_TRUE(kit->isDeviceIDInfoAvailable());
  EXPECT_EQ(kit->responseForCommand("ReceiveData"), Value("OK"));
  kit->clearTolmResponse();
  EXPECT_TRUE(kit->responseForCommand("ReceiveData").isNull());
}

TEST(StatuskitAnswers, BrokenDocumentIsDroppedAndPacketsAfterItAreRead) {
  auto kit = Statuskit::initWithModelID(611);
  // The contents element is never closed, so the document is not well formed. The packet follows
  // in the same feed, which means reading must resume right behind the broken document.
  feed(*kit, "<?xml version=\"1.0\"?><cmd><tolm:contents></cmd>\n" + packet("STS:1;"));
  EXPECT_TRUE(kit->responseForCommand("").isNull());
  EXPECT_EQ(kit->printerState(), Value(1));
}

}  // namespace
}  // namespace statuskit
