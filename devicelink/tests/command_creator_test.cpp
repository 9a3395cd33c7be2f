// The command creator over the real Commandforge2 bundle: the framed-text
// frame around maintenance and setting commands, Printercore's blocks and
// when each is sent, the XML streams, resource formats, custom settings, and
// a creator without its plug-in.
#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQCommandCreator.h>
#include <devicelink/VQUtilityControlInfo.h>
#include <gtest/gtest.h>
#include <platform/core/system.h>
#include <printercore/control_commands.h>
#include <printercore/settings.h>
#include <printercore/utils.h>
#include <suitetest/fixture_files.h>
#include <suitetest/scoped_environment.h>
#include <suitetest/temp_root.h>

#include <cstdlib>
#include <string>

namespace devicelink {
namespace {

using Bytes = CommandBytes;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

const Bytes kEmulation{0x1B, 0x40};
// Seven fixed bytes, then the text line with its newline. The tests compare whole streams, so one
// byte more or less here fails them.
const Bytes kStart = [] {
  Bytes start{0x1B, 0x5B, 0x4B, 0x02, 0x00, 0x00, 0x1F};
  const Bytes tail = bytesOf("QKLSTART\n");
  start.insert(start.end(), tail.begin(), tail.end());
  return start;
}();
const Bytes kEnd = bytesOf("QKLEND\n");
const Bytes kControlMode = bytesOf("CONTROLMODE=COMMON\n");

// Strings the parts together in the order given, with nothing between them, so an expected stream
// also pins the order of its blocks.
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Turns an absent stream into a visible marker, so a search in it fails with a readable message
// instead of reading an empty optional. An empty stream stays an empty string and is not mistaken
// for an absent one.
std::string textOf(const std::optional<Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<nothing>");
}

// Sets up creators for a model and builds the Printercore blocks that their streams are compared
// with.
class CommandCreatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock block is generated twice, once by the creator and once by clockBlock() for the
    // comparison. With time standing still the two cannot differ by a second.
    previousClock_ = printercore::setWallClock([] { return std::time_t{1797235200}; });
  }
  void TearDown() override {
    // Clock and system version outlive a single test, so both are put back here, where it also
    // happens after a failed assertion.
    printercore::setWallClock(previousClock_);
    platform::resetOSVersion();
  }

  // A creator for the model, with switches {"0": switches}.
  std::shared_ptr<VQCommandCreator> creator(std::int16_t modelID, const char* jobType,
                                            platform::Dictionary switches = {},
                                            const char* uri = "usb://Kelvo/KLV-P1000?serial=A1") {
    auto info = std::make_shared<VQUtilityControlInfo>(
        platform::Dictionary{{"0", platform::Value(std::move(switches))}}, modelID);
    // The command type follows the control info, so model and switches together decide between
    // framed text and XML; a test never names the type itself.
    auto made = VQCommandCreator::initWithModelID(
        modelID, uri, jobType, info->commandIsTOLM() ? kCommandTypeTOLM : kCommandTypeQKL,
        COMMANDFORGE_BUILD_BUNDLE);
    made->setControlInfo(info);
    // The service most tests need; the resource test replaces it afterwards.
    made->setService("maintenance");
    return made;
  }

  // Calls the same Printercore generator instead of spelling out the bytes. The generator
  // allocates the buffer, so it is copied first and then released with std::free.
  static Bytes clockBlock() {
    unsigned char* buffer = nullptr;
    std::uint8_t length = 0;
    QKUtilsGenerateQKL_SetLocalTime(&buffer, &length);
    Bytes block(buffer, buffer + length);
    std::free(buffer);
    return block;
  }

  // A complete frame of its own, with start and end, that goes before the command's frame and not
  // inside it.
  static Bytes silentBlock(bool on) {
    return join({kStart, kControlMode, bytesOf(on ? "SETSILENT=ON\n" : "SETSILENT=OFF\n"), kEnd});
  }

  suitetest::TempRoot root_;
  printercore::WallClock previousClock_;
};

TEST_F(CommandCreatorTest, FramedTextMaintenanceIsResetClockStartCommandEnd) {
  const auto made = creator(405, kJobTypePrinterController);
  ASSERT_TRUE(made->hasPlugin());
  made->setCommand(ZEPUtilityCleaning, {});
  // The job ID passed in appears nowhere in the expected framed text, unlike in the XML streams
  // further down.
  EXPECT_EQ(made->maintenance("00000007"),
            join({kEmulation, clockBlock(), kStart, bytesOf("CLEAN=NORMAL,ALL\n"), kEnd}));

  // A function without a command leaves the frame empty after the blocks.
  made->setCommand("ZEPUtilityNoSuchThing", {});
  EXPECT_EQ(made->maintenance(nullptr), join({kEmulation, clockBlock(), kStart, kEnd}));
}

TEST_F(CommandCreatorTest, FramedTextSettingHasTheControlModeLineAfterTheStart) {
  const auto made = creator(405, kJobTypePrinterController);
  // The paper gap "2" comes out as the word WIDE, while the dry level "3" stays a digit.
  made->setCommand(
      ZEPUtilitySetCustomSettings,
      {{ZEPUtilitySetPaperGap, "2"}, {ZEPUtilityJobID, "1"}, {ZEPUtilitySetDryLevel, "3"}});
  // Settings in the dictionary's key order; the job ID is no setting.
  EXPECT_EQ(made->setting("00000008"), join({kEmulation, clockBlock(), kStart, kControlMode,
                                             bytesOf("PAPERGAP=WIDE\nDRYLEVEL=3\n"), kEnd}));
}

TEST_F(CommandCreatorTest, HeadAlignmentWithThePatternOptionSendsThePatternFrameFirst) {
  const auto made = creator(405, kJobTypePrinterController);
  // Type, feeder and page end up in one line, ALIGNMANUAL,BIN1,PAGE2. The pattern option adds a
  // second frame ahead of it, yet the reset and the clock block are sent once for both.
  made->setCommand(ZEPUtilityHeadAlignment,
                   {{ZEPUtilityMaintenanceOption, ZEPUtilityPthPattern},
                    {ZEPUtilityHeadAlignmentType, "ZEPUtilityHeadAlignment_Manual"},
                    {ZEPUtilityHeadAlignmentPage, "2"},
                    {ZEPUtilityFeederType, "ZEPUtilityFeeder_Bin1"}});
  // The framed-text creator builds no pattern command: an empty frame.
  EXPECT_EQ(made->maintenance(nullptr),
            join({kEmulation, clockBlock(), kStart, kEnd, kStart,
                  bytesOf("TESTPRINT=ALIGNMANUAL,BIN1,PAGE2\n"), kEnd}));
}

TEST_F(CommandCreatorTest, SilentBlockComesFromTheQueuePPDOnlyInTheCommandFilter) {
  const auto ppd = root_.path() / "queue.ppd";
  // The last line is the one under test: silent mode "2" means on, hence silentBlock(true) below.
  suitetest::writeTextFile(ppd,
                           "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                           "*PCFileName: \"KLVQ405.PPD\"\n*Manufacturer: \"Kelvo\"\n"
                           "*Product: \"(KLV-P1000)\"\n*ModelName: \"Kelvo KLV-P1000\"\n"
                           "*ShortNickName: \"Kelvo KLV-P1000\"\n*NickName: \"Kelvo KLV-P1000\"\n"
                           "*PSVersion: \"(3010.000) 0\"\n*KLVQUTILSilentMode: \"2\"\n");
  // Stays set until the test ends, so the utility's creator runs with the same PPD in reach and
  // its missing block cannot be put down to a missing file.
  suitetest::ScopedEnvironment ppdVariable("PPD", ppd.string());
  const platform::Dictionary silent{{"SendSilent", true}};
  const Bytes frame = join({kStart, bytesOf("CLEAN=NORMAL,ALL\n"), kEnd});

  const auto filter = creator(405, kJobTypeCommandFilter, silent);
  filter->setCommand(ZEPUtilityCleaning, {});
  EXPECT_EQ(filter->maintenance(nullptr),
            join({kEmulation, clockBlock(), silentBlock(true), frame}));

  // The utility on 10.7 and later sends none, whatever the switch says.
  const auto utility = creator(405, kJobTypePrinterController, silent);
  utility->setCommand(ZEPUtilityCleaning, {});
  EXPECT_EQ(utility->maintenance(nullptr), join({kEmulation, clockBlock(), frame}));

  // Before 10.7 both read the printer's stored settings by device URI.
  platform::setOSVersion({10, 6, 8});
  // Mode 2 is on here as well. It is stored under the URI that creator() uses by default; under
  // another one the lookup would not be for this printer.
  const platform::Dictionary stored{{"Mode", 2}};
  ASSERT_EQ(VQUtilsSetSilentSettingsWithDeviceURI(405, "usb://Kelvo/KLV-P1000?serial=A1", &stored),
            0);
  // This creator was made before the version changed, so the version must be looked at when the
  // stream is built, not when the creator is made.
  EXPECT_EQ(utility->maintenance(nullptr),
            join({kEmulation, clockBlock(), silentBlock(true), frame}));
  // An empty device URI gives no block.
  const auto noURI = creator(405, kJobTypePrinterController, silent, "");
  noURI->setCommand(ZEPUtilityCleaning, {});
  EXPECT_EQ(noURI->maintenance(nullptr), join({kEmulation, clockBlock(), frame}));
}

TEST_F(CommandCreatorTest, XmlStreamsAreTheDocumentAlone) {
  const auto made = creator(611, kJobTypePrinterController, {{"CommandType", "Command2"}});
  made->setCommand(ZEPUtilityCleaning, {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}});
  const std::string cleaning = textOf(made->maintenance("00000101"));
  // rfind from position 0 can match only at the very start, so a reset or clock block in front of
  // the document would fail this.
  EXPECT_EQ(cleaning.rfind("<?xml", 0), 0u) << cleaning;
  EXPECT_NE(cleaning.find("<tolm:operation>Cleaning</tolm:operation>"), std::string::npos);
  EXPECT_NE(cleaning.find("00000101"), std::string::npos);

  // Commands the XML creator has no document for give an empty stream.
  for (const char* function : {ZEPUtilityAgitation, ZEPUtilityResetInkCounter}) {
    // The result is a present but empty stream, not std::nullopt as for the resource request
    // without a format.
    made->setCommand(function, {});
    EXPECT_EQ(made->maintenance("00000101"), Bytes{}) << function;
  }

  made->setCommand(ZEPUtilitySetCustomSettings,
                   {{ZEPUtilitySetAutoPowerOff, "30"}, {ZEPUtilitySetAutoPowerOn, "1"}});
  const std::string settings = textOf(made->setting("00000102"));
  EXPECT_EQ(settings.rfind("<?xml", 0), 0u) << settings;
  EXPECT_NE(settings.find("SetConfiguration"), std::string::npos) << settings;
}

TEST_F(CommandCreatorTest, ResourceFormatFollowsTheFunction) {
  const auto made = creator(611, kJobTypePrinterController, {{"CommandType", "Command2"}});
  made->setService("resource");
  const struct {
    const char* function;
    const char* format;
  } cases[] = {{ZEPUtilityUpdateMDX, "mdx1"},
               {ZEPUtilityUpdateMDN, "media_name"},
               {ZEPUtilityUpdateICCProfile, "icc_profile"}};
  // The format is looked for between ">" and "<", as the whole text of an element, so a longer
  // name that merely contains it does not pass.
  for (const auto& c : cases) {
    made->setCommand(c.function, {{ZEPUtilityPaperType, "matte"}});
    const std::string document = textOf(made->receiveData("00000103", "d"));
    EXPECT_NE(document.find(std::string(">") + c.format + "<"), std::string::npos) << document;
  }
  // Any other function asks for no format (even when the parameters name
  // one), and the XML creator then builds nothing.
  made->setCommand(ZEPUtilityCleaning, {{ZEPUtilityAppDataFormat, "mdx1"}});
  EXPECT_EQ(made->receiveData("00000103", "d"), std::nullopt);
  // The capability request still gives a document while Cleaning, which has no format, is the
  // current function.
  EXPECT_NE(textOf(made->getCapability()).find("pop_header"), std::string::npos);
}

TEST_F(CommandCreatorTest, WithoutThePluginOnlyPrintercoreBlocksAreSent) {
  auto info = std::make_shared<VQUtilityControlInfo>(platform::Dictionary{}, 405);
  // Made by hand because creator() passes the real bundle; this path lies in the empty temporary
  // folder.
  const auto made = VQCommandCreator::initWithModelID(405, "usb://Kelvo/KLV-P1000?serial=A1",
                                                      kJobTypePrinterController, kCommandTypeQKL,
                                                      root_.path() / "Missing.bundle");
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->hasPlugin());
  made->setControlInfo(info);
  made->setCommand(ZEPUtilityCleaning, {});
  // Without a plug-in, starting a job and powering on give no stream at all, while powering off
  // gives an empty one.
  EXPECT_EQ(made->startJob("1", "d", "u", "c"), std::nullopt);
  EXPECT_EQ(made->powerOn(), std::nullopt);
  EXPECT_EQ(made->powerOff(), Bytes{});
  // Only the clock block is left, since Printercore builds it; the reset and the frame around the
  // command are gone with the plug-in.
  EXPECT_EQ(made->maintenance(nullptr), clockBlock());
}

}  // namespace
}  // namespace devicelink
