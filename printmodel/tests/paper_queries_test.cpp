// Paper, supply and roll queries over a scripted accessor: supply paper
// sizes and custom-size limits, automatic duplex, the disc tray, roll widths,
// roll matching and the rotate and three-sided borderless checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "suitetest/model_accessors.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;
using printmodel::NumberList;
using printmodeltest::AccessorScript;
using printmodeltest::fillList;
using printmodeltest::shorts;
using suitetest::PPDVariant;

// What the paper queries of the accessor answer; nullopt answers -1 (or the
// status given).
struct PaperScript {
  // What one supply answers. The media list comes last and has a default, so a test can give
  // papers and limits alone, as in {{3, 13}, limits(8900, 32900, 12700, 67600)}.
  struct Supply {
    std::vector<std::int16_t> papers;
    tagQKPaperSize limits{};
    std::vector<std::int16_t> media = {};
  };
  // A supply without an entry makes the call fail with -2027. An entry with empty lists is
  // different: the call succeeds and answers empty lists.
  std::map<std::int16_t, Supply> supplies;        // GetMediaSupplyInfo
  // Written before the lookup, so failed questions are logged as well.
  std::vector<std::int16_t> suppliesAsked;        // by GetMediaSupplyInfo
  std::map<std::int16_t, Supply> driverSupplies;  // GetDriverMediaSupplyInfo
  std::optional<tagQKPaperSize> driverLimits;     // GetDriverSupportUserDefSize
  // Returned as it stands. The papers below are handed over only when it is 0, so by default the
  // call fails.
  int autoDuplexStatus = -1;
  std::vector<std::int16_t> autoDuplexPapers;
  // GetDiscTrayInfo: nullopt fails; a tray value of 10 is not copied (as the
  // media-database accessor does).
  std::optional<tagQKTrayForm> discTray;
  // Both rolls are roll-width codes such as 19 or 14, not lengths in hundredths of a millimetre.
  struct PaperSizeInfo {
    std::int16_t widthRoll, lengthRoll;
    unsigned char overSize;
  };
  std::map<std::int16_t, PaperSizeInfo> paperSizes;
  // The first entry of a list doubles as the supply's default roll width, so a list put here must
  // not be empty.
  std::map<std::int16_t, std::vector<std::int16_t>> rollWidthsBySupply;
  std::vector<std::int16_t> rollWidthsAsked;
  // The list and the default width are given separately, so a test can pair an empty list with a
  // valid default.
  std::optional<std::pair<std::vector<std::int16_t>, std::int16_t>> borderlessRollWidths;
};

// Reads the shared PaperScript anew at every call, so a test can change the script after the model
// is built and the next question sees the change. What is not overridden here is left to
// FakeCommonAccessor and its AccessorScript.
class PaperAccessor : public printmodeltest::FakeCommonAccessor {
 public:
  PaperAccessor(std::shared_ptr<AccessorScript> script, std::shared_ptr<PaperScript> paper)
      : FakeCommonAccessor(std::move(script)), paper_(std::move(paper)) {}

  int GetMediaSupplyInfo(std::int16_t supply, std::int16_t* media, std::int16_t* papers,
                         tagQKPaperSize* record) override {
    paper_->suppliesAsked.push_back(supply);
    return answerSupply(paper_->supplies, supply, media, papers, record);
  }
  int GetDriverMediaSupplyInfo(std::int16_t supply, std::int16_t* media, std::int16_t* papers,
                               tagQKPaperSize* record) override {
    return answerSupply(paper_->driverSupplies, supply, media, papers, record);
  }
  int GetDriverSupportUserDefSize(tagQKPaperSize* record) override {
    if (!paper_->driverLimits) return -1;
    copyLimits(*paper_->driverLimits, record);
    return 0;
  }
  // The record is left untouched whatever the status; only the paper list carries an answer.
  int GetDuplexAutoInfo(std::int16_t* papers, tagQKPaperSize*) override {
    if (paper_->autoDuplexStatus == 0) fillList(paper_->autoDuplexPapers, papers);
    return paper_->autoDuplexStatus;
  }
  int GetDiscTrayInfo(tagQKPaperSize* record) override {
    if (!paper_->discTray) return -2021;
    // For tray value 10 the call still returns 0 but writes nothing, so the caller finds in its
    // record whatever was there before.
    if (paper_->discTray->trayValue != 10) record->trayForm = *paper_->discTray;
    return 0;
  }
  int GetPaperSizeInfo(std::int16_t size, std::int16_t* widthRoll, std::int16_t* lengthRoll,
                       unsigned char* overSize) override {
    const auto found = paper_->paperSizes.find(size);
    // On failure none of the three outputs is written, so a caller may use them only after a 0.
    if (found == paper_->paperSizes.end()) return -2044;
    *widthRoll = found->second.widthRoll;
    *lengthRoll = found->second.lengthRoll;
    *overSize = found->second.overSize;
    return 0;
  }
  int GetRollWidthInfoForMediaSupply(std::int16_t supply, std::int16_t* list,
                                     std::int16_t* defaultWidth) override {
    // Logged before the lookup, so a supply without roll widths appears in the log too.
    paper_->rollWidthsAsked.push_back(supply);
    const auto found = paper_->rollWidthsBySupply.find(supply);
    if (found == paper_->rollWidthsBySupply.end()) return -3008;
    *defaultWidth = found->second.front();
    return fillList(found->second, list);
  }
  int GetRollWidthInfoForMargin(std::int16_t outputType, std::int16_t marginType,
                                std::int16_t* list, std::int16_t* defaultWidth) override {
    // Answers only for output type 2 with margin type 1. A model that asks with another pair gets
    // a failure, so a non-null answer in a test also proves which codes were asked.
    if (outputType != 2 || marginType != 1 || !paper_->borderlessRollWidths) return -1;
    *defaultWidth = paper_->borderlessRollWidths->second;
    return fillList(paper_->borderlessRollWidths->first, list);
  }

 private:
  // Copies the four custom-size fields and nothing else, so the other fields of the caller's
  // record keep their values.
  static void copyLimits(const tagQKPaperSize& from, tagQKPaperSize* to) {
    to->customMinWidth = from.customMinWidth;
    to->customMaxWidth = from.customMaxWidth;
    to->customMinHeight = from.customMinHeight;
    to->customMaxHeight = from.customMaxHeight;
  }
  // Shared by the ordinary and the driver query, which differ only in the table they pass. The
  // supply is looked up first, so on -2027 the lists and the record stay as the caller had them.
  static int answerSupply(const std::map<std::int16_t, PaperScript::Supply>& table,
                          std::int16_t supply, std::int16_t* media, std::int16_t* papers,
                          tagQKPaperSize* record) {
    const auto found = table.find(supply);
    if (found == table.end()) return -2027;
    fillList(found->second.media, media);
    fillList(found->second.papers, papers);
    // A null record is allowed, for a caller that wants only the lists.
    if (record != nullptr) copyLimits(found->second.limits, record);
    return 0;
  }
  std::shared_ptr<PaperScript> paper_;
};

// Sizes are in hundredths of a millimetre, minimum before maximum and width before length. The
// lengths go into the record's height fields, and the model reports them under its Length keys.
tagQKPaperSize limits(std::int64_t minWidth, std::int64_t maxWidth, std::int64_t minLength,
                      std::int64_t maxLength) {
  tagQKPaperSize record{};
  record.customMinWidth = minWidth;
  record.customMaxWidth = maxWidth;
  record.customMinHeight = minLength;
  record.customMaxHeight = maxLength;
  return record;
}

// The script, the paper answers and the settings are shared by all models a test builds, so a
// setting made for one model still holds for the next. A test that loops over cases has to set
// again whatever an earlier case changed.
class PaperQueries : public ::testing::Test {
 protected:
  // The fixture of model 462 (default supply 7, default paper Letter) with
  // the variant's changes; the job's print settings get `jobValues`.
  std::shared_ptr<ZEPPrintCapabilities2> model(
      const PPDVariant& variant = {},
      const std::map<std::string, platform::Value>& jobValues = {}) {
    // The counter gives every model its own PPD file (v0.ppd, v1.ppd and so on), so a second model
    // in the same test does not overwrite the file of the first.
    const auto path = suitetest::writePPDVariant(root_.path(), "v" + std::to_string(n_++) + ".ppd",
                                                 "kelvo-klv-p1000.ppd", variant);
    return printmodeltest::modelForPPD(
        path, printmodeltest::makersFor<PaperAccessor>(script_, paper_), settings_,
        [&](platform::PrintDialogHost& host) {
          for (const auto& [key, value] : jobValues) {
            // The result is checked because a refused value would leave the job without it, and
            // the test would then run a different case from the one it names.
            EXPECT_TRUE(host.printSettings()->setValue(key, value).ok());
          }
        });
  }

  suitetest::TempRoot root_;
  int n_ = 0;
  std::shared_ptr<AccessorScript> script_ = std::make_shared<AccessorScript>();
  std::shared_ptr<PaperScript> paper_ = std::make_shared<PaperScript>();
  std::shared_ptr<ZEPPrintSettings2> settings_ = std::make_shared<ZEPPrintSettings2>();
};

TEST_F(PaperQueries, SupplyPaperSizesAndCustomLimitsComeAsTheirDictionary) {
  // Supply 7 has other sizes and limits here than in the driver table below (minimum width 8900
  // against 5000), so each answer shows which of the two calls it came from.
  paper_->supplies[7] = {{3, 13}, limits(8900, 32900, 12700, 67600)};
  paper_->supplies[28] = {{}, limits(1, 2, 3, 4)};
  paper_->driverSupplies[7] = {{3}, limits(5000, 32900, 12700, 90000)};
  auto made = model();
  ASSERT_NE(made, nullptr);

  const platform::Value info = made->paperSizeInfoForMediaSupply(Number(std::int16_t{7}));
  ASSERT_TRUE(info.isDictionary());
  EXPECT_EQ(info["PaperSizeList"], platform::Value(platform::Array(shorts({3, 13}))));
  const platform::Value& custom = info["CustomPaperInfo"];
  EXPECT_EQ(custom["MinCustomWidth"].intValue(), 8900);
  EXPECT_EQ(custom["MaxCustomWidth"].intValue(), 32900);
  EXPECT_EQ(custom["MinCustomLength"].intValue(), 12700);
  EXPECT_EQ(custom["MaxCustomLength"].intValue(), 67600);

  // A supply without paper sizes still has its (empty) list; a failed call
  // has no dictionary at all.
  const platform::Value empty = made->paperSizeInfoForMediaSupply(Number(std::int16_t{28}));
  ASSERT_TRUE(empty.isDictionary());
  EXPECT_EQ(empty["PaperSizeList"], platform::Value(platform::Array{}));
  // Supply 99 is in neither table, so the accessor answers -2027 and the model gives null, not a
  // dictionary with an empty list.
  EXPECT_TRUE(made->paperSizeInfoForMediaSupply(Number(std::int16_t{99})).isNull());

  const platform::Value driver =
      made->paperSizeInfoForMediaSupplyAndDriver(Number(std::int16_t{7}));
  EXPECT_EQ(driver["PaperSizeList"], platform::Value(platform::Array(shorts({3}))));
  EXPECT_EQ(driver["CustomPaperInfo"]["MinCustomWidth"].intValue(), 5000);
  // Supply 28 is known to the ordinary query but not to the driver's, and the driver query does
  // not fall back on the other.
  EXPECT_TRUE(made->paperSizeInfoForMediaSupplyAndDriver(Number(std::int16_t{28})).isNull());

  EXPECT_TRUE(made->customPaperInfo().isNull());
  paper_->driverLimits = limits(10000, 111760, 20000, 1800000);
  // The limits come back directly here, without the outer dictionary that holds them under
  // CustomPaperInfo in the supply queries.
  EXPECT_EQ(made->customPaperInfo()["MaxCustomWidth"].intValue(), 111760);
  EXPECT_EQ(made->customPaperInfo()["MaxCustomLength"].intValue(), 1800000);
}

TEST_F(PaperQueries, AutoDuplexPaperSizesFallBackOnlyForListedModels) {
  // This list comes from the model itself: the one case that expects it scripts no papers at all.
  const auto fixedSizes = shorts({1, 3, 8, 13, 20, 57, 51, 55});
  struct Case {
    const char* what;
    const char* product;  // models 217 (flag 1), 352 (flag 0), 462 (not listed)
    int status;
    std::vector<std::int16_t> papers;
    NumberList expected;
  };
  // A status of 0 hands over the accessor's papers, with an empty list turned into null. The fixed
  // sizes need both status -10210 and a product with the flag: KLV-J2700 gets the eight sizes for
  // -10210 but null for -1.
  const Case cases[] = {
      {"the accessor's sizes", "KLV-J2700", 0, {3, 13}, shorts({3, 13})},
      {"an empty answer", "KLV-P1000", 0, {}, std::nullopt},
      {"no information, model with the fallback flag", "KLV-J2700", -10210, {}, fixedSizes},
      {"no information, model with flag 0", "KLV-L6200", -10210, {}, std::nullopt},
      {"no information, unlisted model", "KLV-P1000", -10210, {}, std::nullopt},
      {"another failure", "KLV-J2700", -1, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    paper_->autoDuplexStatus = c.status;
    paper_->autoDuplexPapers = c.papers;
    PPDVariant variant;
    // The product line decides which model the PPD stands for. For the first case it becomes :
    // "(Kelvo KLV-J2700)".
    variant.lines["Product"] = std::string(": \"(Kelvo ") + c.product + ")\"";
    auto made = model(variant);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->paperSizesAvailableForAutoDuplex(), c.expected) << c.what;
  }
}

TEST_F(PaperQueries, DiscTrayAnswersOnlyATrayOfThisAnswer) {
  auto made = model();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->discTrayInfo(), std::nullopt);  // the accessor fails

  tagQKTrayForm tray{};
  tray.trayValue = 3;
  tray.values[0] = 12000;
  tray.values[1] = 4300;
  paper_->discTray = tray;
  // Tray value 3 is not 10, so the accessor copies the form and its two sizes come back in the
  // order of the array.
  EXPECT_EQ(made->discTrayInfo(), (std::vector<Number>{Number(12000LL), Number(4300LL)}));

  // Tray value 10 (no tray): the accessor leaves the record alone, and the
  // earlier tray must not come back.
  paper_->discTray->trayValue = 10;
  // The accessor returns 0 here as well, so the status cannot tell the model that there is no
  // tray; it has to notice that this call wrote none.
  EXPECT_EQ(made->discTrayInfo(), std::nullopt);
}

TEST_F(PaperQueries, OverSizePaperSizesKeepTheAccessorsOrderAndAreNeverNull) {
  auto made = model();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->getPaperSizeForOverSize().empty());  // no paper sizes at all
  // The order is deliberately not ascending, so a model that sorted the sizes would be caught.
  script_->values[10] = {256, 13, 3, 5};
  paper_->paperSizes[3] = {19, 14, 0};
  paper_->paperSizes[5] = {14, 11, 1};
  paper_->paperSizes[13] = {20, 18, 1};  // 256 has no information
  // 256 drops out because its lookup fails with -2044, and 3 because its over-size flag is 0. What
  // remains is 13 before 5, the order of the list above, not that of the map.
  EXPECT_EQ(made->getPaperSizeForOverSize(), shorts({13, 5}));
  paper_->paperSizes[5].overSize = 0;
  paper_->paperSizes[13].overSize = 0;
  EXPECT_TRUE(made->getPaperSizeForOverSize().empty());
}

TEST_F(PaperQueries, RollWidthsOfTheSupplyAndOfBorderlessRollOutput) {
  paper_->rollWidthsBySupply[7] = {19, 14, 256};
  paper_->rollWidthsBySupply[72] = {14};
  auto made = model();
  ASSERT_NE(made, nullptr);
  // No supply is set yet, so the question goes out with the PPD's default supply 7.
  EXPECT_EQ(made->rollWidthInfoForMediaSupply(), shorts({19, 14, 256}));  // PPD default 7
  settings_->setMediaSupply(Number(std::int16_t{72}));
  EXPECT_EQ(made->rollWidthInfoForMediaSupply(), shorts({14}));
  // Supply 28 has no roll widths in the script, so the accessor fails with -3008.
  settings_->setMediaSupply(Number(std::int16_t{28}));
  EXPECT_TRUE(made->rollWidthInfoForMediaSupply().empty());  // a failure is an empty list
  // One question for each call, the failed one included, and each with the supply that was in
  // force at that moment.
  EXPECT_EQ(paper_->rollWidthsAsked, (std::vector<std::int16_t>{7, 72, 28}));

  EXPECT_EQ(made->rollWidthAvailableForBorderless(), std::nullopt);
  EXPECT_TRUE(made->defRollWidthAvailableForBorderless().isNull());
  paper_->borderlessRollWidths = {{}, 19};
  EXPECT_EQ(made->rollWidthAvailableForBorderless(), std::nullopt);  // empty is null
  // The default width is judged apart from the list: it is answered even though the list that came
  // with it is empty and reported as null.
  EXPECT_EQ(made->defRollWidthAvailableForBorderless(), Number(std::int16_t{19}));
  paper_->borderlessRollWidths = {{19, 14}, 14};
  EXPECT_EQ(made->rollWidthAvailableForBorderless(), shorts({19, 14}));
  // 14 is the second entry of the list, so the default must come from the accessor's own output
  // and not from the front of the list.
  EXPECT_EQ(made->defRollWidthAvailableForBorderless(), Number(std::int16_t{14}));
}

TEST_F(PaperQueries, RollWidthIsClampedToTheDefaultSuppliesCustomWidths) {
  // Supply 7 has no entry yet, so there are no limits to clamp to.
  auto unlimited = model();
  ASSERT_NE(unlimited, nullptr);
  // Without limits the width stays as it is.
  EXPECT_EQ(unlimited->checkOverMaxRollWidthAndUnderMinRollWidth(Number(5000LL)), Number(5000LL));
  // The limits are read once per database (a model over the same accessors
  // keeps them), so a database with limits is another model's.
  paper_->supplies[7] = {{3}, limits(20320, 111760, 0, 0)};  // the PPD default supply
  auto made = model();
  ASSERT_NE(made, nullptr);
  // Each pair is the width asked and the width expected. Both limits belong to the range: 20319 is
  // raised to 20320 and 111761 lowered to 111760, while 20320, 50000 and 111760 pass unchanged.
  const std::pair<long long, long long> cases[] = {
      {5000, 20320},    {20319, 20320},   {20320, 20320},   {50000, 50000},
      {111760, 111760}, {111761, 111760}, {900000, 111760},
  };
  for (const auto& [width, clamped] : cases) {
    EXPECT_EQ(made->checkOverMaxRollWidthAndUnderMinRollWidth(Number(width)), Number(clamped))
        << width;
  }
}

TEST_F(PaperQueries, RollMatchingUsesTheAccessorsRollsOrTheCustomWidth) {
  paper_->paperSizes[3] = {19, 14, 0};  // A4: width on roll 19, length on roll 14
  auto made = model();
  ASSERT_NE(made, nullptr);
  const Number a4(std::int16_t{3});
  // With an ordinary roll set, the codes from GetPaperSizeInfo decide: A4 fits across roll 19 by
  // its width and across roll 14 by its length.
  settings_->setRollWidth(Number(std::int16_t{19}));
  EXPECT_TRUE(made->isPaperWidthMatchedWithRollWidth(a4, Number(std::int16_t{19})));
  EXPECT_FALSE(made->isPaperWidthMatchedWithRollWidth(a4, Number(std::int16_t{14})));
  EXPECT_TRUE(made->isPaperLengthMatchedWithRollWidth(a4, Number(std::int16_t{14})));
  EXPECT_FALSE(made->isPaperLengthMatchedWithRollWidth(a4, Number(std::int16_t{19})));
  // Paper size 5 has no entry, and a failed lookup counts as no match.
  EXPECT_FALSE(made->isPaperWidthMatchedWithRollWidth(Number(std::int16_t{5}),
                                                      Number(std::int16_t{19})));  // no info

  // The custom roll: the paper's own width (length) against the custom width.
  settings_->setRollWidth(Number(std::int16_t{256}));
  // 21000 is the width of A4 in hundredths of a millimetre, so the width matches and the length of
  // 29700 does not. The custom width of 29700 further down turns both answers round.
  settings_->setCustomRollWidth(Number(21000LL));
  EXPECT_TRUE(made->isPaperWidthMatchedWithRollWidth(a4, Number(std::int16_t{256})));
  EXPECT_FALSE(made->isPaperLengthMatchedWithRollWidth(a4, Number(std::int16_t{256})));
  settings_->setCustomRollWidth(Number(29700LL));
  EXPECT_FALSE(made->isPaperWidthMatchedWithRollWidth(a4, Number(std::int16_t{256})));
  EXPECT_TRUE(made->isPaperLengthMatchedWithRollWidth(a4, Number(std::int16_t{256})));
}

TEST_F(PaperQueries, RotateChecksCompareTheRollWithThePagesLength) {
  // The minimum width of 10000 matters for the clamped case below: a custom roll of 500 is taken
  // as 10000 and so just holds a length of 10000.
  paper_->supplies[7] = {{3}, limits(10000, 111760, 0, 0)};
  auto made = model();
  ASSERT_NE(made, nullptr);
  // Fit-roll has to be on, because without it the checks can answer before they compare any sizes.
  settings_->setFitRoll(Number(std::int16_t{1}));
  settings_->setVQPaperSize(Number(std::int16_t{3}));
  struct Case {
    const char* what;
    int rollWidth;
    long long customWidth;
    int paperSize;
    double length;
    bool withoutAlert;
    // The display-unit checks forgive only what rounding hides: 299.96 mm shows as 300.0, and
    // 11.8094 and 11.8110 inches both show as 11.81. A roll of 299.0 mm against 300.0 fails in
    // both units. The leniency does not extend to standard rolls: 29701 on roll 19 is refused even
    // though it also rounds to 297.0 mm.
    bool metric;
    bool inch;
  };
  // Roll 19 is 297 mm wide, roll 14 420 mm; roll 99 is not in the table (the
  // custom roll).
  const Case cases[] = {
      {"standard paper, roll as wide as the length", 19, 0, 3, 29700, true, true, true},
      {"standard paper, roll narrower than the length", 19, 0, 3, 29701, false, false, false},
      // 0.04 mm narrower, in the same tenth of a millimetre and hundredth of
      // an inch: what the user sees fits.
      {"custom roll 0.04 mm narrower", 99, 29996, 3, 30000, false, true, true},
      {"custom roll a millimetre narrower", 99, 29900, 3, 30000, false, false, false},
      {"custom roll clamped to the minimum width", 99, 500, 3, 10000, true, true, true},
      {"paper size 260 never", 14, 0, 260, 100, false, false, false},
      {"custom paper within the tolerance", 19, 0, 256, 29700 + 3, true, true, true},
      {"custom paper clearly longer", 19, 0, 256, 29800, false, false, false},
  };
  for (const Case& c : cases) {
    // All three settings are written for every case, because the model and its settings live
    // through the whole loop and would otherwise carry over the previous case's roll.
    settings_->setRollWidth(Number(static_cast<std::int16_t>(c.rollWidth)));
    settings_->setCustomRollWidth(Number(c.customWidth));
    settings_->setVQPaperSize(Number(static_cast<std::int16_t>(c.paperSize)));
    // The width is passed as 0 in every case, so the expected answers turn on the length alone.
    EXPECT_EQ(made->isRotatePage90DegSupportedWithoutAlert(0, c.length), c.withoutAlert) << c.what;
    EXPECT_EQ(made->isRotatePage90DegSupportedWithoutAlertAdaptSystemError(c.length, true),
              c.metric)
        << c.what;
    EXPECT_EQ(made->isRotatePage90DegSupportedWithoutAlertAdaptSystemError(c.length, false), c.inch)
        << c.what;
  }
}

TEST_F(PaperQueries, WithoutFitRollTheChecksAnswerAtOnceUnlessThePageIsScaledToAPaper) {
  struct Case {
    const char* what;
    std::map<std::string, platform::Value> job;
    // True when the check answers before comparing sizes. That happens for an unscaled page and
    // for one scaled to a merely suggested paper; a page scaled to a chosen paper goes on to the
    // comparison.
    bool atOnce;
  };
  const Case cases[] = {
      {"the page is not scaled", {}, true},
      {"scaled to a paper",
       {{"com.apple.print.PageToPaperMappingType", platform::Value(2)}},
       false},
      {"scaled to a suggested paper",
       {{"com.apple.print.PageToPaperMappingType", platform::Value(2)},
        {"PaperInfoIsSuggested", platform::Value(true)}},
       true},
  };
  for (const Case& c : cases) {
    // The job's values enter through the print dialog host while the model is being made, so each
    // case needs a model of its own.
    auto made = model({}, c.job);
    ASSERT_NE(made, nullptr);
    settings_->setFitRoll(Number(std::int16_t{0}));
    settings_->setVQPaperSize(Number(std::int16_t{3}));
    settings_->setRollWidth(Number(std::int16_t{19}));  // 297 mm: too narrow for 420 mm
    // A length of 42000 does not fit on a roll of 29700, so the comparison alone would say no. A
    // yes here therefore shows that the check answered early.
    EXPECT_EQ(made->isRotatePage90DegSupportedWithoutAlert(0, 42000), c.atOnce) << c.what;
    EXPECT_EQ(made->isRotatePage90DegSupportedWithoutAlertAdaptSystemError(42000, true), c.atOnce)
        << c.what;
    // Three-sided borderless answers NO at once instead; 420 mm across a
    // 297 mm roll would qualify.
    EXPECT_EQ(made->isThreeSidedBorderlessSupportedWithoutAlert(42000, 10000, 1), !c.atOnce)
        << c.what;
  }
}

TEST_F(PaperQueries, RotateCheckBoxNeedsARollSupplyBannerOrBorderlessAndAPortraitPage) {
  // The roll supplies of the accessor. Supply 7 is not among them, which makes the last case a cut
  // sheet and rules it out although banner and borderless are both set.
  script_->values[111] = {72, 73};
  paper_->supplies[7] = {{3}, limits(10000, 111760, 0, 0)};
  auto made = model();
  ASSERT_NE(made, nullptr);
  settings_->setFitRoll(Number(std::int16_t{1}));
  settings_->setVQPaperSize(Number(std::int16_t{3}));
  // The roll is wide enough for every length in the table, so the size comparison cannot be what
  // makes a case fail.
  settings_->setRollWidth(Number(std::int16_t{14}));  // 420 mm
  struct Case {
    const char* what;
    int supply, banner, margin;
    double width, length;
    bool checkBox;
  };
  // All three conditions must hold: a roll supply, banner or borderless, and a length greater than
  // the width. Each failing case breaks exactly one of them.
  const Case cases[] = {
      {"roll, borderless, portrait", 72, 0, 1, 21000, 29700, true},
      {"roll, banner, portrait", 73, 1, 0, 21000, 29700, true},
      {"roll, neither banner nor borderless", 72, 0, 0, 21000, 29700, false},
      {"roll, borderless, landscape", 72, 0, 1, 29700, 21000, false},
      {"cut sheet whatever the sizes", 7, 1, 1, 21000, 29700, false},
  };
  for (const Case& c : cases) {
    settings_->setMediaSupply(Number(static_cast<std::int16_t>(c.supply)));
    settings_->setBannerPrinting(Number(static_cast<std::int16_t>(c.banner)));
    settings_->setMarginType(Number(static_cast<std::int16_t>(c.margin)));
    EXPECT_EQ(made->isRotatePage90DegChkBoxSupported(c.width, c.length), c.checkBox) << c.what;
    // The full check adds the roll comparison to the check-box conditions. Since 29700 and 21000
    // both fit across 420 mm, the two answers agree throughout this table.
    EXPECT_EQ(made->isRotatePage90DegSupported(c.width, c.length), c.checkBox) << c.what;
  }
  // The check box applies but the page's length does not fit across the roll.
  settings_->setMediaSupply(Number(std::int16_t{72}));
  settings_->setMarginType(Number(std::int16_t{1}));
  // The page is still portrait, but its 594 mm do not fit across the 420 mm roll, so the full
  // check refuses it.
  EXPECT_FALSE(made->isRotatePage90DegSupported(21000, 59400));
}

TEST_F(PaperQueries, ThreeSidedBorderlessNeedsThePageWiderThanTheRoll) {
  paper_->supplies[7] = {{3}, limits(10000, 111760, 0, 0)};
  auto made = model();
  ASSERT_NE(made, nullptr);
  // With fit-roll off and a page that is not scaled to a paper, the check would answer no before
  // looking at any size.
  settings_->setFitRoll(Number(std::int16_t{1}));
  settings_->setRollWidth(Number(std::int16_t{19}));  // 297 mm
  struct Case {
    const char* what;
    int paperSize;
    double width, length;
    // Selects the side that lies across the roll: with 1 it is the width, with 2 the length.
    int rotate;
    bool threeSided;
  };
  // The side across the roll must be strictly wider than the roll, so 29700 on 297 mm is not
  // enough, and the other side does not count even at 40000. For custom paper the tolerance works
  // against a yes: 29703 still counts as equal to 29700, while 29800 is beyond it.
  const Case cases[] = {
      {"standard paper wider than the roll", 3, 29800, 10000, 1, true},
      {"standard paper as wide as the roll", 3, 29700, 40000, 1, false},
      {"turned: the length goes across", 3, 10000, 29800, 2, true},
      {"turned, length within the roll", 3, 40000, 29700, 2, false},
      {"paper size 260 never", 260, 90000, 90000, 1, false},
      {"custom paper beyond the tolerance", 256, 29800, 10000, 1, true},
      {"custom paper within the tolerance", 256, 29703, 10000, 1, false},
  };
  for (const Case& c : cases) {
    settings_->setVQPaperSize(Number(static_cast<std::int16_t>(c.paperSize)));
    EXPECT_EQ(made->isThreeSidedBorderlessSupportedWithoutAlert(c.width, c.length, c.rotate),
              c.threeSided)
        << c.what;
  }
}

// A paper accessor that keeps its answers (cache flag 1) or not (0) and
// counts the supply paper-size requests it answers.
class CountingAccessor : public PaperAccessor {
 public:
  CountingAccessor(std::shared_ptr<AccessorScript> script, std::shared_ptr<PaperScript> paper,
                   unsigned char keepsAnswers, std::shared_ptr<int> asked)
      : PaperAccessor(std::move(script), std::move(paper)), asked_(std::move(asked)) {
    // The flag is inherited, so it cannot go into the initialiser list and is set in the body.
    cacheFlag_ = keepsAnswers;
  }
  int GetPaperSizeListForMediaSupply(std::int16_t supply, std::int16_t* list) override {
    // Counted before the request is passed on, so a failing one counts too. The counter is shared
    // with the test and goes on rising when a new accessor replaces this one.
    ++*asked_;
    return PaperAccessor::GetPaperSizeListForMediaSupply(supply, list);
  }

 private:
  std::shared_ptr<int> asked_;
};

// Models over counting accessors that keep their answers or not.
class KeptPaperAnswers : public PaperQueries {
 protected:
  // A test that does not look at the counter can leave it out and gets a fresh one for each model.
  std::shared_ptr<ZEPPrintCapabilities2> modelKeeping(
      unsigned char keeps, std::shared_ptr<int> asked = std::make_shared<int>(0)) {
    // Keeps the path of the latest model's PPD, which takeAnotherPPD opens again; it must
    // therefore be called on the model made last.
    path_ = suitetest::writePPDVariant(root_.path(), "keeps" + std::to_string(++made_) + ".ppd",
                                       "kelvo-klv-p1000.ppd", {});
    return printmodeltest::modelForPPD(
        path_, printmodeltest::makersFor<CountingAccessor>(script_, paper_, keeps, asked),
        settings_);
  }
  // The model takes another PPD, and with it a new accessor.
  bool takeAnotherPPD(ZEPPrintCapabilities2& model) {
    // Opening the same file again is enough, since what matters is that the model gets a new
    // accessor and must drop the answers kept from the old one.
    return model.updateCommonAccessor(platform::ppd::open(path_.c_str()));
  }

  std::filesystem::path path_;
  int made_ = 0;
};

TEST_F(KeptPaperAnswers, AnAccessorThatKeepsItsAnswersIsAskedOncePerSupplyAndEachNewOneAgain) {
  paper_->supplies.clear();
  // The second round, with an accessor that does not keep its answers, is the control: the model
  // must then ask every time.
  for (const unsigned char keeps : {1, 0}) {
    SCOPED_TRACE(keeps ? "keeps its answers" : "does not keep them");
    // Set in each round because the previous one left the list shortened to {3}.
    script_->paperSizesBySupply[70] = {3, 5};
    auto asked = std::make_shared<int>(0);
    auto made = modelKeeping(keeps, asked);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isCurrentPaperSizeCutPaperSupported(Number(std::int16_t{5})));
    // The tables change behind the accessor: one that keeps its answers
    // still answers what it first did, as the model then does.
    script_->paperSizesBySupply[70] = {3};
    // With kept answers the model still finds 5 in its first list {3, 5}; otherwise it asks again
    // and gets {3}.
    EXPECT_EQ(made->isCurrentPaperSizeCutPaperSupported(Number(std::int16_t{5})), keeps != 0);
    EXPECT_EQ(*asked, keeps ? 1 : 2);
    // A new accessor (the model takes another PPD) is asked again.
    ASSERT_TRUE(takeAnotherPPD(*made));
    EXPECT_FALSE(made->isCurrentPaperSizeCutPaperSupported(Number(std::int16_t{5})));
    // Exactly one more question than before in both rounds, and the answer above is the new one:
    // nothing kept from the old accessor outlives the change.
    EXPECT_EQ(*asked, keeps ? 2 : 3);
  }
}

TEST_F(KeptPaperAnswers, AnAccessorThatKeepsItsAnswersIsAskedForTheSeriesOnce) {
  for (const unsigned char keeps : {1, 0}) {
    SCOPED_TRACE(keeps ? "keeps its answers" : "does not keep them");
    script_->values[5] = {7, 74};  // the series: cut-sheet supply 7 and 74
    // The log is shared between the rounds, so the first round's questions have to go before the
    // second is counted.
    script_->availableValuesAsked.clear();
    auto made = modelKeeping(keeps);
    ASSERT_NE(made, nullptr);
    // Counts only the questions for value 5; the same log can hold others.
    const auto suppliesAsked = [&] {
      return std::count(script_->availableValuesAsked.begin(), script_->availableValuesAsked.end(),
                        std::int16_t{5});
    };
    // Building the model may already ask for the supplies, so the test counts from here and not
    // from zero.
    const auto askedBefore = suppliesAsked();
    EXPECT_TRUE(made->isProductTypeNimbraSeries());
    // The tables change behind the accessor: 74 is gone.
    script_->values[5] = {7};
    // Dropping 74 takes the model out of the series, but only a model that asks again can notice.
    EXPECT_EQ(made->isProductTypeNimbraSeries(), keeps != 0);
    EXPECT_EQ(suppliesAsked() - askedBefore, keeps ? 1 : 2);
    // A new accessor (the model takes another PPD) is asked again.
    ASSERT_TRUE(takeAnotherPPD(*made));
    EXPECT_FALSE(made->isProductTypeNimbraSeries());
  }
}

TEST_F(KeptPaperAnswers, AnAccessorThatKeepsItsAnswersIsAskedForASuppliesMediaOnce) {
  for (const unsigned char keeps : {1, 0}) {
    SCOPED_TRACE(keeps ? "keeps its answers" : "does not keep them");
    paper_->supplies.clear();
    // The third part is the media list, here two media; the second supply has just one, so the two
    // answers cannot be confused.
    paper_->supplies[7] = {{3}, limits(10000, 111760, 0, 0), {2, 11}};
    paper_->supplies[8] = {{3}, limits(10000, 111760, 0, 0), {2}};
    paper_->suppliesAsked.clear();
    auto made = modelKeeping(keeps);
    ASSERT_NE(made, nullptr);
    // A null answer counts as 0, so a failed query shows up as a wrong number and is not
    // dereferenced.
    const auto count = [&](std::int16_t supply) {
      const auto media = made->mediaTypesAvailableForMediaSupply(Number(supply));
      return media ? media->size() : 0u;
    };
    EXPECT_EQ(count(7), 2u);
    // The tables change behind the accessor: supply 7 keeps one medium.
    paper_->supplies[7].media = {2};
    EXPECT_EQ(count(7), keeps ? 2u : 1u);
    EXPECT_EQ(count(8), 1u);  // another supply is asked on its own
    // The whole log is compared and was cleared before the model was built, so any extra
    // GetMediaSupplyInfo call, even one made during construction, fails the test. The second 7
    // appears only when answers are not kept.
    const std::vector<std::int16_t> asked =
        keeps ? std::vector<std::int16_t>{7, 8} : std::vector<std::int16_t>{7, 7, 8};
    EXPECT_EQ(paper_->suppliesAsked, asked);
    // A new accessor (the model takes another PPD) is asked again.
    ASSERT_TRUE(takeAnotherPPD(*made));
    EXPECT_EQ(count(7), 1u);
  }
}

TEST_F(PaperQueries, CutPaperSupportAsksTheSeriesCutSheetSupply) {
  paper_->supplies.clear();
  // The two lists share no size, so each answer tells which supply was asked: 5 can come only from
  // supply 70 and 13 only from supply 7.
  script_->paperSizesBySupply[70] = {3, 5};
  script_->paperSizesBySupply[7] = {13};
  auto made = model();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isCurrentPaperSizeCutPaperSupported(Number(std::int16_t{5})));
  EXPECT_FALSE(made->isCurrentPaperSizeCutPaperSupported(Number(std::int16_t{13})));
  // A null paper size is answered with no.
  EXPECT_FALSE(made->isCurrentPaperSizeCutPaperSupported(Number()));
  // The same model follows the change of series at its next question, and both answers turn round:
  // 13 is now supported and 5 no longer is.
  script_->values[5] = {74, 7};  // the Nimbra series: supply 7
  EXPECT_TRUE(made->isCurrentPaperSizeCutPaperSupported(Number(std::int16_t{13})));
  EXPECT_FALSE(made->isCurrentPaperSizeCutPaperSupported(Number(std::int16_t{5})));
}

}  // namespace

namespace {

TEST_F(PaperQueries, DisplayNamesOfThePPDsChoicesAndTheAccessorsSupplies) {
  script_->values[5] = {28};  // the accessor offers only the manual feed
  auto made = model();
  ASSERT_NE(made, nullptr);
  // The PPD's supply choices are narrowed to those the accessor offers, so 28 leaves a single
  // name.
  EXPECT_EQ(made->defValueNamesForKey("KLVQMediaSupply"), (std::vector<std::string>{"Manual"}));
  EXPECT_EQ(made->defValueNamesForKey("KLVQMediaType"),
            (std::vector<std::string>{"Plain Paper", "Glossy Photo Paper"}));
  // The printer information does not provide paper display names.
  EXPECT_EQ(made->defValueNamesForKey("PageSize"), std::nullopt);
  // An option the PPD does not have gives null and not an empty list, the same answer as for
  // PageSize above.
  EXPECT_EQ(made->defValueNamesForKey("KLVQNoSuchOption"), std::nullopt);
}

}  // namespace
