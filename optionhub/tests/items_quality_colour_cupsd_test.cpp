// Items of print quality and cartridge, colour mode, grey scale and
// halftone, colour adjustment, colour management and the special inks,
// through the exported functions. Queues: the tool's PPDs for model 611
// (roll, media database) and 352 (cut sheet, command tables), and variants
// that open what the tool's PPDs close (black adjustment and its axes, the
// new brightness, models 420 and 422, print purpose, noise reduction, 3D).
// Expected values come from the PPDs and the sample models' tables, worked
// out beside each row.
#include <gtest/gtest.h>

#include <array>

#include "device_mode_queues.h"
#include "item_cases.h"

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
using optionhubtest::TicketKey;
using optionhubtest::toolPPD;
using optionhubtest::values;

// Checks print-quality and colour items by running tables of single calls against named print
// queues and comparing the return code, the answered values or names, and the ticket keys left
// behind. SetUp registers the two plain queues, r611 and c352; a test that needs another PPD
// registers its own variant queue before its table runs, because rows refer to queues by name. A
// row carries its own preset ticket keys and earlier calls, so what it depends on can be read from
// the row itself. Two tests build on the tables: one follows with a direct call for a file URL,
// the other computes its expected ticket keys in a loop.
class QualityAndColourItems : public optionhubtest::DeviceModeTest {
 protected:
  // The base SetUp runs first because the queues are added to what it prepares. A fatal assertion
  // inside it returns only from that function, so without the HasFatalFailure check this body
  // would go on to add queues to a fixture that failed to start.
  void SetUp() override {
    DeviceModeTest::SetUp();
    if (HasFatalFailure()) return;
    addQueue("r611", kRollModel);
    addQueue("c352", kCutSheetModel);
  }
  // Looks up the expected name in the same tool PPD that the c352 queue is built from, so the name
  // rows compare against the PPD's own choice text and need no edit when that text changes. It
  // serves model 352 only; a row on r611 would need the other PPD.
  std::string text352(const char* key, const char* choice) {
    return ppdChoiceText(toolPPD(kCutSheetModel), key, choice);
  }
  // Model 352 with black adjustment (KLVQBlackAdjustment 1); with axes, also
  // the monochrome control of the two-axis balance (KLVQMonochromeType).
  void addBlackAdjustmentQueues() {
    // One variant object serves both queues, so the order of the steps matters. c352-black is
    // added while the variant holds only the changed default, and the axis control is appended
    // afterwards for c352-axes. Appending before the first addQueue would give both queues the
    // axes, and the row that expects item 122 to be unsupported on c352-black would fail.
    suitetest::PPDVariant black;
    black.lines["DefaultKLVQBlackAdjustment"] = ": 1";
    addQueue("c352-black", kCutSheetModel, black);
    // The 16 given here is also the value the rows on c352-axes expect in
    // kKLVQMonochromeAdjustment after a set of item 122, so the two have to be changed together.
    black.append = "*KLVQMonochromeType: 16\n";
    addQueue("c352-axes", kCutSheetModel, black);
  }
};

// Items 5 and 66 speak in positions of the quality map, not in qualities. On plain paper the map
// is (30, 5, 10): position 3 stores quality 10, while position 1 stands for 30, which the medium
// lacks, so it is not available. Position 4 lies outside the map and is a bad parameter instead.
// Item 104 follows the stored quality, so setting item 5 to 3 moves it from 600 to 1200.
TEST_F(QualityAndColourItems, CartridgeQualityAndResolution) {
  // Model 352: KLVQCartridgeSelect 0 makes the cartridge selectable among
  // the PPD's 1, 2 and 4; default 1. The variant's 2 fixes it at 1.
  suitetest::PPDVariant fixed;
  // Only the default changes here; the PPD's cartridge choices stay as they are. The fixed rows
  // therefore show that 2 is refused because of the selection mode and not because the choice is
  // missing, while setting the one allowed value, 1, still succeeds.
  fixed.lines["DefaultKLVQCartridgeSelect"] = ": 2";
  addQueue("c352-fixed", kCutSheetModel, fixed);
  // Plain paper: print qualities {5, 10}, default 5; the three-position map
  // (30, 5, 10) offers positions 2 and 3, and 5 sits at position 2.
  // Resolutions by quality: 300, 600, 1200, 2400 for 0, 5, 10, 15. Photo
  // paper: qualities {10, 0, 5, 15} with 10 preferred, map (5, 10, 15).
  const ItemCase cases[] = {
      {"3 values", "c352", {}, {}, values(3), QDM_RET_OK, {{1, 2, 4}}},
      {"3 names",
       "c352",
       {},
       {},
       names(3),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{text352("KLVQCartridge", "1"), text352("KLVQCartridge", "2"),
                                text352("KLVQCartridge", "4")}},
      {"3 set 2",
       "c352",
       {},
       {},
       set(3, 2),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQCartridge", "2"}}},
      {"3 set 3",
       "c352",
       {},
       {},
       set(3, 3),
       QDM_RET_NOTAVAILABLE,
       std::nullopt,
       std::nullopt,
       {{"KLVQCartridge", "1"}}},
      {"3 fixed count", "c352-fixed", {}, {}, count(3), QDM_RET_OK, {{1}}},
      {"3 fixed values", "c352-fixed", {}, {}, values(3), QDM_RET_OK, {{1}}},
      {"3 fixed set 2", "c352-fixed", {}, {}, set(3, 2), QDM_RET_NOTAVAILABLE},
      {"3 fixed set 1", "c352-fixed", {}, {}, set(3, 1), QDM_RET_OK},
      {"5 values", "c352", {}, {}, values(5), QDM_RET_OK, {{2, 3}}},
      {"5 get", "c352", {}, {}, get(5), QDM_RET_OK, {{2}}},
      {"5 default", "c352", {}, {}, byDefault(5), QDM_RET_OK, {{2}}},
      {"5 names",
       "c352",
       {},
       {},
       names(5),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{text352("KLVQPrintMode2", "2"), text352("KLVQPrintMode2", "3")}},
      {"5 set 1 not offered",
       "c352",
       {},
       {},
       set(5, 1),
       QDM_RET_NOTAVAILABLE,
       std::nullopt,
       std::nullopt,
       {{"KLVQPrintQuality", "5"}}},
      {"5 set 4", "c352", {}, {}, set(5, 4), QDM_RET_BADPARAMETER},
      {"5 set 3",
       "c352",
       {},
       {},
       set(5, 3),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQPrintQuality", "10"}}},
      {"5 on photo paper", "c352", {}, {set(4, 50)}, values(5), QDM_RET_OK, {{1, 2, 3}}},
      {"66 values", "c352", {}, {}, values(66), QDM_RET_OK, {{2, 3}}},
      {"66 set 1", "c352", {}, {}, set(66, 1), QDM_RET_NOTAVAILABLE},
      // The custom print mode (choice 5 of KLVQPrintMode2): level 3 is
      // quality 10, slider 3, print mode 5.
      {"66 set 3",
       "c352",
       {},
       {},
       set(66, 3),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQPrintQuality", "10"}, {"KLVQPQualitySlider", "3"}, {"KLVQPrintMode2", "5"}}},
      // Model 611's default medium is the printer-setting media (200).
      {"66 on media 200", "r611", {}, {}, count(66), QDM_RET_NOTAVAILABLE},
      {"66 set on media 200", "r611", {}, {}, set(66, 2), QDM_RET_NOTAVAILABLE},
      {"104 at quality 5", "c352", {}, {}, get(104), QDM_RET_OK, {{600}}},
      {"104 at quality 10", "c352", {}, {set(5, 3)}, get(104), QDM_RET_OK, {{1200}}},
      {"104 set", "c352", {}, {}, set(104, 600), QDM_RET_NOTSUPPORTED},
  };
  // The queues must all be registered by now. Rows with a refused set also name a ticket key where
  // the old value should survive: after the refused cartridge 3, for instance, KLVQCartridge is
  // still the default 1.
  for (const auto& row : cases) runItemCase(row);
}

// The allowed purposes are the PPD's choices cut down by the medium: {1, 2, 3, 4} against the
// glossy roll's {1, 4} leaves {1, 4}.
TEST_F(QualityAndColourItems, PrintPurpose) {
  // Model 611's tool PPD offers the purposes 1 to 4; its glossy roll allows
  // 1 and 4 of them (its media data), so 2, a choice of the PPD, is refused
  // there. Model 352's PPD has no purpose option.
  const std::vector<ItemCall> glossy = {set(4, 50)};
  // Purposes 2 and 9 fail with the same code for different reasons: 2 is in the PPD but not
  // allowed by the medium, and 9 is in neither list. Keeping both rows catches a check that
  // consults the PPD alone, which would accept 2.
  const ItemCase cases[] = {
      {"138 values", "r611", {}, glossy, values(138), QDM_RET_OK, {{1, 4}}},
      {"138 set 4",
       "r611",
       {},
       glossy,
       set(138, 4),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQPrintPurpose", "4"}}},
      {"138 set 2", "r611", {}, glossy, set(138, 2), QDM_RET_BADPARAMETER},
      {"138 set 9", "r611", {}, glossy, set(138, 9), QDM_RET_BADPARAMETER},
      {"138 gate", "c352", {}, {}, values(138), QDM_RET_NOTSUPPORTED},
  };
  for (const auto& row : cases) runItemCase(row);
}

// Item values here are not the ticket values, so rows check both sides. Halftone item 2 is pattern
// 2560 and item 3 is 2595. Colour mode maps differently by adjust mode: with mode 0, intent 0 is
// item 1 and intent 2 is item 2; with mode 1, intent 0 has no item value, intent 2 stays 2 and
// intent 3 becomes 4. This is why item 4 is refused on model 352 yet stores intent 3 on model 611.
TEST_F(QualityAndColourItems, HalftoneGreyScaleColourMode) {
  // Model 352 (below 386) chooses its halftone from {2560, 2595}; model 420
  // has its default (2560) alone, model 422 chooses again.
  suitetest::PPDVariant model420, model422;
  // Only the Product line differs from the plain model 352 queue, so any difference in the
  // halftone rows comes from the product name. The parentheses and quotes belong to the PPD syntax
  // of that line and must stay.
  model420.lines["Product"] = ": \"(Kelvo KLV-N3000)\"";
  model422.lines["Product"] = ": \"(Kelvo KLV-N3200)\"";
  addQueue("c352-420", kCutSheetModel, model420);
  addQueue("c352-422", kCutSheetModel, model422);
  // The model 420 get row presets pattern 2595 and still expects item 2, so the answer has to come
  // from the model's single choice and not from the ticket. In a similar way, the row that sets
  // colour mode 1 first sets 2, so that the intent 0 found afterwards can be credited to the call
  // under test.
  const ItemCase cases[] = {
      {"29 values", "c352", {}, {}, values(29), QDM_RET_OK, {{2, 3}}},
      {"29 names",
       "c352",
       {},
       {},
       names(29),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{text352("KLVQDitherPattern", "2560"),
                                text352("KLVQDitherPattern", "2595")}},
      {"29 set 3",
       "c352",
       {},
       {},
       set(29, 3),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQDitherPattern", "2595"}, {"KLVQHalfToneRadio", "2"}}},
      {"29 set 7", "c352", {}, {}, set(29, 7), QDM_RET_NOTAVAILABLE},
      {"29 model 420 count", "c352-420", {}, {}, count(29), QDM_RET_OK, {{1}}},
      {"29 model 420 get",
       "c352-420",
       {{"KLVQDitherPattern", "2595"}},
       {},
       get(29),
       QDM_RET_OK,
       {{2}}},
      {"29 model 420 set 3", "c352-420", {}, {}, set(29, 3), QDM_RET_NOTAVAILABLE},
      {"29 model 422 set 3",
       "c352-422",
       {},
       {},
       set(29, 3),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQHalfToneRadio", "2"}}},
      // Grey scale: two KLVQGrayScale choices make it a check box.
      {"54 values", "c352", {}, {}, values(54), QDM_RET_OK, {{0, 1}}},
      {"54 set 1",
       "c352",
       {},
       {},
       set(54, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQGrayScale", "1"}, {"KLVQGrayScaleCheckBox", "1"}}},
      {"54 set 5", "c352", {}, {}, set(54, 5), QDM_RET_NOTAVAILABLE},
      {"54 names", "c352", {}, {}, names(54), QDM_RET_NOTSUPPORTED},
      // Colour mode on model 352 (KLVQColorAdjustMode 0): intents 0 and 2
      // are item values 1 and 2.
      {"68 values", "c352", {}, {}, values(68), QDM_RET_OK, {{1, 2}}},
      {"68 names",
       "c352",
       {},
       {},
       names(68),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{text352("KLVQIntent2", "0"), text352("KLVQIntent2", "2")}},
      {"68 set 1",
       "c352",
       {},
       {set(68, 2)},
       set(68, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQIntent2", "0"}}},
      {"68 set 6", "c352", {}, {}, set(68, 6), QDM_RET_BADPARAMETER},
      {"68 set 4: intent 3 not offered", "c352", {}, {}, set(68, 4), QDM_RET_NOTAVAILABLE},
      // Model 611 (KLVQColorAdjustMode 1): intents 0, 2, 3, 1001 are item
      // values -, 2, 4, 1001; not available on the printer-setting media.
      {"68 on media 200",
       "r611",
       {},
       {},
       size(68),
       QDM_RET_NOTAVAILABLE,
       std::vector<std::int32_t>{}},
      {"68 values on plain paper", "r611", {}, {set(4, 0)}, values(68), QDM_RET_OK, {{2, 4, 1001}}},
      {"68 set 4 on plain paper",
       "r611",
       {},
       {set(4, 0)},
       set(68, 4),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQIntent2", "3"}}},
      {"68 set 1001",
       "r611",
       {},
       {set(4, 0)},
       set(68, 1001),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQIntent2", "1001"}}},
  };
  // Model 611 rows for colour mode select plain paper through item 4 first, since the default
  // medium of that queue makes the item unavailable.
  for (const auto& row : cases) runItemCase(row);
}

// Two kinds of refusal are kept apart. A closed gate, such as item 69 on the plain c352 queue,
// answers not supported; an open item that the medium rules out, such as 69 on photo paper, or a
// value out of range answers not available.
TEST_F(QualityAndColourItems, BlackAdjustmentAndSliders) {
  // Model 352's black-adjustment media are {0, 51}; plain paper (0) is its
  // default medium, photo paper (50) is not among them.
  addBlackAdjustmentQueues();
  suitetest::PPDVariant brightness;
  // This one key swaps the sliders: item 124 opens and item 70 closes. The last rows check both
  // directions, so that neither queue offers both.
  brightness.lines["KLVQImageProcessingType"] = ": 2";
  addQueue("c352-bright", kCutSheetModel, brightness);
  // Setting medium 50 as an earlier call moves the job off the black-adjustment media {0, 51}
  // while the queue's gate stays open, so the medium is the only thing that can refuse the item.
  const std::vector<ItemCall> photo = {set(4, 50)};
  // Limits are tested at the edge. Item 72 takes 50 and item 73 refuses 51; item 122 takes 100 and
  // refuses 101, whereas item 123 already refuses 51, so the two axes do not share a range.
  // Default rows preset another ticket value, such as KLVQDensity 7, and expect 0, which shows
  // that the default is not read from the ticket. Setting item 72 after item 122 turns the
  // adjustment from 16 back to 0 but leaves the x axis at 10.
  const ItemCase cases[] = {
      {"69 values", "c352-black", {}, {}, values(69), QDM_RET_OK, {{0, 1}}},
      {"69 set 1",
       "c352-black",
       {},
       {},
       set(69, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQRGB2GrayConvert", "1"}}},
      {"69 set 2", "c352-black", {}, {}, set(69, 2), QDM_RET_NOTAVAILABLE},
      {"69 on photo paper",
       "c352-black",
       {},
       photo,
       size(69),
       QDM_RET_NOTAVAILABLE,
       std::vector<std::int32_t>{}},
      {"69 gate", "c352", {}, {}, size(69), QDM_RET_NOTSUPPORTED},
      {"72 set 50",
       "c352-black",
       {},
       {},
       set(72, 50),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQMonochromeC", "50"}, {"kKLVQMonochromeAdjustment", "0"}}},
      {"73 set 51", "c352-black", {}, {}, set(73, 51), QDM_RET_NOTAVAILABLE},
      {"74 on photo paper", "c352-black", {}, photo, set(74, 5), QDM_RET_NOTAVAILABLE},
      {"74 default",
       "c352-black",
       {{"KLVQMonochromeY", "9"}},
       {},
       byDefault(74),
       QDM_RET_OK,
       {{0}}},
      {"122 without the axis control", "c352-black", {}, {}, set(122, 1), QDM_RET_NOTSUPPORTED},
      {"122 set 100",
       "c352-axes",
       {},
       {},
       set(122, 100),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQMonochromeXAxis", "100"}, {"kKLVQMonochromeAdjustment", "16"}}},
      {"122 set 101", "c352-axes", {}, {}, set(122, 101), QDM_RET_NOTAVAILABLE},
      {"123 set 51", "c352-axes", {}, {}, set(123, 51), QDM_RET_NOTAVAILABLE},
      {"72 after 122 keeps the axis",
       "c352-axes",
       {},
       {set(122, 10)},
       set(72, 5),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQMonochromeC", "5"},
        {"kKLVQMonochromeAdjustment", "0"},
        {"KLVQMonochromeXAxis", "10"}}},
      // Density on model 352 (no new brightness), contrast on model 611
      // (KLVQColorAdjustMode 1), brightness with image processing 2.
      {"70 set -50",
       "c352",
       {},
       {},
       set(70, -50),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQDensity", "-50"}}},
      {"70 set 51", "c352", {}, {}, set(70, 51), QDM_RET_NOTAVAILABLE},
      {"70 default", "c352", {{"KLVQDensity", "7"}}, {}, byDefault(70), QDM_RET_OK, {{0}}},
      {"71 set 50",
       "r611",
       {},
       {},
       set(71, 50),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQContrast", "50"}}},
      {"71 set -51", "r611", {}, {}, set(71, -51), QDM_RET_NOTAVAILABLE},
      {"71 values", "r611", {}, {}, values(71), QDM_RET_NOTSUPPORTED},
      {"124 set 10",
       "c352-bright",
       {},
       {},
       set(124, 10),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQBrightness", "10"}}},
      {"70 closed by the new brightness", "c352-bright", {}, {}, set(70, 1), QDM_RET_NOTSUPPORTED},
      {"124 closed without it", "c352", {}, {}, set(124, 1), QDM_RET_NOTSUPPORTED},
  };
  for (const auto& row : cases) runItemCase(row);
}

// Noise reduction is held in two keys, a switch and a level. Setting item 36 to 5 stores level
// 4097 and to 10 stores 4098, both with the switch at 1; 7 also turns the switch on but stores
// level 0. Setting 0 clears only the switch, so 4097 remains in the ticket and the get still
// answers 0.
TEST_F(QualityAndColourItems, ColourManagementAndImageCorrection) {
  suitetest::PPDVariant corrections;
  // Both options are appended in one variant, each with default 0, so a job on this queue starts
  // with noise reduction and 3D off. The 3D choices end at 2, which is why the row that sets item
  // 25 to 3 expects a bad parameter.
  corrections.append = suitetest::pickOneOption("KLVQDCNoiseReduction", {0, 1}, 0) +
                       suitetest::pickOneOption("KLVQThreeDPrint", {0, 1, 2}, 0);
  addQueue("c352-corrections", kCutSheetModel, corrections);
  // Colour matching value 5 stores intent 3. Value 3 is accepted without touching the ticket, and
  // its row presets intent 2 so that an unwanted write would show.
  const ItemCase cases[] = {
      // Colour matching on model 352 (adjust mode 0, intents 0 and 2):
      // values 1, 2 and 3, three empty names.
      {"30 values", "c352", {}, {}, values(30), QDM_RET_OK, {{1, 2, 3}}},
      {"30 names",
       "c352",
       {},
       {},
       names(30),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{"", "", ""}},
      {"30 get of intent 0", "c352", {{"KLVQIntent2", "0"}}, {}, get(30), QDM_RET_OK, {{1}}},
      {"30 set 5",
       "c352",
       {},
       {},
       set(30, 5),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQIntent2", "3"}}},
      {"30 set 3 writes nothing",
       "c352",
       {{"KLVQIntent2", "2"}},
       {},
       set(30, 3),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQIntent2", "2"}}},
      {"30 set 6", "c352", {}, {}, set(30, 6), QDM_RET_BADPARAMETER},
      // Model 611 (adjust mode 1, intents 0, 2, 3, 1001): 2, 5 (intent 3),
      // then 3; the count is the four choices and one.
      {"30 count on 611", "r611", {}, {}, count(30), QDM_RET_OK, {{5}}},
      {"30 values on 611", "r611", {}, {}, values(30), QDM_RET_OK, {{2, 5, 3}}},
      {"31 no gamma choices", "c352", {}, {}, set(31, 1), QDM_RET_BADPARAMETER},
      {"45 size", "c352", {}, {}, size(45), QDM_RET_OK, {{70}}},
      {"45 get", "c352", {}, {}, get(45), QDM_RET_NOTSUPPORTED},
      {"46 set 1",
       "c352",
       {},
       {},
       set(46, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQProfileType", "1"}}},
      {"46 set 2", "c352", {}, {}, set(46, 2), QDM_RET_BADPARAMETER},
      {"47 values", "c352", {}, {}, values(47), QDM_RET_OK, {{0, 1, 2}}},
      {"47 set 9, still 0", "c352", {}, {set(47, 9)}, get(47), QDM_RET_OK, {{0}}},
      {"26 set 1",
       "r611",
       {},
       {},
       set(26, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQPZVividPosiProcess", "2048"}}},
      {"26 set 5",
       "r611",
       {},
       {},
       set(26, 5),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQPZVividPosiProcess", "0"}}},
      {"26 get of 2048", "r611", {}, {set(26, 1)}, get(26), QDM_RET_OK, {{1}}},
      {"36 set 10",
       "c352-corrections",
       {},
       {},
       set(36, 10),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQDCNoiseReductionLevel", "4098"}, {"KLVQDCNoiseReduction", "1"}}},
      {"36 set 7",
       "c352-corrections",
       {},
       {},
       set(36, 7),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQDCNoiseReductionLevel", "0"}, {"KLVQDCNoiseReduction", "1"}}},
      {"36 set 0 keeps the level",
       "c352-corrections",
       {},
       {set(36, 5)},
       set(36, 0),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQDCNoiseReductionLevel", "4097"}, {"KLVQDCNoiseReduction", "0"}}},
      {"36 get when off",
       "c352-corrections",
       {},
       {set(36, 5), set(36, 0)},
       get(36),
       QDM_RET_OK,
       {{0}}},
      {"25 set 2",
       "c352-corrections",
       {},
       {},
       set(25, 2),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQThreeDPrint", "2"}}},
      {"25 set 3", "c352-corrections", {}, {}, set(25, 3), QDM_RET_BADPARAMETER},
  };
  for (const auto& row : cases) runItemCase(row);
  // The profile path of model 611's printer-setting media is the queue's
  // Sample611_Generic.icc, handed over as a file URL the caller releases.
  runInChild([] {
    // No medium is set first: a new job on r611 already starts on the printer-setting media, which
    // is the case under test.
    optionhubtest::Job job("r611");
    // Starting from null lets the later check catch a call that reports success without handing
    // over a URL.
    PMFileURL url = nullptr;
    ASSERT_EQ(job.deviceMode(QDM_FUNC_GETITEM, 84, &url), QDM_RET_OK);
    ASSERT_NE(url, nullptr);
    const std::string path = PMFileURLGetPath(url);
    // Compares the last path component only, since the directory depends on where the test's queue
    // was set up. EXPECT is used here rather than ASSERT, so a mismatch still reaches the release
    // below; an ASSERT would return from the lambda and leak the URL.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "Sample611_Generic.icc");
    // The release comes last because the path is read through the URL. By this point the text has
    // been copied into a std::string and no longer depends on it.
    PMRelease(url);
  });
}

// Item 140 packs eleven on/off keys into one number, and its get rebuilds the number from the
// keys. The rows cover a mixed value, the first number past the weights and two numbers that
// change when cut to 16 bits.
TEST_F(QualityAndColourItems, ClearCoatAndSpotColours) {
  // Spot colours show with print purpose 4 while printing in colour: the
  // glossy roll (50) allows purpose 4.
  suitetest::PPDVariant purpose;
  // The default of 0 gives the hidden row its starting point: with the glossy roll chosen but the
  // purpose left alone, item 139 must still be unavailable.
  purpose.append = suitetest::pickOneOption("KLVQPrintPurpose", {0, 4}, 0);
  addQueue("r611-purpose", kRollModel, purpose);
  // The medium comes before the purpose because the purposes allowed depend on the medium; the
  // glossy roll is the one known here to allow 4.
  const std::vector<ItemCall> spot = {set(4, 50), set(138, 4)};
  std::vector<TicketKey> five;  // 5 = weights 1 and 4
  // The order is the weight order: the key at index i has weight 2 to the power i, from 1 at index
  // 0 to 1024 at index 10. Moving an entry changes which keys the value 5 is expected to turn on.
  const std::array<const char*, 11> keys = {
      "KLVQFluorescentSpotColorFF00FF", "KLVQFluorescentSpotColorFF55FF",
      "KLVQFluorescentSpotColorFFAAFF", "KLVQFluorescentSpotColorFF00AA",
      "KLVQFluorescentSpotColorFF55AA", "KLVQFluorescentSpotColorFFAAAA",
      "KLVQFluorescentSpotColorFF0055", "KLVQFluorescentSpotColorFF5555",
      "KLVQFluorescentSpotColorFFAA55", "KLVQFluorescentSpotColorFF5500",
      "KLVQFluorescentSpotColorFFAA00"};
  std::vector<TicketKey> allTrue, allFalse;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // 5 is 1 + 4, so the keys at index 0 and 2, ending in FF00FF and FFAAFF, become True and the
    // other nine False. The False entries matter too, since they show that the set clears the
    // unselected keys rather than only adding to them.
    five.push_back({keys[i], i == 0 || i == 2 ? "True" : "False"});
    allTrue.push_back({keys[i], "True"});
    allFalse.push_back({keys[i], "False"});
  }
  // The eleven weights add up to 2047, so 2048 is the first value beyond them and turns every key
  // on. The larger values are judged after being cut to 16 bits: 40000 becomes 40000 - 65536 =
  // -25536 and 65536 becomes 0, and both leave the keys False while the call still succeeds.
  const ItemCase cases[] = {
      {"103 area 3 is never taken", "r611", {}, {}, set(103, 2), QDM_RET_NOTAVAILABLE},
      {"139 hidden on purpose 0",
       "r611-purpose",
       {},
       {set(4, 50)},
       set(139, 1),
       QDM_RET_NOTAVAILABLE},
      {"139 values", "r611-purpose", {}, spot, values(139), QDM_RET_OK, {{0, 1}}},
      {"139 set 1",
       "r611-purpose",
       {},
       spot,
       set(139, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQFluorescenceSpotColor", "True"}}},
      {"139 set 2", "r611-purpose", {}, spot, set(139, 2), QDM_RET_BADPARAMETER},
      {"140 values",
       "r611-purpose",
       {},
       spot,
       values(140),
       QDM_RET_OK,
       {{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}}},
      {"140 default", "r611-purpose", {}, spot, byDefault(140), QDM_RET_OK, {{1}}},
      {"140 set 5",
       "r611-purpose",
       {},
       spot,
       set(140, 5),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       five},
      {"140 get after 5",
       "r611-purpose",
       {},
       {set(4, 50), set(138, 4), set(140, 5)},
       get(140),
       QDM_RET_OK,
       {{5}}},
      {"140 set 2048",
       "r611-purpose",
       {},
       spot,
       set(140, 2048),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       allTrue},
      {"140 set 40000 (negative as 16 bits)",
       "r611-purpose",
       {},
       spot,
       set(140, 40000),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       allFalse},
      {"140 set 65536 (0 as 16 bits)",
       "r611-purpose",
       {},
       spot,
       set(140, 65536),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       allFalse},
  };
  for (const auto& row : cases) runItemCase(row);
}

}  // namespace
