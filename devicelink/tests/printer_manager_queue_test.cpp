// The command filter's printer manager writing to its queue: keyword saves
// keep each value to its setting's kind (model 611's drying levels from the
// shipped switches), the PPD update writes the saved-form list once, and a
// roller cleaning asks for no more runs than any model takes. None of these
// reaches the printer: its cancel flag is up throughout.
#include <devicelink/UtilityNames.h>
#include <devicelink/VQPrinterManager.h>
#include <gtest/gtest.h>
#include <platform/core/bundle.h>
#include <platform/core/plist.h>
#include <printercore/forms.h>
#include <suite/vendor.h>
#include <suitetest/fixture_files.h>
#include <suitetest/stderr_capture.h>
#include <suitetest/temp_root.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <sstream>

namespace devicelink {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;

// The lines the scheduler acts on (keyword updates, reasons, errors).
std::string queueLines(const std::string& written) {
  std::istringstream in(written);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("PPD: ") || line.starts_with("STATE: ") || line.starts_with("ERROR: "))
      kept += line + "\n";
  }
  return kept;
}

class CommandFilterManagerTest : public ::testing::Test {
 protected:
  // The command filter's bundle with the switches both bundles ship, made
  // once: bundles are remembered by identifier for the process's life.
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/devicelink-filter-bundle.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    bundleFolder_ = pattern;
    const fs::path contents = bundleFolder_ / "Orderpress2.bundle" / "Contents";
    suitetest::writeTextFile(
        contents / "Info.plist",
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                    "<key>CFBundleIdentifier</key><string>") +
            kCommandFilterBundleID + "</string></dict></plist>");
    fs::create_directories(contents / "Resources");
    fs::copy_file(fs::path(DEVICELINK_SOURCE_BUNDLE) / "Contents/Resources/ZEPUtilityControl.plist",
                  contents / "Resources/ZEPUtilityControl.plist");
  }
  static void TearDownTestSuite() { fs::remove_all(bundleFolder_); }

  void SetUp() override {
    platform::Bundle::addSearchFolder(bundleFolder_);
    manager_ = VQPrinterManager::initWithModelID(611, "usb://Kelvo/KLV-S1000Pro?serial=NONE",
                                                 kJobTypeCommandFilter, "", false);
    ASSERT_TRUE(manager_->isUsable());
    manager_->setCancelFlag(&cancelled_);
  }
  void TearDown() override { platform::Bundle::clearSearchFolders(); }

  static inline fs::path bundleFolder_;
  suitetest::TempRoot root_;
  const std::atomic<std::int32_t> cancelled_{1};
  std::shared_ptr<VQPrinterManager> manager_;
};

// Model 611's drying levels are 1 to 5 (the default entry of the switches).
TEST_F(CommandFilterManagerTest, AKeywordSaveWritesNothingUnlessEveryValueIsItsSettingsKind) {
  const std::string inkControl = std::string(SUITE_VENDOR_PREFIX) + ".vqpd.ink-control";
  struct Case {
    const char* name;
    Dictionary keywords;
    bool saved;
    std::string lines;
  };
  const Case cases[] = {
      {"a level and a mode",
       {{"KLVQUTILDryLevel", "3"}, {"KLVQUTILSilentMode", "2"}},
       true,
       "PPD: KLVQUTILDryLevel=3\nPPD: KLVQUTILSilentMode=2\n"},
      {"an ink mode, published as a reason",
       {{"KLVQUTILLLMode", "1"}},
       true,
       "PPD: KLVQUTILLLMode=1\nSTATE: +" + inkControl + ".KLVQUTILLLMode.1\n"},
      {"a level far above the model's",
       {{"KLVQUTILSilentMode", "2"}, {"KLVQUTILDryLevel", "99999999999999999999999"}},
       false,
       "ERROR: Nothing was saved: the value of KLVQUTILDryLevel is not one its setting "
       "takes.\n"},
      {"minutes that are no number, and an ink mode",
       {{"KLVQUTILAutoPowerOff", "1,2,3:@+"}, {"KLVQUTILEMGMode", "2"}},
       false,
       "ERROR: Nothing was saved: the values of KLVQUTILAutoPowerOff and KLVQUTILEMGMode are "
       "not ones their settings take.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    suitetest::StandardErrorCapture capture;
    EXPECT_EQ(manager_->savePPDKeywords(c.keywords), c.saved);
    EXPECT_EQ(queueLines(capture.finish()), c.lines);
  }
  EXPECT_EQ(manager_->keywordsWithUnfitValues({{"KLVQUTILDryLevel", "6"}}),
            std::vector<std::string>{"KLVQUTILDryLevel"});
}

// Model 611 refreshes the saved-form list before every request; the PPD
// update is that refresh, so the list's lines come once.
TEST_F(CommandFilterManagerTest, ThePPDUpdateWritesTheSavedFormListOnce) {
  ASSERT_EQ(ZEPUtilCreateFormFileFolder(611), 0);
  const Dictionary entry{{"FormName", "poster"},
                         {"DateModified", platform::Value(platform::Date::fromUnixTime(1709672829))},
                         {"Pages", 2},
                         {"PaperSize", 13},
                         {"Borderless", true},
                         {"AmountOfExtension", 3}};
  ASSERT_EQ(ZEPUtilSaveFormItem(611, "6F9619FF-8B86-D011-B42D-00C04FC964FF", &entry), 0);
  suitetest::StandardErrorCapture capture;
  EXPECT_TRUE(manager_->updatePPD());
  const std::string lines = queueLines(capture.finish());
  // The form's first field, once.
  std::size_t flags = 0;
  for (std::size_t at = lines.find("KLVQFORM-1_FLAG=1"); at != std::string::npos;
       at = lines.find("KLVQFORM-1_FLAG=1", at + 1))
    ++flags;
  EXPECT_EQ(flags, 1u) << lines;
}

TEST(RollerCleaningNumber, NoMoreRunsThanAnyModelTakes) {
  struct Case {
    platform::Value number;  // null: the request names none (one run)
    bool fits;
  };
  const Case cases[] = {
      {platform::Value(), true},
      {platform::Value("3"), true},
      {platform::Value(10), true},
      {platform::Value("11"), false},
      {platform::Value("9223372036854775807"), false},
      {platform::Value("99999999999999999999999"), false},  // read as the largest number
      {platform::Value("0"), true},                         // runs nothing, as asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number.stringValue());
    Dictionary request;
    if (!c.number.isNull()) request.set("ZEPUtilityCleaningNumber", c.number);
    EXPECT_EQ(VQPrinterManager::rollerCleaningNumberFits(request), c.fits);
  }
}

}  // namespace
}  // namespace devicelink
