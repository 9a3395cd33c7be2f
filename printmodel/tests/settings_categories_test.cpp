// The quality/media and colour categories of the current settings: the
// bridge between the store and the cascade, and the categories' defaults.
#include "printmodel/settings_categories.h"

#include <gtest/gtest.h>

#include "suitetest/cascade_recorder.h"
#include "suitetest/model_accessors.h"
#include "platform/core/paths.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;
using printmodeltest::AccessorScript;
using printmodeltest::CascadeRecorder;
using printmodeltest::shortNumber;
using suitetest::pickOneOption;
using suitetest::PPDVariant;

class SettingsCategories : public ::testing::Test {
 protected:
  std::shared_ptr<ZEPPrintCapabilities2> model(const std::string& options = "",
                                               const std::string& fixture = "kelvo-klv-p1000.ppd",
                                               bool scripted = true) {
    PPDVariant variant;
    variant.append = options;
    const auto path = suitetest::writePPDVariant(root_.path(), "v" + std::to_string(n_++) + ".ppd",
                                                 fixture, variant);
    auto host = platform::PrintDialogHost::openPPDFile(path);
    EXPECT_TRUE(host.ok()) << host.message();
    auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
    auto made = scripted ? ZEPPrintCapabilities2::initWithZEPPrintInfo(
                               info, path.c_str(), printmodeltest::scriptedMakers(script_))
                         : ZEPPrintCapabilities2::initWithZEPPrintInfo(info, path.c_str());
    EXPECT_NE(made, nullptr);
    return made;
  }

  suitetest::TempRoot root_;
  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        std::string(PRINTMODEL_INSTALL_DIR)};
  int n_ = 0;
  std::shared_ptr<AccessorScript> script_ = std::make_shared<AccessorScript>();
  std::shared_ptr<ZEPStoreSettings2> store_ = std::make_shared<ZEPStoreSettings2>();
};

TEST_F(SettingsCategories, ReadOnlyCategoryForwardsValidationButLeavesTheStore) {
  auto capabilities = model();
  script_->menuLinkDefault = [](const AccessorScript::Pack&, std::int16_t, std::int16_t) {
    return std::optional<std::int16_t>(9);  // every default differs from the store
  };
  store_->setValue(shortNumber(1), "KLVQCartridge");
  store_->setValue(shortNumber(4), "KLVQPrintQuality");
  auto inner = std::make_shared<ZEPSettingsCategoryA2>(store_, capabilities);
  inner->setReadOnly(true);
  ZEPSettingsCategoryB2 colour(inner, capabilities);
  const platform::Dictionary before = *store_->currentStoredSettings();
  colour.validateSettingsWithUpdatedID(0);
  colour.validateSettingsWithUpdatedID(0, 2);
  EXPECT_EQ(*store_->currentStoredSettings(), before);

  // The same category writable runs the cascade and writes its repairs back.
  ZEPSettingsCategoryA2 writable(store_, capabilities);
  writable.validateSettingsWithUpdatedID(0);
  EXPECT_EQ(store_->valueForKey("KLVQCartridge"), shortNumber(9));
  EXPECT_EQ(store_->valueForKey("KLVQPrintQuality"), shortNumber(9));
}

TEST_F(SettingsCategories, ChangeSettingIDFollowsTheChangeSettingType) {
  // (preview sample type in the PPD, updated-setting ID, the step call that
  // shows the change-setting ID the category chose)
  const std::vector<std::tuple<bool, int, std::string>> cases = {
      {false, 3, "changePrintQuality:0"},  // type 0: IDs 1 and 3 give 0
      {false, 8, "changeHalfTone:1"},      // others 1
      {false, 5, "changePrintQuality:1"}, {true, 3, "changePrintQuality:2"},  // type 1: always 2
      {true, 4, "changePrintQuality:2"},
  };
  for (const auto& [preview, updated, call] : cases) {
    auto capabilities = model(preview ? pickOneOption("KLVQPreviewSampleType", {0, 1}, 1) : "");
    ZEPSettingsCategoryA2 category(store_, capabilities);
    EXPECT_EQ(category.changeSettingType(), preview ? 1 : 0);
    CascadeRecorder recorder(*capabilities);
    category.validateSettingsWithUpdatedID(updated);
    const auto calls = recorder.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end())
        << "updated-setting ID " << updated << "\n"
        << recorder.log();
  }
}

TEST_F(SettingsCategories, PrintModeKeyAndTheDetailedModesSliders) {
  // Model 352's PPD has no KLVQPrintMode2 (462's has).
  auto plain = model("", "kelvo-klv-l6200.ppd");
  EXPECT_EQ(ZEPSettingsCategoryA2(store_, plain).printModeMappedKey(), "KLVQPrintMode");
  auto withMode2 = model(pickOneOption("KLVQPrintMode2", {1, 2, 3, 5}, 5), "kelvo-klv-l6200.ppd");
  ZEPSettingsCategoryA2 category(store_, withMode2);
  EXPECT_EQ(category.printModeMappedKey(), "KLVQPrintMode2");

  // The detailed mode takes quality and halftone from slider 3 and radio 2.
  store_->setValue(shortNumber(5), "KLVQPrintMode2");
  store_->setValue(shortNumber(3), "KLVQPQualitySlider");
  store_->setValue(shortNumber(2), "KLVQHalfToneRadio");
  store_->setValue(shortNumber(28), "KLVQMediaSupply");
  const auto settings = category.setupPrintSettings();
  EXPECT_EQ(settings->printQuality(), shortNumber(10));
  EXPECT_EQ(settings->halftone(), shortNumber(2595));
  EXPECT_EQ(settings->mediaSupply(), shortNumber(28));

  // Written back: the slider and radio follow the settings, the mode stays
  // detailed (not the custom media).
  settings->setPrintQuality(shortNumber(5));
  settings->setHalftone(shortNumber(2560));
  category.setPrintSettingsToCurrentSettings(*settings);
  EXPECT_EQ(store_->valueForKey("KLVQPQualitySlider"), shortNumber(4));
  EXPECT_EQ(store_->valueForKey("KLVQHalfToneRadio"), shortNumber(1));
  EXPECT_EQ(store_->valueForKey("KLVQPrintMode2"), shortNumber(5));
  EXPECT_EQ(store_->valueForKey("KLVQPrintQuality"), shortNumber(5));
}

TEST_F(SettingsCategories, BorderlessJobOnAMediaWithoutBorderlessMovesToTheBorderlessDefault) {
  // Media 16 prints borderless, media 0 does not; the accessor's borderless
  // default is 16.
  script_->defaults[67] = 16;
  script_->menuLink = [](const AccessorScript::Pack& pack, std::int16_t changed,
                         std::int16_t required) -> std::optional<std::vector<std::int16_t>> {
    if (changed == 1 && required == 35) {
      return pack[0] == 16 ? std::vector<std::int16_t>{0, 1} : std::vector<std::int16_t>{0};
    }
    return std::nullopt;
  };
  auto capabilities = model(pickOneOption("KLVQMarginType", {0, 1}, 0) +
                            pickOneOption("KLVQDryingTimePage", {0, 4}, 4));
  ZEPSettingsCategoryA2 category(store_, capabilities);
  store_->setValue(shortNumber(1), "KLVQMarginType");
  store_->setValue(0u, "KLVQMediaType");
  store_->setValue(shortNumber(0), "KLVQDryingTimePage");
  category.validateSettingsWithUpdatedID(3);
  EXPECT_EQ(store_->valueForKey("KLVQMediaType"), Number(16u));
  EXPECT_EQ(store_->valueForKey("KLVQMarginType"), shortNumber(1));
  EXPECT_EQ(store_->valueForKey("KLVQDryingTimePage"), shortNumber(4));

  // A media that prints borderless stays.
  category.validateSettingsWithUpdatedID(3);
  EXPECT_EQ(store_->valueForKey("KLVQMediaType"), Number(16u));
}

// The model remembers how recent validations ended; a validation that
// starts where one of them started (store entries and the model's settings)
// takes that ending. It must be the cascade's own: compared with a model
// that never validated, for a start the cascade repairs (an unknown media)
// and one it leaves alone; an observer still sees every step.
TEST_F(SettingsCategories, AValidationFromARememberedStartEndsAsTheCascadeWould) {
  auto remembering = model("", "kelvo-klv-s1000-pro.ppd", false);
  ZEPSettingsCategoryA2 category(store_, remembering);
  category.setUpDefaults();
  platform::Dictionary unknownMedia = *store_->currentStoredSettings();
  unknownMedia.set("KLVQMediaType", shortNumber(777));
  for (const bool repaired : {true, false}) {
    SCOPED_TRACE(repaired ? "repaired start" : "settled start");
    platform::Dictionary start = unknownMedia;
    if (!repaired) {  // where the cascade ends from the unknown media
      auto settling = model("", "kelvo-klv-s1000-pro.ppd", false);
      auto store = std::make_shared<ZEPStoreSettings2>();
      store->setStoredSettings(&unknownMedia);
      ZEPSettingsCategoryA2(store, settling).validateSettingsWithUpdatedID(0);
      start = *store->currentStoredSettings();
    }
    // A model that never validated: the cascade's ending.
    auto fresh = model("", "kelvo-klv-s1000-pro.ppd", false);
    auto freshStore = std::make_shared<ZEPStoreSettings2>();
    freshStore->setStoredSettings(&start);
    fresh->setPrintSettings(std::make_shared<ZEPPrintSettings2>());
    ZEPSettingsCategoryA2(freshStore, fresh).validateSettingsWithUpdatedID(0);
    // The remembering model validates the same start twice.
    for (int turn = 0; turn < 2; ++turn) {
      store_->setStoredSettings(&start);
      remembering->setPrintSettings(std::make_shared<ZEPPrintSettings2>());
      category.validateSettingsWithUpdatedID(0);
      EXPECT_EQ(*store_->currentStoredSettings(), *freshStore->currentStoredSettings()) << turn;
      EXPECT_EQ(*remembering->printSettings(), *fresh->printSettings()) << turn;
    }
    EXPECT_EQ(repaired, !(*store_->currentStoredSettings() == start));
  }
  CascadeRecorder recorder(*remembering);
  store_->setStoredSettings(&unknownMedia);
  remembering->setPrintSettings(std::make_shared<ZEPPrintSettings2>());
  category.validateSettingsWithUpdatedID(0);
  EXPECT_FALSE(recorder.steps.empty());
}

// Setting up reads the model's settings only through the thirteen values
// the capability queries are handed, unless the store asks for a borderless
// job. A validation of recorded entries whose model settings differ from the
// recorded start only elsewhere takes the recorded ending without asking the
// accessor anything; a different media type in the model's settings (one of
// the thirteen) or a borderless store sets up and validates again. Either
// way the ending is the cascade's own (a model that never validated).
TEST_F(SettingsCategories, AValidationTakesARecordedEndingOnlyWhenItsQueriesWouldBeTheSame) {
  struct Case {
    const char* name;
    void (ZEPPrintSettings2::*change)(const Number&);
    Number changedTo;
    std::int16_t marginType;
    bool taken;
  };
  // The recorded start's model settings: media 0, drying time 1.
  const Case cases[] = {
      {"drying time (not handed to the queries)", &ZEPPrintSettings2::setDryingTimePage,
       shortNumber(5), 0, true},
      {"media type (handed to the queries)", &ZEPPrintSettings2::setMediaType, Number(16u), 0,
       false},
      {"drying time, borderless store", &ZEPPrintSettings2::setDryingTimePage, shortNumber(5), 1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = std::make_shared<AccessorScript>();
    auto remembering = model();
    auto store = std::make_shared<ZEPStoreSettings2>();
    ZEPSettingsCategoryA2 category(store, remembering);
    category.setUpDefaults();
    store->setValue(shortNumber(c.marginType), "KLVQMarginType");
    const platform::Dictionary start = *store->currentStoredSettings();
    ZEPPrintSettings2 recorded;
    recorded.setMediaType(Number(0u));
    recorded.setDryingTimePage(shortNumber(1));
    ZEPPrintSettings2 changed = recorded;
    (changed.*c.change)(c.changedTo);

    remembering->setPrintSettings(std::make_shared<ZEPPrintSettings2>(recorded));
    category.validateSettingsWithUpdatedID(0);
    store->setStoredSettings(&start);
    remembering->setPrintSettings(std::make_shared<ZEPPrintSettings2>(changed));
    script_->menuLinksAsked.clear();
    script_->defaultsAsked.clear();
    category.validateSettingsWithUpdatedID(0);
    EXPECT_EQ(script_->menuLinksAsked.empty() && script_->defaultsAsked.empty(), c.taken);

    auto fresh = model();
    auto freshStore = std::make_shared<ZEPStoreSettings2>();
    freshStore->setStoredSettings(&start);
    fresh->setPrintSettings(std::make_shared<ZEPPrintSettings2>(changed));
    ZEPSettingsCategoryA2(freshStore, fresh).validateSettingsWithUpdatedID(0);
    EXPECT_EQ(*store->currentStoredSettings(), *freshStore->currentStoredSettings());
    EXPECT_EQ(*remembering->printSettings(), *fresh->printSettings());
  }
}

// A recorded start matches only the very same entries in the very same
// order (an ending then leaves the store exactly as the cascade would).
TEST(ValidationMemoEntries, SameEntriesMeansSameKeysValuesAndOrder) {
  const platform::Dictionary recorded{{"KLVQMediaType", shortNumber(0)},
                                      {"KLVQMarginType", shortNumber(1)},
                                      {"PageSize", shortNumber(256)}};
  struct Case {
    const char* name;
    platform::Dictionary other;
    bool same;
  };
  const Case cases[] = {
      {"a copy", recorded, true},
      {"the same entries in another order",
       {{"KLVQMarginType", shortNumber(1)},
        {"KLVQMediaType", shortNumber(0)},
        {"PageSize", shortNumber(256)}},
       false},
      {"one value changed",
       {{"KLVQMediaType", shortNumber(0)},
        {"KLVQMarginType", shortNumber(0)},
        {"PageSize", shortNumber(256)}},
       false},
      {"one key renamed in place",
       {{"KLVQMediaType", shortNumber(0)},
        {"KLVQMarginTypo", shortNumber(1)},
        {"PageSize", shortNumber(256)}},
       false},
      {"one entry fewer",
       {{"KLVQMediaType", shortNumber(0)}, {"KLVQMarginType", shortNumber(1)}},
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZEPValidationMemo::sameEntries(recorded, c.other), c.same) << c.name;
    EXPECT_EQ(ZEPValidationMemo::sameEntries(c.other, recorded), c.same) << c.name;
  }
}

TEST_F(SettingsCategories, SetMediaTypeWritesThroughWithoutTheCascade) {
  auto capabilities = model();
  ZEPSettingsCategoryA2 category(store_, capabilities);
  CascadeRecorder recorder(*capabilities);
  category.setMediaType(16u);
  EXPECT_TRUE(recorder.steps.empty());
  EXPECT_EQ(store_->valueForKey("KLVQMediaType"), Number(16u));
  EXPECT_EQ(capabilities->printSettings()->mediaType(), Number(16u));
}

TEST_F(SettingsCategories, QualityMediaDefaultsTakeTheModelsPrintModeMapping) {
  // Model 352 (quality by print mode, no three-position control) maps print
  // mode 2 with cartridge 0 on plain paper (media 0, the PPD default) to
  // quality 10 and halftone 2560. Model 611's three-position control takes
  // the PPD's defaults instead.
  auto capabilities = model("", "kelvo-klv-l6200.ppd", false);
  ASSERT_NE(capabilities, nullptr);
  store_->setValue(shortNumber(2), "KLVQPrintMode");
  store_->setValue(shortNumber(0), "KLVQCartridge");
  store_->setValue(shortNumber(0), "KLVQMarginType");
  ZEPSettingsCategoryA2 category(store_, capabilities);
  EXPECT_EQ(category.printModeMappedKey(), "KLVQPrintMode");
  category.setUpDefaults();
  EXPECT_EQ(store_->valueForKey("KLVQMediaType"), capabilities->defValueForKey("KLVQMediaType"));
  EXPECT_EQ(store_->valueForKey("KLVQPrintQuality"), Number(10));
  EXPECT_EQ(store_->valueForKey("KLVQPQualitySlider"), shortNumber(3));
  EXPECT_EQ(store_->valueForKey("KLVQDitherPattern"), Number(2560));
  EXPECT_EQ(store_->valueForKey("KLVQHalfToneRadio"), shortNumber(1));
  EXPECT_EQ(store_->valueForKey("Duplex"), shortNumber(1));  // the PPD's "None"
  EXPECT_EQ(store_->valueForKey("KLVQStapleMargin"), shortNumber(0));
  EXPECT_EQ(store_->valueForKey("KLVQDuplexPrintArea"), shortNumber(1));  // system duplex
  EXPECT_EQ(store_->valueForKey("KLVQDstSheetMgnTopPoint"), shortNumber(0));

  auto threePosition = model("", "kelvo-klv-s1000-pro.ppd", false);
  ASSERT_NE(threePosition, nullptr);
  auto store = std::make_shared<ZEPStoreSettings2>();
  ZEPSettingsCategoryA2 withMode2(store, threePosition);
  EXPECT_EQ(withMode2.printModeMappedKey(), "KLVQPrintMode2");
  withMode2.setUpDefaults();
  EXPECT_EQ(store->valueForKey("KLVQPrintMode2"), shortNumber(2));
  EXPECT_EQ(store->valueForKey("KLVQPrintQuality"),
            threePosition->defValueForKey("KLVQPrintQuality"));
}

TEST_F(SettingsCategories, WithoutAMappingDefaultsComeFromThePPD) {
  auto capabilities = model(pickOneOption("KLVQPrintQuality", {5, 10}, 10) +
                            pickOneOption("KLVQDitherPattern", {2560, 2595}, 2595));
  ZEPSettingsCategoryA2 category(store_, capabilities);
  category.setUpDefaults();
  EXPECT_EQ(store_->valueForKey("KLVQPrintQuality"), shortNumber(10));
  EXPECT_EQ(store_->valueForKey("KLVQPQualitySlider"), shortNumber(3));
  EXPECT_EQ(store_->valueForKey("KLVQDitherPattern"), shortNumber(2595));
  EXPECT_EQ(store_->valueForKey("KLVQHalfToneRadio"), shortNumber(2));
  EXPECT_TRUE(store_->valueForKey("KLVQPrintMode").isNull());  // no default: untouched
}

TEST_F(SettingsCategories, ColourDefaultsFollowTheAdjustmentModes) {
  struct Case {
    std::string options;
    std::vector<std::string> zeroed;
    std::vector<std::string> untouched;
  };
  const std::vector<Case> cases = {
      {pickOneOption("KLVQBlackAdjustment", {0, 1}, 1) +
           pickOneOption("KLVQMonochromeType", {0, 1}, 0) +
           pickOneOption("KLVQColorAdjustMode", {0, 1}, 1),
       {"KLVQMonochromeXAxis", "KLVQMonochromeYAxisForUserSettings", "KLVQContrast"},
       {"KLVQMonochromeTone", "KLVQBalanceK"}},
      {pickOneOption("KLVQBlackAdjustment", {0, 1}, 1),
       {"KLVQMonochromeTone", "KLVQBalanceK"},
       {"KLVQMonochromeXAxis", "KLVQContrast"}},
      {"", {"KLVQBalanceK", "KLVQBalanceC", "KLVQBrightness"}, {"KLVQMonochromeTone"}},
  };
  for (const auto& c : cases) {
    auto capabilities = model(c.options);
    auto store = std::make_shared<ZEPStoreSettings2>();
    ZEPSettingsCategoryB2 colour(store, capabilities);
    colour.setUpDefaults();
    for (const auto& key : c.zeroed) EXPECT_EQ(store->valueForKey(key), shortNumber(0)) << key;
    for (const auto& key : c.untouched) EXPECT_TRUE(store->valueForKey(key).isNull()) << key;
  }
  // The colour adjustment modes of a PPD without them.
  ZEPSettingsCategoryB2 plain(store_, model());
  EXPECT_EQ(plain.colorAdjustMode(), 0);
  EXPECT_EQ(plain.blackAdjustment(), 10);
  EXPECT_EQ(plain.monochromeAdjustment(), 0);
}

}  // namespace
