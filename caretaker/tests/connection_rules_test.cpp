// The connection rules and the PPD manager, on variants of a queue PPD.
#include <gtest/gtest.h>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "platform/core/paths.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {

using caretaker::VQUtilityPPDManager;
using caretaker::VQUtilityPrinterModel;
using suitetest::PPDVariant;

// The PPD inputs of the rules, each as a variant of model 611's PPD (which
// has SNMP type 1, management-protocol type 1 and OS version 10.15.0).
class ConnectionRules : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const PPDVariant& variant) {
    return suitetest::writePPDVariant(root_.path(), name, "kelvo-klv-s1000-pro.ppd", variant)
        .string();
  }
  // Has to be declared above the paths: members are initialised in declaration order, and write
  // needs the root's path.
  suitetest::TempRoot root_{"caretaker-rules"};
  const std::string snmp1New = write("snmp1-new.ppd", {});
  const std::string snmp1Old = write("snmp1-old.ppd", {{{"KLVQOSVer", ": \"10.6.8\""}}});
  // A keyword mapped to nullopt is removed from the copy, while a string replaces its value, so
  // this PPD has no OS version at all.
  const std::string snmp1NoVersion = write("snmp1-nover.ppd", {{{"KLVQOSVer", std::nullopt}}});
  // This copy lacks the SNMP type but keeps management-protocol type 1; the next one lacks both,
  // which separates the two conditions in the tables.
  const std::string managed = write("snmp0-nmmp1.ppd", {{{"KLVQSNMPType", std::nullopt}}});
  const std::string unmanaged = write(
      "snmp0-nmmp0.ppd", {{{"KLVQSNMPType", std::nullopt}, {"KLVQNMMPType", std::nullopt}}});
};

TEST_F(ConnectionRules, EachRowOfTheConnectionTable) {
  struct Row {
    std::optional<std::string> uri;
    std::int64_t model;
    const std::string* ppd;
    bool debug;
    bool supported, simplex, mediaUpdate;
  };
  // For ipp and ipps the PPD decides the flags: the newer version and the missing one give simplex
  // false, the older one gives true. With neither SNMP nor management-protocol type, mediaUpdate
  // is false as well. The two _printer rows for model 472 differ just in debug, which turns
  // supported and mediaUpdate on and simplex off.
  const Row rows[] = {
      {"KLV-S1000", 611, &snmp1New, false, true, true, false},  // no scheme
      {"usb://Kelvo/S1000", 611, &snmp1New, false, true, false, true},
      {"USB://Kelvo/S1000", 611, &snmp1New, false, true, false, true},
      {"kelvovqnetwork://10.0.0.1", 611, &snmp1New, false, true, false, false},
      {"qknp://10.0.0.1", 611, &snmp1New, false, true, false, false},
      {"Bluetooth://00:11", 611, &snmp1New, false, true, false, false},
      {"kelvovqfirewire://1", 611, &snmp1New, false, true, false, false},
      {"riousbprint://x", 611, &snmp1New, false, true, false, false},
      {"ipp://10.0.0.1/ipp", 611, &snmp1New, false, true, false, true},
      {"ipps://10.0.0.1/ipp", 611, &snmp1Old, false, true, true, true},
      {"ipp://10.0.0.1/ipp", 611, &snmp1NoVersion, false, true, false, true},
      {"ipp://10.0.0.1/ipp", 611, &managed, false, true, true, true},
      {"ipp://10.0.0.1/ipp", 611, &unmanaged, false, true, true, false},
      {"socket://10.0.0.1", 472, &snmp1New, false, false, true, false},
      {"lpd://10.0.0.1/q", 472, &snmp1New, true, true, true, true},
      {"smb://host/q", 352, &snmp1New, false, true, true, false},
      {"socket://10.0.0.1", 611, &snmp1New, false, false, true, false},
      {"dnssd://KLV-S1000/?uuid=1", 611, &snmp1New, false, false, true, false},
      {"mdns://KLV._riousbprint._tcp.local./", 611, &snmp1New, false, true, false, false},
      {"dnssd://KLV._ipp._tcp.local./", 611, &snmp1New, false, true, false, true},
      {"dnssd://KLV._ipps._tcp.local./", 611, &snmp1Old, false, true, true, true},
      {"dnssd://KLV._printer._tcp.local./", 472, &snmp1New, true, true, false, true},
      {"dnssd://KLV._printer._tcp.local./", 472, &snmp1New, false, false, true, false},
      {"mdns://KLV._pdl-datastream._tcp.local./", 352, &snmp1New, false, true, true, false},
      {"dnssd://KLV._scanner._tcp.local./", 611, &snmp1New, false, true, true, false},
      {"http://10.0.0.1/", 611, &snmp1New, false, true, true, false},
  };
  for (const auto& row : rows) {
    // Each flag starts as the opposite of its expected value, so a call that does not write it
    // makes the row fail.
    bool simplex = !row.simplex, mediaUpdate = !row.mediaUpdate;
    EXPECT_EQ(VQUtilityPrinterModel::isSupportConnectionWithDeviceURI(
                  row.uri, row.model, *row.ppd, row.debug, &simplex, &mediaUpdate),
              row.supported)
        << *row.uri << " " << row.model << " " << *row.ppd;
    EXPECT_EQ(simplex, row.simplex) << *row.uri << " " << *row.ppd;
    EXPECT_EQ(mediaUpdate, row.mediaUpdate) << *row.uri << " " << *row.ppd;
  }
  // Without a URI nothing is supported and the flags are not written.
  bool simplex = true, mediaUpdate = true;
  // The debug switch is on here, which shows that it does not make up for a missing URI.
  EXPECT_FALSE(VQUtilityPrinterModel::isSupportConnectionWithDeviceURI(
      std::nullopt, 611, snmp1New, true, &simplex, &mediaUpdate));
  EXPECT_TRUE(simplex);
  EXPECT_TRUE(mediaUpdate);
}

TEST_F(ConnectionRules, EachRowOfTheInteractiveTable) {
  struct Row {
    std::optional<std::string> uri;
    std::int64_t model;
    const std::string* ppd;
    bool interactive;
  };
  // Model and connection count together: model 352 is interactive over usb but not over lpd, while
  // _printer passes for model 650. QKNP matches in upper case, unlike riousbprint. As in the
  // connection table, a PPD without a version answers like the newer one.
  const Row rows[] = {
      {std::nullopt, 611, &snmp1New, false},
      {"KLV-S1000", 611, &snmp1New, false},
      {"usb://Kelvo/S1000", 352, &snmp1New, true},
      {"QKNP://10.0.0.1", 352, &snmp1New, true},
      {"riousbprint://x", 352, &snmp1New, true},
      {"RIOUSBPRINT://x", 352, &snmp1New, false},  // compared exactly
      {"ipp://h/ipp", 611, &snmp1New, true},
      {"ipp://h/ipp", 611, &snmp1NoVersion, true},
      {"ipps://h/ipp", 611, &snmp1Old, false},
      {"ipp://h/ipp", 611, &managed, false},
      {"socket://h", 611, &snmp1New, true},
      {"lpd://h/q", 352, &snmp1New, false},
      {"smb://h/q", 611, &snmp1New, false},
      {"dnssd://KLV._riousbprint._tcp.local./", 352, &snmp1New, true},
      {"dnssd://KLV._ipp._tcp.local./", 611, &snmp1New, true},
      {"dnssd://KLV._printer._tcp.local./", 650, &snmp1New, true},
      {"mdns://KLV._pdl-datastream._tcp.local./", 352, &snmp1New, false},
      {"dnssd://KLV/?uuid=1", 611, &snmp1New, false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(VQUtilityPrinterModel::printerIsInteractiveWithModelID(row.model, row.uri, *row.ppd),
              row.interactive)
        << row.uri.value_or("(none)") << " " << row.model << " " << *row.ppd;
}

TEST(ConnectionTables, ServiceTypesAndModelNumberTables) {
  struct Service {
    const char* uri;
    std::optional<std::string> type;
  };
  // The type is the text between the last "._tcp" and the last "._" before it. The first URI
  // therefore gives "ipp", and what follows "._tcp" is ignored.
  const Service services[] = {
      {"dnssd://KLV-S1000._ipp._tcp.local./?uuid=1", "ipp"},
      {"mdns://KLV-S1000._printer._tcp.local.", "printer"},
      {"dnssd://KLV-S1000/?uuid=1", std::nullopt},
      {"dnssd://KLV-S1000_tcp._tcp", std::nullopt},  // no "._" before "._tcp"
      {"dnssd://a._b._ipp._tcp._tcp", "tcp"},        // both searches run backwards
  };
  for (const auto& s : services)
    EXPECT_EQ(VQUtilityPrinterModel::serviceTypeWithDeviceURI(s.uri), s.type) << s.uri;

  // Neighbouring numbers pin the edges of the ranges: 461 and 464 lie just outside 462 to 463, and
  // 480 just after 479. For the last entry, 611 + 65536 = 66147, whose low 16 bits are 611 again,
  // so it has to answer like 611.
  const std::pair<std::int64_t, bool> lpr[] = {
      {461, false}, {462, true}, {463, true}, {464, false}, {472, true}, {479, true},
      {480, false}, {611, true}, {618, true}, {619, false}, {650, true}, {651, false},
      {652, true},  {654, false}, {655, true}, {680, true}, {681, false}, {352, false},
      {611 + 65536, true},  // compared as 16-bit values
  };
  for (const auto& [number, expected] : lpr)
    EXPECT_EQ(VQUtilityPrinterModel::isLPRUnSupportedPrinterWithPrinterNumber(number), expected)
        << number;
  // The excluded numbers are a narrower set than the LPR ones: 611 is true in the table above and
  // false here.
  for (const auto& [number, expected] :
       std::initializer_list<std::pair<std::int64_t, bool>>{
           {471, false}, {472, true}, {479, true}, {480, false}, {611, false}})
    EXPECT_EQ(VQUtilityPrinterModel::isExcludedPrinterWithPrinterNumber(number), expected)
        << number;
}

TEST(ModelName, DropsTheSixCharacterMakerPrefixAndNamesNothingShorter) {
  // The length has to exceed six: "Kelvo X" has seven characters and leaves "X", while "Kelvo "
  // with its space has exactly six and gives nullopt rather than an empty name.
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"Kelvo KLV-S1000 Pro", "KLV-S1000 Pro"},
      {"Other KLV-P1000", "KLV-P1000"},  // six characters, whatever they are
      {"Kelvo X", "X"},
      {"Kelvo ", std::nullopt},  // nothing after the prefix: no model name
      {"Kelvo", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [makeAndModel, model] : cases)
    EXPECT_EQ(caretaker::modelNameWithMakeAndModel(makeAndModel), model)
        << makeAndModel.value_or("(none)");
}

// The two versions sit in blocks of their own so that the scoped settings do not overlap.
TEST(DeveloperFolder, MovesToTheUsersCachesFromSystem107On) {
  suitetest::TempRoot root("caretaker-dev");
  {
    suitetest::ScopedEnvironment version("KELVO_OS_VERSION", "10.6.8");
    EXPECT_EQ(caretaker::developerFolderPath(),
              platform::resolvePath("/Library/Caches/Kelvo/QKPrinter/MagicWords").string());
    EXPECT_FALSE(caretaker::isSimulatDebugMode());
  }
  {
    suitetest::ScopedEnvironment version("KELVO_OS_VERSION", "10.7.0");
    EXPECT_EQ(caretaker::developerFolderPath(),
              platform::resolvePath("~/Library/Caches/Kelvo/QKPrinter/MagicWords").string());
    // The folder's existence is enough: nothing is written into it before debug mode is expected
    // to be on.
    std::filesystem::create_directories(caretaker::developerFolderPath());
    EXPECT_TRUE(caretaker::isSimulatDebugMode());
  }
}

// Reuses the PPD variants under a suite name of its own. The fixture is built anew for each test,
// so the tests share no files through it.
class PPDManager : public ConnectionRules {};

TEST_F(PPDManager, ReadersAnswerPresentKeysOnlyAndFailSoft) {
  const std::string ppd = snmp1New;
  EXPECT_EQ(VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVPDRInfo", ppd), 2);
  EXPECT_EQ(VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVCDRInfo", ppd), std::nullopt);
  // Keys that the PPD lacks are left out of the dictionary instead of failing the whole request.
  // When none is found, as in the next call, the answer is nullopt and not an empty dictionary.
  EXPECT_EQ(VQUtilityPPDManager::savedNumberDicFromPPDWithKeys(
                {"KLVQDEVCDRInfo", "KLVQDEVPDRInfo", "KLVQNoSuchKey"}, ppd),
            (platform::Dictionary{{"KLVQDEVPDRInfo", 2}}));
  EXPECT_EQ(VQUtilityPPDManager::savedNumberDicFromPPDWithKeys({"KLVQDEVCDRInfo", "KLVQX"}, ppd),
            std::nullopt);
  EXPECT_EQ(VQUtilityPPDManager::savedNumberDicFromPPDWithKeys({}, ppd), std::nullopt);
  // The percent-encoded space is expected to stay encoded: the reader does not decode the URI.
  EXPECT_EQ(VQUtilityPPDManager::stringValueWithPPDKey("KLVQDeviceURI", ppd),
            "usb://Kelvo/KLV-T1000%20Pro?serial=KX0001");
  // Versions: newer, older, unknown (no keyword, no PPD, no path).
  EXPECT_EQ(VQUtilityPPDManager::comparePPDOSVersionWithMajorVersion(10, 9, 0, ppd), 1);
  // The sign is the PPD's version relative to the arguments, compared as numbers: 10.15.0 is above
  // 10.9.0, though as text "15" sorts before "9", and 10.6.8 is below it.
  EXPECT_EQ(VQUtilityPPDManager::comparePPDOSVersionWithMajorVersion(10, 9, 0, snmp1Old), -1);
  EXPECT_EQ(VQUtilityPPDManager::comparePPDOSVersionWithMajorVersion(10, 15, 0, ppd), 0);
  // 5 stands apart from -1, 0 and 1, so an unknown version cannot be taken for an older, equal or
  // newer one by a test for those values.
  EXPECT_EQ(VQUtilityPPDManager::comparePPDOSVersionWithMajorVersion(10, 9, 0, snmp1NoVersion), 5);
  EXPECT_EQ(VQUtilityPPDManager::comparePPDOSVersionWithMajorVersion(10, 9, 0, "/no/such.ppd"), 5);
  EXPECT_EQ(VQUtilityPPDManager::comparePPDOSVersionWithMajorVersion(10, 9, 0, std::nullopt), 5);
  // Runs the readers once with a path to no file and once with no path, since both must end in
  // nullopt.
  for (const std::optional<std::string>& path : {std::optional<std::string>("/no/such.ppd"),
                                                std::optional<std::string>()}) {
    EXPECT_EQ(VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVPDRInfo", path), std::nullopt);
    EXPECT_EQ(VQUtilityPPDManager::stringValueWithPPDKey("KLVQDeviceURI", path), std::nullopt);
    EXPECT_EQ(VQUtilityPPDManager::loadInformationFromPPDWithKey("KLVQSilentMode", path),
              std::nullopt);
    EXPECT_EQ(VQUtilityPPDManager::accountIDWithUserID("user", path), std::nullopt);
  }
  VQUtilityPPDManager held(ppd);
  EXPECT_NE(held.ppdFile(), nullptr);
  // A failed open also gives up the PPD held before, so ppdFile turns null instead of still
  // pointing at the earlier one.
  EXPECT_FALSE(held.ppdOpenWithPPDPath("/no/such.ppd"));
  EXPECT_EQ(held.ppdFile(), nullptr);
  EXPECT_FALSE(VQUtilityPPDManager::ppdLanguageDic().empty());
}

TEST_F(PPDManager, RemoteInteractiveNeedsARemoteQueueSystem107AndAPDRNumber) {
  caretakertest::useInstalledBundle();
  VQUtilityPrinterModel record;
  record.zep_modelNumber = 611;
  record.zep_ppdFilePath = snmp1New;  // holds KLVQDEVPDRInfo
  const std::string withoutPDR = write("nopdr.ppd", {{{"KLVQDEVPDRInfo", std::nullopt}}});
  struct Case {
    bool remote;
    const char* version;
    const std::string* ppd;
    bool interactive;
  };
  // The first case meets all three conditions and each later one breaks exactly one, so a wrong
  // answer points to the condition that caused it.
  const Case cases[] = {
      {true, "10.7.0", &snmp1New, true},
      {false, "10.7.0", &snmp1New, false},
      {true, "10.6.8", &snmp1New, false},
      {true, "10.7.0", &withoutPDR, false},
  };
  for (const auto& c : cases) {
    suitetest::ScopedEnvironment version("KELVO_OS_VERSION", c.version);
    record.zep_isRemote = c.remote;
    record.zep_ppdFilePath = *c.ppd;
    // Built anew for each row, after the record has that row's remote flag and PPD path.
    const caretaker::VQPrinterInformation info(record);
    EXPECT_EQ(VQUtilityPPDManager::isRemoteInteractiveWithPrinterInformation(&info), c.interactive)
        << c.remote << " " << c.version << " " << *c.ppd;
  }
  // Null printer information is an accepted input and counts as not interactive.
  EXPECT_FALSE(VQUtilityPPDManager::isRemoteInteractiveWithPrinterInformation(nullptr));
}

}  // namespace
