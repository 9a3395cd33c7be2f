// Printer information read from the dialog host of a bare PPD file.
#include "printmodel/print_info.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;
using suitetest::PPDVariant;

// Each test gets its own instance, so the folder and the file counter start afresh. Tests name
// only the PPD lines in which they differ from a stock fixture: host() writes that variant and
// opens it as a dialog host, and info() builds the printer information on top.
class PrintInfo : public ::testing::Test {
 protected:
  // GoogleTest calls this after a failed ASSERT as well, so the reset does not depend on how the
  // test ended.
  void TearDown() override { platform::resetOSVersion(); }

  // The function returns a value, so it cannot use ASSERT: a PPD that will not open is recorded as
  // a failure and comes back as nullptr.
  std::shared_ptr<platform::PrintDialogHost> host(
      const PPDVariant& variant = {}, const std::string& fixture = "kelvo-klv-p1000.ppd") {
    // The counter gives each variant a file of its own. A test that keeps four hosts has
    // variant0.ppd to variant3.ppd, and a later host does not overwrite the PPD of an earlier one.
    const auto path = suitetest::writePPDVariant(
        root_.path(), "variant" + std::to_string(n_++) + ".ppd", fixture, variant);
    auto opened = platform::PrintDialogHost::openPPDFile(path);
    EXPECT_TRUE(opened.ok()) << opened.message();
    return opened.ok() ? std::shared_ptr<platform::PrintDialogHost>(std::move(opened).value())
                       : nullptr;
  }
  // A failure is recorded here, but null is still returned. A test that wants to stop at that
  // point has to assert on the result before using it.
  std::shared_ptr<ZEPCupsPrintInfo2> info(const PPDVariant& variant = {}) {
    // A null host from a failed open can be passed straight on, since initWithCallback answers
    // nullptr for it.
    auto made = ZEPCupsPrintInfo2::initWithCallback(host(variant));
    EXPECT_NE(made, nullptr);
    return made;
  }

  suitetest::TempRoot root_;
  int n_ = 0;
};

// Two-way IPP (3) needs both a recorded system of at least 10.9.0 and SNMP type 1. The first three
// rows change one condition at a time: type 2 or system 10.8.5 drops the result to 1.
TEST_F(PrintInfo, IOCapabilityByDeviceURIRecordedSystemAndSNMPType) {
  struct Case {
    std::optional<std::string> uri;
    const char* osVersion;
    const char* snmp;
    int expected;
  };
  // For dnssd and mdns the service type inside the host name decides, not the scheme: _ipps and
  // _ipp count as IPP, _printer gives 1, _riousbprint gives 2, and another or no service gives 0.
  // The fourth row also needs versions compared part by part, because as plain text "10.15.0"
  // sorts before "10.9.0".
  const Case cases[] = {
      {"dnssd://KLV-L6200._ipps._tcp.local./?uuid=1", "10.9.0", "1", 3},
      {"dnssd://KLV-L6200._ipps._tcp.local./?uuid=1", "10.9.0", "2", 1},
      {"dnssd://KLV-L6200._ipps._tcp.local./?uuid=1", "10.8.5", "1", 1},
      {"mdns://KLV-L6200._ipp._tcp.local.", "10.15.0", "1", 3},
      {"dnssd://KLV-L6200._printer._tcp.local.", "10.15.0", "1", 1},
      {"dnssd://KLV-L6200._riousbprint._tcp.local.", "10.15.0", "1", 2},
      {"dnssd://KLV-L6200._pdl-datastream._tcp.local.", "10.15.0", "1", 0},
      {"dnssd://KLV-L6200.local.", "10.15.0", "1", 0},
      {"ipp://10.0.0.5/ipp/print", "10.9.0", "1", 3},
      {"ipps://10.0.0.5/ipp/print", "10.9.0", "0", 1},
      {"lpd://10.0.0.5/queue", "10.15.0", "1", 1},
      {"smb://server/share", "10.15.0", "1", 1},
      {"usb://Kelvo/KLV-L6200?serial=1", "10.15.0", "1", 2},
      {"kelvovqnetwork://10.0.0.5", "10.15.0", "1", 2},
      {"riousbprint://x", "10.15.0", "1", 2},
      {"socket://10.0.0.5:9100", "10.15.0", "1", 0},
      {std::nullopt, "10.15.0", "1", 0},
  };
  for (const auto& c : cases) {
    PPDVariant variant;
    // The map's value is everything that follows the keyword, so colon and quotes belong to it. An
    // empty optional leaves the attribute out altogether, which is the case of the last row.
    variant.lines["KLVQDeviceURI"] =
        c.uri ? std::optional<std::string>(": \"" + *c.uri + "\"") : std::nullopt;
    variant.lines["KLVQOSVer"] = std::string(": \"") + c.osVersion + "\"";
    variant.lines["KLVQSNMPType"] = std::string(": ") + c.snmp;
    const auto printInfo = info(variant);
    ASSERT_NE(printInfo, nullptr);
    EXPECT_EQ(printInfo->ioCapability(), Number(c.expected))
        << c.uri.value_or("(none)") << " " << c.osVersion << " snmp " << c.snmp;
  }
}

// Positions 1, 2 and 4 exist and 3 does not, so the search ends after two.icc and four.icc is not
// reported, although the PPD lists it.
TEST_F(PrintInfo, ProfilePathsStopAtTheFirstMissingProfile) {
  PPDVariant variant;
  // The stock profiles have to go, or they would mix with the three appended below.
  variant.lines["cupsICCProfile"] = std::nullopt;
  // The default model has to match the RGB16 prefix of the appended profile entries.
  variant.lines["DefaultColorModel"] = ": RGB16";
  variant.append =
      "*cupsICCProfile RGB16.1./Plain: "
      "\"/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles/one.icc\"\n"
      "*cupsICCProfile RGB16.2./Glossy: "
      "\"/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles/two.icc\"\n"
      "*cupsICCProfile RGB16.4./Matte: "
      "\"/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles/four.icc\"\n";
  const auto paths = info(variant)->profilePaths();
  ASSERT_TRUE(paths.has_value());
  // The PPD holds the plain /Library path, while the answer is compared with what resolvePath
  // makes of it, so the test does not depend on where that folder really lies.
  const auto folder =
      platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles");
  EXPECT_EQ(*paths, (std::vector<std::string>{(folder / "one.icc").string(),
                                              (folder / "two.icc").string()}));
}

// The type is checked twice: first directly through profileTypeOfColorModel, then by its effect on
// a PPD whose default model is replaced.
TEST_F(PrintInfo, ProfileTypeComesFromAShortColorModelSafely) {
  // The profile type is read from the default ColorModel's fourth character
  // on; a shorter or missing default is type 0, for which no profile index
  // exists: profileIDWithName answers the position itself, profilePaths nil.
  const std::pair<std::optional<std::string>, std::int16_t> types[] = {
      {"RGB16", 16}, {"RGB8", 8}, {"RGB", 0}, {"RG", 0}, {"", 0}, {std::nullopt, 0}};
  for (const auto& [model, type] : types) {
    EXPECT_EQ(printmodel::profileTypeOfColorModel(model), type) << model.value_or("(none)");
  }
  // The third choice carries the number 95, so "Canvas" tells a position from a choice number: the
  // expected answer is 3, not 95.
  const std::string profileIDs =
      "*OpenUI *KLVQProfileID/Profile: PickOne\n*DefaultKLVQProfileID: 1\n"
      "*KLVQProfileID 1/Plain: \"\"\n*KLVQProfileID 2/Glossy: \"\"\n*KLVQProfileID 95/Canvas: "
      "\"\"\n"
      "*CloseUI: *KLVQProfileID\n";
  struct Case {
    const char* defaultModel;
    const char* name;
    int expected;
  };
  // A name that is not among the choices answers the number 0, not a null Number.
  const Case cases[] = {
      {"RGB16", "Glossy", 2},  // index of position 2 for 16-bit profiles
      {"RGB16", "Canvas", 3},  // position 3 (the profile index moves only above 89)
      {"RGB16", "Unknown", 0},
      {"RGB", "Glossy", 2},  // too short: type 0, the position is the answer
      {"R", "Glossy", 2},
  };
  for (const auto& c : cases) {
    PPDVariant variant;
    variant.lines["DefaultColorModel"] = std::string(": ") + c.defaultModel;
    variant.append = profileIDs;
    const auto printInfo = info(variant);
    EXPECT_EQ(printInfo->profileIDWithName(c.name), Number(c.expected))
        << c.defaultModel << " " << c.name;
    // Fewer than four characters means there is no fourth one to read a type from, so the models
    // "RGB" and "R" must give no paths at all, not an empty list.
    if (std::string_view(c.defaultModel).size() < 4) {
      EXPECT_FALSE(printInfo->profilePaths());
    }
  }
}

// Reads the stock PPD without changes, so the expected values are those of the fixture file
// itself.
TEST_F(PrintInfo, AttributesChoicesAndDefaults) {
  // Set before the information is made, because the utility path below is expected under this
  // folder. The test puts no application there; only the path text is compared.
  suitetest::ScopedEnvironment install(platform::kInstallDirEnvironmentVariable,
                                       (root_.path() / "install").string());
  const auto printInfo = info();
  EXPECT_EQ(printInfo->modelID(), Number(462));
  EXPECT_EQ(printInfo->product(), "(Kelvo KLV-P1000)");
  EXPECT_EQ(printInfo->paramModuleType(), Number(1));
  EXPECT_EQ(printInfo->snmpType(), Number(0));
  // A null Number and the number 0 are different answers: snmpType gives 0 above, while these two
  // give null.
  EXPECT_TRUE(printInfo->helpBundleType().isNull());
  EXPECT_TRUE(printInfo->statusType().isNull());
  EXPECT_EQ(printInfo->combinedDBModelID(), Number(462));
  EXPECT_EQ(printInfo->db_profile_spec(), Number(0u));
  EXPECT_EQ(printInfo->printerUtilityPath(),
            (root_.path() / "install/QKPrinter/Utilities/Caretaker1.app").string());
  // Choices are answered as the numbers of the PPD entries. The titles are asked for separately,
  // with such a number as the key, as for 16 below.
  EXPECT_EQ(printInfo->choicesForKey("KLVQMediaType"),
            (std::vector<Number>{Number(0u), Number(16u)}));
  EXPECT_EQ(printInfo->defChoiceForKey("KLVQMediaSupply"), Number(std::int16_t{7}));
  EXPECT_EQ(printInfo->choiceLocalizedNameForKey("KLVQMediaType", 16), "Glossy Photo Paper");
  EXPECT_EQ(printInfo->choiceLocalizedNamesForKey("KLVQMediaSupply"),
            (std::vector<std::string>{"Automatically Select", "Manual"}));
  EXPECT_EQ(printInfo->optionLocalizedNameForKey("PageSize"), "PageSize");
  // CUPS lists the custom size of a PPD with CustomPageSize as the choice "Custom".
  EXPECT_EQ(printInfo->paperNames(), (std::vector<std::string>{"iso-a4", "na-letter", "Custom"}));
  EXPECT_EQ(printInfo->defPaperName(), "na-letter");
  EXPECT_EQ(printInfo->defColorModel(), "RGB8");
  EXPECT_FALSE(printInfo->duplexes().has_value());  // no Duplex option
  // An unknown option has no list and a null default, so a caller can tell it from an option whose
  // choice is 0.
  EXPECT_TRUE(printInfo->choicesForKey("NoSuchOption") == std::nullopt);
  EXPECT_TRUE(printInfo->defChoiceForKey("NoSuchOption").isNull());
  EXPECT_FALSE(printInfo->isReportLevelsSupported());
  // A bare PPD file: no queue name, the device URI from the PPD's own attribute.
  EXPECT_EQ(printInfo->queueName(), std::nullopt);
  EXPECT_EQ(printInfo->deviceURI(), "usb://Kelvo/KLV-P1000?serial=PA0042");
}

// The model ID is kept per PPD: each printer information answers from its
// own PPD's product however often it is asked, also with others asked in
// between. Expected IDs are the model table's rows (data/models/models.txt:
// KLV-P1000 is 462, KLV-L6200 is 352); names compare ignoring case.
TEST_F(PrintInfo, ModelIDFollowsEachPPDsProduct) {
  // An empty id stands for a product without a row in the model table, for which a null Number is
  // expected.
  struct Case {
    const char* product;
    std::optional<int> id;
  };
  const Case cases[] = {
      {"(Kelvo KLV-P1000)", 462},
      {"(Kelvo KLV-L6200)", 352},
      {"(Kelvo klv-l6200)", 352},
      {"(Kelvo KLV-NONE)", std::nullopt},
  };
  // All four objects stay alive together, so that the rounds below can ask them in turn.
  std::vector<std::shared_ptr<ZEPCupsPrintInfo2>> infos;
  for (const Case& c : cases) {
    PPDVariant variant;
    variant.lines["Product"] = std::string(": \"") + c.product + "\"";
    infos.push_back(info(variant));
  }
  // The second round asks each object after all the others have answered. An ID shared between
  // them would show here: the first object must still say 462 although the last one asked had
  // none.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < infos.size(); ++i) {
      const Number expected = cases[i].id ? Number(*cases[i].id) : Number();
      EXPECT_EQ(infos[i]->modelID(), expected) << cases[i].product << " round " << round;
    }
  }
}

// Unusable values do not all end the same way: some attributes fall back to 0 and others to null,
// and callers see the difference.
TEST_F(PrintInfo, OddPPDValuesReadAsNil) {
  PPDVariant variant;
  variant.lines["KLVQSNMPType"] = ": \"two\"";      // not a number: 0
  variant.lines["KLVQStatusType"] = ": \"2\xE9\"";  // not ASCII: nil
  // Both the option's entries and its default line are taken out, so no value is left to read.
  variant.lines["KLVQTableSwitchInfo"] = std::nullopt;
  variant.lines["DefaultKLVQTableSwitchInfo"] = std::nullopt;
  // ReportLevels stands in the middle of the list, so it has to be found as one word among
  // several.
  variant.lines["cupsCommands"] = ": \"Clean ReportLevels PrintSelfTestPage\"";
  // Fourteen digits do not fit into 32 bits, so the value has to be read and compared as a 64-bit
  // number.
  variant.lines["KLVQPrinterPOPDBTime"] = ": \"20240301120000\"";
  const auto printInfo = info(variant);
  EXPECT_EQ(printInfo->snmpType(), Number(0));
  EXPECT_TRUE(printInfo->statusType().isNull());
  EXPECT_EQ(printInfo->tableSwitchInfo(), Number(0));  // 0, not nil
  EXPECT_TRUE(printInfo->isReportLevelsSupported());
  EXPECT_EQ(printInfo->popDBTime(), Number(20240301120000LL));
}

// The settings are read at each call, not when the information is made: the same object gives new
// answers as the dialog's settings change under it.
TEST_F(PrintInfo, PrintSettingsValuesTellUnsetFromFailedReads) {
  const auto dialog = host();
  const auto printInfo = ZEPCupsPrintInfo2::initWithCallback(dialog);
  ASSERT_NE(printInfo, nullptr);
  // With settings present but the key not set, defaults are answered: 1 for the mapping and false
  // for the suggested paper.
  EXPECT_EQ(printInfo->pageToPaperScaleToFit(), Number(1));  // unset
  EXPECT_EQ(printInfo->suggestedPaper(), Number(false));
  // These are the dialog's live settings, not a copy, so printInfo sees the values set through
  // this pointer.
  auto settings = dialog->printSettings();
  ASSERT_TRUE(settings->setValue("com.apple.print.PageToPaperMappingType", 2));
  ASSERT_TRUE(settings->setValue("PaperInfoIsSuggested", true));
  EXPECT_EQ(printInfo->pageToPaperScaleToFit(), Number(2));
  EXPECT_EQ(printInfo->suggestedPaper(), Number(true));
  // Text where a number belongs gives null and not the default 1, which is kept for a key that is
  // not set.
  ASSERT_TRUE(settings->setValue("com.apple.print.PageToPaperMappingType", "scale"));
  EXPECT_TRUE(printInfo->pageToPaperScaleToFit().isNull());  // unreadable
  // Without any settings object both answers are null, unlike the defaults for unset keys.
  dialog->setPrintSettings(nullptr);
  EXPECT_TRUE(printInfo->pageToPaperScaleToFit().isNull());
  EXPECT_TRUE(printInfo->suggestedPaper().isNull());
}

// The foreign PPD itself opens, which host() checks; it is both information classes that refuse
// it. A null host is refused in the same way.
TEST_F(PrintInfo, OnlyTheDriversOwnPPDMakesPrinterInformation) {
  EXPECT_EQ(ZEPCupsPrintInfo2::initWithCallback(host({}, "foreign-kelvo-klv-t1000-pro.ppd")),
            nullptr);
  EXPECT_EQ(ZEPPrintInfo_LSfw2::initWithCallback(host({}, "foreign-kelvo-klv-t1000-pro.ppd")),
            nullptr);
  EXPECT_EQ(ZEPCupsPrintInfo2::initWithCallback(nullptr), nullptr);
}

TEST_F(PrintInfo, FrameworkNamesOnlyForTitledOptions) {
  suitetest::ScopedEnvironment install(platform::kInstallDirEnvironmentVariable,
                                       std::string(PRINTMODEL_INSTALL_DIR));
  const auto dialog = host();
  const auto framework = ZEPPrintInfo_LSfw2::initWithCallback(dialog);
  ASSERT_NE(framework, nullptr);
  EXPECT_EQ(framework->optionLocalizedNameForKey("PageSize"), std::nullopt);
  // The option key is matched without regard to case.
  EXPECT_TRUE(framework->optionLocalizedNameForKey("klvqmediatype").has_value());
  // A null choice number names no choice, so there is no title for it.
  EXPECT_EQ(framework->choiceLocalizedNameForKey("KLVQMediaType", Number()), std::nullopt);
  EXPECT_EQ(framework->choiceLocalizedNameForKey("KLVQMediaType", 16), "Glossy Photo Paper");
  EXPECT_EQ(framework->choiceLocalizedNamesForKey("KLVQMediaType"),
            (std::vector<std::string>{"Plain Paper", "Glossy Photo Paper"}));
  // The same printer's own PPD names every option.
  EXPECT_EQ(ZEPCupsPrintInfo2::initWithCallback(dialog)->optionLocalizedNameForKey("PageSize"),
            "PageSize");

  // An option without a title number has no framework name, which is why PageSize gave nothing
  // above.
  EXPECT_EQ(printmodel::optionTitleNumber("KLVQPINPrintingValue"), 420);
  EXPECT_EQ(printmodel::optionTitleNumber("KLVQBannerPrintingChkBox"), 309);
  EXPECT_EQ(printmodel::optionTitleNumber("PageSize"), std::nullopt);
}

// Every case makes a new information object on a new thread, so names kept from an earlier case
// could only come from state shared between objects. The rows change the file alone, then the
// language alone, then the language back.
TEST_F(PrintInfo, NamesReadFromAPPDFileFollowItsChangesAndTheLanguage) {
  suitetest::ScopedEnvironment install(platform::kInstallDirEnvironmentVariable,
                                       std::string(PRINTMODEL_INSTALL_DIR));
  // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared to let the LANG of each
  // case decide.
  suitetest::ScopedEnvironment allLocale("LC_ALL", std::nullopt);
  suitetest::ScopedEnvironment messagesLocale("LC_MESSAGES", std::nullopt);
  // The host's own PPD names media 16 "Glossy Photo Paper"; the names come
  // from the file given, rewritten between some cases (another size, so
  // another file state) and read in another language (the default language
  // is per thread, so each reader runs on a thread of its own).
  const auto dialog = host();
  // One fixed name, unlike the numbered files of host(), so that a change of content happens under
  // the same path.
  const std::filesystem::path file = root_.path() / "names.ppd";
  struct Case {
    const char* media16Line;  // the file's line of media 16
    const char* language;     // LANG of the reader
    const char* expected;
  };
  const Case cases[] = {
      {"Shiny Paper", "C", "Shiny Paper"},
      {"Glossier Photo Paper", "C", "Glossier Photo Paper"},  // the file changed
      {"Glossier Photo Paper", "fr", "Papier photo brillant"},
      {"Glossier Photo Paper", "C", "Glossier Photo Paper"},  // the language changed back
  };
  std::string written;
  for (const Case& c : cases) {
    // Written only when it changes: a rewritten file is another file state.
    if (written != c.media16Line) {
      // Updated first, because the variant below is built from it. It starts empty, so the first
      // case always writes the file.
      written = c.media16Line;
      // One replaced keyword yields two entries, since the value runs over a line break into the
      // entry for 16. The new title has 20 characters after 11, so the file size changes even when
      // both writes fall within one timestamp step.
      const PPDVariant variant{
          {{"KLVQMediaType", " 0/Plain Paper: \"\"\n*KLVQMediaType 16/" + written + ": \"\""}},
          "*cupsLanguages: \"fr\"\n*fr.KLVQMediaType 16/Papier photo brillant: \"\"\n"};
      // Confirms that the variant landed at the very path the reader opens.
      ASSERT_EQ(
          suitetest::writePPDVariant(root_.path(), "names.ppd", "kelvo-klv-p1000.ppd", variant),
          file);
    }
    std::optional<std::string> name;
    // The thread works on this frame's variables by reference, which holds because it is joined
    // before they go out of scope. The main thread only waits meanwhile, so LANG is not read there
    // while it is changed.
    std::thread reader([&] {
      suitetest::ScopedEnvironment language("LANG", std::string(c.language));
      const auto info = ZEPPrintInfo_LSfw2::initWithCallback(dialog);
      // Leaves the name empty, so the comparison after the join reports the failure.
      if (info == nullptr) return;
      // Has to come before the title is asked for; otherwise the answer would be the "Glossy Photo
      // Paper" of the host's own PPD.
      info->readNamesFromPPDFile(file.c_str());
      name = info->choiceLocalizedNameForKey("KLVQMediaType", 16);
    });
    reader.join();
    EXPECT_EQ(name, c.expected) << c.media16Line << " in " << c.language;
  }
}

}  // namespace

namespace {

// Opens a second stock PPD straight from the fixture directory, without a variant, and checks
// values that depend on each other across profiles, duplex and I/O capability.
TEST(PrintInfoSampleModel, CommandTableModelsFixture) {
  suitetest::TempRoot root;
  auto host = platform::PrintDialogHost::openPPDFile(suitetest::ppdFixtureDirectory() /
                                                     "kelvo-klv-l6200.ppd");
  ASSERT_TRUE(host.ok()) << host.message();
  // The host is moved in, so the test keeps no reference of its own and works through the
  // information alone.
  const auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->modelID(), printmodel::Number(352));
  EXPECT_EQ(info->snmpType(), printmodel::Number(1));
  // IPP over DNS-SD with SNMP type 1, but the PPD records 10.6.8: one-way.
  EXPECT_EQ(info->ioCapability(), printmodel::Number(1));
  const auto folder =
      platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles");
  EXPECT_EQ(info->profilePaths(),
            (std::vector<std::string>{(folder / "KLV-L6200_PlainPaper.icc").string(),
                                      (folder / "KLV-L6200_PhotoGlossy.icc").string()}));
  // The name asked for is a title, not a file name: the second profile's file is spelled
  // PhotoGlossy.
  EXPECT_EQ(info->profileIDWithName("Photo Paper Glossy"), printmodel::Number(2));
  // With a Duplex option present the keywords are listed, where the other model's PPD gives no
  // list at all.
  EXPECT_EQ(info->duplexes(), (std::vector<std::string>{"None", "DuplexNoTumble", "DuplexTumble"}));
  EXPECT_EQ(info->defDuplex(), "None");
  EXPECT_EQ(info->defColorModel(), "RGB16");
}

}  // namespace
