// Items of borderless printing and margins, duplex and binding, and roll
// paper and page placement, through the exported functions. Queues: the
// tool's PPD for model 611 (roll, media database) with A4's borderless
// variant added, the tool's PPD for model 352 (cut sheet, command tables),
// and variants that open gates the tool's PPDs close. Expected values come
// from the PPDs, the sample models' tables and the paper and roll tables,
// worked out beside each row.
#include <gtest/gtest.h>

#include "device_mode_queues.h"
#include "item_cases.h"
#include "suitetest/command_table_variants.h"

namespace {

using optionhubtest::byDefault;
using optionhubtest::count;
using optionhubtest::get;
using optionhubtest::ItemCall;
using optionhubtest::ItemCase;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;
using optionhubtest::names;
using optionhubtest::ppdChoiceText;
using optionhubtest::set;
using optionhubtest::size;
using optionhubtest::toolPPD;
using optionhubtest::values;

// The PPD text with lines inserted after the line that begins with `after`.
std::string withLinesAfter(std::string ppd, const std::string& after, const std::string& lines) {
  const auto at = ppd.find("\n" + after);
  EXPECT_NE(at, std::string::npos) << after;
  ppd.insert(ppd.find('\n', at + 1) + 1, lines);
  return ppd;
}

// Model 611's glossy roll (50) allows borderless printing.
const std::vector<ItemCall> kBorderlessGlossy = {set(4, 50), set(21, 1)};

class LayoutItems : public optionhubtest::DeviceModeTest {
 protected:
  void SetUp() override {
    DeviceModeTest::SetUp();
    if (HasFatalFailure()) return;
    addQueueWithPPD("r611", optionhubtest::withBorderlessA4(queuePPD(kRollModel, {})));
    addQueue("c352", kCutSheetModel);
  }
  std::string text611(const char* key, const char* choice) {
    return ppdChoiceText(toolPPD(kRollModel), key, choice);
  }
};

TEST_F(LayoutItems, MarginTypeAndWhatBorderlessPrintingCosts) {
  const ItemCase cases[] = {
      // The margin type: plain paper allows no borderless printing, the
      // glossy roll does (its margin types {1, 0}).
      {"21 on plain paper", "r611", {}, {set(4, 0)}, values(21), QDM_RET_OK, {{0}}},
      {"21 count on plain paper", "r611", {}, {set(4, 0)}, count(21), QDM_RET_OK, {{1}}},
      {"21 on the glossy roll", "r611", {}, {set(4, 50)}, values(21), QDM_RET_OK, {{0, 1}}},
      {"21 set 1 on plain paper",
       "r611",
       {},
       {set(4, 0)},
       set(21, 1),
       QDM_RET_NOTAVAILABLE,
       std::nullopt,
       std::nullopt,
       {{"KLVQMarginType", "0"}},
       "A4"},
      // Items 22 and 23 answer only while printing borderless.
      {"22 size bordered", "r611", {}, {}, size(22), QDM_RET_NOTSUPPORTED},
      {"23 count bordered", "r611", {}, {}, count(23), QDM_RET_NOTSUPPORTED},
      {"22 size borderless", "r611", {}, kBorderlessGlossy, size(22), QDM_RET_OK, {{16}}},
      {"23 count borderless", "r611", {}, kBorderlessGlossy, count(23), QDM_RET_OK, {{1}}},
      // The media that allow borderless printing: glossy roll, matte and
      // postcard (margin type 1 among theirs), the glossy roll by default.
      {"24 values", "r611", {}, {}, values(24), QDM_RET_OK, {{50, 51, 16}}},
      {"24 default", "r611", {}, {}, byDefault(24), QDM_RET_OK, {{50}}},
      {"24 names",
       "r611",
       {},
       {},
       names(24),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{text611("KLVQMediaType", "50"), text611("KLVQMediaType", "51"),
                                text611("KLVQMediaType", "16")}},
      // The amount of extension: the PPD's choices 0 to 3, default 2.
      {"28 values", "r611", {}, {}, values(28), QDM_RET_OK, {{0, 1, 2, 3}}},
      {"28 default", "r611", {}, {}, byDefault(28), QDM_RET_OK, {{2}}},
      {"28 set 3",
       "r611",
       {},
       {},
       set(28, 3),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQAmountOfExtension", "3"}}},
      {"28 set 7",
       "r611",
       {},
       {},
       set(28, 7),
       QDM_RET_BADPARAMETER,
       std::nullopt,
       std::nullopt,
       {{"KLVQAmountOfExtension", "2"}}},
      // The enlargement factor with borders is 1.0, a double: its low and
      // high 32-bit halves 0 and 0x3FF00000.
      {"105 bordered", "r611", {}, {}, get(105), QDM_RET_OK, {{0, 0x3FF00000}}},
      // Model 352 (command tables, no row in the exception table): its six
      // media in the accessor's order, each with margin type 0.
      {"118 size", "c352", {}, {}, size(118), QDM_RET_OK, {{8}}},
      {"118 count", "c352", {}, {}, count(118), QDM_RET_OK, {{6}}},
      {"118 pairs",
       "c352",
       {},
       {},
       values(118),
       QDM_RET_OK,
       {{0, 0, 50, 0, 51, 0, 28, 0, 31, 0, 32, 0}}},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(LayoutItems, AmountOfExtensionNeverDeliversMoreThanItCounts) {
  // A PPD with six extension choices (4 and 5 added after 0): the count
  // stays 4 and the values are the first four choices in PPD order.
  addQueueWithPPD("r611-six",
                  withLinesAfter(optionhubtest::withBorderlessA4(queuePPD(kRollModel, {})),
                                 "*KLVQAmountOfExtension 0/",
                                 "*KLVQAmountOfExtension 4/Four: \"\"\n"
                                 "*KLVQAmountOfExtension 5/Five: \"\"\n"));
  runItemCase({"count", "r611-six", {}, {}, count(28), QDM_RET_OK, {{4}}});
  runItemCase({"values", "r611-six", {}, {}, values(28), QDM_RET_OK, {{0, 4, 5, 1}}});
}

TEST_F(LayoutItems, SafetyMarginAndModelExceptions) {
  suitetest::PPDVariant cancelMargin;
  cancelMargin.append = suitetest::pickOneOption("KLVQCancelMarginRegulation", {1, 2}, 1);
  addQueue("c352-margin", kCutSheetModel, cancelMargin);
  // Model 423 (KLV-N3300) has exception type 4, which gives margin type 35
  // to media 41 only: none of the command tables' media.
  suitetest::PPDVariant model423;
  model423.lines["Product"] = ": \"(Kelvo KLV-N3300)\"";
  addQueue("c352-423", kCutSheetModel, model423);
  const ItemCase cases[] = {
      {"126 set 1",
       "c352-margin",
       {},
       {},
       set(126, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQCancelMarginRegulation", "2"}, {"KLVQCancelMgnRegChkBox", "1"}}},
      {"126 get after set 1", "c352-margin", {}, {set(126, 1)}, get(126), QDM_RET_OK, {{1}}},
      {"126 set 0",
       "c352-margin",
       {},
       {set(126, 1)},
       set(126, 0),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQCancelMarginRegulation", "1"}, {"KLVQCancelMgnRegChkBox", "0"}}},
      {"126 set 2", "c352-margin", {}, {}, set(126, 2), QDM_RET_BADPARAMETER},
      {"126 gate", "c352", {}, {}, set(126, 1), QDM_RET_NOTSUPPORTED},
      {"118 on model 423",
       "c352-423",
       {},
       {},
       values(118),
       QDM_RET_OK,
       {{0, 0, 50, 0, 51, 0, 28, 0, 31, 0, 32, 0}}},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(LayoutItems, ExceptionalModelsGiveTheirMediaTheRowsMarginType) {
  // Model 352's tables with media 41 and 45 allowed on plain-paper rules
  // (after 32 in item 1's unconditional rule and the rear tray's media),
  // and the PPD listing them after 32: every queue offers the media
  // {0, 50, 51, 28, 31, 32, 41, 45}, in the PPD's order. The queues differ
  // in their Product only, so in the model ID the exception table is
  // searched with (the command tables stay 352's):
  //   352: no row, every medium 0;
  //   423 (KLV-N3300): type 4, margin type 35 for 41 alone;
  //   422 (KLV-N3200): type 6, margin type 1 for 40, 45, 49, 58, 59, 60, 66;
  //   409 (KLV-N1900): type 5, margin type 30 for 45, 49, 58, 59, 64, 66.
  suitetest::PPDVariant variant;
  variant.lines["KLVQNameTblPath"] =
      optionhubtest::tablesWithMoreMedia(cupsd_->root() / "media-tables", {41, 45});
  variant.lines["KLVQMediaType 32/Glossy Disc"] =
      ": \"\"\n*KLVQMediaType 41/Medium 41: \"\"\n*KLVQMediaType 45/Medium 45: \"\"";
  struct Model {
    const char* queue;
    const char* product;
    std::int32_t margin41;
    std::int32_t margin45;
  };
  const Model models[] = {
      {"m352", "KLV-L6200", 0, 0},
      {"m423", "KLV-N3300", 35, 0},
      {"m422", "KLV-N3200", 0, 1},
      {"m409", "KLV-N1900", 0, 30},
  };
  for (const Model& m : models) {
    suitetest::PPDVariant model = variant;
    model.lines["Product"] = std::string(": \"(Kelvo ") + m.product + ")\"";
    addQueue(m.queue, kCutSheetModel, model);
    runItemCase({m.queue, m.queue, {}, {}, count(118), QDM_RET_OK, {{8}}});
    runItemCase({m.queue,
                 m.queue,
                 {},
                 {},
                 values(118),
                 QDM_RET_OK,
                 {{0, 0, 50, 0, 51, 0, 28, 0, 31, 0, 32, 0, 41, m.margin41, 45, m.margin45}}});
  }
}

TEST_F(LayoutItems, DuplexAndBinding) {
  // Model 352 allows automatic duplex on plain paper with borders ({0, 2}),
  // not on photo paper ({0}). Its PPD has no KLVQDuplexPrinting option, so
  // the printing system's duplex is the one shown (UI type 1).
  suitetest::PPDVariant staple;
  staple.lines["KLVQExtDDIStapleMarginSupport"] = " 1/1: \"\"";
  staple.lines["DefaultKLVQExtDDIStapleMarginSupport"] = ": 1";
  addQueue("c352-staple", kCutSheetModel, staple);
  const std::vector<ItemCall> duplexOn = {set(41, 1)};
  const ItemCase cases[] = {
      {"41 values", "c352", {}, {}, values(41), QDM_RET_OK, {{0, 1}}},
      // Under the system's duplex the dialog's keys stay unset (the job's
      // duplex mode follows, below).
      {"41 set 1",
       "c352",
       {},
       {},
       set(41, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQDuplexPrinting", std::nullopt}, {"KLVQAutoDuplexCheckBox", std::nullopt}}},
      {"41 set 2", "c352", {}, {}, set(41, 2), QDM_RET_NOTAVAILABLE},
      {"41 on photo paper", "c352", {}, {set(4, 50)}, count(41), QDM_RET_OK, {{1}}},
      {"41 set 1 on photo paper", "c352", {}, {set(4, 50)}, set(41, 1), QDM_RET_NOTAVAILABLE},
      {"42 get", "c352", {}, {}, get(42), QDM_RET_OK, {{1}}},
      {"42 set 2", "c352", {}, {}, set(42, 2), QDM_RET_NOTAVAILABLE},
      {"43 with duplex off", "c352", {}, {}, size(43), QDM_RET_NOTSUPPORTED},
      {"43 count with duplex on", "c352", {}, duplexOn, count(43), QDM_RET_OK, {{2}}},
      {"43 get under the system's duplex", "c352", {}, duplexOn, get(43), QDM_RET_OK, {{1}}},
      {"43 set 2", "c352", {}, duplexOn, set(43, 2), QDM_RET_BADPARAMETER},
      {"43 set with duplex off", "c352", {}, {}, set(43, 1), QDM_RET_NOTAVAILABLE},
      // Binding, once the PPD allows the staple margin.
      {"44 gate", "c352", {}, {}, count(44), QDM_RET_NOTSUPPORTED},
      {"44 values", "c352-staple", {}, {}, values(44), QDM_RET_OK, {{0, 1, 2, 3}}},
      {"44 set 2",
       "c352-staple",
       {},
       {},
       set(44, 2),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQStapleSide", "3"}}},
      {"44 set 9",
       "c352-staple",
       {},
       {},
       set(44, 9),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQStapleSide", "0"}}},
      // A disc (31) feeds from the disc tray (26): no binding.
      {"44 on the disc tray", "c352-staple", {}, {set(4, 31)}, set(44, 2), QDM_RET_NOTAVAILABLE},
      {"62 size on the disc tray", "c352-staple", {}, {set(4, 31)}, size(62), QDM_RET_NOTAVAILABLE},
      {"62 set 3000",
       "c352-staple",
       {},
       {},
       set(62, 3000),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQStapleMargin", "3000"}}},
      {"62 set 3001", "c352-staple", {}, {}, set(62, 3001), QDM_RET_BADPARAMETER},
      {"62 set -1", "c352-staple", {}, {}, set(62, -1), QDM_RET_BADPARAMETER},
      {"62 default", "c352-staple", {}, {}, byDefault(62), QDM_RET_OK, {{0}}},
  };
  for (const auto& row : cases) runItemCase(row);
  // Duplex on: the job's duplex mode becomes long-edge binding (staple side
  // 1, the PPD's default, binds on a long edge), and the get follows it.
  runInChild([] {
    optionhubtest::Job job("c352");
    ASSERT_EQ(job.set(41, 1), QDM_RET_OK);
    std::uint32_t mode = 0;
    ASSERT_EQ(PMGetDuplex(job.settings, &mode), kPMNoError);
    EXPECT_EQ(mode, static_cast<std::uint32_t>(kPMDuplexNoTumble));
    std::int32_t value = -1;
    ASSERT_EQ(job.get(41, &value), QDM_RET_OK);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(job.set(41, 0), QDM_RET_OK);
    ASSERT_EQ(PMGetDuplex(job.settings, &mode), kPMNoError);
    EXPECT_EQ(mode, static_cast<std::uint32_t>(kPMDuplexNone));
  });
}

TEST_F(LayoutItems, RollPaperAndPagePlacement) {
  // Model 611 feeds from its automatic roll (71) by default; the sheet
  // feeder (70) is cut sheet. Choices and names are the PPD's.
  const std::vector<ItemCall> sheetFeeder = {set(50, 70)};
  const ItemCase cases[] = {
      {"128 values", "r611", {}, {}, values(128), QDM_RET_OK, {{1, 2, 3}}},
      {"128 names",
       "r611",
       {},
       {},
       names(128),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{text611("KLVQAutomaticCutting", "1"),
                                text611("KLVQAutomaticCutting", "2"),
                                text611("KLVQAutomaticCutting", "3")}},
      {"128 default", "r611", {}, {}, byDefault(128), QDM_RET_OK, {{1}}},
      {"128 set 2",
       "r611",
       {},
       {},
       set(128, 2),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQAutomaticCutting", "2"}}},
      {"128 set 9", "r611", {}, {}, set(128, 9), QDM_RET_BADPARAMETER},
      {"128 borderless: no 3", "r611", {}, kBorderlessGlossy, values(128), QDM_RET_OK, {{1, 2}}},
      {"128 borderless: set 3", "r611", {}, kBorderlessGlossy, set(128, 3), QDM_RET_BADPARAMETER},
      {"128 on cut sheet",
       "r611",
       {},
       sheetFeeder,
       size(128),
       QDM_RET_NOTAVAILABLE,
       std::vector<std::int32_t>{}},
      // Check boxes: option choices 1 (off) and 2 (on).
      {"133 values", "r611", {}, {}, values(133), QDM_RET_OK, {{0, 1}}},
      {"133 set 1",
       "r611",
       {},
       {},
       set(133, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQBannerPrinting", "2"}, {"KLVQBannerPrintingChkBox", "1"}}},
      {"133 set 2", "r611", {}, {}, set(133, 2), QDM_RET_BADPARAMETER},
      {"129 set 1",
       "r611",
       {},
       {},
       set(129, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQNoSpacesTopBtm", "2"}, {"KLVQNoSpacesTopBtmChkBox", "1"}}},
      {"129 on cut sheet",
       "r611",
       {},
       sheetFeeder,
       count(129),
       QDM_RET_NOTAVAILABLE,
       std::vector<std::int32_t>{}},
      {"130 borderless", "r611", {}, kBorderlessGlossy, set(130, 1), QDM_RET_NOTAVAILABLE},
      {"130 set 1",
       "r611",
       {},
       {},
       set(130, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQPrintCentered", "2"}, {"KLVQPrintCenteredChkBox", "1"}}},
      // Fit to the roll width: 3 only while borderless.
      {"132 bordered", "r611", {}, {}, values(132), QDM_RET_OK, {{1, 2}}},
      {"132 set 3 bordered", "r611", {}, {}, set(132, 3), QDM_RET_BADPARAMETER},
      {"132 set 2",
       "r611",
       {},
       {},
       set(132, 2),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQFitRollPaperWidth", "2"}}},
      {"132 with the banner on", "r611", {}, {set(133, 1)}, size(132), QDM_RET_NOTAVAILABLE},
      // Roll widths: a roll ID of the PPD's and its width in the roll table
      // (roll 6 is 91440); the custom roll (256) has no width there.
      {"134 set 6",
       "r611",
       {},
       {},
       set(134, 6),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQRollPaperWidth", "6"}}},
      {"134 set 999", "r611", {}, {}, set(134, 999), QDM_RET_BADPARAMETER},
      {"135 width of roll 6", "r611", {}, {set(134, 6)}, get(135), QDM_RET_OK, {{91440}}},
      {"135 values with the custom roll", "r611", {}, {}, values(135), QDM_RET_NOTAVAILABLE},
      {"135 set", "r611", {}, {}, set(135, 91440), QDM_RET_NOTSUPPORTED},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(LayoutItems, CheckBoxesDeliverOnlyTheTwoStatesTheyCount) {
  // Banner printing and print after reception with unknown and repeated
  // choices: the values stay 0 and 1, in the choice list's order, and
  // nothing is written past them.
  std::string ppd = optionhubtest::withBorderlessA4(queuePPD(kRollModel, {}));
  ppd = withLinesAfter(ppd, "*KLVQBannerPrinting 2/",
                       "*KLVQBannerPrinting 5/Five: \"\"\n*KLVQBannerPrinting 1/Again: \"\"\n");
  ppd +=
      "*OpenUI *KLVQPrintAfterReception/After Reception: PickOne\n"
      "*DefaultKLVQPrintAfterReception: 2\n"
      "*KLVQPrintAfterReception 2/On: \"\"\n*KLVQPrintAfterReception 7/Seven: \"\"\n"
      "*KLVQPrintAfterReception 1/Off: \"\"\n*KLVQPrintAfterReception 2/Again: \"\"\n"
      "*CloseUI: *KLVQPrintAfterReception\n";
  addQueueWithPPD("r611-choices", ppd);
  const ItemCase cases[] = {
      {"133", "r611-choices", {}, {}, values(133), QDM_RET_OK, {{0, 1}}},
      {"137", "r611-choices", {}, {}, values(137), QDM_RET_OK, {{1, 0}}},
      {"137 count", "r611-choices", {}, {}, count(137), QDM_RET_OK, {{2}}},
      {"137 default", "r611-choices", {}, {}, byDefault(137), QDM_RET_OK, {{1}}},
      {"137 set 1",
       "r611-choices",
       {},
       {},
       set(137, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQPrintAfterReception", "2"}, {"KLVQPrintAfterReceptionChkBox", "1"}}},
      {"137 set 2", "r611-choices", {}, {}, set(137, 2), QDM_RET_BADPARAMETER},
      {"137 gate", "r611", {}, {}, values(137), QDM_RET_NOTSUPPORTED},
  };
  for (const auto& row : cases) runItemCase(row);
}

}  // namespace
