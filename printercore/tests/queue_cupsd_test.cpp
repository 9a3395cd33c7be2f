// Printercore on real queues of a private scheduler: a queue's PPD, the
// driver's-own test and the change information of own and foreign queues.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "printercore/ppd.h"
#include "printercore/status.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using printercoretest::fixturePPD;

// Gives each test a scheduler with three queues: one with the driver's own PPD, one with a foreign
// PPD, and one whose PPD is the minimal text with no keywords added.
class Queues : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it is checked here
    // before cupsd_ is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->addQueue("own", fixturePPD(printercoretest::kMediaDatabasePPD),
                                 "file:///dev/null"));
    ASSERT_TRUE(
        cupsd_->addQueue("foreign", fixturePPD(printercoretest::kForeignPPD), "file:///dev/null"));
    const auto noPCFileName = root_.path() / "no-pc-file-name.ppd";
    suitetest::writeTextFile(noPCFileName, printercoretest::minimalPPD(""));
    ASSERT_TRUE(cupsd_->addQueue("unnamed", noPCFileName, "file:///dev/null"));
  }

  suitetest::TempRoot root_;
  // The order of these members matters: install_ is made inside root_, and installDir_ takes its
  // value from install_. On the way out the variable is restored before the folder is removed.
  std::filesystem::path install_ = root_.makeDirectory("install");
  printercoretest::ScopedEnvironment installDir_{platform::kInstallDirEnvironmentVariable,
                                                 install_.string()};
};

TEST_F(Queues, DriverOwnTestAnswersForRealQueues) {
  struct Case {
    const char* queue;
    bool own;
  };
  // A queue whose PPD has no added keywords still counts as the driver's own. An unknown queue
  // does not, and "../own" is refused although a queue named own exists, so a queue name cannot be
  // used as a path.
  const Case cases[] = {{"own", true},
                        {"foreign", false},
                        {"unnamed", true},
                        {"no_such_queue", false},
                        {"../own", false}};
  for (const Case& c : cases) EXPECT_EQ(VQUtilsIsCUPSQueue(c.queue), c.own) << c.queue;

  const auto path = VQUtilsCreatePPDPathWithPrinterID("own");
  ASSERT_TRUE(path.has_value());
  // The path has to lead to a real file, not merely be well formed.
  EXPECT_TRUE(std::filesystem::exists(*path));
  EXPECT_EQ(VQUtilsCreatePPDPathWithPrinterID("no_such_queue"), std::nullopt);
}

TEST_F(Queues, ChangeInformationOfAnOwnQueue) {
  tagChangeInfo info{};
  ASSERT_EQ(VQUtilsReadChangeInfoFromPPD("own", &info), kPCNoErr);
  EXPECT_EQ(info.dbProfileSpec, 1);
  // The table ID is the model's 650 with 10000 added. The path goes with it: an own queue uses the
  // bundle with the ZEP prefix, directly in the database folder.
  EXPECT_EQ(info.tableID, 10650);
  EXPECT_EQ(
      std::string(info.nameTblPath),
      (install_ / "QKPrinter/Resources/Database/ZEPKLVT1000Pro.db/Contents/Resources").string());
  // An unknown queue has an error code of its own, different from the general one used for a
  // missing printer module.
  EXPECT_EQ(VQUtilsReadChangeInfoFromPPD("no_such_queue", &info), kVQErrMissingArgument);
}

TEST_F(Queues, ChangeInformationOfAForeignQueueComesFromItsPrinterModule) {
  tagChangeInfo info{};
  // Without the printer module the version is unknown.
  EXPECT_EQ(VQUtilsReadChangeInfoFromPPD("foreign", &info), kPCErrGeneric);

  const auto module = install_ / "QKPrinter/PMs/KelvoPrinterModule.plugin/Contents";
  // The module is made of nothing but its Info.plist, which is enough to supply the version 3.2.
  std::filesystem::create_directories(module);
  ASSERT_TRUE(platform::writePropertyListFile(
      module / "Info.plist", platform::Value(platform::Dictionary{
                                 {"CFBundleShortVersionString", platform::Value("3.2")}})));

  // Filling the structure with a non-zero pattern shows that the 0 and the empty string expected
  // below are written by the call and not left over.
  std::memset(&info, 0x5A, sizeof info);
  ASSERT_EQ(VQUtilsReadChangeInfoFromPPD("foreign", &info), kPCNoErr);
  EXPECT_EQ(info.dbProfileSpec, 0);
  // Here the table ID is the plain model number, and the bundle has no ZEP prefix but lies in a
  // folder named after the module's version.
  EXPECT_EQ(info.tableID, 650);
  EXPECT_EQ(
      std::string(info.nameTblPath),
      (install_ / "QKPrinter/Resources/Database/3.2/KLVT1000Pro.db/Contents/Resources").string());
  EXPECT_EQ(std::string(info.iccProfilePath),
            (install_ / "QKPrinter/Resources/ICCProfiles/KLVT1000Pro.kelvoicc").string());
  EXPECT_STREQ(info.convName, "");
}

}  // namespace
