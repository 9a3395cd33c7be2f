// The older interface's items through its exported functions, one process
// per row, on the cut-sheet model's queue: the tool's 352 PPD (media 0, 50,
// 51, 28, 31, 32; intents 0 and 2; cartridges 1, 2, 4 selectable; amounts
// of extension 0 to 3; colour-adjust mode 0) and its command tables CT352
// (media-database.md §4.2). Each row's expectation is worked out beside it.
#include <gtest/gtest.h>

#include "item_cases.h"

namespace {

using namespace optionhubtest;  // NOLINT(google-build-using-namespace)

class V1Items : public DeviceModeTest {
 protected:
  void SetUp() override {
    DeviceModeTest::SetUp();
    addQueue("cut", kCutSheetModel);
    // The same with binding offered (a choice 1 of
    // KLVQExtDDIStapleMarginSupport).
    addQueue("staple", kCutSheetModel,
             {{{"KLVQExtDDIStapleMarginSupport", " 1/1: \"\""},
               {"DefaultKLVQExtDDIStapleMarginSupport", ": 1"}}});
    // The same with black adjustment offered (KLVQBlackAdjustment default 1).
    addQueue("black", kCutSheetModel, {{{"DefaultKLVQBlackAdjustment", ": 1"}}});
    // The same with a fifth amount of extension.
    std::string ppd = queuePPD(kCutSheetModel, {});
    const std::string large = "*KLVQAmountOfExtension 3/Large: \"\"\n";
    ppd.replace(ppd.find(large), large.size(), large + "*KLVQAmountOfExtension 4/Extra: \"\"\n");
    addQueueWithPPD("extension", ppd);
  }
  void run(std::initializer_list<ItemCase> rows) {
    for (const auto& row : rows) runItemCase(row);
  }
};

using V = std::vector<std::int32_t>;

TEST_F(V1Items, FixedItemsAndTheTablesOwnIdentifiers) {
  run({
      {"version 0x10007", "cut", {}, {}, get(1), 0, V{65543}},
      {"newer item 124: the gate refuses it", "cut", {}, {}, get(124), 2},
      {"newer item 140", "cut", {}, {}, get(140), 2},
      {"Mac model ID", "cut", {}, {}, mac(get(1)), 0, V{352}},
      {"Mac background print", "cut", {}, {}, mac(get(2)), 0, V{1}},
      {"no Mac item 3", "cut", {}, {}, mac(get(3)), 3},
      {"manufacturer", "cut", {}, {}, get(35), 0, V{0, 0}},
      {"printer bit depth", "cut", {}, {}, get(82), 0, V{16}},
      {"illustretch: nothing offered", "cut", {}, {}, size(9), 2},
      // Halftone and intensity have no gate: the halftone is selectable
      // (model below 386), the PPD's 2560 is item value 2; density is 0.
      {"halftone ungated", "cut", {}, {}, get(29), 0, V{2}},
      {"intensity ungated", "cut", {}, {}, get(70), 0, V{0}},
      {"intensity out of range", "cut", {}, {}, set(70, 51), 4},
      {"correction mode values", "cut", {}, {}, values(47), 0, V{0, 1, 2}},
  });
}

TEST_F(V1Items, QualityCartridgeAndColour) {
  run({
      // Plain paper's map (30, 5, 10): positions 2 and 3; quality 5 is
      // position 2 (the last position with a quality is m2 = 10 > 5).
      {"quality count", "cut", {}, {}, count(5), 0, V{2}},
      {"quality positions", "cut", {}, {}, values(5), 0, V{2, 3}},
      {"quality position", "cut", {}, {}, get(5), 0, V{2}},
      {"quality position without a quality",
       "cut",
       {},
       {},
       set(5, 1),
       4,
       std::nullopt,
       {},
       {{"KLVQPrintQuality", "5"}}},
      {"quality position already current",
       "cut",
       {},
       {},
       set(5, 2),
       0,
       std::nullopt,
       {},
       {{"KLVQPrintQuality", "5"}}},
      {"quality position 3 is quality 10",
       "cut",
       {},
       {},
       set(5, 3),
       0,
       std::nullopt,
       {},
       {{"KLVQPrintQuality", "10"}}},
      // Plain paper's qualities {5, 10} as items 2 and 3.
      {"custom quality values", "cut", {}, {}, values(66), 0, V{2, 3}},
      // Item 3 is quality 10: in plain paper's list; with the custom print
      // mode the slider follows (quality 10 is position 3) and the mode is 5.
      {"custom quality 10",
       "cut",
       {},
       {},
       set(66, 3),
       0,
       std::nullopt,
       {},
       {{"KLVQPrintQuality", "10"}, {"KLVQPQualitySlider", "3"}, {"KLVQPrintMode2", "5"}}},
      {"custom quality 20, not for plain paper", "cut", {}, {}, set(66, 5), 4},
      // Quality 5 prints at 600 dpi.
      {"resolution", "cut", {}, {}, get(104), 0, V{600}},
      // Selectable cartridges (select default 0): the PPD's 1, 2, 4.
      {"cartridge count", "cut", {}, {}, count(3), 0, V{3}},
      {"cartridge values", "cut", {}, {}, values(3), 0, V{1, 2, 4}},
      {"cartridge not offered", "cut", {}, {}, set(3, 3), 4},
      // Intents 0 and 2 with colour-adjust mode 0: 0 is colour matching 1,
      // 2 is 2; the application's own (3) comes last.
      {"colour matching values", "cut", {}, {}, values(30), 0, V{1, 2, 3}},
      {"colour matching get", "cut", {}, {}, get(30), 0, V{1}},
      {"colour matching 3 writes nothing",
       "cut",
       {},
       {},
       set(30, 3),
       0,
       std::nullopt,
       {},
       {{"KLVQIntent2", "0"}}},
      {"colour matching 6", "cut", {}, {}, set(30, 6), 3},
      {"colour mode 1 is intent 0",
       "cut",
       {{"KLVQIntent2", "2"}},
       {},
       set(68, 1),
       0,
       std::nullopt,
       {},
       {{"KLVQIntent2", "0"}}},
      {"colour mode 3 is intent 4, not offered", "cut", {}, {}, set(68, 3), 4},
      // 352's PPD offers the gamma 14 and 22 (KLVQGamma2), as the ticket
      // values.
      {"gamma 22 of the two",
       "cut",
       {},
       {},
       set(31, 22),
       0,
       std::nullopt,
       {},
       {{"KLVQGamma2", "22"}}},
      {"gamma 1 is not offered", "cut", {}, {}, set(31, 1), 4},
  });
}

TEST_F(V1Items, MediaPaperAndBorderless) {
  run({
      // Media by rules: all six with borders (no table switch); 352 has no
      // margin-model type, so every media has margin type 0.
      {"media count", "cut", {}, {}, count(4), 0, V{6}},
      {"media values", "cut", {}, {}, values(4), 0, V{0, 50, 51, 28, 31, 32}},
      {"margin type per media",
       "cut",
       {},
       {},
       values(118),
       0,
       V{0, 0, 50, 0, 51, 0, 28, 0, 31, 0, 32, 0}},
      // Plain paper allows no borderless printing (CT352 item 35: {0} for
      // media 0); photo paper allows both, and then the count is 2, as many
      // as the values.
      {"borderless count, plain paper", "cut", {}, {}, count(21), 0, V{1}},
      {"borderless on plain paper",
       "cut",
       {},
       {},
       set(21, 1),
       4,
       std::nullopt,
       {},
       {{"KLVQMarginType", "0"}},
       "A4"},
      {"borderless count, photo paper", "cut", {}, {set(4, 50)}, count(21), 0, V{2}},
      {"borderless values, photo paper", "cut", {}, {set(4, 50)}, values(21), 0, V{0, 1}},
      {"borderless on photo paper moves the page format",
       "cut",
       {},
       {set(4, 50)},
       set(21, 1),
       0,
       std::nullopt,
       {},
       {{"KLVQMarginType", "1"}, {"KLVQMediaType", "50"}},
       "A4.FullBleed"},
      {"borderless off again",
       "cut",
       {},
       {set(4, 50), set(21, 1)},
       set(21, 0),
       0,
       std::nullopt,
       {},
       {{"KLVQMarginType", "0"}},
       "A4"},
      {"paper size A4", "cut", {}, {}, get(11), 0, V{3}},
      // CT352's custom sizes: 8900-21590 x 12700-67600.
      {"custom size minimum", "cut", {}, {}, get(120), 0, V{8900, 12700}},
      {"custom size maximum", "cut", {}, {}, get(121), 0, V{21590, 67600}},
      // Plain paper's supplies {27, 28}, the rear tray (27) first.
      {"paper source values", "cut", {}, {}, values(50), 0, V{27, 28}},
      {"paper source", "cut", {}, {}, get(50), 0, V{27}},
      {"paper source cassette",
       "cut",
       {},
       {},
       set(50, 28),
       0,
       std::nullopt,
       {},
       {{"KLVQMediaSupply", "28"}, {"KLVQMediaSupplyMenuItem", "2"}}},
      {"disc tray is not for plain paper", "cut", {}, {}, set(50, 26), 4},
      {"custom paper only through item 119", "cut", {}, {}, set(11, 256), 2},
      {"a known paper is no custom paper", "cut", {}, {}, get(119), 2},
      // Amounts of extension 0 to 3: four values, 4 is none of them.
      {"extension count", "cut", {}, {}, count(28), 0, V{4}},
      {"extension values", "cut", {}, {}, values(28), 0, V{0, 1, 2, 3}},
      {"extension 4", "cut", {}, {}, set(28, 4), 3},
      // Five choices: still four values, as the count says (a caller sizes
      // its area by it); the fifth can be set all the same.
      {"five extensions, four values", "extension", {}, {}, values(28), 0, V{0, 1, 2, 3}},
      {"five extensions, count", "extension", {}, {}, count(28), 0, V{4}},
      {"the fifth extension",
       "extension",
       {},
       {},
       set(28, 4),
       0,
       std::nullopt,
       {},
       {{"KLVQAmountOfExtension", "4"}}},
      {"extension 2",
       "cut",
       {},
       {},
       set(28, 2),
       0,
       std::nullopt,
       {},
       {{"KLVQAmountOfExtension", "2"}}},
  });
}

TEST_F(V1Items, BlackAdjustment) {
  run({
      // The tool's PPD offers no black adjustment (default 10): closed gates.
      {"gray balance gate", "cut", {}, {}, get(72), 2},
      {"direct gray scale gate", "cut", {}, {}, get(69), 2},
      {"no clear coating (special ink type 0)", "cut", {}, {}, get(103), 2},
      // Offered: CT352's black-adjustment media {0, 51} hold plain paper.
      {"gray balance cyan", "black", {}, {}, get(72), 0, V{0}},
      {"gray balance cyan 51",
       "black",
       {},
       {},
       set(72, 51),
       4,
       std::nullopt,
       {},
       {{"KLVQMonochromeC", "0"}}},
      {"gray balance cyan -50",
       "black",
       {},
       {},
       set(72, -50),
       0,
       std::nullopt,
       {},
       {{"KLVQMonochromeC", "-50"}, {"kKLVQMonochromeAdjustment", "0"}}},
      // Photo paper is not among them: not available, and written all the same.
      {"gray balance on photo paper",
       "black",
       {},
       {set(4, 50)},
       set(72, 10),
       4,
       std::nullopt,
       {},
       {{"KLVQMonochromeC", "10"}}},
      {"direct gray scale", "black", {}, {}, get(69), 0, V{0}},
      {"direct gray scale 2",
       "black",
       {},
       {},
       set(69, 2),
       4,
       std::nullopt,
       {},
       {{"KLVQRGB2GrayConvert", "0"}}},
      {"direct gray scale 1",
       "black",
       {},
       {},
       set(69, 1),
       0,
       std::nullopt,
       {},
       {{"KLVQRGB2GrayConvert", "1"}}},
  });
}

TEST_F(V1Items, DuplexAndBinding) {
  run({
      // Plain paper, bordered: duplex printing {0, 2}.
      {"duplex count", "cut", {}, {}, count(41), 0, V{2}},
      {"duplex values", "cut", {}, {}, values(41), 0, V{0, 1}},
      {"duplex on photo paper", "cut", {}, {set(4, 50)}, set(41, 1), 4},
      {"binding needs the PPD's support", "cut", {}, {}, get(44), 2},
      // Borderless and one-sided: binding is not available, and the side is
      // written all the same (item 2 is staple side 3).
      {"binding side while not available",
       "staple",
       {},
       {set(4, 50), set(21, 1)},
       set(44, 2),
       4,
       std::nullopt,
       {},
       {{"KLVQStapleSide", "3"}}},
      {"binding side",
       "staple",
       {},
       {},
       set(44, 3),
       0,
       std::nullopt,
       {},
       {{"KLVQStapleSide", "4"}}},
      {"binding margin 3000",
       "staple",
       {},
       {},
       set(62, 3000),
       0,
       std::nullopt,
       {},
       {{"KLVQStapleMargin", "3000"}}},
      {"binding margin 3001", "staple", {}, {}, set(62, 3001), 3},
      {"binding margin borderless", "staple", {}, {set(4, 50), set(21, 1)}, set(62, 10), 4},
  });
}

}  // namespace
