// Guaranteed margins, the borderless extension and its factors over a
// scripted accessor, and the factor arithmetic on its own.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "suitetest/model_accessors.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;
using printmodel::NumberList;
using printmodeltest::AccessorScript;
using suitetest::pickOneOption;
using suitetest::PPDVariant;

// The eleven values GetEnumMargin was asked with, after width and length.
struct EnumMarginArgs {
  long width, length;
  std::int16_t outputType, paperSize, mediaType, supply, banner, marginType, duplex, surface,
      direction;
  bool operator==(const EnumMarginArgs&) const = default;
};

struct MarginScript {
  std::optional<tagQKPaperSize> margins;  // GetEnumMargin / GetEnumMarginRoll answer
  std::vector<EnumMarginArgs> enumMarginAsked;
  std::vector<std::array<long, 5>> rollMarginAsked;  // width, length, roll, margin, duplex
  int overMarginStatus = -1;
  PMRect overMargin{};
  std::vector<std::array<std::int16_t, 5>> overMarginAsked;  // duplex, paper, surface, direction,
                                                             // amount
  std::optional<PMRect> overMarginRoll;
  std::vector<std::array<std::int16_t, 3>> overMarginRollAsked;  // duplex, roll, amount
  std::optional<PMRect> overSizeMargin;
  std::vector<std::int16_t> overSizeAsked;
  unsigned char keepsAnswers = 0;  // the accessor's cache flag
};

class MarginAccessor : public printmodeltest::FakeCommonAccessor {
 public:
  MarginAccessor(std::shared_ptr<AccessorScript> script, std::shared_ptr<MarginScript> margins)
      : FakeCommonAccessor(std::move(script)), m_(std::move(margins)) {
    cacheFlag_ = m_->keepsAnswers;
  }

  int GetEnumMargin(long width, long length, std::int16_t outputType, std::int16_t paperSize,
                    std::int16_t mediaType, std::int16_t supply, std::int16_t banner,
                    std::int16_t marginType, std::int16_t duplex, std::int16_t surface,
                    std::int16_t direction, tagQKPaperSize** paper) override {
    m_->enumMarginAsked.push_back({width, length, outputType, paperSize, mediaType, supply, banner,
                                   marginType, duplex, surface, direction});
    return answer(paper);
  }
  int GetEnumMarginRoll(long width, long length, std::int16_t roll, std::int16_t margin,
                        std::int16_t duplex, tagQKPaperSize** paper) override {
    m_->rollMarginAsked.push_back({width, length, roll, margin, duplex});
    return answer(paper);
  }
  int GetOverMargin(std::int16_t duplex, std::int16_t paperSize, std::int16_t surface,
                    std::int16_t direction, std::int16_t amount, PMRect* margin) override {
    m_->overMarginAsked.push_back({duplex, paperSize, surface, direction, amount});
    if (m_->overMarginStatus == 0) *margin = m_->overMargin;
    return m_->overMarginStatus;
  }
  int GetOverMarginRoll(std::int16_t duplex, std::int16_t roll, std::int16_t amount,
                        PMRect* margin) override {
    m_->overMarginRollAsked.push_back({duplex, roll, amount});
    if (!m_->overMarginRoll) return -1;
    *margin = *m_->overMarginRoll;
    return 0;
  }
  int GetOverSizeMargin(std::int16_t outputType, PMRect* margin) override {
    m_->overSizeAsked.push_back(outputType);
    if (!m_->overSizeMargin) return -1;
    *margin = *m_->overSizeMargin;
    return 0;
  }

 private:
  // The accessor answers in a record of its own, as the real back ends do.
  int answer(tagQKPaperSize** paper) {
    if (!m_->margins) return -2005;
    own_ = *m_->margins;
    *paper = &own_;
    return 0;
  }
  std::shared_ptr<MarginScript> m_;
  tagQKPaperSize own_{};
};

tagQKPaperSize marginRecord(std::int64_t top, std::int64_t left, std::int64_t printableWidth,
                            std::int64_t printableLength) {
  tagQKPaperSize record{};
  record.topMargin = top;
  record.leftMargin = left;
  record.printableWidth = printableWidth;
  record.printableHeight = printableLength;
  return record;
}

std::vector<Number> longs(std::initializer_list<long long> values) {
  std::vector<Number> out;
  for (long long v : values) out.emplace_back(v);
  return out;
}

class MarginQueries : public ::testing::Test {
 protected:
  // Model 462's fixture (default supply 7, default paper Letter = 13, media
  // default 0) with more PPD options.
  std::shared_ptr<ZEPPrintCapabilities2> model(const std::string& options = "") {
    PPDVariant variant;
    variant.append = options;
    const auto path = suitetest::writePPDVariant(root_.path(), "v" + std::to_string(n_++) + ".ppd",
                                                 "kelvo-klv-p1000.ppd", variant);
    return printmodeltest::modelForPPD(
        path, printmodeltest::makersFor<MarginAccessor>(script_, margins_), settings_);
  }

  suitetest::TempRoot root_;
  int n_ = 0;
  std::shared_ptr<AccessorScript> script_ = std::make_shared<AccessorScript>();
  std::shared_ptr<MarginScript> margins_ = std::make_shared<MarginScript>();
  std::shared_ptr<ZEPPrintSettings2> settings_ = std::make_shared<ZEPPrintSettings2>();
};

TEST_F(MarginQueries, GuaranteedMarginsAskWithTheSettingsOrThePPDsDefaults) {
  margins_->margins = marginRecord(300, 340, 20320, 29020);
  auto made =
      model(pickOneOption("KLVQOutputType", {1, 2}, 2) + pickOneOption("KLVQBanner", {0, 1}, 1));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->guaranteedOnPaper(21000, 29700), longs({340, 300, 20320, 29020}));
  // The model now reads the accessor's own record.
  EXPECT_EQ(made->lpqkPAPERSIZE()->printableWidth, 20320);
  EXPECT_NE(made->lpqkPAPERSIZE(), &script_->paper);

  settings_->setOutputType(Number(std::int16_t{1}));
  settings_->setVQPaperSize(Number(std::int16_t{3}));
  settings_->setMediaType(Number(50u));
  settings_->setBanner(Number(std::int16_t{0}));
  settings_->setMarginType(Number(std::int16_t{1}));
  settings_->setDuplexPrinting(Number(std::int16_t{2}));
  settings_->setDuplexSurface(Number(std::int16_t{1}));
  settings_->setDataDirection(Number(std::int16_t{3}));
  struct Case {
    const char* what;
    Number supply;
    std::int16_t asked;
  };
  const Case cases[] = {
      {"supply from the settings", Number(std::int16_t{28}), 28},
      {"3300 is asked as the cut-sheet supply 7", Number(std::int16_t{3300}), 7},
      {"3301 likewise", Number(std::int16_t{3301}), 7},
  };
  for (const Case& c : cases) {
    settings_->setMediaSupply(c.supply);
    ASSERT_TRUE(made->guaranteedOnPaper(10000, 14800).has_value()) << c.what;
    EXPECT_EQ(margins_->enumMarginAsked.back(),
              (EnumMarginArgs{10000, 14800, 1, 3, 50, c.asked, 0, 1, 2, 1, 3}))
        << c.what;
  }
  // The first query: PPD defaults (output 2, Letter, supply 7, banner 1),
  // media 0, and 0 for the rest.
  EXPECT_EQ(margins_->enumMarginAsked.front(),
            (EnumMarginArgs{21000, 29700, 2, 13, 0, 7, 1, 0, 0, 0, 0}));

  margins_->margins.reset();
  EXPECT_EQ(made->guaranteedOnPaper(21000, 29700), std::nullopt);
  EXPECT_NE(made->lpqkPAPERSIZE(), nullptr);
}

TEST_F(MarginQueries, DocumentPaperIsJudgedByItsName) {
  margins_->margins = marginRecord(-300, -340, 21680, 30300);
  script_->values[110] = {72, 7};  // cut-sheet supplies
  auto made = model();
  ASSERT_NE(made, nullptr);
  settings_->setMediaSupply(Number(std::int16_t{28}));  // not used for documents
  struct Case {
    const char* name;
    std::int16_t outputType, paperSize, supply, marginType;
  };
  const Case cases[] = {
      {"iso-a4", 2, 3, 7, 0},          {"A4.Sheet", 1, 3, 72, 0},    {"A4_OVERSIZE", 2, 256, 7, 0},
      {"DMSIZE_MINUS_A4", 2, 3, 7, 1}, {"A4.FullBleed", 2, 3, 7, 1}, {"A4.FullBreed", 2, 3, 7, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        made->guaranteedOnPaperForDocumentSettings(21000, 29700, c.name, Number(std::int16_t{3})),
        longs({-340, -300, 21680, 30300}))
        << c.name;
    const EnumMarginArgs& asked = margins_->enumMarginAsked.back();
    EXPECT_EQ(asked.outputType, c.outputType) << c.name;
    EXPECT_EQ(asked.paperSize, c.paperSize) << c.name;
    EXPECT_EQ(asked.supply, c.supply) << c.name;
    EXPECT_EQ(asked.marginType, c.marginType) << c.name;
  }
  // A cut-sheet name without cut-sheet supplies asks with supply 0.
  script_->values.erase(110);
  ASSERT_TRUE(made->guaranteedOnPaperForDocumentSettings(21000, 29700, "A4.Sheet",
                                                         Number(std::int16_t{3})));
  EXPECT_EQ(margins_->enumMarginAsked.back().supply, 0);
}

TEST_F(MarginQueries, RollMarginsAskWithTheRollWidth) {
  margins_->margins = marginRecord(500, 300, 41400, 0);
  auto made = model(pickOneOption("KLVQRollPaperWidth", {14, 19}, 19));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->guaranteedOnRollPaper(42000, 59400), longs({300, 41400}));
  settings_->setRollWidth(Number(std::int16_t{14}));
  settings_->setMarginType(Number(std::int16_t{1}));
  settings_->setDuplexPrinting(Number(std::int16_t{2}));
  ASSERT_TRUE(made->guaranteedOnRollPaper(42000, 59400).has_value());
  EXPECT_EQ(margins_->rollMarginAsked,
            (std::vector<std::array<long, 5>>{{42000, 59400, 19, 0, 0}, {42000, 59400, 14, 1, 2}}));
  margins_->margins.reset();
  EXPECT_EQ(made->guaranteedOnRollPaper(42000, 59400), std::nullopt);
}

TEST_F(MarginQueries, OverMarginComesFromTheAccessorWhenItHasData) {
  auto made = model(pickOneOption("KLVQDuplexSurface", {0, 1}, 1) +
                    pickOneOption("KLVQDataDirection", {0, 2}, 2));
  ASSERT_NE(made, nullptr);
  settings_->setMarginType(Number(std::int16_t{0}));
  margins_->overMarginStatus = 0;
  margins_->overMargin = PMRect{120, 250, 400, 250};
  PMRect extension{9, 9, 9, 9};
  EXPECT_TRUE(made->getOverMarginFromComCom(21000, 29700, 2, &extension));
  EXPECT_EQ(extension.top, 120);
  EXPECT_EQ(extension.bottom, 400);
  // Duplex from the accessor's default (none: 0), Letter, surface and
  // direction from the PPD, the amount.
  EXPECT_EQ(margins_->overMarginAsked.back(), (std::array<std::int16_t, 5>{0, 13, 1, 2, 2}));
  EXPECT_EQ(settings_->marginType(), Number(std::int16_t{0}));  // untouched

  // Any failure other than "no over-margin data" is NO with a zero extension.
  margins_->overMarginStatus = -3000;
  extension = PMRect{9, 9, 9, 9};
  EXPECT_FALSE(made->getOverMarginFromComCom(21000, 29700, 2, &extension));
  EXPECT_EQ(extension.top + extension.left + extension.bottom + extension.right, 0);
  EXPECT_TRUE(margins_->enumMarginAsked.empty());
}

TEST_F(MarginQueries, WithoutOverMarginDataTheBorderlessMarginsGiveTheExtension) {
  margins_->overMarginStatus = -10210;
  // A4 borderless: 3 mm beyond the top, 2.5 mm beyond the left, 6 mm more
  // printable length and 5 mm more printable width than the paper.
  margins_->margins = marginRecord(-300, -250, 21500, 30300);
  auto made = model();
  ASSERT_NE(made, nullptr);
  struct Case {
    std::int16_t amount;
    PMRect extension;
  };
  const Case cases[] = {
      {3, {300, 250, 300, 250}},  // the full overhang
      {2, {200, 250.0 * 2 / 3, 200, 250.0 * 2 / 3}},
      {0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    settings_->setMarginType(Number(std::int16_t{0}));
    PMRect extension{};
    EXPECT_TRUE(made->getOverMarginFromComCom(21000, 29700, c.amount, &extension)) << c.amount;
    EXPECT_DOUBLE_EQ(extension.top, c.extension.top) << c.amount;
    EXPECT_DOUBLE_EQ(extension.left, c.extension.left) << c.amount;
    EXPECT_DOUBLE_EQ(extension.bottom, c.extension.bottom) << c.amount;
    EXPECT_DOUBLE_EQ(extension.right, c.extension.right) << c.amount;
    // Borderless stays the margin type (intended), and the margins were
    // asked for it.
    EXPECT_EQ(settings_->marginType(), Number(std::int16_t{1})) << c.amount;
    EXPECT_EQ(margins_->enumMarginAsked.back().marginType, 1) << c.amount;
  }
  // The margin query fails: NO, and the margin type is still changed.
  margins_->margins.reset();
  settings_->setMarginType(Number(std::int16_t{0}));
  PMRect extension{};
  EXPECT_FALSE(made->getOverMarginFromComCom(21000, 29700, 3, &extension));
  EXPECT_EQ(settings_->marginType(), Number(std::int16_t{1}));
}

TEST_F(MarginQueries, RollAndOverSizeExtensions) {
  auto made = model(pickOneOption("KLVQRollPaperWidth", {14, 19}, 19) +
                    pickOneOption("KLVQOutputType", {1, 2}, 2));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->overMarginRollExtension(3).left, 0);  // the accessor fails: all zero
  margins_->overMarginRoll = PMRect{150, 150, 0, 0};
  const PMRect roll = made->overMarginRollExtension(3);
  EXPECT_EQ(roll.top, 150);
  EXPECT_EQ(roll.right, 0);
  EXPECT_EQ(margins_->overMarginRollAsked.back(), (std::array<std::int16_t, 3>{0, 19, 3}));

  PMRect extension{};
  EXPECT_FALSE(made->getOverSizeMarginFromComCom(&extension));
  margins_->overSizeMargin = PMRect{0, 500, 0, 500};
  EXPECT_TRUE(made->getOverSizeMarginFromComCom(&extension));
  EXPECT_EQ(extension.left, 500);
  EXPECT_EQ(margins_->overSizeAsked.back(), 2);
}

TEST_F(MarginQueries, AnAccessorThatKeepsItsAnswersIsAskedForEachRollExtensionOnce) {
  margins_->keepsAnswers = 1;
  auto made = model(pickOneOption("KLVQRollPaperWidth", {14, 19}, 19) +
                    pickOneOption("KLVQOutputType", {1, 2}, 2));
  ASSERT_NE(made, nullptr);
  using Query = std::array<std::int16_t, 3>;  // duplex, roll, amount
  struct Case {
    const char* what;
    std::function<void()> change;
    std::int16_t amount;
    double top;  // the extension's top side answered
    std::vector<Query> asked;
  };
  const Case cases[] = {
      {"first question: the PPD's roll 19, no duplex setting (0)", [] {}, 3, 150, {{0, 19, 3}}},
      // The tables of such an accessor are fixed: its first answer stands.
      {"the same question again",
       [&] {
         margins_->overMarginRoll = PMRect{200, 200, 0, 0};
       },
       3,
       150,
       {{0, 19, 3}}},
      {"another amount", [] {}, 2, 200, {{0, 19, 3}, {0, 19, 2}}},
      {"another roll width",
       [&] { settings_->setRollWidth(Number(std::int16_t{14})); },
       3,
       200,
       {{0, 19, 3}, {0, 19, 2}, {0, 14, 3}}},
      {"another duplex setting",
       [&] { settings_->setDuplexPrinting(Number(std::int16_t{2})); },
       3,
       200,
       {{0, 19, 3}, {0, 19, 2}, {0, 14, 3}, {2, 14, 3}}},
      {"a failed question is kept too",
       [&] {
         margins_->overMarginRoll.reset();
         settings_->setDuplexPrinting(Number(std::int16_t{1}));
         made->overMarginRollExtension(3);
         margins_->overMarginRoll = PMRect{300, 300, 0, 0};
       },
       3,
       0,
       {{0, 19, 3}, {0, 19, 2}, {0, 14, 3}, {2, 14, 3}, {1, 14, 3}}},
  };
  margins_->overMarginRoll = PMRect{150, 150, 0, 0};
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(made->overMarginRollExtension(c.amount).top, c.top) << c.what;
    EXPECT_EQ(margins_->overMarginRollAsked, c.asked) << c.what;
  }
  // A new accessor (the model takes another PPD) is asked again.
  ASSERT_TRUE(made->updateCommonAccessor(
      platform::ppd::open((root_.path() / ("v" + std::to_string(n_ - 1) + ".ppd")).c_str())));
  EXPECT_EQ(made->overMarginRollExtension(3).top, 300);
  EXPECT_EQ(margins_->overMarginRollAsked.size(), 6u);
}

TEST(BorderlessFactor, EnlargesTheShorterSideToKeepThePagesProportions) {
  struct Case {
    const char* what;
    double width, length;
    PMRect extension;  // top, left, bottom, right
    double factor;
    PMRect evened;
  };
  const Case cases[] = {
      // The width needs the larger factor: d = 60, 30 to each of top and bottom.
      {"width wins", 1000, 2000, {10, 30, 10, 10}, 1.04, {40, 30, 40, 10}},
      {"in proportion", 1000, 1000, {10, 10, 10, 10}, 1.02, {10, 10, 10, 10}},
      {"length wins", 2000, 1000, {30, 10, 10, 10}, 1.04, {30, 40, 10, 40}},
      // d = 100 and the sides differ by 200: the shorter side takes it all.
      {"difference covers d", 1000, 1000, {0, 300, 200, 0}, 1.3, {100, 300, 200, 0}},
      // d = 160, the sides differ by 20: top gets 20 first, then 70 each.
      {"uneven sides", 1000, 2000, {10, 100, 30, 0}, 1.1, {100, 100, 100, 0}},
      // d = 61 (odd): integer halving leaves a hundredth unspent.
      {"odd extra length", 1000, 2000, {10, 30.5, 10, 10}, 1.0405, {40, 30.5, 40, 10}},
      // A3 with 2.8 mm at the bottom: fy = 42280 / 42000 and the width grows by
      // truncate(29700 x fy - 29700). In double precision 29700 x fy is
      // 29897.99999999999 (fy is rounded down), so d = 197, not the 198 of
      // 29700 x 42280 / 42000; integer halving gives 98 to each side.
      {"A3, the factor taken first",
       29700,
       42000,
       {0, 0, 280, 0},
       42280.0 / 42000.0,
       {0, 98, 280, 98}},
  };
  for (const Case& c : cases) {
    PMRect extension = c.extension;
    const auto factor =
        ZEPPrintCapabilities2::calculateBorderlessFactor(c.width, c.length, &extension);
    ASSERT_TRUE(factor.has_value()) << c.what;
    EXPECT_DOUBLE_EQ(*factor, c.factor) << c.what;
    EXPECT_EQ(extension.top, c.evened.top) << c.what;
    EXPECT_EQ(extension.left, c.evened.left) << c.what;
    EXPECT_EQ(extension.bottom, c.evened.bottom) << c.what;
    EXPECT_EQ(extension.right, c.evened.right) << c.what;
  }
}

TEST(BorderlessFactor, APageWithoutAreaHasNoFactor) {
  for (const auto& [width, length] :
       {std::pair{0.0, 2000.0}, std::pair{1000.0, 0.0}, std::pair{-5.0, 2000.0}}) {
    PMRect extension{10, 10, 10, 10};
    EXPECT_FALSE(ZEPPrintCapabilities2::calculateBorderlessFactor(width, length, &extension));
    EXPECT_FALSE(
        ZEPPrintCapabilities2::calculateRollFitBorderlessFactor(width, length, &extension));
    EXPECT_EQ(extension.top, 10);
  }
}

TEST(BorderlessFactor, RollFitGrowsTopAndBottomAlike) {
  struct Case {
    const char* what;
    double width, length;
    double side;  // left and right alike
    double factor;
    double added;  // to top and to bottom
  };
  const Case cases[] = {
      // 1.3 x 3000 - 3000 = 900, half each.
      {"whole numbers", 1000, 3000, 150, 1.3, 450},
      // A4 with 0.7 mm each side: f = 21140 / 21000, and f x 29700 - 29700 is
      // 197.99999999999 in double precision (f is rounded down): 197, 98 each.
      {"A4, the factor taken first", 21000, 29700, 70, 21140.0 / 21000.0, 98},
  };
  for (const Case& c : cases) {
    PMRect extension{0, c.side, 0, c.side};
    const auto factor =
        ZEPPrintCapabilities2::calculateRollFitBorderlessFactor(c.width, c.length, &extension);
    ASSERT_TRUE(factor.has_value()) << c.what;
    EXPECT_DOUBLE_EQ(*factor, c.factor) << c.what;
    EXPECT_EQ(extension.top, c.added) << c.what;
    EXPECT_EQ(extension.bottom, c.added) << c.what;
    EXPECT_EQ(extension.left, c.side) << c.what;
    EXPECT_EQ(extension.right, c.side) << c.what;
  }
}

TEST_F(MarginQueries, BorderlessFactorsAndCutOffBorders) {
  auto made = model();
  ASSERT_NE(made, nullptr);
  margins_->overMarginStatus = 0;
  margins_->overMargin = PMRect{300, 300, 300, 300};  // A4 (21000 x 29700)
  // fx = 21600 / 21000, fy = 30300 / 29700: the width needs more; the length
  // grows by 29700 x (21600 / 21000) - 30300 = 248 (truncated), 124 each side.
  const double a4Factor = 21600.0 / 21000.0;
  EXPECT_DOUBLE_EQ(made->borderlessFactor("DMSIZE_MINUS_A4", 3).doubleValue(), a4Factor);
  EXPECT_TRUE(made->borderlessFactor("no-such-paper", 3).isNull());

  EXPECT_EQ(made->cutOffBorderForBorderless(3), std::nullopt);  // no paper size set
  settings_->setVQPaperSize(Number(std::int16_t{3}));
  EXPECT_EQ(made->cutOffBorderForBorderless(3), longs({-300, -424, 21600, 30548}));

  margins_->overMarginStatus = -1;
  EXPECT_TRUE(made->borderlessFactor("DMSIZE_MINUS_A4", 3).isNull());
  EXPECT_EQ(made->cutOffBorderForBorderless(3), std::nullopt);

  EXPECT_TRUE(made->borderlessFactorRoll("DMSIZE_MINUS_A4", 3).isNull());
  margins_->overMarginRoll = PMRect{0, 300, 0, 300};
  EXPECT_DOUBLE_EQ(made->borderlessFactorRoll("DMSIZE_MINUS_A4", 3).doubleValue(), a4Factor);

  // The over-size factor does not depend on the amount.
  margins_->overSizeMargin = PMRect{0, 500, 0, 500};
  const Number overSize = made->borderlessFactorOverSize("DMSIZE_MINUS_A4", 0);
  EXPECT_DOUBLE_EQ(overSize.doubleValue(), 22000.0 / 21000.0);
  for (std::int16_t amount : {1, 2, 3}) {
    EXPECT_EQ(made->borderlessFactorOverSize("DMSIZE_MINUS_A4", amount), overSize);
  }
}

TEST_F(MarginQueries, CustomSizeCutOffBorderFollowsFitRollAndRotation) {
  script_->values[111] = {72};  // roll output
  auto made = model();
  ASSERT_NE(made, nullptr);
  margins_->overMarginStatus = 0;
  margins_->overMargin = PMRect{0, 150, 0, 100};
  EXPECT_EQ(made->cutOffBorderForBorderlessCustomSize(3, 1000, 3000, false), std::nullopt);
  settings_->setVQPaperSize(Number(std::int16_t{256}));
  struct Case {
    const char* what;
    int fitRoll;
    bool rollOutput;
    bool rotated;
    std::vector<Number> border;
  };
  // Width 1000, length 3000, 1.5 mm left and 1 mm right.
  const Case cases[] = {
      // Proportional: the length grows by 3000 x (1250 / 1000) - 3000 = 750.
      {"fit-roll 1", 1, true, false, longs({-150, -375, 1250, 3750})},
      {"without roll output", 0, false, false, longs({-150, -375, 1250, 3750})},
      // Roll fit, unrotated: the same growth, top and bottom alike.
      {"fit-roll 3", 3, true, false, longs({-150, -375, 1250, 3750})},
      // Rotated: the factor of the exchanged page (3250 / 3000) spreads
      // 1000 x (3250 / 3000) - 1000 = 83 (41 each), then the sides turn.
      {"fit-roll 3 rotated", 3, true, true, longs({-41, -150, 1082, 3250})},
      {"another fit-roll keeps the accessor's extension", 2, true, false,
       longs({-150, 0, 1250, 3000})},
  };
  for (const Case& c : cases) {
    settings_->setFitRoll(Number(static_cast<std::int16_t>(c.fitRoll)));
    script_->values[111] =
        c.rollOutput ? std::vector<std::int16_t>{72} : std::vector<std::int16_t>{30};
    EXPECT_EQ(made->cutOffBorderForBorderlessCustomSize(3, 1000, 3000, c.rotated), c.border)
        << c.what;
  }
  // A custom size without area has no border.
  settings_->setFitRoll(Number(std::int16_t{1}));
  EXPECT_EQ(made->cutOffBorderForBorderlessCustomSize(3, 0, 3000, false), std::nullopt);
}

}  // namespace
