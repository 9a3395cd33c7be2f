// The cascade's change steps and its entry flags, against a scripted
// accessor: what each step allows, what it puts in place, and what it leaves.
#include <gtest/gtest.h>

#include "suitetest/cascade_recorder.h"
#include "suitetest/model_accessors.h"
#include "suitetest/ppd_variants.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;
using printmodeltest::AccessorScript;
using printmodeltest::CascadeRecorder;
using suitetest::pickOneOption;
using suitetest::PPDVariant;
using printmodeltest::shortNumber;

// Fixture that builds a real capabilities model from a PPD variant but lets the test script the
// accessor's answers. A test fills allowed_ and defaults_, sets values on settings_, runs a single
// step or the whole cascade, and reads settings_ back. Model, script and test share the same
// objects, so changes to the maps or settings take effect without building a new model.
class CascadeSteps : public ::testing::Test {
 protected:
  // Both lambdas capture the fixture and look up the maps when called, not when installed. That is
  // why a test can change allowed_ or defaults_ between two steps. It also means the script must
  // not be called after the fixture is gone.
  CascadeSteps() {
    // Menu links answer by required item, whatever changed.
    script_->menuLink = [this](const AccessorScript::Pack&, std::int16_t, std::int16_t required) {
      const auto found = allowed_.find(required);
      // A required item missing from the map answers with no list at all, which is a different
      // answer from an empty list. Tests erase the key to get this case.
      return found == allowed_.end() ? std::nullopt
                                     : std::optional<std::vector<std::int16_t>>(found->second);
    };
    script_->menuLinkDefault = [this](const AccessorScript::Pack&, std::int16_t,
                                      std::int16_t required) {
      const auto found = defaults_.find(required);
      // A missing key means that the accessor has no default. A stored 0 is a real default, so
      // absence has to be expressed by leaving the key out, not by storing 0.
      return found == defaults_.end() ? std::nullopt : std::optional<std::int16_t>(found->second);
    };
  }

  // Builds a model from the P1000 PPD with the given option text appended and hands it the
  // scripted accessor and the shared settings. The reference points into model_, so another call
  // replaces the model and ends the use of the earlier reference. Values already put in settings_
  // stay as they are across calls.
  ZEPPrintCapabilities2& model(const std::string& options = "", PPDVariant variant = {}) {
    variant.append += options;
    // The counter gives each variant its own file name, v0.ppd, v1.ppd and so on, so a test that
    // builds several models does not write over an earlier PPD.
    const auto path = suitetest::writePPDVariant(
        root_.path(), "v" + std::to_string(n_++) + ".ppd", "kelvo-klv-p1000.ppd", variant);
    auto host = platform::PrintDialogHost::openPPDFile(path);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can only be used in
    // functions that return void.
    EXPECT_TRUE(host.ok()) << host.message();
    auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
    model_ = ZEPPrintCapabilities2::initWithZEPPrintInfo(info, path.c_str(),
                                                         printmodeltest::scriptedMakers(script_));
    EXPECT_NE(model_, nullptr);
    model_->setPrintSettings(settings_);
    return *model_;
  }

  suitetest::TempRoot root_;
  // Number of the next PPD variant file within this test.
  int n_ = 0;
  // Keyed by the required item alone: the lambdas ignore the settings pack and the item that
  // changed, so a step gets the same list whatever led to it.
  std::map<std::int16_t, std::vector<std::int16_t>> allowed_;  // required item -> values
  std::map<std::int16_t, std::int16_t> defaults_;              // required item -> default
  std::shared_ptr<AccessorScript> script_ = std::make_shared<AccessorScript>();
  // The model holds this same object. Assign through *settings_ to reset it; pointing settings_ at
  // a new object would leave the model working on the old one.
  std::shared_ptr<ZEPPrintSettings2> settings_ = std::make_shared<ZEPPrintSettings2>();
  std::shared_ptr<ZEPPrintCapabilities2> model_;
};

// Runs six steps through the same five cases, since they share one rule: keep an allowed value,
// otherwise write the default if there is one, otherwise leave the value alone. A new step that
// follows the rule needs only a row in the table.
TEST_F(CascadeSteps, CommonPatternKeepsAllowedValuesAndOtherwiseTakesADefaultThatExists) {
  struct Step {
    const char* name;
    // The item the step asks the menu link for, used as the key in both maps. With a wrong number
    // here the step would find neither list nor default.
    std::int16_t required;
    const Number& (ZEPPrintSettings2::*get)() const;
    void (ZEPPrintSettings2::*set)(const Number&);
    std::function<void(ZEPPrintCapabilities2&)> run;
  };
  // The arguments are ones that keep an allowed value. Quality with 2 or purpose with 3 would take
  // the default even for an allowed value, and the "allowed" case would then end at 4 instead of
  // 5.
  const std::vector<Step> steps = {
      {"changeCartridge", 20, &ZEPPrintSettings2::cartridge, &ZEPPrintSettings2::setCartridge,
       [](auto& m) { m.changeCartridge(); }},
      {"changeMarginType", 35, &ZEPPrintSettings2::marginType, &ZEPPrintSettings2::setMarginType,
       [](auto& m) { m.changeMarginType(); }},
      {"changeVQPaperSize", 10, &ZEPPrintSettings2::vqPaperSize, &ZEPPrintSettings2::setVQPaperSize,
       [](auto& m) { m.changeVQPaperSize(); }},
      {"changePrintQuality:1", 3, &ZEPPrintSettings2::printQuality,
       &ZEPPrintSettings2::setPrintQuality, [](auto& m) { m.changePrintQuality(1); }},
      {"changeHalfTone:0", 17, &ZEPPrintSettings2::halftone, &ZEPPrintSettings2::setHalftone,
       [](auto& m) { m.changeHalfTone(0); }},
      {"changePrintPurpose:2", 92, &ZEPPrintSettings2::printPurpose,
       &ZEPPrintSettings2::setPrintPurpose, [](auto& m) { m.changePrintPurpose(2); }},
  };
  struct Case {
    const char* what;
    std::optional<std::vector<std::int16_t>> allowed;
    std::optional<std::int16_t> byDefault;
    Number value;
    Number expected;
  };
  // The list {4, 5} with default 4 keeps 5 and turns 6 into 4; without a default, 6 stays although
  // it is not allowed. The unset case puts 0 in the list on purpose: a step that read an unset
  // value as 0 would find it allowed and leave it, while the expected result is 4.
  const std::vector<Case> cases = {
      {"allowed", std::vector<std::int16_t>{4, 5}, 4, shortNumber(5), shortNumber(5)},
      {"not allowed", std::vector<std::int16_t>{4, 5}, 4, shortNumber(6), shortNumber(4)},
      {"not allowed, no default", std::vector<std::int16_t>{4, 5}, std::nullopt, shortNumber(6),
       shortNumber(6)},
      {"no list allows nothing", std::nullopt, 4, shortNumber(5), shortNumber(4)},
      {"unset is never allowed", std::vector<std::int16_t>{0, 4}, 4, Number(), shortNumber(4)},
  };
  ZEPPrintCapabilities2& m = model();
  for (const auto& step : steps) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(step.name) + ": " + c.what);
      // Clears both maps so that a case without a list or default does not inherit one from the
      // case before.
      allowed_.clear();
      defaults_.clear();
      if (c.allowed) allowed_[step.required] = *c.allowed;
      if (c.byDefault) defaults_[step.required] = *c.byDefault;
      *settings_ = ZEPPrintSettings2();
      ((*settings_).*step.set)(c.value);
      step.run(m);
      EXPECT_EQ(((*settings_).*step.get)(), c.expected);
      // Checks the unset state separately, so the result does not depend on how Number compares an
      // unset value with a number.
      EXPECT_EQ(((*settings_).*step.get)().isNull(), c.expected.isNull());
    }
  }
}

// The return value reports a write, not whether the value was valid: 50 is not allowed, yet the
// step returns false while there is no default to put in its place. The cascade relies on this
// kind of answer to decide whether the media counts as changed.
TEST_F(CascadeSteps, MediaTypeStepSaysWhetherItWrote) {
  ZEPPrintCapabilities2& m = model();
  allowed_[1] = {0, 16};
  settings_->setMediaType(16u);
  EXPECT_FALSE(m.changeMediaType());  // allowed
  settings_->setMediaType(50u);
  EXPECT_FALSE(m.changeMediaType());  // no default
  EXPECT_EQ(settings_->mediaType(), Number(50u));
  // The default 0 must count as a default. With it, the same 50 that was left before becomes 0 and
  // the step returns true.
  defaults_[1] = 0;
  EXPECT_TRUE(m.changeMediaType());
  EXPECT_EQ(settings_->mediaType(), Number(0u));
}

// Both starting values are allowed, so only the argument can make a difference. Quality 3 and
// halftone 1 keep 5 and 2560; the argument 2 replaces them with the defaults 10 and 2595.
TEST_F(CascadeSteps, StrictSettingResetsQualityAndHalftoneAndOthersDoNothing) {
  ZEPPrintCapabilities2& m = model();
  allowed_[3] = {5, 10};
  defaults_[3] = 10;
  allowed_[17] = {2560, 2595};
  defaults_[17] = 2595;
  settings_->setPrintQuality(shortNumber(5));
  settings_->setHalftone(shortNumber(2560));
  m.changePrintQuality(3);
  m.changeHalfTone(1);
  EXPECT_EQ(settings_->printQuality(), shortNumber(5));
  EXPECT_EQ(settings_->halftone(), shortNumber(2560));
  m.changePrintQuality(2);
  m.changeHalfTone(2);
  EXPECT_EQ(settings_->printQuality(), shortNumber(10));
  EXPECT_EQ(settings_->halftone(), shortNumber(2595));
}

TEST_F(CascadeSteps, ANewMediaAlwaysBringsItsPurposeOtherUpdatesKeepAnAllowedOne) {
  ZEPPrintCapabilities2& m = model();
  allowed_[92] = {1, 2};
  defaults_[92] = 1;
  // Purpose 2 is allowed in all three rounds. Only updated-setting ID 3 replaces it with the
  // default 1; IDs 2 and 0 leave it at 2.
  for (const auto& [updated, expected] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{0, 2}}) {
    settings_->setPrintPurpose(shortNumber(2));
    m.changePrintPurpose(updated);
    EXPECT_EQ(settings_->printPurpose(), shortNumber(expected)) << "updated-setting ID " << updated;
  }
}

// Gray scale 3 stands for monochrome bitmap here. With purpose flags of 0, IDs 0 and 1 still leave
// 3 in place, while ID 2 falls back to the default 1. No allowed list for item 21 is scripted, so
// the fallback does not depend on one.
TEST_F(CascadeSteps, MonochromeBitmapFallsBackOnlyForLaterUpdates) {
  ZEPPrintCapabilities2& m = model();
  defaults_[21] = 1;
  script_->purposeFlags = [](std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
    return std::optional<unsigned long long>(0);  // no purpose allows it
  };
  for (const auto& [updated, expected] : {std::pair{0, 3}, std::pair{1, 3}, std::pair{2, 1}}) {
    settings_->setGrayScale(shortNumber(3));
    m.changeMonochromeBitmap(updated);
    EXPECT_EQ(settings_->grayScale(), shortNumber(expected)) << "updated-setting ID " << updated;
  }
  // With flag value 2 the monochrome bitmap is permitted, so even a later update, ID 4, keeps 3.
  script_->purposeFlags = [](std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
    return std::optional<unsigned long long>(2);
  };
  settings_->setGrayScale(shortNumber(3));
  m.changeMonochromeBitmap(4);
  EXPECT_EQ(settings_->grayScale(), shortNumber(3));
}

TEST_F(CascadeSteps, GrayScaleFollowsTheCheckBoxWhenBothAreAllowed) {
  ZEPPrintCapabilities2& m = model(pickOneOption("KLVQGrayScaleCheckBox", {0, 1}, 0));
  // With both 0 and 1 allowed the check box decides. The default is 1, so an unset check box
  // giving 0 shows that the default is not used in this branch.
  allowed_[21] = {0, 1};
  defaults_[21] = 1;
  for (const auto& [checkBox, expected] :
       {std::pair{Number(), 0}, std::pair{shortNumber(0), 0}, std::pair{shortNumber(1), 1}}) {
    // Starts from 3, which is neither possible result, so the step has to write for the check to
    // pass.
    settings_->setGrayScale(shortNumber(3));
    settings_->setGrayScaleChkBox(checkBox);
    m.changeGrayscale();
    EXPECT_EQ(settings_->grayScale(), shortNumber(expected));
  }
  allowed_[21] = {0};  // one value: the common pattern with (46, 21)'s default
  defaults_[21] = 0;
  settings_->setGrayScale(shortNumber(1));
  m.changeGrayscale();
  EXPECT_EQ(settings_->grayScale(), shortNumber(0));
}

// The model has no check box option here, so the step tries the allowed grays with the allowed
// purposes. Of the four pairs from {0, 1} and {1, 2}, only gray 1 with purpose 2 returns the flag
// 2, and that one match is enough to keep 3.
TEST_F(CascadeSteps, WithoutTheCheckBoxMonochromeBitmapStaysWhenAnyGrayAndPurposeAllowIt) {
  ZEPPrintCapabilities2& m = model();
  allowed_[21] = {0, 1};
  allowed_[92] = {1, 2};
  defaults_[21] = 0;
  // Only gray 1 with purpose 2 allows monochrome bitmaps.
  script_->purposeFlags = [](std::int16_t, std::int16_t gray, std::int16_t, std::int16_t purpose) {
    return std::optional<unsigned long long>(gray == 1 && purpose == 2 ? 2 : 0);
  };
  settings_->setGrayScale(shortNumber(3));
  m.changeGrayscale();
  EXPECT_EQ(settings_->grayScale(), shortNumber(3));

  // Without purpose 2 the remaining pairs, 0 with 1 and 1 with 1, both return 0, so 3 gives way to
  // the default 0.
  allowed_[92] = {1};
  m.changeGrayscale();
  EXPECT_EQ(settings_->grayScale(), shortNumber(0));

  settings_->setGrayScale(shortNumber(1));  // only monochrome bitmaps are looked at
  // With no list, gray 1 would fail the common pattern and become the default 0. It stays, which
  // shows that the pattern is not applied to it.
  allowed_.erase(21);
  m.changeGrayscale();
  EXPECT_EQ(settings_->grayScale(), shortNumber(1));
}

// Two rules in one step. A gap of 1 is outside the allowed {0}, but it stays when the PPD default
// is 10 and becomes 0 when the PPD default is 0. Supply 28 is outside {7} and has no default, and
// unlike in the common pattern it is cleared.
TEST_F(CascadeSteps, SupplyStepLeavesAPrinterPaperGapAndDropsASupplyWithoutDefault) {
  allowed_[39] = {0};
  defaults_[39] = 0;
  allowed_[5] = {7};
  for (const auto& [gapDefault, expectedGap] : {std::pair{10, 1}, std::pair{0, 0}}) {
    // The PPD default is part of the file, so each round needs a new model; the accessor script
    // stays the same.
    ZEPPrintCapabilities2& m = model(pickOneOption("KLVQPaperGapCommand", {0, 1, 10}, gapDefault));
    settings_->setPaperGapCommand(shortNumber(1));
    settings_->setMediaSupply(shortNumber(28));
    m.changeMediaSupply();
    EXPECT_EQ(settings_->paperGapCommand(), shortNumber(expectedGap))
        << "PPD default " << gapDefault;
    // Not allowed and no default: the supply is cleared, not kept.
    EXPECT_TRUE(settings_->mediaSupply().isNull());
  }
}

// With system duplex 2, sides 3 and 4 become 1 and side 2 stays. With system duplex 3, sides 1 and
// 2 become 3 and side 4 stays. System duplex 1, supply 26, and margin 1 with duplex 0 leave the
// side alone; the last row shows that margin 1 with duplex 2 is corrected again.
TEST_F(CascadeSteps, StapleSideFollowsTheBindingEdge) {
  ZEPPrintCapabilities2& m = model();
  struct Case {
    int supply, margin, duplex, sysDuplex, side, expected;
  };
  const Case cases[] = {
      {7, 0, 2, 2, 4, 1}, {7, 0, 2, 2, 3, 1}, {7, 0, 2, 2, 2, 2}, {7, 0, 2, 3, 1, 3},
      {7, 0, 2, 3, 2, 3}, {7, 0, 2, 3, 4, 4}, {7, 0, 2, 1, 4, 4}, {26, 0, 2, 2, 4, 4},  // disc tray
      {7, 1, 0, 2, 4, 4},  // borderless one-sided
      {7, 1, 2, 2, 4, 1},
  };
  for (const auto& c : cases) {
    settings_->setMediaSupply(shortNumber(c.supply));
    settings_->setMarginType(shortNumber(c.margin));
    settings_->setDuplexPrinting(shortNumber(c.duplex));
    settings_->setSysDuplex(shortNumber(c.sysDuplex));
    settings_->setStapleSide(shortNumber(c.side));
    m.changeStapleSide();
    EXPECT_EQ(settings_->stapleSide(), shortNumber(c.expected))
        << "supply " << c.supply << " margin " << c.margin << " duplex " << c.duplex
        << " system duplex " << c.sysDuplex << " side " << c.side;
  }
}

// The default for item 77 decides which ink mode may stay. Default 2 keeps mode 1, default 1 keeps
// 2, default 4 keeps 10, and other modes tried become area 1, mode 1. Default 3 or no default
// keeps mode 0 and turns the other modes tried into area 1, mode 0.
TEST_F(CascadeSteps, SpecialInkFollowsTheClearCoatDefault) {
  ZEPPrintCapabilities2& m = model();
  struct Case {
    std::optional<std::int16_t> clearDefault;
    int mode;
    std::optional<std::pair<int, int>> expected;  // area, mode; none: unchanged
  };
  const std::vector<Case> cases = {
      {2, 1, std::nullopt},
      {2, 0, std::pair{1, 1}},
      {1, 2, std::nullopt},
      {1, 10, std::pair{1, 1}},
      {4, 10, std::nullopt},
      {4, 3, std::pair{1, 1}},
      {3, 0, std::nullopt},
      {3, 1, std::pair{1, 0}},
      {std::nullopt, 0, std::nullopt},
      {std::nullopt, 2, std::pair{1, 0}},
  };
  for (const auto& c : cases) {
    defaults_.erase(77);
    if (c.clearDefault) defaults_[77] = *c.clearDefault;
    settings_->setClearCoatArea(shortNumber(5));
    settings_->setClearInkMode(shortNumber(c.mode));
    m.changeSpecialInkUsageType();
    // Area 5 is the marker set before the step. When no change is expected, it must survive
    // together with the original mode, so a step that rewrote only the area would be noticed.
    const auto [area, mode] = c.expected.value_or(std::pair{5, c.mode});
    EXPECT_EQ(settings_->clearCoatArea(), shortNumber(area))
        << c.clearDefault.value_or(-1) << "/" << c.mode;
    EXPECT_EQ(settings_->clearInkMode(), shortNumber(mode))
        << c.clearDefault.value_or(-1) << "/" << c.mode;
  }
}

TEST_F(CascadeSteps, DuplexFollowsTheControlWhenBothSidesAreAllowed) {
  ZEPPrintCapabilities2& m = model();
  // No default for item 38 is set yet, so the results below can come only from the control, not
  // from the common pattern.
  allowed_[38] = {0, 2};
  // An unset system duplex leaves even 7, which is not in the allowed list. System duplex 1 gives
  // 0, and both 2 and 3 give 2; which of the two binding edges is meant does not matter to this
  // step.
  const std::vector<std::tuple<Number, Number, Number>> system = {
      {Number(), shortNumber(7), shortNumber(7)},
      {shortNumber(1), shortNumber(2), shortNumber(0)},
      {shortNumber(2), shortNumber(0), shortNumber(2)},
      {shortNumber(3), shortNumber(0), shortNumber(2)}};
  for (const auto& [sysDuplex, before, expected] : system) {
    settings_->setSysDuplex(sysDuplex);
    settings_->setDuplexPrinting(before);
    m.changeSysDuplexPrinting();
    EXPECT_EQ(settings_->duplexPrinting(), expected);
  }
  // The check box differs from the system duplex when unset: it counts as off and writes 0 instead
  // of leaving the value.
  for (const auto& [checkBox, expected] :
       {std::pair{shortNumber(1), shortNumber(2)}, std::pair{Number(), shortNumber(0)}}) {
    settings_->setAutoDupPrintChkBox(checkBox);
    m.changeDuplexPrinting();
    EXPECT_EQ(settings_->duplexPrinting(), expected);
  }
  allowed_[38] = {0};  // one side only: the common pattern
  defaults_[38] = 0;
  settings_->setDuplexPrinting(shortNumber(2));
  m.changeDuplexPrinting();
  EXPECT_EQ(settings_->duplexPrinting(), shortNumber(0));
}

// Adds the supply lists that tell rolls from cut sheets: item 111 answers with supply 2 and item
// 110 with supply 7. A test built on the plain model() would lack both lists.
class RollSteps : public CascadeSteps {
 protected:
  // A roll printer: roll supply 2, cut-sheet supply 7.
  ZEPPrintCapabilities2& rollModel(const std::string& options = "") {
    script_->values[111] = {2};
    script_->values[110] = {7};
    return model(options);
  }
};

// Margin 1 clears width 5 when nothing can replace it. With margin 0 the same width stays,
// although no list or default is scripted for it either.
TEST_F(RollSteps, ABorderlessRollWidthWithoutDefaultIsCleared) {
  ZEPPrintCapabilities2& m = rollModel();
  settings_->setMarginType(shortNumber(1));
  settings_->setMediaSupply(shortNumber(2));
  settings_->setRollWidth(shortNumber(5));
  m.changeRollWidth();  // the accessor has no borderless roll widths
  EXPECT_TRUE(settings_->rollWidth().isNull());

  settings_->setRollWidth(shortNumber(5));
  settings_->setMarginType(shortNumber(0));
  m.changeRollWidth();
  EXPECT_EQ(settings_->rollWidth(), shortNumber(5));
}

// A supply in one of the lists decides directly: 7 gives output type 1, 2 gives 2. The unknown
// supply 99 is judged by the default supply instead. If that is unknown too, as 98 is, or missing,
// the marker 9 stays.
TEST_F(RollSteps, OutputTypeFollowsTheSupplyOrTheDefaultSupply) {
  ZEPPrintCapabilities2& m = rollModel();
  const std::vector<std::tuple<int, std::optional<std::int16_t>, Number>> cases = {
      {7, std::nullopt, shortNumber(1)}, {2, std::nullopt, shortNumber(2)},
      {99, 7, shortNumber(1)},           {99, 2, shortNumber(2)},
      {99, 98, shortNumber(9)},          {99, std::nullopt, shortNumber(9)}};
  for (const auto& [supply, defaultSupply, expected] : cases) {
    defaults_.erase(5);
    if (defaultSupply) defaults_[5] = *defaultSupply;
    settings_->setMediaSupply(shortNumber(supply));
    settings_->setOutputType(shortNumber(9));
    m.changeOutputType();
    EXPECT_EQ(settings_->outputType(), expected) << "supply " << supply;
  }
}

TEST_F(RollSteps, AutoCutAndFitRollFollowTheMargin) {
  ZEPPrintCapabilities2& m = rollModel(pickOneOption("KLVQFitRollPaperWidth", {1, 2, 3}, 1));
  settings_->setMediaSupply(shortNumber(2));
  struct Case {
    int margin, banner, fit, expectedFit;
  };
  // Fit 3 survives unless margin 0 meets banner 1, and fit 2 survives with margin 0 but becomes 1
  // with margin 1. Reading the rows in pairs shows which single setting makes the difference.
  for (const auto& c :
       {Case{0, 1, 3, 1}, Case{0, 2, 3, 3}, Case{0, 1, 2, 2}, Case{1, 1, 2, 1}, Case{1, 1, 3, 3}}) {
    settings_->setMarginType(shortNumber(c.margin));
    settings_->setBannerPrinting(shortNumber(c.banner));
    settings_->setFitRoll(shortNumber(c.fit));
    m.changeFitRoll();
    EXPECT_EQ(settings_->fitRoll(), shortNumber(c.expectedFit))
        << "margin " << c.margin << " banner " << c.banner << " fit " << c.fit;
  }
  settings_->setMediaSupply(shortNumber(7));  // cut sheets: left
  settings_->setMarginType(shortNumber(1));
  settings_->setFitRoll(shortNumber(2));
  m.changeFitRoll();
  EXPECT_EQ(settings_->fitRoll(), shortNumber(2));

  // The supply is still the cut-sheet 7 from above, so the auto cut change from 3 to 1 with margin
  // 1 does not need a roll supply. Cut 2 stays with margin 1, and cut 3 stays with margin 0.
  for (const auto& [margin, cut, expected] :
       {std::tuple{1, 3, 1}, std::tuple{1, 2, 2}, std::tuple{0, 3, 3}}) {
    settings_->setMarginType(shortNumber(margin));
    settings_->setAutoCut(shortNumber(cut));
    m.changeAutoCut();
    EXPECT_EQ(settings_->autoCut(), shortNumber(expected));
  }
}

// Supply 2 offers only bin 1, which is kept. Bin 5 is replaced by the PPD default 3, even though 3
// is not among the supply's bins: the fallback does not check its value against that list.
TEST_F(RollSteps, OutputBinFallsBackToThePPDDefault) {
  ZEPPrintCapabilities2& m = rollModel(pickOneOption("KLVQMediaOutput", {1, 3}, 3));
  script_->ejectsBySupply[2] = {1};
  settings_->setMediaSupply(shortNumber(2));
  settings_->setOutputBin(shortNumber(1));
  m.changeOutputBin();
  EXPECT_EQ(settings_->outputBin(), shortNumber(1));
  settings_->setOutputBin(shortNumber(5));
  m.changeOutputBin();
  EXPECT_EQ(settings_->outputBin(), shortNumber(3));
}

TEST_F(RollSteps, PaperDetailsResetToThePPDAndRollOnlyDetailsOnlyOffCutSheets) {
  // The PPD defaults are all nonzero, so a written default cannot be mistaken for an unset or zero
  // value.
  ZEPPrintCapabilities2& m = rollModel(pickOneOption("KLVQDryingTimePage", {0, 4}, 4) +
                                       pickOneOption("KLVQHeadHeight", {0, 3}, 3) +
                                       pickOneOption("KLVQRollPaperSafetyMgn", {0, 3}, 3) +
                                       pickOneOption("KLVQCutSpeed", {0, 2}, 2));
  // The two roll details follow different rules. The safety margin is written only for supply 2
  // with margin 0, while the cut speed is written for supply 2 with either margin. With supply 7
  // both stay unset.
  for (const auto& [supply, margin, rollDetails] :
       {std::tuple{2, 0, true}, std::tuple{2, 1, false}, std::tuple{7, 0, false}}) {
    *settings_ = ZEPPrintSettings2();
    settings_->setMediaSupply(shortNumber(supply));
    settings_->setMarginType(shortNumber(margin));
    settings_->setPaperVacuum(shortNumber(8));
    m.changePaperDetailsSettingToDefault();
    EXPECT_EQ(settings_->dryingTimePage(), shortNumber(4));
    EXPECT_EQ(settings_->headHeight(), shortNumber(3));
    EXPECT_EQ(settings_->paperVacuum(), shortNumber(8));  // no PPD default: left
    EXPECT_EQ(settings_->rollPaperSafetyMgn().isNull(), !rollDetails) << supply << "/" << margin;
    EXPECT_EQ(settings_->cutSpeed().isNull(), supply == 7);
  }
}

// The flags that decide the quality and halftone arguments, and the
// cartridge's place, through the scripted accessor.
TEST_F(CascadeSteps, CartridgeFlagOnAMediaDatabaseModel) {
  PPDVariant mediaDatabase;
  // Module type 2 selects the media database order, in which the cartridge step runs late, after
  // the quality step, instead of at the front.
  mediaDatabase.lines["KLVQParamModuleType"] = ": 2";
  ZEPPrintCapabilities2& m = model("", mediaDatabase);
  allowed_[20] = {1};
  defaults_[20] = 1;
  // ID 1: the cartridge counts as changed for the quality step, and for the
  // halftone step it is what the late cartridge step says.
  for (const auto& [cartridge, halftone] :
       {std::pair{1, "changeHalfTone:1"}, std::pair{4, "changeHalfTone:2"}}) {
    settings_->setCartridge(shortNumber(cartridge));
    CascadeRecorder recorder(m);
    m.validatePrintSettingsWithUpdatedID(1, 2);
    const auto calls = recorder.calls();
    EXPECT_EQ(calls.front(), "changeMediaType") << recorder.log();
    // The quality argument is 2 in both rounds, because at this point the cartridge step has not
    // yet run and the update ID alone decides.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "changePrintQuality:2"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), halftone), calls.end()) << recorder.log();
    EXPECT_EQ(settings_->cartridge(), shortNumber(1));
  }
}

// Cartridge 4 is outside the allowed {1} and a default exists, so running the step would turn it
// into 1. That it stays 4 shows that ID 1 skips the cartridge step on this model.
TEST_F(CascadeSteps, CommandTableModelKeepsTheUsersCartridge) {
  ZEPPrintCapabilities2& m = model();
  allowed_[20] = {1};
  defaults_[20] = 1;
  settings_->setCartridge(shortNumber(4));
  CascadeRecorder recorder(m);
  m.validatePrintSettingsWithUpdatedID(1, 2);
  EXPECT_EQ(recorder.find("changeCartridge"), nullptr) << recorder.log();
  EXPECT_EQ(settings_->cartridge(), shortNumber(4));
  EXPECT_NE(recorder.find("changeHalfTone:"), nullptr);
  EXPECT_EQ(recorder.find("changeHalfTone:")->argument, 2u);  // the user changed it
}

TEST_F(CascadeSteps, StapleSideOnlyWithAutomaticDuplex) {
  ZEPPrintCapabilities2& m = model();  // no driver duplex control: system duplex
  for (const bool automatic : {false, true}) {
    // Changes the script between two runs on the same model. Automatic duplex is therefore judged
    // from the accessor's current values, and the system duplex step runs in both rounds while the
    // staple side step joins only in the second.
    if (automatic) script_->values[38] = {0, 2};
    CascadeRecorder recorder(m);
    m.validatePrintSettingsWithUpdatedID(6, 1);
    EXPECT_NE(recorder.find("changeSysDuplexPrinting"), nullptr);
    EXPECT_EQ(recorder.find("changeStapleSide") != nullptr, automatic) << recorder.log();
  }
}

TEST_F(CascadeSteps, WithoutSettingsNothingRuns) {
  ZEPPrintCapabilities2& m = model();
  // Takes away the settings that model() attached. Validation must then return false before the
  // first step, which the empty recorder confirms.
  m.setPrintSettings(nullptr);
  CascadeRecorder recorder(m);
  EXPECT_FALSE(m.validatePrintSettingsWithUpdatedID(0, 1));
  EXPECT_TRUE(recorder.steps.empty());
}

}  // namespace
