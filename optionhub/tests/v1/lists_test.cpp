// Mode sets and the lists and defaults per key, on the 352 tables.
#include "model_fixture.h"

namespace v1test {
namespace {

class CapabilityListsV1Test : public Model352Test {};

// Request rows: media, quality, supply, halftone, banner, cartridge, gray
// scale, margin type, (special mode from format 5), duplex, paper size; the
// changed object flagged 3. Unset settings take the PPD defaults (352: media
// 0, quality 5, supply 27, halftone 2560, banner 0, cartridge 1, gray 0) or
// 0, 0, 0 and paper 3.
TEST_F(CapabilityListsV1Test, ModeSetRowsFollowTheSettingsTheFormatAndTheChangedObject) {
  const fs::path format4 = formatVariant(4);
  const fs::path format5 = formatVariant(5);
  struct Case {
    const char* name;
    int format;
    bool borderless;
    std::int16_t changed;
    std::function<void(ZEPPrintSettings_ddi&)> fill;
    std::vector<Triple> rows;
  };
  auto full = [](ZEPPrintSettings_ddi& s) {
    s.setMediaType(Number(50));
    s.setPrintQuality(Number(10));
    s.setMediaSupply(Number(28));
    s.setHalftone(Number(2595));
    s.setBanner(Number(1));
    s.setCartridge(Number(4));
    s.setGrayScale(Number(1));
    s.setMarginType(Number(1));
    s.setSpecialMode(Number(2));
    s.setDuplexPrinting(Number(2));
    s.setVQPaperSize(Number(13));
  };
  const Case cases[] = {
      {"unset settings, format 31",
       31,
       true,
       20,
       {},
       {{1, 0, 1},
        {3, 5, 1},
        {5, 27, 1},
        {17, 2560, 1},
        {19, 0, 1},
        {20, 1, 3},
        {21, 0, 1},
        {35, 0, 1},
        {46, 0, 1},
        {38, 0, 1},
        {10, 3, 1}}},
      {"every setting, format 5",
       5,
       true,
       3,
       full,
       {{1, 50, 1},
        {3, 10, 3},
        {5, 28, 1},
        {17, 2595, 1},
        {19, 1, 1},
        {20, 4, 1},
        {21, 1, 1},
        {35, 1, 1},
        {46, 2, 1},
        {38, 2, 1},
        {10, 13, 1}}},
      {"format 4 has no special-mode row",
       4,
       true,
       35,
       full,
       {{1, 50, 1},
        {3, 10, 1},
        {5, 28, 1},
        {17, 2595, 1},
        {19, 1, 1},
        {20, 4, 1},
        {21, 1, 1},
        {35, 1, 3},
        {38, 2, 1},
        {10, 13, 1}}},
      {"margin type changed without borderless printing names the media",
       31,
       false,
       35,
       {},
       {{1, 0, 3},
        {3, 5, 1},
        {5, 27, 1},
        {17, 2560, 1},
        {19, 0, 1},
        {20, 1, 1},
        {21, 0, 1},
        {35, 0, 1},
        {46, 0, 1},
        {38, 0, 1},
        {10, 3, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = printInfo352(c.format == 4 ? format4 : c.format == 5 ? format5 : installed());
    if (!c.borderless) info->choices["KLVQMarginType"] = *numbers({0});
    auto model = makeWith(info);
    ASSERT_NE(model, nullptr);
    model->setPrintSettings(settings(c.fill));
    EXPECT_TRUE(model->comcomMODESET(c.changed));
    ASSERT_EQ(tables_.calls.size(), 1u);
    EXPECT_EQ(tables_.calls[0].code, 1);
    EXPECT_EQ(tables_.calls[0].count, static_cast<std::int16_t>(c.rows.size()));
    EXPECT_EQ(triples(tables_.calls[0].rows), c.rows);
  }
}

// Hand-derived from the 352 rules: cartridge 2 forces gray scale 1, cartridge
// 4 allows media 50, 0, 28; media 0 allows no borderless; media 31 only the
// disc supply; media 50 every quality, the others 5 and 10; borderless only
// 3, 13, 52, 55 and the tray 192 only for disc media; duplex 0, 2 only on
// plain paper bordered; quality 15 halftones 2595, 3072.
TEST_F(CapabilityListsV1Test, CapabilityValuesFollowTheKeyTable) {
  struct Case {
    const char* key;
    std::function<void(ZEPPrintSettings_ddi&)> fill;
    std::vector<int> values;
    std::int16_t modeSetObject;  // 0: no command
  };
  const Case cases[] = {
      {"KLVQGrayScale", {}, {0, 1}, 20},
      {"KLVQGrayScale", [](auto& s) { s.setCartridge(Number(2)); }, {1}, 20},
      {"KLVQMediaType", {}, {0, 50, 51, 28, 31, 32}, 20},
      {"KLVQMediaType", [](auto& s) { s.setCartridge(Number(4)); }, {0, 50, 28}, 20},
      {"KLVQMarginType", {}, {0}, 1},
      {"KLVQMarginType", [](auto& s) { s.setMediaType(Number(50)); }, {0, 1}, 1},
      {"KLVQMediaSupply", {}, {27, 28}, 35},
      {"KLVQMediaSupply", [](auto& s) { s.setMediaType(Number(31)); }, {26}, 35},
      {"KLVQPrintQuality", {}, {5, 10}, 35},
      {"KLVQPrintQuality", [](auto& s) { s.setMediaType(Number(50)); }, {0, 5, 10, 15}, 35},
      {"PageSize", {}, {1, 3, 13, 15, 20, 46, 47, 52, 55}, 35},
      {"PageSize",
       [](auto& s) {
         s.setMediaType(Number(50));
         s.setMarginType(Number(1));
       },
       {3, 13, 52, 55},
       35},
      {"PageSize", [](auto& s) { s.setMediaType(Number(32)); }, {192}, 35},
      // No KLVQDuplexPrinting in the PPD: the full list's 0 and 2 stand in.
      {"KLVQDuplexPrinting", {}, {0, 2}, 35},
      {"KLVQDuplexPrinting", [](auto& s) { s.setMediaType(Number(50)); }, {0}, 35},
      {"KLVQDitherPattern", {}, {2560, 2595}, 3},
      {"KLVQDitherPattern",
       [](auto& s) {
         s.setMediaType(Number(50));
         s.setPrintQuality(Number(15));
       },
       {2595},
       3},
      {"KLVQPaperGapCommand", {}, {0, 1}, 35},
      {"KLVQBanner", {}, {0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto model = make352();
    ASSERT_NE(model, nullptr);
    model->setPrintSettings(settings(c.fill));
    EXPECT_EQ(ints(model->capabilityValuesForKey(c.key)), c.values);
    if (c.modeSetObject == 0) {
      EXPECT_TRUE(tables_.calls.empty());
    } else {
      ASSERT_EQ(tables_.calls.size(), 1u);
      const auto rows = triples(tables_.calls[0].rows);
      const auto changed = std::find_if(rows.begin(), rows.end(),
                                        [](const Triple& t) { return std::get<2>(t) == 3; });
      ASSERT_NE(changed, rows.end());
      EXPECT_EQ(std::get<0>(*changed), c.modeSetObject);
    }
  }
}

// Defaults: the first available (1 or 4) row of the default object when it
// is a PPD choice. Media: a mode set from the table's default media (0), not
// the settings' one.
TEST_F(CapabilityListsV1Test, CapabilityDefaultsFollowTheKeyTable) {
  struct Case {
    const char* key;
    std::function<void(ZEPPrintSettings_ddi&)> fill;
    int value;
  };
  const Case cases[] = {
      {"KLVQGrayScale", [](auto& s) { s.setCartridge(Number(2)); }, 1},
      {"KLVQMediaType", [](auto& s) { s.setMediaType(Number(51)); }, 0},
      {"KLVQMediaType", [](auto& s) { s.setCartridge(Number(4)); }, 50},
      {"KLVQMarginType", [](auto& s) { s.setMediaType(Number(50)); }, 0},
      {"KLVQMediaSupply", [](auto& s) { s.setMediaType(Number(28)); }, 28},
      {"KLVQPrintQuality", [](auto& s) { s.setMediaType(Number(50)); }, 10},
      {"KLVQPrintQuality", {}, 5},
      {"PageSize", [](auto& s) { s.setMediaType(Number(31)); }, 192},
      {"KLVQDuplexPrinting", {}, 0},
      {"KLVQDitherPattern",
       [](auto& s) {
         s.setMediaType(Number(50));
         s.setPrintQuality(Number(15));
       },
       2595},
      {"KLVQBanner", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto model = make352();
    ASSERT_NE(model, nullptr);
    model->setPrintSettings(settings(c.fill));
    EXPECT_EQ(model->capabilityDefValueForKey(c.key).intValue(), c.value);
  }
  auto model = make352();
  model->setPrintSettings(settings([](auto& s) { s.setMediaType(Number(51)); }));
  model->capabilityDefValueForKey("KLVQMediaType");
  ASSERT_EQ(tables_.calls.size(), 1u);
  EXPECT_EQ(triples(tables_.calls[0].rows).front(), Triple(1, 0, 1));
  EXPECT_EQ(std::get<2>(triples(tables_.calls[0].rows)[5]), 3);  // cartridge row named
}

// A failed mode set, or a value the PPD lacks, answers the PPD.
TEST_F(CapabilityListsV1Test, FailedCommandsAndForeignValuesFallBackToThePPD) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings());
  tables_.script = [](const RecordedCall& c, tagRVAL&) {
    return c.code == 1 ? std::optional<std::int16_t>(-10210) : std::nullopt;
  };
  EXPECT_EQ(ints(model->capabilityValuesForKey("KLVQPrintQuality")),
            (std::vector<int>{0, 5, 10, 15}));
  EXPECT_EQ(model->capabilityDefValueForKey("KLVQPrintQuality").intValue(), 5);
  EXPECT_EQ(model->capabilityDefValueForKey("KLVQMediaType").intValue(), 0);

  // Halftone 2816 is available for quality 5 but not a PPD choice.
  tables_.script = [](const RecordedCall& c, tagRVAL& r) -> std::optional<std::int16_t> {
    if (c.code != 1) return std::nullopt;
    answerRows(r, {row(17, 2816, 1), row(17, 2595, 2)});
    return 0;
  };
  EXPECT_EQ(model->capabilityDefValueForKey("KLVQDitherPattern").intValue(), 2560);
  // Without a key, any available row's value.
  EXPECT_EQ(model->getCapabilityValueFromCMCM(std::nullopt, 17).intValue(), 2816);
  EXPECT_EQ(ints(model->getCapabilitiesListFromCMCM(std::nullopt, 17)),
            (std::vector<int>{2816, 2595}));
}

// Supplies: unavailable ones go; the roll supplies 3300 and 3301 go unless
// a roll (7) or a cassette (27, 28, 32, 34) is available (flag 1 or 2).
// Clear coat: an available row 1 rules out area 3, a row 0 areas 2 and 3.
TEST_F(CapabilityListsV1Test, SupplyAndClearCoatRules) {
  struct Case {
    const char* name;
    const char* key;
    std::vector<int> ppd;
    std::vector<tagQkQuery> rows;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"no roll or cassette",
       "KLVQMediaSupply",
       {27, 3300, 3301, 26},
       {row(5, 27, 0), row(5, 26, 1)},
       {26}},
      {"roll available",
       "KLVQMediaSupply",
       {27, 3300, 3301, 26},
       {row(5, 27, 0), row(5, 7, 2), row(5, 26, 0)},
       {3300, 3301}},
      {"cassette available", "KLVQMediaSupply", {28, 3300, 26}, {row(5, 28, 1)}, {28, 3300, 26}},
      {"unavailable cassette does not count",
       "KLVQMediaSupply",
       {28, 3300, 26},
       {row(5, 28, 0), row(5, 26, 4)},
       {26}},
      {"clear coat row 1", "KLVQClearCoatArea", {1, 2, 3}, {row(77, 1, 1)}, {1, 2}},
      {"clear coat row 0", "KLVQClearCoatArea", {1, 2, 3}, {row(77, 0, 1)}, {1}},
      {"clear coat row unavailable", "KLVQClearCoatArea", {1, 2, 3}, {row(77, 0, 0)}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = printInfo352(installed());
    info->defaults[c.key] = Number(c.ppd.front());
    info->choices[c.key].clear();
    for (int v : c.ppd) info->choices[c.key].emplace_back(v);
    auto model = makeWith(info);
    ASSERT_NE(model, nullptr);
    tables_.answer(1, 0, c.rows);
    EXPECT_EQ(ints(model->capabilityValuesForKey(c.key)), c.values);
  }
}

// Names of the values a key may take now, values without a name skipped.
TEST_F(CapabilityListsV1Test, ValueNamesSkipValuesWithoutAName) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings());
  EXPECT_EQ(model->capabilityValueNamesForKey("KLVQPrintQuality"),
            (std::vector<std::string>{"KLVQPrintQuality 5", "KLVQPrintQuality 10"}));
  EXPECT_EQ(model->capabilityValueNamesForKey("KLVQPrintQuality", numbers({99, 15})),
            (std::vector<std::string>{"KLVQPrintQuality 15"}));
  // A list without any name falls back to the key's own list.
  EXPECT_EQ(model->capabilityValueNamesForKey("KLVQPrintQuality", numbers({99})),
            (std::vector<std::string>{"KLVQPrintQuality 5", "KLVQPrintQuality 10"}));
  EXPECT_EQ(model->capabilityValueNamesForKey("KLVQNoSuchKey"), std::nullopt);
}

// PPD answers: paper-size IDs of the non-borderless papers; the duplex
// fallbacks for keys the PPD lacks.
TEST_F(CapabilityListsV1Test, PPDAnswersAndTheirFallbacks) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(ints(model->defValuesForKey("PageSize")),
            (std::vector<int>{1, 3, 13, 15, 20, 46, 47, 52, 55, 192}));
  EXPECT_EQ(model->defValueForKey("PageSize").intValue(), 3);
  EXPECT_EQ(model->defValueForKey("KLVQDuplexPrinting").intValue(), 0);
  EXPECT_EQ(ints(model->defValuesForKey("KLVQDuplexPrinting")), (std::vector<int>{0, 2}));
  EXPECT_EQ(model->defValueForKey("KLVQDuplexPrintArea").intValue(), 1);
  EXPECT_EQ(ints(model->defValuesForKey("KLVQAutoDuplexCheckBox")), (std::vector<int>{0, 1}));
  EXPECT_TRUE(model->defValueForKey("Duplex").isNull());
  EXPECT_EQ(model->defValuesForKey("KLVQNoSuchKey"), std::nullopt);
  EXPECT_TRUE(model->checkAvailableValue("KLVQMediaType", Number(28)));
  EXPECT_FALSE(model->checkAvailableValue("KLVQMediaType", Number(29)));
  info_->defaultPaper = "Nonesuch";
  EXPECT_TRUE(model->defValueForKey("PageSize").isNull());
}

// The user-interface types: the three-position quality control with a
// KLVQPrintMode2 default or for models 333-342 and 346; monochrome type 16
// with a KLVQMonochromeType default; duplex by the system without a
// KLVQDuplexPrinting default; change-setting type 1 with a
// KLVQPreviewSampleType default.
TEST_F(CapabilityListsV1Test, UserInterfaceTypesFollowThePPDDefaults) {
  struct Case {
    const char* name;
    std::function<void(FakePrintInfo&)> change;
    int quality, monochrome, duplex, changeSetting;
  };
  const Case cases[] = {
      {"the 352 PPD", {}, 1, 0, 1, 1},
      {"no print mode 2, model 352", [](FakePrintInfo& i) { i.defaults.erase("KLVQPrintMode2"); },
       0, 0, 1, 1},
      {"no print mode 2, model 342",
       [](FakePrintInfo& i) {
         i.defaults.erase("KLVQPrintMode2");
         i.model = Number(342);
       },
       1, 0, 1, 1},
      {"no print mode 2, model 343",
       [](FakePrintInfo& i) {
         i.defaults.erase("KLVQPrintMode2");
         i.model = Number(343);
       },
       0, 0, 1, 1},
      {"no print mode 2, model 346",
       [](FakePrintInfo& i) {
         i.defaults.erase("KLVQPrintMode2");
         i.model = Number(346);
       },
       1, 0, 1, 1},
      {"monochrome, duplex and no preview sample",
       [](FakePrintInfo& i) {
         i.defaults["KLVQMonochromeType"] = Number(0);
         i.defaults["KLVQDuplexPrinting"] = Number(0);
         i.defaults.erase("KLVQPreviewSampleType");
       },
       1, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = printInfo352(installed());
    if (c.change) c.change(*info);
    auto model = makeWith(info);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->pdePrintQualityUIType().intValue(), c.quality);
    EXPECT_EQ(model->pdeMonochromeUIType().intValue(), c.monochrome);
    EXPECT_EQ(model->pdeDuplexPrintingUIType().intValue(), c.duplex);
    EXPECT_EQ(model->changeSettingType().intValue(), c.changeSetting);
  }
}

}  // namespace
}  // namespace v1test
