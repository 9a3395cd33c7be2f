// The validation cascade on the 352 tables: which steps run for each updated
// ID, the quality and halftone reset rule, and each change step's test.
#include "model_fixture.h"

namespace v1test {
namespace {

// Observers push each step into one shared list, so a test clears that list before it runs the
// cascade on another model. The mode sets are read back from the recorded table calls instead,
// which shows what was sent separately from which steps ran.
class ValidationCascadeV1Test : public Model352Test {
 protected:
  struct Step {
    std::string name;
    // Stays empty for a step reported without a value, and an empty optional equals no number, so
    // comparing it with an expected change also proves that a value was passed.
    std::optional<std::uint64_t> argument;
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> steps_;

  void observe(ZEPPrintCapabilities_ddi& model) {
    // The callback keeps a pointer to the fixture, so a model must not run its cascade after the
    // fixture is gone. The name arrives as a view and is copied, because the list outlives the
    // call.
    model.setCascadeObserver([this](std::string_view name, std::optional<std::uint64_t> argument,
                                    const ZEPPrintSettings_ddi&, const ZEPPrintSettings_ddi&) {
      steps_.push_back(Step{std::string(name), argument});
    });
  }
  // The changed object of each mode set sent.
  std::vector<int> modeSetObjects() const {
    std::vector<int> objects;
    // Code 1 is the mode set. A row with flag 3 marks the changed object, so a mode set carrying
    // one such row adds one entry, in sending order.
    for (const RecordedCall& call : tables_.callsWithCode(1)) {
      for (const tagQkQuery& r : call.rows) {
        if (r.flag == 3) objects.push_back(r.channel);
      }
    }
    return objects;
  }
};

// The 352 PPD has no KLVQDuplexPrinting default, so duplex follows the
// system's duplex mode (and the staple side, the tables offering automatic
// duplex 2); a PPD with that default takes changeDuplexPrinting instead.
TEST_F(ValidationCascadeV1Test, EachUpdatedIDEntersAtItsStep) {
  // These seven steps are the common tail of updates 0 to 4. Update 5 enters inside it, at
  // changeHalfTone, and so runs only the last two.
  const std::vector<std::string> fromQuality = {
      "changePrintQuality", "changeMediaSupply", "changeSysDuplexPrinting",  "changeStapleSide",
      "changeVQPaperSize",  "changeHalfTone",    "changeSpecialInkUsageType"};
  auto withHead = [&](std::vector<std::string> head) {
    head.insert(head.end(), fromQuality.begin(), fromQuality.end());
    return head;
  };
  struct Case {
    // The ID names the setting that was just changed, and the cascade starts with the step after
    // it: 1 is the cartridge, so gray scale is checked first; 3 is the media type, so margin type
    // is. 0 starts at the cartridge itself.
    std::uint64_t updated;
    bool result;
    std::vector<std::string> steps;
    std::vector<int> modeSets;
  };
  // Steps and mode sets don't pair up one to one: update 0 runs four head steps plus seven, eleven
  // in all, but sends six mode sets. Updates 6 to 8 return true with no step and no mode set,
  // while 9 and 12 return false, so true alone does not mean that a step ran.
  const Case cases[] = {
      {0,
       true,
       withHead({"changeCartridge", "changeGrayscale", "changeMediaType", "changeMarginType"}),
       {46, 20, 21, 1, 35, 3}},
      {1,
       true,
       withHead({"changeGrayscale", "changeMediaType", "changeMarginType"}),
       {20, 21, 1, 35, 3}},
      {2, true, withHead({"changeMediaType", "changeMarginType"}), {21, 1, 35, 3}},
      {3, true, withHead({"changeMarginType"}), {1, 35, 3}},
      {4, true, fromQuality, {35, 3}},
      {5, true, {"changeHalfTone", "changeSpecialInkUsageType"}, {3}},
      {6, true, {}, {}},
      {7, true, {}, {}},
      {8, true, {}, {}},
      {9, false, {}, {}},
      {12, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.updated);
    // A new model for each case keeps one case's replacements out of the next. The mode sets
    // expected below also count on make352 handing over an empty call record.
    auto model = make352();
    ASSERT_NE(model, nullptr);
    model->setPrintSettings(settings());
    steps_.clear();
    observe(*model);
    EXPECT_EQ(model->validatePrintSettingsWithUpdatedID(c.updated, 1), c.result);
    std::vector<std::string> names;
    for (const Step& s : steps_) names.push_back(s.name);
    EXPECT_EQ(names, c.steps);
    EXPECT_EQ(modeSetObjects(), c.modeSets);
  }

  // Format 4: the cartridge step's mode set names the cartridge; a PPD
  // default for KLVQDuplexPrinting: the duplex step of the check box.
  auto info = printInfo352(formatVariant(4));
  info->defaults["KLVQDuplexPrinting"] = Number(0);
  auto model = makeWith(info);
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings());
  steps_.clear();
  observe(*model);
  EXPECT_TRUE(model->validatePrintSettingsWithUpdatedID(0, 1));
  // The first entry is 20 here where the cases above have 46; the second 20 belongs to the gray
  // scale step, and the rest matches update 0.
  EXPECT_EQ(modeSetObjects(), (std::vector<int>{20, 20, 21, 1, 35, 3}));
  // Index 6 follows the four head steps (0 to 3), changePrintQuality (4) and changeMediaSupply
  // (5). With changeVQPaperSize already at 7, changeStapleSide has dropped out along with the
  // system duplex step.
  EXPECT_EQ(steps_[6].name, "changeDuplexPrinting");
  EXPECT_EQ(steps_[7].name, "changeVQPaperSize");
}

TEST_F(ValidationCascadeV1Test, NoSettingsNoCascade) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->validatePrintSettingsWithUpdatedID(0, 1));
  // Set-up itself sends two enumerations, so this holds only because make352 clears the record
  // before returning the model.
  EXPECT_TRUE(tables_.calls.empty());
}

// Change 2 reaches quality and halftone only when the cartridge or the media
// type changed on the way; otherwise they get 1. Other changes pass as given.
TEST_F(ValidationCascadeV1Test, QualityAndHalftoneResetRule) {
  struct Case {
    const char* name;
    std::uint64_t updated;
    std::uint64_t change;
    std::function<void(ZEPPrintSettings_ddi&)> fill;
    std::uint64_t argument;
  };
  // Update 4 enters at the quality step, past both cartridge and media type, so its 2 becomes 1.
  // Updates 1 and 3 mean the cartridge or media type itself was changed, so 2 goes through without
  // any replacement.
  const Case cases[] = {
      {"margin type, change 2", 4, 2, {}, 1},
      {"media type updated, change 2", 3, 2, {}, 2},
      {"cartridge updated, change 2", 1, 2, {}, 2},
      {"gray scale forces another media", 2, 2,
       [](auto& s) {
         // Gray 1 rules out media 50, so the media step replaces it, and that replacement lets the
         // 2 through. The next case uses media 0, which stays, and gets 1.
         s.setGrayScale(Number(1));
         s.setMediaType(Number(50));
       },
       2},
      {"gray scale keeps the media", 2, 2, [](auto& s) { s.setMediaType(Number(0)); }, 1},
      {"cartridge replaced on update 0", 0, 2, [](auto& s) { s.setCartridge(Number(3)); }, 2},
      {"change 0", 4, 0, {}, 0},
      {"change 1", 3, 1, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = make352();
    ASSERT_NE(model, nullptr);
    model->setPrintSettings(settings(c.fill));
    steps_.clear();
    observe(*model);
    model->validatePrintSettingsWithUpdatedID(c.updated, c.change);
    for (const Step& s : steps_) {
      // Every case enters at the quality step or earlier, so both steps are recorded. A case with
      // update 5 would check changeHalfTone alone.
      if (s.name == "changePrintQuality" || s.name == "changeHalfTone") {
        EXPECT_EQ(s.argument, c.argument) << s.name;
      }
    }
  }
}

// Each step's usual test on the 352 rules: a value outside the PPD's choices
// or unavailable in the rows is replaced by the table's default, an
// available one stays.
TEST_F(ValidationCascadeV1Test, ChangeStepsReplaceOnlyWhatTheTablesRuleOut) {
  using Field = const Number& (ZEPPrintSettings_ddi::*)() const;
  struct Case {
    const char* name;
    std::uint64_t updated;
    std::uint64_t change;
    std::function<void(ZEPPrintSettings_ddi&)> fill;
    Field field;
    int expected;
  };
  using S = ZEPPrintSettings_ddi;
  const Case cases[] = {
      {"cartridge not a choice", 0, 1, [](auto& s) { s.setCartridge(Number(3)); }, &S::cartridge,
       1},
      {"cartridge 4 stays", 0, 1, [](auto& s) { s.setCartridge(Number(4)); }, &S::cartridge, 4},
      {"cartridge 2 forces gray 1", 1, 1,
       [](auto& s) {
         // Update 1 enters at the gray scale step, so cartridge 2 is taken as given and gray 0
         // moves to 1.
         s.setCartridge(Number(2));
         s.setGrayScale(Number(0));
       },
       &S::grayScale, 1},
      {"gray choice follows the check box", 1, 1,
       [](auto& s) {
         s.setGrayScale(Number(0));
         s.setGrayScaleChkBox(Number(1));
       },
       &S::grayScale, 1},
      {"gray choice without check box", 1, 1, [](auto& s) { s.setGrayScale(Number(1)); },
       &S::grayScale, 0},
      {"gray 1 rules out photo paper", 2, 1,
       [](auto& s) {
         // Update 2 skips the gray scale step, which would otherwise put gray back to 0, as the
         // case without the check box shows, and media 50 would then not be tested against gray 1.
         s.setGrayScale(Number(1));
         s.setMediaType(Number(50));
       },
       &S::mediaType, 0},
      {"gray 1 keeps matte", 2, 1,
       [](auto& s) {
         s.setGrayScale(Number(1));
         s.setMediaType(Number(51));
       },
       &S::mediaType, 51},
      {"plain paper is not borderless", 3, 1,
       [](auto& s) {
         s.setMediaType(Number(0));
         s.setMarginType(Number(1));
       },
       &S::marginType, 0},
      {"photo paper stays borderless", 3, 1,
       [](auto& s) {
         s.setMediaType(Number(50));
         s.setMarginType(Number(1));
       },
       &S::marginType, 1},
      {"change 0 caps at the preferred quality", 4, 0,
       [](auto& s) {
         // Quality 15 is available on media 50, as the change 1 case below shows, so it is the
         // preferred quality 10 that lowers it here, not the rows.
         s.setMediaType(Number(50));
         s.setPrintQuality(Number(15));
       },
       &S::printQuality, 10},
      {"change 0 keeps a lower quality", 4, 0,
       [](auto& s) {
         s.setMediaType(Number(50));
         s.setPrintQuality(Number(5));
       },
       &S::printQuality, 5},
      {"change 0 replaces an unavailable quality", 4, 0,
       [](auto& s) { s.setPrintQuality(Number(15)); }, &S::printQuality, 5},
      {"change 1 keeps an available quality", 4, 1,
       [](auto& s) {
         s.setMediaType(Number(50));
         s.setPrintQuality(Number(15));
       },
       &S::printQuality, 15},
      {"change 2 resets the quality", 3, 2,
       [](auto& s) {
         // Needs update 3: with update 4 the change 2 would reach the quality step as 1 and the
         // available 15 would stay.
         s.setMediaType(Number(50));
         s.setPrintQuality(Number(15));
       },
       &S::printQuality, 10},
      {"disc media take the disc supply", 4, 1,
       [](auto& s) {
         s.setMediaType(Number(31));
         s.setMediaSupply(Number(27));
       },
       &S::mediaSupply, 26},
      {"paper gap not a choice", 4, 1, [](auto& s) { s.setPaperGapCommand(Number(5)); },
       &S::paperGapCommand, 0},
      {"A5 is not borderless", 4, 1,
       [](auto& s) {
         s.setMediaType(Number(50));
         s.setMarginType(Number(1));
         s.setVQPaperSize(Number(1));
       },
       &S::vqPaperSize, 3},
      {"the custom size passes", 4, 1, [](auto& s) { s.setVQPaperSize(Number(256)); },
       &S::vqPaperSize, 256},
      {"a size the PPD lacks", 4, 1, [](auto& s) { s.setVQPaperSize(Number(999)); },
       &S::vqPaperSize, 3},
      {"system duplex long edge", 4, 1, [](auto& s) { s.setSysDuplex(Number(2)); },
       &S::duplexPrinting, 2},
      {"system duplex none", 4, 1,
       [](auto& s) {
         s.setSysDuplex(Number(1));
         s.setDuplexPrinting(Number(2));
       },
       &S::duplexPrinting, 0},
      {"no system duplex keeps duplex", 4, 1, [](auto& s) { s.setDuplexPrinting(Number(2)); },
       &S::duplexPrinting, 2},
      {"photo paper prints one-sided", 4, 1,
       [](auto& s) {
         // The system asks for duplex 2 and the setting already holds 2, yet the result is 0: what
         // the media allows outranks the system's mode.
         s.setMediaType(Number(50));
         s.setSysDuplex(Number(2));
         s.setDuplexPrinting(Number(2));
       },
       &S::duplexPrinting, 0},
      {"halftone ruled out by quality 15", 5, 1,
       [](auto& s) {
         s.setMediaType(Number(50));
         s.setPrintQuality(Number(15));
         s.setHalftone(Number(2560));
       },
       &S::halftone, 2595},
      {"halftone reset by change 2", 3, 2, [](auto& s) { s.setHalftone(Number(2595)); },
       &S::halftone, 2560},
      {"halftone kept by change 1", 3, 1, [](auto& s) { s.setHalftone(Number(2595)); },
       &S::halftone, 2595},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = make352();
    ASSERT_NE(model, nullptr);
    model->setPrintSettings(settings(c.fill));
    // True even where a value was replaced; the result reports that the update was handled, not
    // that the settings were already valid.
    EXPECT_TRUE(model->validatePrintSettingsWithUpdatedID(c.updated, c.change));
    // Each case holds the address of a getter, so one loop can check different settings. The
    // parentheses around the member access are required, because a call binds tighter than the
    // pointer-to-member operator.
    EXPECT_EQ(((*model->printSettings()).*c.field)().intValue(), c.expected);
  }
}

// A paper size the rows rule out is replaced from a second mode set of the
// margin type; a failed second mode set leaves it.
TEST_F(ValidationCascadeV1Test, PaperSizeReplacementSendsASecondModeSet) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings([](auto& s) {
    s.setMediaType(Number(50));
    s.setMarginType(Number(1));
    s.setVQPaperSize(Number(1));
  }));
  model->validatePrintSettingsWithUpdatedID(4, 1);
  // Without a replacement update 4 sends 35 and 3; the extra 35 is the request for the replacement
  // size.
  EXPECT_EQ(modeSetObjects(), (std::vector<int>{35, 35, 3}));

  int modeSets = 0;
  tables_.calls.clear();
  tables_.script = [&](const RecordedCall& c, tagRVAL&) -> std::optional<std::int16_t> {
    // The counter moves only on code 1, so other commands don't shift which call fails. Returning
    // no value leaves the answer to the tables.
    if (c.code == 1 && ++modeSets == 2) return -1;
    return std::nullopt;
  };
  // The first run already replaced size 1, so the settings are given again; otherwise there would
  // be nothing to replace.
  model->setPrintSettings(settings([](auto& s) {
    s.setMediaType(Number(50));
    s.setMarginType(Number(1));
    s.setVQPaperSize(Number(1));
  }));
  model->validatePrintSettingsWithUpdatedID(4, 1);
  EXPECT_EQ(model->printSettings()->vqPaperSize().intValue(), 1);
}

// Rows the table leaves out keep the setting; a roll supply is looked up as
// the roll, 7.
TEST_F(ValidationCascadeV1Test, ScriptedRowsMissingRowsAndRollSupplies) {
  auto info = printInfo352(installed());
  // Both supplies are PPD choices, so only the scripted rows can rule one out.
  info->choices["KLVQMediaSupply"] = *numbers({27, 3300});
  auto model = makeWith(info);
  ASSERT_NE(model, nullptr);
  struct Case {
    const char* name;
    std::vector<tagQkQuery> rows;
    int supply;
    int expected;
  };
  // Supply 3300 matches the row for 7, not one for 3300. With 7 marked 0 it falls back to 27; with
  // no row for 7 it stays, even though 27 is offered.
  const Case cases[] = {
      {"no row for the value", {row(5, 27, 1)}, 3300, 3300},
      {"roll available", {row(5, 7, 2), row(5, 27, 1)}, 3300, 3300},
      {"roll unavailable", {row(5, 7, 0), row(5, 27, 1)}, 3300, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tables_.answer(1, 0, c.rows);
    model->setPrintSettings(settings([&](auto& s) { s.setMediaSupply(Number(c.supply)); }));
    EXPECT_TRUE(model->validatePrintSettingsWithUpdatedID(4, 1));
    EXPECT_EQ(model->printSettings()->mediaSupply().intValue(), c.expected);
  }
}

// The first available object-77 row decides area and clear-ink mode.
TEST_F(ValidationCascadeV1Test, SpecialInkFollowsTheClearCoatRow) {
  auto info = printInfo352(installed());
  info->defaults["KLVQClearCoatArea"] = Number(0);
  // Areas 2 and 3 must be choices for the cases that keep them, and 7 must not be, since the last
  // case depends on it.
  info->choices["KLVQClearCoatArea"] = *numbers({0, 1, 2, 3});
  auto model = makeWith(info);
  ASSERT_NE(model, nullptr);
  struct Case {
    std::vector<tagQkQuery> rows;
    int area;
    int mode;
    int expectedArea;
    int expectedMode;
  };
  // When the mode doesn't fit the row, area and mode change together: the area becomes 1 and the
  // mode the lowest one allowed. Row value 1 with area 2, mode 0 gives 1 and 1; row value 0 with
  // area 2, mode 2 gives 1 and 0.
  const Case cases[] = {
      {{row(77, 1, 1)}, 2, 2, 2, 2},  // 1 allows modes 1 and 2
      {{row(77, 1, 1)}, 2, 0, 1, 1},
      {{row(77, 2, 1)}, 3, 1, 3, 1},  // 2 allows any mode but 0
      {{row(77, 2, 1)}, 3, 0, 1, 1},
      {{row(77, 0, 1)}, 2, 0, 2, 0},  // others allow mode 0 only
      {{row(77, 0, 1)}, 2, 2, 1, 0},
      {{row(77, 0, 0), row(77, 1, 1)}, 2, 0, 1, 1},  // the first available row
      {{row(77, 0, 0)}, 2, 2, 2, 2},                 // none available: nothing
      {{row(77, 0, 1)}, 7, 2, 7, 2},                 // an area the PPD lacks: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.area << "/" << c.mode);
    tables_.answer(1, 0, c.rows);
    model->setPrintSettings(settings([&](auto& s) {
      s.setClearCoatArea(Number(c.area));
      s.setClearInkMode(Number(c.mode));
    }));
    // Update 5 is the shortest way to the special ink step, with only the halftone step before it.
    model->validatePrintSettingsWithUpdatedID(5, 1);
    EXPECT_EQ(model->printSettings()->clearCoatArea().intValue(), c.expectedArea);
    EXPECT_EQ(model->printSettings()->clearInkMode().intValue(), c.expectedMode);
  }
}

// The staple side moves to the edge the system's duplex mode binds on.
TEST_F(ValidationCascadeV1Test, StapleSideFollowsTheSystemDuplex) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  struct Case {
    int supply, margin, duplex, sysDuplex, side, expected;
  };
  // System mode 2 goes with sides 1 and 2, mode 3 with sides 3 and 4. A side already in its pair
  // stays, so 2 remains 2 under mode 2; one from the other pair moves to the first of the right
  // pair, 4 to 1 or 2 to 3. Mode 1 moves nothing.
  const Case cases[] = {
      {27, 0, 2, 2, 3, 1}, {27, 0, 2, 2, 4, 1}, {27, 0, 2, 2, 2, 2},
      {27, 0, 2, 3, 1, 3}, {27, 0, 2, 3, 2, 3}, {27, 0, 2, 3, 4, 4},
      {27, 0, 2, 1, 3, 3}, {26, 0, 2, 2, 3, 3},  // disc printing: nothing
      {27, 1, 0, 2, 3, 3},                       // borderless one-sided: nothing
      {27, 1, 2, 2, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.supply << " " << c.margin << " " << c.duplex << " "
                                      << c.sysDuplex << " " << c.side);
    model->setPrintSettings(settings([&](auto& s) {
      s.setMediaSupply(Number(c.supply));
      s.setMarginType(Number(c.margin));
      s.setDuplexPrinting(Number(c.duplex));
      s.setSysDuplex(Number(c.sysDuplex));
      s.setStapleSide(Number(c.side));
    }));
    // Called directly, because in the cascade changeSysDuplexPrinting runs first and can rewrite
    // the duplex value a case depends on, such as 2 becoming 0 under system mode 1.
    model->changeStapleSide();
    EXPECT_EQ(model->printSettings()->stapleSide().intValue(), c.expected);
  }
}

}  // namespace
}  // namespace v1test
