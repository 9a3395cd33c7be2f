// More of the older interface's items through its exported functions, one
// process per row, on the cut-sheet model's queue: the tool's 352 PPD and
// its command tables CT352 (media-database.md §4.2). The facts used below:
//   media list on plain paper 0, 50, 51, 28, 31, 32 ("Plain Paper", "Photo
//   Paper", "Matte Photo Paper", "Envelope", "Printable Disc", "Glossy
//   Disc"); borderless media 50, 28 (not 0, 51, 31, 32), 50 by default;
//   disc media 31, 32, none with the black-only cartridge 4; postcard
//   address side {0}, contents side {50}; profiles: the general one for
//   plain paper, the photo one as second profile for photo paper; bordered
//   margins 300 top, left and right, 500 bottom; A4 borderless over-margins
//   250, 300, 250, 350 at extension 3; the calibration pattern ID 0.
// Each row's expectation is worked out beside it.
#include <gtest/gtest.h>

#include "item_cases.h"
#include "platform/printing/pm_objects.h"
#include "suitetest/command_table_variants.h"

namespace {

using namespace optionhubtest;  // NOLINT(google-build-using-namespace)
using Ints = std::vector<std::int32_t>;
using Names = std::vector<std::string>;

// Hundredths of a millimetre in points.
constexpr double pointsOf(double hundredths) { return hundredths * 72 / 2540; }

class V1ItemRows : public DeviceModeTest {
 protected:
  void SetUp() override {
    DeviceModeTest::SetUp();
    if (HasFatalFailure()) return;
    addQueue("cut", kCutSheetModel);
  }
  void run(std::initializer_list<ItemCase> rows) {
    for (const auto& row : rows) runItemCase(row);
  }
};

TEST_F(V1ItemRows, BorderlessDiscAndPostcardMedia) {
  run({
      // Item 24: the borderless media as they are, the default 50 among them.
      {"24 count", "cut", {}, {}, count(24), QDM_RET_OK, Ints{2}},
      {"24 values", "cut", {}, {}, values(24), QDM_RET_OK, Ints{50, 28}},
      {"24 default", "cut", {}, {}, byDefault(24), QDM_RET_OK, Ints{50}},
      // The media list's names at the positions of 50 and 28 (2nd and 4th).
      {"24 names",
       "cut",
       {},
       {},
       names(24),
       QDM_RET_OK,
       std::nullopt,
       Names{"Photo Paper", "Envelope"}},
      {"24 get", "cut", {}, {}, get(24), QDM_RET_NOTSUPPORTED},
      // Item 34: the disc media; their PPD names in PPD order.
      {"34 count", "cut", {}, {}, count(34), QDM_RET_OK, Ints{2}},
      {"34 values", "cut", {}, {}, values(34), QDM_RET_OK, Ints{31, 32}},
      {"34 names",
       "cut",
       {},
       {},
       names(34),
       QDM_RET_OK,
       std::nullopt,
       Names{"Printable Disc", "Glossy Disc"}},
      // The black-only cartridge leaves no disc media: an empty answer is
      // status 0 with nothing written.
      {"34 values without disc media",
       "cut",
       {{"KLVQCartridge", "4"}},
       {},
       values(34),
       QDM_RET_OK,
       Ints{}},
      {"34 default", "cut", {}, {}, byDefault(34), QDM_RET_NOTSUPPORTED},
      // Item 48: no disc-tray size (53, 63, ... 98) is among the PPD's paper
      // sizes (1, 3, 13, 15, 20, 46, 47, 52, 55, 192): no answer, which a get
      // reports as not supported.
      {"48 size", "cut", {}, {}, size(48), QDM_RET_OK, Ints{20}},
      {"48 count", "cut", {}, {}, count(48), QDM_RET_OK, Ints{1}},
      {"48 get", "cut", {}, {}, get(48), QDM_RET_NOTSUPPORTED},
      // Items 91 and 92: each side's media, both in the media list.
      {"91 count", "cut", {}, {}, count(91), QDM_RET_OK, Ints{1}},
      {"91 values", "cut", {}, {}, values(91), QDM_RET_OK, Ints{0}},
      {"91 default", "cut", {}, {}, byDefault(91), QDM_RET_OK, Ints{0}},
      {"91 names", "cut", {}, {}, names(91), QDM_RET_OK, std::nullopt, Names{"Plain Paper"}},
      {"92 count", "cut", {}, {}, count(92), QDM_RET_OK, Ints{1}},
      {"92 values", "cut", {}, {}, values(92), QDM_RET_OK, Ints{50}},
      {"92 default", "cut", {}, {}, byDefault(92), QDM_RET_OK, Ints{50}},
      {"92 names", "cut", {}, {}, names(92), QDM_RET_OK, std::nullopt, Names{"Photo Paper"}},
      {"91 get", "cut", {}, {}, get(91), QDM_RET_NOTSUPPORTED},
      {"92 set", "cut", {}, {}, set(92, 50), QDM_RET_NOTSUPPORTED},
  });
}

TEST_F(V1ItemRows, ProfilesGrayScaleAndEnlargement) {
  const std::vector<ItemCall> photo = {set(4, 50)};
  const std::vector<ItemCall> borderless = {set(4, 50), set(21, 1), set(28, 3)};
  run({
      // Item 46: plain paper has no second profile (type 0), photo paper has.
      {"46 plain paper", "cut", {}, {}, get(46), QDM_RET_OK, Ints{0}},
      {"46 photo paper", "cut", {}, photo, get(46), QDM_RET_OK, Ints{1}},
      {"46 set 1",
       "cut",
       {},
       {},
       set(46, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQProfileType", "1"}}},
      {"46 set 2", "cut", {}, {}, set(46, 2), QDM_RET_BADPARAMETER},
      // Item 54: the gray-scale list {0, 1} holds 1, so a check box of two
      // values; the table's default is 0.
      {"54 count", "cut", {}, {}, count(54), QDM_RET_OK, Ints{2}},
      {"54 values", "cut", {}, {}, values(54), QDM_RET_OK, Ints{0, 1}},
      {"54 default", "cut", {}, {}, byDefault(54), QDM_RET_OK, Ints{0}},
      {"54 names", "cut", {}, {}, names(54), QDM_RET_NOTSUPPORTED},
      {"54 set 1",
       "cut",
       {},
       {},
       set(54, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQGrayScale", "1"}, {"KLVQGrayScaleCheckBox", "1"}}},
      {"54 get after set 1", "cut", {}, {set(54, 1)}, get(54), QDM_RET_OK, Ints{1}},
      // Item 105, a double in two 32-bit halves (low, high): 1.0 with
      // borders; borderless A4 at extension 3 has fH = (250 + 21000 + 250)
      // / 21000 = 1.0238095238095237 above fV = (300 + 29700 + 350) / 29700
      // = 1.0218855..., which is 0x3FF06186'18618618.
      {"105 bordered", "cut", {}, {}, get(105), QDM_RET_OK, Ints{0, 0x3FF00000}},
      {"105 borderless A4",
       "cut",
       {},
       borderless,
       get(105),
       QDM_RET_OK,
       Ints{0x18618618, 0x3FF06186}},
      {"105 size", "cut", {}, {}, size(105), QDM_RET_OK, Ints{8}},
      {"105 values", "cut", {}, {}, values(105), QDM_RET_NOTSUPPORTED},
  });
  // Item 84: the profile file as a file URL the caller owns.
  for (const auto& [medium, file] :
       {std::pair{0, "Sample352_General.icc"}, std::pair{50, "Sample352_Photo.icc"}}) {
    runInChild([medium = medium, file = std::string(file)] {
      Job job("cut");
      ASSERT_EQ(job.set(4, medium), QDM_RET_OK);
      PMFileURL url = nullptr;
      ASSERT_EQ(job.deviceMode(QDM_FUNC_GETITEM, 84, &url), QDM_RET_OK);
      ASSERT_NE(url, nullptr);
      const std::string path = PMFileURLGetPath(url);
      EXPECT_EQ(path.substr(path.rfind('/') + 1), file) << "medium " << medium;
      PMRelease(url);
    });
  }
}

TEST_F(V1ItemRows, PrintersOwnMediaTypeAndPatternPrinting) {
  // Media sense offered (choice 0 instead of 10, its default).
  suitetest::PPDVariant sensing;
  sensing.lines["KLVQMediaSense"] = " 0/Off: \"\"";
  sensing.lines["DefaultKLVQMediaSense"] = ": 0";
  addQueue("sense", kCutSheetModel, sensing);
  // Tables with the calibration pattern ID 2 (model list 70).
  suitetest::TableChanges calibrated;
  calibrated.modelLists = {{70, {2}}};
  suitetest::PPDVariant pattern;
  pattern.lines["KLVQNameTblPath"] =
      suitetest::writeTables(cupsd_->root() / "pattern-tables", calibrated);
  addQueue("pattern", kCutSheetModel, pattern);
  const std::vector<ItemCall> photo = {set(4, 50)};
  run({
      // Item 40: free only on medium 0.
      {"40 gate closed by choice 10", "cut", {}, {}, count(40), QDM_RET_NOTSUPPORTED},
      {"40 count on media 0", "sense", {}, {}, count(40), QDM_RET_OK, Ints{2}},
      {"40 values on media 0", "sense", {}, {}, values(40), QDM_RET_OK, Ints{0, 1}},
      {"40 default on media 0", "sense", {}, {}, byDefault(40), QDM_RET_OK, Ints{0}},
      {"40 set 1 on media 0",
       "sense",
       {},
       {},
       set(40, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQMediaSense", "1"}}},
      {"40 get after set 1", "sense", {}, {set(40, 1)}, get(40), QDM_RET_OK, Ints{1}},
      {"40 count on media 50", "sense", {}, photo, count(40), QDM_RET_OK, Ints{1}},
      {"40 values on media 50", "sense", {}, photo, values(40), QDM_RET_OK, Ints{0}},
      {"40 get on media 50", "sense", {}, photo, get(40), QDM_RET_OK, Ints{0}},
      {"40 default on media 50", "sense", {}, photo, byDefault(40), QDM_RET_OK, Ints{0}},
      {"40 set 1 on media 50", "sense", {}, photo, set(40, 1), QDM_RET_BADPARAMETER},
      // Items 89 and 90: closed without a calibration pattern; open with
      // ID 2.
      {"90 gate closed by ID 0", "cut", {}, {}, get(90), QDM_RET_NOTSUPPORTED},
      {"89 the pattern ID", "pattern", {}, {}, get(89), QDM_RET_OK, Ints{2}},
      {"90 count", "pattern", {}, {}, count(90), QDM_RET_OK, Ints{2}},
      {"90 values", "pattern", {}, {}, values(90), QDM_RET_OK, Ints{0, 1}},
      {"90 default", "pattern", {}, {}, byDefault(90), QDM_RET_OK, Ints{0}},
      // The engine writes the mode's default 0 to a job without one.
      {"90 get of the default mode", "pattern", {}, {}, get(90), QDM_RET_OK, Ints{0}},
      {"90 get mode 2",
       "pattern",
       {{"KLVQChartPrintMode", "2"}},
       {},
       get(90),
       QDM_RET_NOTSUPPORTED},
      {"90 set 1",
       "pattern",
       {},
       {},
       set(90, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQChartPrintMode", "1"}}},
      {"90 get after set 1", "pattern", {}, {set(90, 1)}, get(90), QDM_RET_OK, Ints{1}},
      {"90 set 2", "pattern", {}, {}, set(90, 2), QDM_RET_BADPARAMETER},
  });
}

TEST_F(V1ItemRows, AFixedCartridgeTakesOnlyItsDefault) {
  // Cartridge select default 2: fixed at the PPD's cartridge default 1.
  suitetest::PPDVariant fixed;
  fixed.lines["KLVQCartridgeSelect 0/0"] = ": \"\"\n*KLVQCartridgeSelect 2/2: \"\"";
  fixed.lines["DefaultKLVQCartridgeSelect"] = ": 2";
  addQueue("fixed", kCutSheetModel, fixed);
  run({
      {"count", "fixed", {}, {}, count(3), QDM_RET_OK, Ints{1}},
      {"values", "fixed", {}, {}, values(3), QDM_RET_OK, Ints{1}},
      // The default is taken without the cascade: its custom-mode sync
      // would have rewritten the slider.
      {"the default",
       "fixed",
       {{"KLVQPQualitySlider", "9"}},
       {},
       set(3, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQCartridge", "1"}, {"KLVQPQualitySlider", "9"}}},
      {"another cartridge", "fixed", {}, {}, set(3, 2), QDM_RET_NOTAVAILABLE},
  });
}

TEST_F(V1ItemRows, CustomPaperSetAndGet) {
  // 21000 x 29700 on plain paper: the guaranteed area (300, 300, 20400,
  // 28900) gives the margins top 300, left 300, bottom 29700 - 300 - 28900
  // = 500 and right 21000 - 300 - 20400 = 300, all in points.
  runInChild([] {
    Job job("cut");
    QDMCUSTOMPAPERINFO sheet{"Sheet", "Sheet", 21000, 29700};
    ASSERT_EQ(job.deviceMode(QDM_FUNC_SETITEM, 119, &sheet), QDM_RET_OK);
    const auto [width, height] = job.paperSize();
    EXPECT_NEAR(width, 595.2755905511812, 1e-9);
    EXPECT_NEAR(height, pointsOf(29700), 1e-9);
    const PMRect margins = job.pageFormat->pageFormat->paper->margins;
    EXPECT_NEAR(margins.top, pointsOf(300), 1e-9);
    EXPECT_NEAR(margins.left, pointsOf(300), 1e-9);
    EXPECT_NEAR(margins.bottom, pointsOf(500), 1e-9);
    EXPECT_NEAR(margins.right, pointsOf(300), 1e-9);
    EXPECT_EQ(job.setting("KLVQMarginType"), "0");
  });
  // 12700 x 17780 are 360 x 504 points exactly, and back 360 x 2540 / 72
  // = 12700 and 504 x 2540 / 72 = 17780.
  runInChild([] {
    Job job("cut");
    QDMCUSTOMPAPERINFO card{"Card", "Card 5x7", 12700, 17780};
    ASSERT_EQ(job.deviceMode(QDM_FUNC_SETITEM, 119, &card), QDM_RET_OK);
    QDMCUSTOMPAPERINFO got{};
    ASSERT_EQ(job.deviceMode(QDM_FUNC_GETITEM, 119, &got), QDM_RET_OK);
    ASSERT_NE(got.paperID, nullptr);
    ASSERT_NE(got.displayName, nullptr);
    EXPECT_STREQ(got.paperID, "Card");
    EXPECT_STREQ(got.displayName, "Card 5x7");
    EXPECT_EQ(got.width, 12700u);
    EXPECT_EQ(got.height, 17780u);
  });
  // A disc takes no custom paper.
  run({
      {"get on a disc", "cut", {}, {set(4, 31)}, get(119), QDM_RET_NOTAVAILABLE},
  });
}

TEST_F(V1ItemRows, MarginTypePerMediaOnModelsWithAMarginModelType) {
  // Model 352's tables with media 41, 45, 158 and 169 allowed on plain
  // paper rules and the PPD listing them after 32. The queues differ in
  // their Product only, so in the model ID the margin-model type is looked
  // up with (the command tables stay 352's):
  //   352: no row, every medium 0;
  //   423: type 4, margin type 35 for 41 alone;
  //   422: type 6, margin type 1 for 45 and 158 (not 41, 169);
  //   409: type 5, margin type 30 for 45, 158 and 169 (not 41).
  const std::vector<int> added = {41, 45, 158, 169};
  suitetest::PPDVariant variant;
  variant.lines["KLVQNameTblPath"] =
      tablesWithMoreMedia(cupsd_->root() / "margin-model-tables", added);
  std::string media = ": \"\"";
  for (int m : added) {
    media += "\n*KLVQMediaType " + std::to_string(m) + "/Medium " + std::to_string(m) + ": \"\"";
  }
  variant.lines["KLVQMediaType 32/Glossy Disc"] = media;
  struct Model {
    const char* queue;
    const char* product;
    Ints margins;  // of 41, 45, 158, 169
  };
  const Model models[] = {
      {"m352", "KLV-L6200", {0, 0, 0, 0}},
      {"m423", "KLV-N3300", {35, 0, 0, 0}},
      {"m422", "KLV-N3200", {0, 1, 1, 0}},
      {"m409", "KLV-N1900", {0, 30, 30, 30}},
  };
  for (const Model& m : models) {
    suitetest::PPDVariant model = variant;
    model.lines["Product"] = std::string(": \"(Kelvo ") + m.product + ")\"";
    addQueue(m.queue, kCutSheetModel, model);
    Ints pairs = {0, 0, 50, 0, 51, 0, 28, 0, 31, 0, 32, 0};
    for (std::size_t i = 0; i < added.size(); ++i) {
      pairs.push_back(added[i]);
      pairs.push_back(m.margins[i]);
    }
    runItemCase({m.queue, m.queue, {}, {}, count(118), QDM_RET_OK, Ints{10}});
    runItemCase({m.queue, m.queue, {}, {}, values(118), QDM_RET_OK, pairs});
  }
}

}  // namespace
