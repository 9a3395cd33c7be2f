// Quality, colour and media-element queries through a scripted accessor.
#include <gtest/gtest.h>

#include <functional>

#include "suitetest/model_accessors.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;
using printmodeltest::AccessorScript;
using printmodeltest::shorts;

// The script and the settings are held by shared pointer and also handed to the model, so a test
// can change either one after the model is made and see the effect on its next query. Googletest
// builds a new fixture for each test, so nothing carries over.
class QualityQueries : public ::testing::Test {
 protected:
  // Writes the fixture PPD without changes to v.ppd in the temporary root and builds a model on
  // it. Repeated calls in one test write the same file name again.
  std::shared_ptr<ZEPPrintCapabilities2> model(const std::string& fixture = "kelvo-klv-p1000.ppd") {
    const auto path = suitetest::writePPDVariant(root_.path(), "v.ppd", fixture, {});
    auto made =
        printmodeltest::modelForPPD(path, printmodeltest::scriptedMakers(script_), settings_);
    // ASSERT_NE cannot be used here, because it returns without a value and this function has to
    // return the model.
    EXPECT_NE(made, nullptr);
    return made;
  }

  suitetest::TempRoot root_;
  std::shared_ptr<AccessorScript> script_ = std::make_shared<AccessorScript>();
  std::shared_ptr<ZEPPrintSettings2> settings_ = std::make_shared<ZEPPrintSettings2>();
};

TEST_F(QualityQueries, ThreePositionsMapTheFirstQualityWithAnAnswer) {
  // Qualities 5, 10, 15; position 1 answers only at 10, position 2 at 5 and
  // 15, position 3 never.
  script_->menuLink = [](const AccessorScript::Pack&, std::int16_t,
                         std::int16_t required) -> std::optional<std::vector<std::int16_t>> {
    // Item 3 asks for the list of qualities, which gives the order in which they are tried.
    if (required == 3) return std::vector<std::int16_t>{5, 10, 15};
    return std::nullopt;
  };
  script_->menuLinkDefault = [](const AccessorScript::Pack& pack, std::int16_t,
                                std::int16_t required) -> std::optional<std::int16_t> {
    // The second value of the pack is the quality being tried, so the answers below depend on the
    // model putting each candidate there in turn.
    const std::int16_t quality = pack[1];
    // Items 29, 30 and 31 stand for positions 1, 2 and 3, and the answer 30 means that the
    // position has no quality. Position 1 gets 30 at quality 5 and 10 at quality 10, so it maps to
    // 10.
    if (required == 29) return quality == 10 ? 10 : 30;
    // Position 2 already answers at 5, the first quality tried, and maps to it.
    if (required == 30) return quality == 5 ? 5 : 30;
    if (required == 31) return 30;
    return std::nullopt;
  };
  settings_->setPrintQuality(5);
  auto made = model();
  EXPECT_EQ(made->threeMapPrintQuality(), shorts({10, 5, 30}));
  EXPECT_EQ(settings_->printQuality(), Number(5));  // put back
  // The current quality 5 is the second entry of {10, 5, 30}, hence position 2.
  EXPECT_EQ(made->createThreePosiPrintQuality(), 2);
  // Quality 15 is in none of the three entries, which gives 0 for no position.
  settings_->setPrintQuality(15);
  EXPECT_EQ(made->createThreePosiPrintQuality(), 0);
}

// A scripted accessor that keeps its answers (cache flag 1), as every
// initialised one does.
class KeepingAccessor : public printmodeltest::FakeCommonAccessor {
 public:
  explicit KeepingAccessor(std::shared_ptr<AccessorScript> script)
      : FakeCommonAccessor(std::move(script)) {
    cacheFlag_ = 1;
  }
};

// The resolution (item 17's defaults of items 8 and 7) follows the settings
// it is asked with: the table gives 1440 across at quality 10, else 720, and
// 720 along; a change of the table reaches the model with a new accessor.
TEST_F(QualityQueries, TheResolutionFollowsTheSettingsAndANewAccessor) {
  // The script's lambda captures this shared value, so a later step can change the table without
  // replacing the lambda.
  auto across = std::make_shared<std::int16_t>(1440);
  script_->menuLinkDefault = [across](const AccessorScript::Pack& pack, std::int16_t changed,
                                      std::int16_t required) -> std::optional<std::int16_t> {
    if (changed != 17) return std::nullopt;
    if (required == 8) return pack[1] == 10 ? *across : std::int16_t{720};
    if (required == 7) return std::int16_t{720};
    return std::nullopt;
  };
  const auto path = suitetest::writePPDVariant(root_.path(), "v.ppd", "kelvo-klv-p1000.ppd", {});
  // An accessor that keeps its answers is used on purpose: an answer kept for one quality must not
  // be given for another.
  auto made = printmodeltest::modelForPPD(path, printmodeltest::makersFor<KeepingAccessor>(script_),
                                          settings_);
  ASSERT_NE(made, nullptr);
  struct Step {
    const char* what;
    std::function<void()> change;
    int horizontal;
    int vertical;
  };
  const Step steps[] = {
      {"quality 5", [&] { settings_->setPrintQuality(5); }, 720, 720},
      {"quality 10", [&] { settings_->setPrintQuality(10); }, 1440, 720},
      {"asked again", [] {}, 1440, 720},
      {"other settings at quality 5",
       [&] {
         // After this step the model works with another settings object, which is why the next
         // step goes through made->printSettings() and not settings_.
         auto other = std::make_shared<ZEPPrintSettings2>();
         other->setPrintQuality(5);
         made->setPrintSettings(other);
       },
       720, 720},
      {"back to quality 10", [&] { made->printSettings()->setPrintQuality(10); }, 1440, 720},
      {"the table gives 2880 through a new accessor",
       [&] {
         *across = 2880;
         // ASSERT_TRUE returns only from this lambda, so on a failure the loop still goes on to
         // check the resolutions.
         ASSERT_TRUE(made->updateCommonAccessor(platform::ppd::open(path.c_str())));
       },
       2880, 720},
  };
  // The steps share one model and must run in this order, since each starts from the state the one
  // before it left. "Asked again", for example, expects the 1440 of the quality set just before
  // it.
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(made->resolutionH(), Number(step.horizontal)) << step.what;
    EXPECT_EQ(made->resolutionV(), Number(step.vertical)) << step.what;
  }
}

TEST_F(QualityQueries, WithoutAMappingEveryPositionIsNone) {
  script_->menuLink = [](const AccessorScript::Pack&, std::int16_t, std::int16_t) {
    return std::optional<std::vector<std::int16_t>>(std::vector<std::int16_t>{5, 10});
  };
  script_->menuLinkDefault = [](const AccessorScript::Pack&, std::int16_t, std::int16_t) {
    return std::optional<std::int16_t>(30);
  };
  settings_->setPrintQuality(5);
  auto made = model();
  EXPECT_EQ(made->threeMapPrintQuality(), shorts({30, 30, 30}));
  // The current quality 5 is in the list of qualities but in none of the three positions, so the
  // result is 0.
  EXPECT_EQ(made->createThreePosiPrintQuality(), 0);
  script_->menuLink = nullptr;  // no quality list at all
  EXPECT_EQ(made->threeMapPrintQuality(), shorts({30, 30, 30}));
  // A failed default counts as the quality 0 and is taken.
  script_->menuLink = [](const AccessorScript::Pack&, std::int16_t, std::int16_t) {
    return std::optional<std::vector<std::int16_t>>(std::vector<std::int16_t>{5});
  };
  script_->menuLinkDefault = nullptr;
  // Only 30 counts as no answer. The 0 from the failed default therefore ends the search at
  // quality 5 for each of the three positions.
  EXPECT_EQ(made->threeMapPrintQuality(), shorts({0, 0, 0}));
}

TEST_F(QualityQueries, CustomMediaPrintModeFiveMapsToAPosition) {
  script_->menuLinkDefault = [](const AccessorScript::Pack& pack, std::int16_t,
                                std::int16_t required) -> std::optional<std::int16_t> {
    if (required == 3) return 20;                        // the default quality
    if (required == 29) return 30;                       // position 1 has none
    if (required == 30) return pack[1] == 20 ? 20 : 30;  // position 2 under quality 20
    return 30;
  };
  settings_->setMediaType(200u);
  settings_->setPrintQuality(5);
  auto made = model();
  // Mode 5 is turned into a position by way of the media's default quality, 20. Position 1 answers
  // 30 and position 2 answers 20, hence 2. With the settings' own quality 5 in the pack, position
  // 2 would have answered 30 as well.
  EXPECT_EQ(made->defThreeMapPrintQualityFromCurrentMediaType(5), Number(2));
  EXPECT_EQ(settings_->printQuality(), Number(5));
  // A mode other than 5 comes back unchanged, here 4.
  EXPECT_EQ(made->defThreeMapPrintQualityFromCurrentMediaType(4), Number(4));
  // With media 0 in place of 200 even mode 5 comes back as it is.
  settings_->setMediaType(0u);
  EXPECT_EQ(made->defThreeMapPrintQualityFromCurrentMediaType(5), Number(5));
}

TEST_F(QualityQueries, ProfileQueryValuesAndName) {
  script_->profileName = "Sample352_Photo.icc";
  script_->profileType = 16;
  settings_->setMediaType(50u);
  auto made = model();
  EXPECT_EQ(made->profileName(), "Sample352_Photo.icc");
  EXPECT_EQ(made->profileType(), Number(std::int16_t{16}));
  // Unset halftone without a KLVQDitherPattern in the PPD passes 2600; the
  // selector is the model ID.
  EXPECT_EQ(script_->profileQueryAsked[2], 2600);
  // The first value of the query is the media type set above, and the tenth is the model ID, 462
  // for this PPD.
  EXPECT_EQ(script_->profileQueryAsked[0], 50);
  EXPECT_EQ(script_->profileQueryAsked[9], 462);
  script_->profileName.reset();
  EXPECT_EQ(made->profileName(), std::nullopt);
  EXPECT_EQ(made->profileID(), Number(std::int16_t{0}));  // no name, no position
}

TEST_F(QualityQueries, ColorModesAddMonochromeBitmapOnce) {
  script_->menuLink = [](const AccessorScript::Pack&, std::int16_t, std::int16_t required) {
    return required == 21 ? std::optional(std::vector<std::int16_t>{0, 1}) : std::nullopt;
  };
  script_->purposeFlags = [](std::int16_t, std::int16_t gray, std::int16_t,
                             std::int16_t) -> std::optional<unsigned long long> {
    // The flags for gray 1 have the bit 0x2 in addition to the 0x4 that both answers share.
    return gray == 1 ? 0x6ULL : 0x4ULL;
  };
  auto made = model();
  // The accessor lists only modes 0 and 1; the model adds 3 itself after reading the flags, and
  // without flags the list stays as it was.
  EXPECT_EQ(made->getAvailableColorMode(), shorts({0, 1, 3}));
  script_->purposeFlags = nullptr;  // the flags cannot be read
  EXPECT_EQ(made->getAvailableColorMode(), shorts({0, 1}));
  script_->menuLink = nullptr;
  EXPECT_TRUE(made->getAvailableColorMode().empty());  // empty, not none
}

TEST_F(QualityQueries, MediaElements) {
  struct Case {
    // The values for elements 1003, 1004 and 1007 of media 51. An empty optional leaves the
    // element out of the script, which differs from an element that is there with the value 0.
    std::optional<std::int16_t> a, b, c;
    int expected;
  };
  const Case cases[] = {
      {1, 1, std::nullopt, 1},
      {1, std::nullopt, 1, 35},
      {std::nullopt, 1, 1, 25},
      {0, 1, 0, 30},
      {0, 0, 0, 0},
      {std::nullopt, std::nullopt, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    // Without this, an element from the case before would still be there when the current case
    // leaves it out.
    script_->mediaElements.clear();
    if (c.a) script_->mediaElements[{51, 1003}] = *c.a;
    if (c.b) script_->mediaElements[{51, 1004}] = *c.b;
    if (c.c) script_->mediaElements[{51, 1007}] = *c.c;
    auto made = model();
    EXPECT_EQ(made->getMediaMarginType(51u), Number(c.expected)) << c.expected;
  }
  script_->mediaElements = {{{51, 1002}, 9}, {{51, 1010}, 1}};
  auto made = model();
  EXPECT_EQ(made->getMediaCategoryID(51u), Number(std::int16_t{9}));
  // Media 50 has no elements in the script: the category is then null, while the mirror image
  // query below answers false.
  EXPECT_TRUE(made->getMediaCategoryID(50u).isNull());
  EXPECT_TRUE(made->isDefaultMirrorImageMedia(51u));
  EXPECT_FALSE(made->isDefaultMirrorImageMedia(50u));
  EXPECT_TRUE(made->popHeaderTime().isNull());  // the header accessor answers nothing
}

TEST_F(QualityQueries, VisibilityRules) {
  auto made = model();
  // Gray scale, print purpose, then whether the intent and the spot are visible. Purpose 3 hides
  // the intent even in colour, purpose 4 shows both, and gray scale 1 hides both again under that
  // same purpose.
  const std::tuple<int, int, bool, bool> cases[] = {
      {0, 1, true, false}, {0, 3, false, false}, {0, 4, true, true}, {1, 4, false, false}};
  for (const auto& [gray, purpose, intent, spot] : cases) {
    settings_->setGrayScale(gray);
    settings_->setPrintPurpose(purpose);
    EXPECT_EQ(made->isVisibleIntent(), intent) << gray << " " << purpose;
    EXPECT_EQ(made->isVisibleFluorescenceSpot(), spot) << gray << " " << purpose;
  }
}

}  // namespace
