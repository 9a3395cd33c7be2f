// Items of the medium, the paper and the paper source through the exported
// functions: the printer's own media type (40), the paper size (11), the
// postcard sides (91, 92), the paper source (50) and its kind (136), disc
// printing (33, 34, 48, 86) and the Mac table's list of sources (Mac 5).
// Queues: the tool's PPDs for model 611 (roll, media database) and 352 (cut
// sheet, command tables), and variants the rows name. Expected values come
// from the PPDs and the sample models' tables, worked out beside each row.
#include <gtest/gtest.h>

#include "device_mode_queues.h"
#include "item_cases.h"

namespace {

using optionhubtest::byDefault;
using optionhubtest::count;
using optionhubtest::get;
using optionhubtest::ItemCase;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;
using optionhubtest::mac;
using optionhubtest::names;
using optionhubtest::ppdChoiceText;
using optionhubtest::set;
using optionhubtest::size;
using optionhubtest::toolPPD;
using optionhubtest::values;

constexpr const char* kRequestedPaper = "kKLVQPaperSizeSettingForExtDDI";

class MediaAndSourceItems : public optionhubtest::DeviceModeTest {
 protected:
  void SetUp() override {
    DeviceModeTest::SetUp();
    if (HasFatalFailure()) return;
    addQueue("r611", kRollModel);
    addQueue("c352", kCutSheetModel);
  }
  std::string text352(const char* key, const char* choice) {
    return ppdChoiceText(toolPPD(kCutSheetModel), key, choice);
  }
};

TEST_F(MediaAndSourceItems, PrintersOwnMediaTypeIsFreeOnlyForMediumZero) {
  // The tool's PPDs offer KLVQMediaSense 10 alone (no sensing), which closes
  // the gate; the variant offers choice 0 (off) and defaults to it.
  suitetest::PPDVariant sensing;
  sensing.lines["KLVQMediaSense"] = " 0/Off: \"\"";
  sensing.lines["DefaultKLVQMediaSense"] = ": 0";
  addQueue("c352-sense", kCutSheetModel, sensing);
  const std::vector<optionhubtest::ItemCall> photo = {set(4, 50)};
  const ItemCase cases[] = {
      {"gate closed by the tool's PPD", "c352", {}, {}, count(40), QDM_RET_NOTSUPPORTED},
      // Plain paper (media 0, the PPD's default medium): 0 and 1.
      {"count on media 0", "c352-sense", {}, {}, count(40), QDM_RET_OK, {{2}}},
      {"values on media 0", "c352-sense", {}, {}, values(40), QDM_RET_OK, {{0, 1}}},
      {"default on media 0", "c352-sense", {}, {}, byDefault(40), QDM_RET_OK, {{0}}},
      {"set 1 on media 0",
       "c352-sense",
       {},
       {},
       set(40, 1),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQMediaSense", "1"}}},
      {"get after set 1", "c352-sense", {}, {set(40, 1)}, get(40), QDM_RET_OK, {{1}}},
      {"set 2 refused", "c352-sense", {}, {}, set(40, 2), QDM_RET_BADPARAMETER},
      {"names not offered", "c352-sense", {}, {}, names(40), QDM_RET_NOTSUPPORTED},
      // Photo paper (50): fixed at 0.
      {"count on media 50", "c352-sense", {}, photo, count(40), QDM_RET_OK, {{1}}},
      {"values on media 50", "c352-sense", {}, photo, values(40), QDM_RET_OK, {{0}}},
      {"get on media 50", "c352-sense", {}, photo, get(40), QDM_RET_OK, {{0}}},
      {"set 1 on media 50", "c352-sense", {}, photo, set(40, 1), QDM_RET_BADPARAMETER},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(MediaAndSourceItems, PaperSizeAndItsSubstitute) {
  // The first call writes the job's defaults, among them the requested
  // paper of the default page format, A4 (3): a refused set leaves it.
  // Model 352 on photo paper (50) printing borderless: its paper list is
  // {3, 13, 52, 55} (the rule for borderless printing), in the PPD's order
  // A4, Letter, 4x6, 5x7. Paper 51 is asked for and served by 55 (5x7).
  const std::vector<optionhubtest::ItemCall> borderlessPhoto = {set(4, 50), set(21, 1)};
  const ItemCase cases[] = {
      {"a custom size is item 119's",
       "c352",
       {},
       {},
       set(11, 256),
       QDM_RET_NOTSUPPORTED,
       std::nullopt,
       std::nullopt,
       {{kRequestedPaper, "3"}},
       "A4"},
      {"an unknown paper changes nothing",
       "c352",
       {},
       {},
       set(11, 999),
       QDM_RET_NOTAVAILABLE,
       std::nullopt,
       std::nullopt,
       {{kRequestedPaper, "3"}},
       "A4"},
      {"Letter",
       "c352",
       {},
       {},
       set(11, 13),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{kRequestedPaper, "13"}},
       "Letter"},
      {"get after Letter", "c352", {}, {set(11, 13)}, get(11), QDM_RET_OK, {{13}}},
      {"the borderless photo list",
       "c352",
       {},
       borderlessPhoto,
       values(11),
       QDM_RET_OK,
       {{3, 13, 52, 55}}},
      {"51 served by 55",
       "c352",
       {},
       borderlessPhoto,
       set(11, 51),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{kRequestedPaper, "51"}},
       "5x7.FullBleed"},
      {"the get answers the request",
       "c352",
       {},
       {set(4, 50), set(21, 1), set(11, 51)},
       get(11),
       QDM_RET_OK,
       {{51}}},
      {"neither 5 nor a substitute",
       "c352",
       {},
       borderlessPhoto,
       set(11, 5),
       QDM_RET_NOTAVAILABLE,
       std::nullopt,
       std::nullopt,
       {{kRequestedPaper, "3"}},
       "A4.FullBleed"},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(MediaAndSourceItems, RollModelOffersThePPDsPapersThatItsTablesList) {
  // Model 611's tables list the sizes 3 5 7 13 15 51 55 148 256 for bordered
  // printing (table 1066); its PPD has A4 A3 A2 Letter Legal 5x7, sizes
  // 3 5 7 13 15 55 in that order, and no 51. Each has a name in the
  // strings tables: paper 55 is named as paper 755, 5X7.
  const ItemCase cases[] = {
      {"count", "r611", {}, {}, count(11), QDM_RET_OK, {{6}}},
      {"values", "r611", {}, {}, values(11), QDM_RET_OK, {{3, 5, 7, 13, 15, 55}}},
      {"names",
       "r611",
       {},
       {},
       names(11),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{"A4", "A3", "A2", "Letter", "Legal", "5X7"}},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(MediaAndSourceItems, PostcardSides) {
  // Model 352's postcard media: address side {0}, contents side {50}, the
  // defaults 0 and 50; both are in its media list.
  const ItemCase cases[] = {
      {"91 values", "c352", {}, {}, values(91), QDM_RET_OK, {{0}}},
      {"92 values", "c352", {}, {}, values(92), QDM_RET_OK, {{50}}},
      {"91 default", "c352", {}, {}, byDefault(91), QDM_RET_OK, {{0}}},
      {"92 default", "c352", {}, {}, byDefault(92), QDM_RET_OK, {{50}}},
      {"92 count", "c352", {}, {}, count(92), QDM_RET_OK, {{1}}},
      {"91 names",
       "c352",
       {},
       {},
       names(91),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{text352("KLVQMediaType", "0")}},
      {"91 get", "c352", {}, {}, get(91), QDM_RET_NOTSUPPORTED},
      {"92 set", "c352", {}, {}, set(92, 50), QDM_RET_NOTSUPPORTED},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(MediaAndSourceItems, PaperSource) {
  // Model 352 on plain paper offers the rear tray (27) and the cassette
  // (28); on a disc (31) only the disc tray (26). Its PPD has paper gap
  // choices 0 and 1, so 60 takes the paper-gap path, but no supply 60 is
  // offered. The first call writes the default supply's place, 1; a refused
  // set leaves it.
  const ItemCase cases[] = {
      {"count", "c352", {}, {}, count(50), QDM_RET_OK, {{2}}},
      {"values", "c352", {}, {}, values(50), QDM_RET_OK, {{27, 28}}},
      {"default", "c352", {}, {}, byDefault(50), QDM_RET_OK, {{27}}},
      {"names",
       "c352",
       {},
       {},
       names(50),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{text352("KLVQMediaSupply", "27"),
                                text352("KLVQMediaSupply", "28")}},
      {"the cassette, second in the list",
       "c352",
       {},
       {},
       set(50, 28),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQMediaSupply", "28"}, {"KLVQMediaSupplyMenuItem", "2"}}},
      {"get after the cassette", "c352", {}, {set(50, 28)}, get(50), QDM_RET_OK, {{28}}},
      {"the disc tray is not offered on paper",
       "c352",
       {},
       {},
       set(50, 26),
       QDM_RET_BADPARAMETER,
       std::nullopt,
       std::nullopt,
       {{"KLVQMediaSupplyMenuItem", "1"}}},
      {"on a disc only the disc tray", "c352", {}, {set(4, 31)}, values(50), QDM_RET_OK, {{26}}},
      {"item 62 on a disc", "c352", {}, {set(4, 31)}, set(50, 62), QDM_RET_NOTAVAILABLE},
      {"60 without supply 60",
       "c352",
       {},
       {},
       set(50, 60),
       QDM_RET_NOTAVAILABLE,
       std::nullopt,
       std::nullopt,
       {{"KLVQMediaSupplyMenuItem", "1"}}},
      // Mac item 5: every PPD source in PPD order, whatever is allowed.
      {"Mac 5 on 352", "c352", {}, {}, mac(values(5)), QDM_RET_OK, {{27, 28, 26}}},
      {"Mac 5 on 611", "r611", {}, {}, mac(values(5)), QDM_RET_OK, {{70, 71, 72, 73}}},
      {"Mac 5 count", "r611", {}, {}, mac(count(5)), QDM_RET_OK, {{4}}},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(MediaAndSourceItems, PaperGapSource) {
  // Model 352 on tables offering supply 60 (optionhubtest::paperGapSource352)
  // and a PPD listing it after the disc tray: on plain paper the offered
  // list is the PPD's supplies {27, 28, 26, 60} less the disc tray, which
  // plain paper does not allow: {27, 28, 60}. The PPD offers paper gap
  // choice 1, so 60 takes the paper-gap path: the tables must allow paper
  // gap 1 (they allow 0 and 1); the supply stored is 60, found at the third
  // place of the list, and the paper gap command becomes 1. Where the tables
  // allow paper gap 0 alone, the path fails with a bad parameter and the
  // ticket keeps the first call's supply (27) and place (1).
  addQueue("c352-gap", kCutSheetModel,
           optionhubtest::paperGapSource352(cupsd_->root() / "gap-tables"));
  addQueue("c352-gap-off", kCutSheetModel,
           optionhubtest::paperGapSource352(cupsd_->root() / "gap-off-tables", false));
  const ItemCase cases[] = {
      // Each offered supply converts ticket-to-item: 60 is no ticket value
      // of the supply row (items 60 and 61 have ticket value 7), so it
      // answers item value 0.
      {"values", "c352-gap", {}, {}, values(50), QDM_RET_OK, {{27, 28, 0}}},
      {"60 on the paper-gap path",
       "c352-gap",
       {},
       {},
       set(50, 60),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{"KLVQMediaSupply", "60"}, {"KLVQPaperGapCommand", "1"}, {"KLVQMediaSupplyMenuItem", "3"}}},
      {"60 without paper gap 1",
       "c352-gap-off",
       {},
       {},
       set(50, 60),
       QDM_RET_BADPARAMETER,
       std::nullopt,
       std::nullopt,
       {{"KLVQMediaSupply", "27"}, {"KLVQPaperGapCommand", "0"}, {"KLVQMediaSupplyMenuItem", "1"}}},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(MediaAndSourceItems, AFreshRollModelJobStartsOnAnOfferedSupply) {
  // Model 611's tables give a job the automatic roll (71, which feeds from
  // roll 1, 72) and A4 (3). A roll printer offers only the supplies that
  // feed the job's paper: the sheet feeder (70) and roll 1 feed A4, roll 2
  // (73) only the custom size (table 1047). The glossy roll (50) is fed
  // from the rolls alone (its input bins).
  const ItemCase cases[] = {
      {"values", "r611", {}, {}, values(50), QDM_RET_OK, {{70, 71, 72}}},
      {"the job's supply", "r611", {}, {}, get(50), QDM_RET_OK, {{71}}},
      {"the job's supply set again", "r611", {}, {}, set(50, 71), QDM_RET_OK},
      {"the glossy roll's", "r611", {}, {set(4, 50)}, values(50), QDM_RET_OK, {{71, 72}}},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(MediaAndSourceItems, PaperSourceKindsArePairsThatFitTheRoomTheCountNames) {
  // Model 611: the sheet feeder 70 is its cut-sheet supply, 71 to 73 its
  // rolls. The default supply 71 is a roll.
  const ItemCase cases[] = {
      {"size of a pair", "r611", {}, {}, size(136), QDM_RET_OK, {{8}}},
      {"the roll's kind", "r611", {}, {}, get(136), QDM_RET_OK, {{2}}},
      {"the sheet feeder's kind", "r611", {}, {set(50, 70)}, get(136), QDM_RET_OK, {{1}}},
      {"no gate on a cut-sheet model", "c352", {}, {}, get(136), QDM_RET_NOTSUPPORTED},
  };
  for (const auto& row : cases) runItemCase(row);
  runInChild([] {
    optionhubtest::Job job("r611");
    std::int32_t n = 0;
    ASSERT_EQ(job.deviceMode(QDM_FUNC_GETCOUNT, 136, &n), QDM_RET_OK);
    ASSERT_GE(n, 1);
    std::vector<std::int32_t> area(2 * n + 8, -7);
    ASSERT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMS, 136, area.data()), QDM_RET_OK);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t source = area[2 * i], kind = area[2 * i + 1];
      EXPECT_EQ(kind, source == 70 ? 1 : 2) << "source " << source;
    }
    EXPECT_EQ(area[2 * n], -7) << "written past the " << n << " pairs";
  });
}

TEST_F(MediaAndSourceItems, DiscPrinting) {
  // Model 352 has the disc tray (26), so its disc items pass the gate; its
  // media list holds both disc media, 31 and 32; its disc-print procedure
  // is 1, so it shows no guide.
  const ItemCase cases[] = {
      {"33 get", "c352", {}, {}, get(33), QDM_RET_OK, {{1}}},
      {"34 values", "c352", {}, {}, values(34), QDM_RET_OK, {{31, 32}}},
      {"34 names in PPD order",
       "c352",
       {},
       {},
       names(34),
       QDM_RET_OK,
       std::nullopt,
       std::vector<std::string>{text352("KLVQMediaType", "31"), text352("KLVQMediaType", "32")}},
      {"48 size", "c352", {}, {}, size(48), QDM_RET_OK, {{20}}},
      {"86 size without a guide", "c352", {}, {}, size(86), QDM_RET_NOTSUPPORTED},
      {"86 count without a guide", "c352", {}, {}, count(86), QDM_RET_NOTSUPPORTED},
      {"no disc tray on 611", "r611", {}, {}, get(33), QDM_RET_NOTSUPPORTED},
  };
  for (const auto& row : cases) runItemCase(row);
}

}  // namespace
