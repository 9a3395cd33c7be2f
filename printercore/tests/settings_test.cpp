// The settings store: the shared domain's own file (where it lives, its
// modes, how it is emptied, set aside when corrupt, shared by concurrent
// writers), the per-user domain, typed settings, status bytes and device
// information.
#include "printercore/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "printercore/manual_urls.h"
#include "printercore/status.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;

// Both codes serve the whole file: this one resolves to the model name under which the settings
// are filed, as the expected dictionaries below show.
constexpr std::int16_t kT1000 = 650;  // KLV-T1000 Pro
// No model name belongs to this code, so setters answer it with kVQErrUnknownModel.
constexpr std::int16_t kUnknownModel = 664;

// GoogleTest builds a new fixture for each test, so each one begins with its own TempRoot and
// without a shared file. Tests write through the public functions and then look at the file under
// root_ to see what really reached the disk.
class Settings : public ::testing::Test {
 protected:
  fs::path sharedFile() const { return root_.path() / "state/QKPrinter/QKPrinterUtility.plist"; }
  // Reads the file directly instead of going through the getters, so a setter and a getter that
  // share a mistake cannot hide it. A missing or unreadable file gives an empty dictionary, so a
  // test that cares about the difference has to check fs::exists as well.
  Dictionary sharedContents() const {
    auto contents = platform::Preferences::readFile(sharedFile());
    return contents ? *contents : Dictionary{};
  }

  suitetest::TempRoot root_;
};

// Builds a printer address in the form the address-taking functions expect: a dictionary
// serialized as an XML property list. If serializing fails the result is empty data, which shows
// up as a failure in the calling test.
platform::Data addressData(Dictionary address) {
  auto bytes =
      platform::serializePropertyList(Value(std::move(address)), platform::PlistFormat::Xml);
  return bytes ? *bytes : platform::Data{};
}

// Follows the file through its life: absent, created by the first setter, shrunk by a removal and
// deleted with the last key.
TEST_F(Settings, SharedDomainIsOneGroupWritableFileThatGoesAwayWhenEmptied) {
  EXPECT_EQ(QKPreferencesCreateAppFilePath(kQKPrinterUtilityAppID), sharedFile().string());
  // Removing from a domain without a file writes nothing.
  EXPECT_EQ(QKUtilsRemoveAppSettingsObjectWithPrinterSpecifier(kT1000, "usb://a", "PaperLevel"), 0);
  EXPECT_FALSE(fs::exists(sharedFile()));

  ASSERT_EQ(
      QKUtilsSetAppSettingsObjectWithPrinterSpecifier(kT1000, "usb://a", "PaperLevel", Value(1)),
      0);
  ASSERT_EQ(QKUtilsSetAppSettingsObject(kT1000, "EMGMode", Value(2)), 0);
  // The nesting is model name, then printer specifier, then key. Settings for the whole model,
  // such as EMGMode, sit beside the specifiers in the same dictionary, so a specifier and a
  // model-level key share one set of names.
  const Dictionary expected{
      {"KLV-T1000 Pro", Value(Dictionary{{"usb://a", Value(Dictionary{{"PaperLevel", Value(1)}})},
                                         {"EMGMode", Value(2)}})}};
  EXPECT_EQ(sharedContents(), expected);

  // lstat looks at the entry itself, so a symbolic link standing in for the file would not pass
  // with the mode of its target.
  struct stat file {};
  ASSERT_EQ(::lstat(sharedFile().c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 07777, 0664u);
  // The leading 2 in 02775 is the set-group-ID bit: files created in the folder take the folder's
  // group, which keeps them writable for the other members whoever creates them.
  struct stat folder {};
  ASSERT_EQ(::stat(sharedFile().parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 07777, 02775u);

  // EMGMode is still stored after this removal, so the printer's value is gone but the file has to
  // stay.
  EXPECT_EQ(QKUtilsRemoveAppSettingsObjectWithPrinterSpecifier(kT1000, "usb://a", "PaperLevel"), 0);
  EXPECT_EQ(QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(kT1000, "usb://a", "PaperLevel"),
            Value());
  EXPECT_TRUE(fs::exists(sharedFile()));
  // Setting an empty Value is how a key is removed through the setter; nothing is stored for it.
  EXPECT_EQ(QKUtilsSetAppSettingsObject(kT1000, "EMGMode", Value()), 0);
  EXPECT_FALSE(fs::exists(sharedFile())) << "removing the last key deletes the file";
}

// Each kind of refusal has its own status, so a caller can tell a missing argument from an unknown
// model, a bad specifier and a failed write.
TEST_F(Settings, SettersRefuseWhatTheyCannotStore) {
  struct Case {
    std::int16_t model;
    const char* specifier;
    const char* key;
    int status;
  };
  // Model 0 counts as a missing argument, while 664 is a given but unknown model. The model, the
  // specifier and the key are each spoiled in turn with the others left valid, so one check cannot
  // stand in for another.
  const Case cases[] = {
      {0, "usb://a", "PaperLevel", kVQErrMissingArgument},
      {kUnknownModel, "usb://a", "PaperLevel", kVQErrUnknownModel},
      {kT1000, "", "PaperLevel", kVQErrMissingArgument},
      {kT1000, "usb://a", "", kVQErrMissingArgument},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        QKUtilsSetAppSettingsObjectWithPrinterSpecifier(c.model, c.specifier, c.key, Value(1)),
        c.status)
        << c.model << " " << c.specifier << " " << c.key;
  }
  // The domain name becomes part of a file path, so one that would climb out of the settings
  // folder gets no path and nothing is written.
  EXPECT_EQ(QKPreferencesSetAppValueForAnyUserCurrentHost("k", Value(1), "../escape"),
            kVQErrNoFileURL);
  EXPECT_EQ(QKPreferencesSetAppValueForAnyUserCurrentHost("", Value(1), kQKPrinterUtilityAppID),
            kVQErrMissingArgument);
  EXPECT_EQ(VQUtilsStorePaperLevelSettingsWithDeviceURI(kT1000, nullptr, 1), kVQErrMissingArgument);
  // The byte 0xFF cannot occur in UTF-8. The specifier is present but unusable, hence a different
  // status from the null one before it.
  EXPECT_EQ(VQUtilsStorePaperLevelSettingsWithDeviceURI(kT1000, "usb://\xff", 1),
            kVQErrBadSpecifier);
  EXPECT_EQ(VQUtilsSetSilentSettingsWithDeviceURI(kT1000, "usb://a", nullptr),
            kVQErrMissingArgument);

  // A folder that cannot be made is an error, never 0.
  fs::create_directories(root_.path() / "state");
  // A plain file now occupies the place of the settings folder, so creating the folder fails
  // whatever rights the test runs with.
  suitetest::writeTextFile(root_.path() / "state/QKPrinter", "not a folder");
  EXPECT_EQ(QKUtilsSetAppSettingsObject(kT1000, "EMGMode", Value(1)), kVQErrNotWritten);
}

// Covers both ways of meeting a damaged file: a read, which answers as if nothing were stored, and
// a write, which has to succeed on a fresh store.
TEST_F(Settings, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  suitetest::writeTextFile(sharedFile(), "<?xml version=\"1.0\"?><plist><dict><key>cut");
  std::vector<std::string> reports;
  // The handler collects what the store reports about the damage; setIssueHandler returns the one
  // it replaces so that it can be put back.
  const auto previous =
      platform::Preferences::setIssueHandler([&](const std::string& m) { reports.push_back(m); });
  EXPECT_EQ(QKUtilsCopyAppSettingsObject(kT1000, "EMGMode"), Value());
  ASSERT_EQ(QKUtilsStoreEmergencyModeSettings(kT1000, 3), 0);
  platform::Preferences::setIssueHandler(previous);

  std::int64_t mode = 0;
  ASSERT_TRUE(QKUtilsGetEmergencyModeSettings(kT1000, &mode));
  EXPECT_EQ(mode, 3);
  ASSERT_FALSE(reports.empty());
  // Only the start of the name is matched, since the rest is the store's choice. The count must be
  // exactly one although the file was read, written and read again, and the damaged text must
  // survive unchanged so that it can still be examined.
  int asideFiles = 0;
  for (const auto& entry : fs::directory_iterator(sharedFile().parent_path())) {
    if (entry.path().filename().string().starts_with("QKPrinterUtility.plist.corrupt-")) {
      ++asideFiles;
      EXPECT_EQ(suitetest::readTextFile(entry.path()),
                "<?xml version=\"1.0\"?><plist><dict><key>cut");
    }
  }
  EXPECT_EQ(asideFiles, 1);
}

// Four threads store 15 settings each, 60 in all, in the dictionary of a single model. A setter
// has to read the file, change it and write it back as one step; if two of them overlapped, the
// later write would drop the other's printer.
TEST_F(Settings, ConcurrentWritersOfOneModelKeepEveryPrinter) {
  constexpr int kWriters = 4;
  constexpr int kSettingsEach = 15;
  std::vector<std::thread> writers;
  // The vector has its full size before the threads start and each thread touches only its own
  // element, so the counts need no lock. They are read after the joins.
  std::vector<int> failures(kWriters, 0);
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([w, &failures] {
      for (int i = 0; i < kSettingsEach; ++i) {
        const std::string printer = "ipp://printer" + std::to_string(w);
        // The status is counted here and checked in the main thread, so a refused write is told
        // apart from one that succeeded and was then lost.
        if (QKUtilsSetAppSettingsObjectWithPrinterSpecifier(
                kT1000, printer, "K" + std::to_string(i), Value(i)) != 0) {
          ++failures[w];
        }
      }
    });
  }
  for (auto& writer : writers) writer.join();
  for (int w = 0; w < kWriters; ++w) {
    EXPECT_EQ(failures[w], 0);
    for (int i = 0; i < kSettingsEach; ++i) {
      EXPECT_EQ(QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(
                    kT1000, "ipp://printer" + std::to_string(w), "K" + std::to_string(i)),
                Value(i));
    }
  }
}

// Stores through one kind of specifier and reads through another, to show that address, queue,
// device URI and version variants meet in the same per-user domain.
TEST_F(Settings, CurrentUserSettingsStayInTheUsersDomain) {
  // The address is reduced to its "Printer URI", which is why the value can be read back below
  // with that URI alone.
  const platform::Data address = addressData({{"Printer URI", Value("ipp://10.0.0.5/ipp/print")}});
  ASSERT_EQ(VQUtilsSetUtilityCurrentUserSettingsWithPrinterAddress(kT1000, address, "DontShow",
                                                                   Value(true)),
            0);
  // A null queue means the model level, the same place that an empty version string reads from
  // below.
  ASSERT_EQ(
      VQUtilsSetUtilityCurrentUserSettingsWithPrinterQueue(kT1000, nullptr, "Level", Value(5)), 0);
  Value value;
  ASSERT_TRUE(VQUtilsCopyUtilityCurrentUserSettingsWithDeviceURI(kT1000, "ipp://10.0.0.5/ipp/print",
                                                                 "DontShow", &value));
  EXPECT_EQ(value, Value(true));
  ASSERT_TRUE(VQUtilsCopyUtilityCurrentUserSettingsWithVersion(kT1000, "", "Level", &value));
  EXPECT_EQ(value, Value(5));
  // A named queue without a value of its own fails; it does not fall back to the 5 stored at the
  // model level.
  EXPECT_FALSE(
      VQUtilsCopyUtilityCurrentUserSettingsWithPrinterQueue(kT1000, "queue", "Level", &value));
  EXPECT_FALSE(fs::exists(sharedFile()));
  // Reading the domain directly, for the current user on any host, proves where the value was
  // filed and not merely that the matching getter finds it.
  EXPECT_EQ(
      QKUtilsCopySettingsObject(kT1000, "Level", kVQPrinterUtilityUserAppID,
                                platform::PreferenceUser::Current, platform::PreferenceHost::Any),
      Value(5));
  // An address without a printer URI has no specifier: the model level.
  const platform::Data noURI = addressData({{"MODEL:", Value("KLV-T1000 Pro")}});
  ASSERT_EQ(VQUtilsSetUtilityCurrentUserSettingsWithPrinterAddress(kT1000, noURI, "DontShow",
                                                                   Value(false)),
            0);
  ASSERT_TRUE(
      VQUtilsCopyUtilityCurrentUserSettingsWithPrinterAddress(kT1000, noURI, "DontShow", &value));
  EXPECT_EQ(value, Value(false));
  EXPECT_EQ(
      QKUtilsCopySettingsObject(kT1000, "DontShow", kVQPrinterUtilityUserAppID,
                                platform::PreferenceUser::Current, platform::PreferenceHost::Any),
      Value(false));
}

// The getters return whether a number was found and write to the output only then.
TEST_F(Settings, TypedGettersAnswerOnlyForStoredNumbers) {
  // The text "1" looks like a number but is stored as a string, so the getter fails and the -5 put
  // in beforehand stays.
  ASSERT_EQ(
      QKUtilsSetAppSettingsObjectWithPrinterSpecifier(kT1000, "usb://a", "LLMode", Value("1")), 0);
  std::int64_t value = -5;
  EXPECT_FALSE(VQUtilsGetLongLifeModeSettingsWithDeviceURI(kT1000, "usb://a", &value));
  EXPECT_EQ(value, -5);
  // A stored 16-bit integer is accepted and widened to the getter's 64-bit output.
  ASSERT_EQ(QKUtilsSetAppSettingsObjectWithPrinterSpecifier(kT1000, "usb://a", "LLMode",
                                                            Value(static_cast<std::int16_t>(7))),
            0);
  EXPECT_TRUE(VQUtilsGetLongLifeModeSettingsWithDeviceURI(kT1000, "usb://a", &value));
  EXPECT_EQ(value, 7);

  const Dictionary allocation{{"Size", Value(4)}, {"Media", Value(2)}};
  ASSERT_EQ(VQUtilsSetPaperAllocationSettingsWithDeviceURI(kT1000, "usb://a", &allocation), 0);
  EXPECT_EQ(VQUtilsCopyPaperAllocationSettingsWithDeviceURI(kT1000, "usb://a"), allocation);
  // A setting that was never stored is nullopt, which differs from a stored empty dictionary.
  EXPECT_EQ(VQUtilsCopySilentSettingsWithDeviceURI(kT1000, "usb://a"), std::nullopt);

  // The version is the "Utility" entry inside the SIAInfo dictionary, a top-level key of the
  // shared domain that belongs to no model.
  ASSERT_EQ(QKPreferencesSetAppValueForAnyUserCurrentHost(
                "SIAInfo", Value(Dictionary{{"Utility", Value("4.1.2")}}), kQKPrinterUtilityAppID),
            0);
  EXPECT_EQ(QKUtilsCopyQKPrinterUtilityAppVersion(), "4.1.2");
}

TEST_F(Settings, ConnectionTypeDependencyOfTheOlderModels) {
  struct Case {
    std::int16_t model;
    const char* flags;  // null: none stored
    bool depends;
  };
  // For model 303 the fourth character matters: "1110" ends the dependency, "1111" keeps it. "111"
  // has no fourth character and answers true, just like no stored flags at all. The last row shows
  // that a newer model does not depend even with every flag set.
  const Case cases[] = {
      {303, "1110", false}, {303, "1111", true},  {303, "111", true},
      {303, nullptr, true}, {253, "0000", false}, {kT1000, "1111", false},
  };
  for (const Case& c : cases) {
    // The flags are a top-level key made of the model name and " PmSettings", not an entry in the
    // model's own dictionary.
    const std::string key = (c.model == 303   ? "KLV-L1300"
                             : c.model == 253 ? "KLV-J6300"
                                              : "KLV-T1000 Pro") +
                            std::string(" PmSettings");
    // The empty Value removes what the row before stored under the same key; without that, the
    // null row would still see "111".
    ASSERT_EQ(QKPreferencesSetAppValueForAnyUserCurrentHost(key, c.flags ? Value(c.flags) : Value(),
                                                            kQKPrinterUtilityAppID),
              0);
    EXPECT_EQ(QKUtilsGetConnectionTypeDependencies(c.model), c.depends)
        << c.model << " " << (c.flags ? c.flags : "-");
  }
}

TEST_F(Settings, StatusBytesOfUSBPrintersAreFiledUnderTheirSerialNumber) {
  // The scheme is in capitals on purpose: the printer must still be taken for a USB one and filed
  // under its SERN: value, X42, instead of its URI.
  const platform::Data usb =
      addressData({{"Printer URI", Value("USB://Kelvo/KLV-T1000%20Pro")}, {"SERN:", Value("X42")}});
  const platform::Data net = addressData({{"Printer URI", Value("ipp://10.0.0.5/ipp/print")}});
  // A zero byte and 0xFF would be cut off or altered if the bytes were handled as text anywhere on
  // the way.
  const platform::Data bytes{0x01, 0x00, 0xFF};
  ASSERT_EQ(QKUtilsStoreStatusByte(kT1000, usb, bytes), 0);
  ASSERT_EQ(QKUtilsStoreStatusByte(kT1000, net, platform::Data{0x07}), 0);
  const Value filed = QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(kT1000, "X42", "LPSInfo");
  EXPECT_EQ(filed["LPSByte"], Value(bytes));

  std::vector<std::uint8_t> read;
  std::string date;
  ASSERT_TRUE(QKUtilsCopyStatusByte(kT1000, usb, &read, &date));
  EXPECT_EQ(read, bytes);
  // Fourteen characters is the length of the time stamps checked in strings_and_time_test.cpp.
  EXPECT_EQ(date.size(), 14u);
  // Deleting touches one printer only: the USB entry is gone afterwards and the network printer's
  // remains. A null date output is allowed when only the bytes are wanted.
  EXPECT_EQ(QKUtilsDeleteStatusByte(kT1000, usb), 0);
  EXPECT_FALSE(QKUtilsCopyStatusByte(kT1000, usb, &read, nullptr));
  EXPECT_TRUE(QKUtilsCopyStatusByte(kT1000, net, &read, nullptr));

  // A USB printer without a serial number has nothing to be filed under and is refused instead of
  // falling back to its URI. Empty status bytes get the same code.
  const platform::Data noSerial = addressData({{"Printer URI", Value("usb://Kelvo/X")}});
  EXPECT_EQ(QKUtilsStoreStatusByte(kT1000, noSerial, bytes), kVQErrBadSpecifier);
  EXPECT_EQ(QKUtilsStoreStatusByte(kT1000, net, {}), kVQErrBadSpecifier);
}

TEST_F(Settings, SettingsReadFromThePPD) {
  struct Case {
    const char* lines;
    const char* keyword;
    std::optional<Dictionary> settings;
  };
  // A keyword has to be one of the known group names: the bare prefix KLVQUTILSilent finds nothing
  // although lines starting with it exist. A missing StartTime is simply left out, but a paper
  // allocation without its SIZE line is no allocation at all. Quoted values stay text, so "0600"
  // keeps its leading zero.
  const Case cases[] = {
      {"*KLVQUTILSilentStartTime: \"2200\"\n*KLVQUTILSilentEndTime: \"0600\"\n", "KLVQUTILSilent",
       std::nullopt},
      {"*KLVQUTILSilentMode: 3\n*KLVQUTILSilentEndTime: \"0600\"\n", "KLVQUTILSilentMode",
       Dictionary{{"Mode", Value(3)}, {"EndTime", Value("0600")}}},
      {"*KLVQUTILSIZE: 4\n*KLVQUTILMEDIA: 9\n", "KLVQUTILPaperAllocation",
       Dictionary{{"Size", Value(4)}, {"Media", Value(9)}}},
      {"*KLVQUTILMEDIA: 9\n", "KLVQUTILPaperAllocation", std::nullopt},
      {"*KLVQUTILSIZE: 4\n", "KLVQUTILOther", std::nullopt},
  };
  for (const Case& c : cases) {
    auto ppd = printercoretest::openPPDText(root_.path(), "settings.ppd",
                                            printercoretest::minimalPPD(c.lines));
    ASSERT_TRUE(ppd);
    EXPECT_EQ(VQUtilsCopySettingsWithPPD(ppd.get(), c.keyword), c.settings) << c.lines;
  }
}

TEST_F(Settings, DeviceInformationFilesAndTheirCodes) {
  std::int32_t value = 0;
  // Nothing has been stored for this printer, so the whole item is missing. Once the HR value
  // exists, asking for the CDR value gives kVQErrValueMissing instead: the item is there, the
  // value is not.
  EXPECT_EQ(QKUtilsGetHRInfo("printer-1", &value), kVQErrItemMissing);
  ASSERT_EQ(QKUtilsStoreHRInfo("printer-1", 19024), 0);
  EXPECT_EQ(QKUtilsGetHRInfo("printer-1", &value), 0);
  EXPECT_EQ(value, 19024);
  EXPECT_EQ(QKUtilsGetCDRSupportInfo("printer-1", &value), kVQErrValueMissing);
  EXPECT_EQ(QKUtilsGetPDRInfo("", &value), kVQErrMissingArgument);
  // The 19024 read earlier is gone: unlike the typed settings getters, a failed read here leaves
  // -1 in the output.
  EXPECT_EQ(value, -1);
  // The printer's name becomes the file name in DeviceInfo, so names containing a path separator
  // are refused for reading and writing alike.
  EXPECT_EQ(QKUtilsStorePDRInfo("../../etc/x", 1), kVQErrNoFileURL);
  EXPECT_EQ(QKUtilsCreateDeviceInfoPlistPath("a/b"), std::nullopt);
  EXPECT_EQ(QKUtilsCreateDeviceInfoPlistPath("printer-1"),
            (root_.path() / "state/QKPrinter/DeviceInfo/printer-1.plist").string());

  // Here -1 is the answer itself and means that no index has been stored.
  EXPECT_EQ(QKUtilsGetLastColorIndex("printer-1"), -1);
  ASSERT_EQ(QKUtilsStoreLastColorIndex("printer-1", 12), 0);
  EXPECT_EQ(QKUtilsGetLastColorIndex("printer-1"), 12);
  EXPECT_EQ(QKUtilsCreateColorInfoPlist("printer-1"), (Dictionary{{"QKLUCID", Value(12)}}));
}

TEST_F(Settings, TheManualHostIsASettingWithABuiltInDefault) {
  // Builds the URL anew on each call, so every case below sees the setting stored just before it.
  const auto inkPage = [] { return ZEPUtilsCreateWebManualInkInfoURLString(650, "0", "en"); };
  const auto withHost = [](std::string_view host) {
    return "https://" + std::string(host) + "/go2.cgi?FNC=PD_INK&DEV=KLV-T1000%20Pro&LNG=en&HRI=0";
  };
  EXPECT_EQ(inkPage(), withHost(kZEPManualRedirectHost));
  struct Case {
    Value setting;
    std::string host;
  };
  // A host with a port is used as it stands. A path, a user part, a colon without a port, empty
  // text and a number each lead back to the built-in host, and the query stays the same in all of
  // them.
  const Case cases[] = {
      {Value("help.example.org:8443"), "help.example.org:8443"},
      // Anything that is not a host name could move the query elsewhere.
      {Value("evil.example/x?"), std::string(kZEPManualRedirectHost)},
      {Value("user@evil.example"), std::string(kZEPManualRedirectHost)},
      {Value("help.example.org:"), std::string(kZEPManualRedirectHost)},
      {Value(""), std::string(kZEPManualRedirectHost)},
      {Value(7), std::string(kZEPManualRedirectHost)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::Preferences::setValue(
        kZEPManualRedirectHostKey, c.setting, kQKPrinterUtilityAppID, platform::PreferenceUser::Any,
        platform::PreferenceHost::Any));
    EXPECT_EQ(inkPage(), withHost(c.host)) << c.setting.stringValue();
  }
}

}  // namespace
