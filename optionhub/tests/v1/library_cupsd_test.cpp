// libOptionhub.so as outside programs load it: the sample program prints
// with it on the cut-sheet model's queue, it keeps a controller of its own
// beside the newer library in one process, two threads calling it at once
// are served one call at a time, it brings neither the capability
// accessors nor Mediadex along, and on a queue of the media database (611)
// it has no engine. Expectations come from the queue setup tool's 352 PPD
// and the command tables of that model (table CT352).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

#include "concurrent_calls.h"
#include "sample_runs.h"

namespace {

using optionhubtest::expectOptions;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;
using optionhubtest::Options;

// The six functions of a library opened with dlopen.
struct Library {
  explicit Library(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle == nullptr) {
      ADD_FAILURE() << dlerror();
      return;
    }
    *reinterpret_cast<void**>(&deviceMode) = dlsym(handle, "QKDeviceMode");
    *reinterpret_cast<void**>(&isSupported) = dlsym(handle, "QKDeviceModeIsSupported");
    *reinterpret_cast<void**>(&deviceModeMac) = dlsym(handle, "QKDeviceModeMac");
  }
  static std::int32_t Mac(const Library& library, optionhubtest::Job& job, std::uint32_t item,
                          std::int32_t* value) {
    return library.deviceModeMac(job.session, &job.pageFormat, &job.settings, QDM_FUNC_GETITEM,
                                 item, value);
  }
  void* handle;
  QKDeviceModeProc deviceMode = nullptr;
  QKDeviceModeProc deviceModeMac = nullptr;
  QKDeviceModeIsSupportedProc isSupported = nullptr;

  std::int32_t get(optionhubtest::Job& job, std::uint32_t item, std::int32_t* value) const {
    return deviceMode(job.session, &job.pageFormat, &job.settings, QDM_FUNC_GETITEM, item, value);
  }
};

// Whether a shared object whose file name holds the text is mapped into
// this process.
bool mapped(const std::string& text) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

class V1Library : public optionhubtest::SampleTest {
 protected:
  V1Library() : SampleTest(OPTIONHUB_LIBRARY) {}
};

// What every job on the 352 queue carries with plain paper (0), bordered
// A4, one-sided, before the program changes anything.
Options cutSheetJob(const std::string& ppd) {
  Options expected;
  // The PPD's defaults, which the synchronisation keeps.
  for (const char* key : {"KLVQAmountOfExtension",
                          "KLVQBanner",
                          "KLVQCartridge",
                          "KLVQDataDirection",
                          "KLVQDiscTrayForm",
                          "KLVQDitherPattern",
                          "KLVQDuplexSurface",
                          "KLVQGamma2",
                          "KLVQGrayScale",
                          "KLVQGrayScaleCheckBox",
                          "KLVQHalfToneRadio",
                          "KLVQIntent2",
                          "KLVQManualSelectSupply",
                          "KLVQMarginType",
                          "KLVQMediaGroup",
                          "KLVQMediaSense",
                          "KLVQMediaSupply",
                          "KLVQMediaSupplyMenuItem",
                          "KLVQMediaType",
                          "KLVQPDEEnable",
                          "KLVQPQualitySlider",
                          "KLVQPZVividPosiProcess",
                          "KLVQPaperGapCommand",
                          "KLVQPrintMode2",
                          "KLVQPrintQuality",
                          "KLVQProfileID",
                          "KLVQSpecialMode",
                          "KLVQStapleSide"}) {
    const auto value = optionhubtest::ppdDefault(ppd, key);
    EXPECT_TRUE(value) << key;
    expected[key] = value.value_or("");
  }
  // The fixed defaults: the fourth balance is offered (colour-adjust mode
  // 0), contrast and black adjustment are not; monochrome UI type 0.
  for (const char* key :
       {"KLVQBalanceC", "KLVQBalanceM", "KLVQBalanceY", "KLVQBalanceK", "KLVQChartPrintMode",
        "KLVQDensity", "KLVQLoyalCustomerPrintMode", "KLVQMonochromeXAxis", "KLVQMonochromeYAxis",
        "KLVQStapleMargin", "kKLVQMonochromeAdjustment"}) {
    expected[key] = "0";
  }
  expected["KLVQCOAppSettingEnable"] = "1";
  expected["kKLVQUpperOrLowerCassetteGuide"] = "1000";
  // A4, the PPD's default paper, is paper-size ID 3.
  expected["kKLVQPaperSizeSettingForExtDDI"] = "3";
  // No clear coating: the empty area is written as 0, one area gives ink
  // mode 0.
  expected["KLVQClearCoatArea"] = "0";
  expected["KLVQClearInkMode"] = "0";
  // Quality 5 prints at 600 dpi (CT352 items 7 and 8).
  expected["Resolution"] = "600x600dpi";
  expected["PageSize"] = "A4";
  expected["cupsBorderlessScalingFactor"] = "1";
  expected["sides"] = "one-sided";
  return expected;
}

TEST_F(V1Library, SamplePrintsBorderlessPhotoAndTwoSidedPlainPaper) {
  const std::string ppd = optionhubtest::withBorderlessA4(queuePPD(kCutSheetModel, {}));
  addQueueWithPPD("cut", ppd);
  // The tool writes KLVQExtDDISwitch 0 for this model: the support test
  // refuses it, and the program goes on only when forced.
  const auto refused = sample({"--queue", "cut"});
  EXPECT_EQ(refused.exitStatus, 1) << refused.out << refused.err;
  EXPECT_NE(refused.out.find("supported: no"), std::string::npos) << refused.out;

  // Photo paper (50), A4 (3), borderless (21 = 1), the largest extension
  // (28 = 3). Photo paper's preferred quality is 10 (slider 3) at 1200
  // dpi, and the custom print mode makes the print mode 5. Borderless A4
  // takes CT352's over-margin row for sizes {3, 13}, each side x 3 / 3:
  // left 250, right 250, top 300, bottom 350 (0.01 mm). fV = (300 + 29700
  // + 350) / 29700 = 1.02189 is below fH = (250 + 21000 + 250) / 21000 =
  // 43 / 42, so the factor is 43 / 42.
  Options expected = cutSheetJob(ppd);
  expected["KLVQMediaType"] = "50";
  expected["KLVQMarginType"] = "1";
  expected["KLVQAmountOfExtension"] = "3";
  expected["KLVQPrintQuality"] = "10";
  expected["KLVQPQualitySlider"] = "3";
  expected["KLVQPrintMode2"] = "5";
  expected["Resolution"] = "1200x1200dpi";
  expected["PageSize"] = "A4.FullBleed";
  char factor[32];
  std::snprintf(factor, sizeof factor, "%.17g", 43.0 / 42.0);
  expected["cupsBorderlessScalingFactor"] = factor;
  expectOptions(printed({"--queue", "cut", "--force", "--set", "4=50", "--set", "11=3", "--set",
                         "21=1", "--set", "28=3"}),
                expected, "borderless photo paper");

  // Plain paper, bordered, allows automatic duplex (CT352 item 38 offers 2
  // only there). The model leaves duplex to the printing system: the PPD's
  // staple side 1 (a long edge) makes it long-edge, and the dialog's own
  // duplex keys stay unset.
  expected = cutSheetJob(ppd);
  expected["sides"] = "two-sided-long-edge";
  expectOptions(printed({"--queue", "cut", "--force", "--set", "4=0", "--set", "41=1"}), expected,
                "two-sided plain paper");
}

// A custom paper through item 119: 21000 x 29700 (0.01 mm) reaches the
// page format, and so the job, as 21000 x 72 / 2540 = 595.2756 by
// 29700 x 72 / 2540 = 841.8898 points.
TEST_F(V1Library, SamplePrintsACustomPaper) {
  addQueue("cut", kCutSheetModel);
  Options options = printed(
      {"--queue", "cut", "--force", "--custom-paper", "21000", "29700", "Poster", "Poster"});
  const std::string pageSize = options["PageSize"];
  const auto size = optionhubtest::customPageSize(pageSize);
  ASSERT_TRUE(size) << pageSize;
  EXPECT_NEAR(size->first, 21000.0 * 72 / 2540, 1e-3);
  EXPECT_NEAR(size->second, 29700.0 * 72 / 2540, 1e-3);
}

TEST_F(V1Library, LoadedAloneItMapsNeitherAccessorsNorMediadex) {
  addQueue("cut", kCutSheetModel);
  runInChild([] {
    Library v1(OPTIONHUB_LIBRARY);
    ASSERT_NE(v1.deviceMode, nullptr);
    optionhubtest::Job job("cut");
    std::int32_t version = 0;
    EXPECT_EQ(v1.get(job, 1, &version), 0);
    EXPECT_EQ(version, 65543);
    EXPECT_FALSE(mapped("libkelvo-accessors"));
    EXPECT_FALSE(mapped("libMediadex"));
    EXPECT_FALSE(mapped("libkelvo-printmodel.so"));
    EXPECT_TRUE(mapped("libCommandtables2"));
  });
}

TEST_F(V1Library, BothLibrariesInOneProcessKeepTheirOwnControllers) {
  addQueue("cut", kCutSheetModel);
  addQueue("roll", kRollModel);
  runInChild([] {
    Library v1(OPTIONHUB_LIBRARY);
    Library v2(OPTIONHUB2_LIBRARY);
    ASSERT_NE(v1.deviceMode, nullptr);
    ASSERT_NE(v2.deviceMode, nullptr);
    // Each library's first call makes its controller from that call's
    // objects: the older one for the cut-sheet queue, the newer one for
    // the roll queue. Later calls keep answering for their own queue.
    optionhubtest::Job cut("cut");
    optionhubtest::Job roll("roll");
    std::int32_t model = 0;
    ASSERT_EQ(
        v1.deviceMode(cut.session, &cut.pageFormat, &cut.settings, QDM_FUNC_GETITEM, 1, &model), 0);
    ASSERT_EQ(
        v2.deviceMode(roll.session, &roll.pageFormat, &roll.settings, QDM_FUNC_GETITEM, 1, &model),
        0);
    std::int32_t v1Model = 0, v2Model = 0;
    EXPECT_EQ(Library::Mac(v1, cut, 1, &v1Model), 0);
    EXPECT_EQ(v1Model, 352);
    EXPECT_EQ(Library::Mac(v2, roll, 1, &v2Model), 0);
    EXPECT_EQ(v2Model, 611);
  });
}

TEST_F(V1Library, TwoThreadsAtOnceAreServedOneCallAtATime) {
  // Model 352's plain paper (0) and photo paper (50); the tool's PPD has
  // KLVQExtDDISwitch 0, which the support test refuses (items still answer).
  addQueue("cut", kCutSheetModel);
  runInChild([] { optionhubtest::callFromTwoThreadsAtOnce("cut", false, 0, 50); });
}

// The support test follows the PPD's KLVQExtDDISwitch: 1 only (the newer
// interface also takes 2); the items answer whatever it says.
TEST_F(V1Library, SupportFollowsTheSwitch) {
  struct Case {
    const char* queue;
    const char* line;
    bool supported;
  };
  const Case cases[] = {{"off", ": 0", false}, {"on", ": 1", true}, {"two", ": 2", false}};
  for (const auto& c : cases) {
    addQueue(c.queue, kCutSheetModel, {{{"KLVQExtDDISwitch", c.line}}});
    runInChild([&c] {
      Library v1(OPTIONHUB_LIBRARY);
      optionhubtest::Job job(c.queue);
      EXPECT_EQ(v1.isSupported(job.session, job.pageFormat, job.settings), c.supported) << c.queue;
      std::int32_t version = 0;
      EXPECT_EQ(v1.get(job, 1, &version), 0) << c.queue;
    });
  }
}

// The calls the engine core serves for both libraries, through the older
// one: a collective get (the gate refuses item 124, item 1 answers), the
// dialog's enable flag (only 0 and 1, written into the job's settings).
TEST_F(V1Library, CollectiveCallAndEnableFlag) {
  addQueue("cut", kCutSheetModel);
  runInChild([] {
    Library v1(OPTIONHUB_LIBRARY);
    QKDeviceModeEnablePDEProc enablePDE = nullptr;
    *reinterpret_cast<void**>(&enablePDE) = dlsym(v1.handle, "QKDeviceModeEnablePDE");
    ASSERT_NE(enablePDE, nullptr);
    optionhubtest::Job job("cut");
    // Before any controller exists there is nothing to write into.
    EXPECT_EQ(enablePDE(nullptr, 0), QDM_RET_NOTAVAILABLE);
    std::int32_t version = 0, other = 0, results[2] = {-9, -9};
    QDMITEMPAIR pairs[2] = {{1, &version, &results[0]}, {124, &other, &results[1]}};
    QDMITEMCOLLECTIVE collective{QDM_FUNC_GETITEM, 2, pairs, nullptr};
    EXPECT_EQ(v1.deviceMode(job.session, &job.pageFormat, &job.settings, QDM_FUNC_COLLECTIVE, 0,
                            &collective),
              0);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(version, 65543);
    EXPECT_EQ(results[1], QDM_RET_NOTSUPPORTED);
    EXPECT_EQ(enablePDE(nullptr, 2), QDM_RET_BADPARAMETER);
    EXPECT_EQ(job.setting("KLVQPDEEnable"), "1");  // the PPD's default, unchanged
    EXPECT_EQ(enablePDE(nullptr, 0), QDM_RET_OK);
    EXPECT_EQ(job.setting("KLVQPDEEnable"), "0");
  });
}

// A queue deleted after the engine was made: the refresh before the next
// call fails (-1), and the support test answers no.
TEST_F(V1Library, ADeletedQueueFailsTheRefresh) {
  addQueue("cut", kCutSheetModel);
  runInChild([this] {
    Library v1(OPTIONHUB_LIBRARY);
    optionhubtest::Job job("cut");
    std::int32_t version = 0;
    ASSERT_EQ(v1.get(job, 1, &version), 0);
    deleteQueue("cut");
    EXPECT_EQ(v1.get(job, 1, &version), -1);
    EXPECT_FALSE(v1.isSupported(job.session, job.pageFormat, job.settings));
  });
}

TEST_F(V1Library, OnAMediaDatabaseQueueThereIsNoEngine) {
  addQueue("roll", kRollModel);
  runInChild([] {
    Library v1(OPTIONHUB_LIBRARY);
    optionhubtest::Job job("roll");
    EXPECT_FALSE(v1.isSupported(job.session, job.pageFormat, job.settings));
    std::int32_t value = 0;
    for (std::uint32_t item : {1u, 4u, 21u, 124u}) {
      EXPECT_EQ(v1.get(job, item, &value), QDM_RET_NOTAVAILABLE) << item;
    }
  });
}

}  // namespace
