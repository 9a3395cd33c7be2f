// Fixed, informational and Mac items through the exported functions, on
// queues of the tool's PPDs for model 611 (roll, media database) and model
// 352 (cut sheet, command tables). Expected values come from those PPDs and
// the sample models' data, worked out beside each row.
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
using optionhubtest::set;
using optionhubtest::size;
using optionhubtest::values;

class FixedItems : public optionhubtest::DeviceModeTest {
 protected:
  void SetUp() override {
    DeviceModeTest::SetUp();
    if (HasFatalFailure()) return;
    addQueue("r611", kRollModel);
    addQueue("c352", kCutSheetModel);
  }
};

TEST_F(FixedItems, ConstantsProductTypeAndModel) {
  const ItemCase cases[] = {
      // The manufacturer: 8 bytes, both zero.
      {"35 size", "r611", {}, {}, size(35), QDM_RET_OK, {{8}}},
      {"35 get", "c352", {}, {}, get(35), QDM_RET_OK, {{0, 0}}},
      {"35 names", "c352", {}, {}, names(35), QDM_RET_NOTSUPPORTED},
      // Bit depths of the printer and the mode.
      {"82 get", "r611", {}, {}, get(82), QDM_RET_OK, {{16}}},
      {"83 get", "c352", {}, {}, get(83), QDM_RET_OK, {{16}}},
      {"82 set", "c352", {}, {}, set(82, 16), QDM_RET_NOTSUPPORTED},
      // The PPDs' *KLVQProductType: 2 on the roll model, 1 on the cut-sheet one.
      {"127 get 611", "r611", {}, {}, get(127), QDM_RET_OK, {{2}}},
      {"127 get 352", "c352", {}, {}, get(127), QDM_RET_OK, {{1}}},
      {"127 values", "c352", {}, {}, values(127), QDM_RET_NOTSUPPORTED},
      // Mac item 1: the model ID of the PPD's product; Mac 2: background printing.
      {"Mac 1 on 611", "r611", {}, {}, mac(get(QDM_MACITEM_MODELID)), QDM_RET_OK, {{611}}},
      {"Mac 1 on 352", "c352", {}, {}, mac(get(QDM_MACITEM_MODELID)), QDM_RET_OK, {{352}}},
      {"Mac 2", "c352", {}, {}, mac(get(QDM_MACITEM_BACKGROUNDPRINT)), QDM_RET_OK, {{1}}},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(FixedItems, MarginAlertSwitches) {
  const char* key = "KLVQDisablePDEMarginAlert";
  const ItemCase cases[] = {
      {"Mac 3 size", "r611", {}, {}, mac(size(3)), QDM_RET_OK, {{4}}},
      {"Mac 3 set 1 disables the alert",
       "r611",
       {},
       {},
       mac(set(3, 1)),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{key, "1"}}},
      {"Mac 4 set 1 enables it",
       "r611",
       {},
       {},
       mac(set(4, 1)),
       QDM_RET_OK,
       std::nullopt,
       std::nullopt,
       {{key, "0"}}},
      {"Mac 3 takes only 1",
       "c352",
       {},
       {},
       mac(set(3, 0)),
       QDM_RET_BADPARAMETER,
       std::nullopt,
       std::nullopt,
       {{key, std::nullopt}}},
      {"Mac 4 after Mac 3, refused",
       "c352",
       {},
       {mac(set(3, 1))},
       mac(set(4, 2)),
       QDM_RET_BADPARAMETER,
       std::nullopt,
       std::nullopt,
       {{key, "1"}}},
      {"Mac 3 get", "c352", {}, {}, mac(get(3)), QDM_RET_NOTSUPPORTED},
  };
  for (const auto& row : cases) runItemCase(row);
}

TEST_F(FixedItems, AClosedGateAnswers2ForEveryCode) {
  // Without *KLVQProductType the product type is 0 and item 127's gate
  // closes; item 90's gate (a calibration ID) is closed on model 352 (its
  // calibration list is {0}).
  suitetest::PPDVariant noProductType;
  noProductType.lines["KLVQProductType"] = std::nullopt;
  addQueue("c352-no-type", kCutSheetModel, noProductType);
  for (auto [queue, item] : {std::pair{"c352-no-type", 127u}, std::pair{"c352", 90u}}) {
    for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 6u, 9u}) {
      runItemCase({"closed gate", queue, {}, {}, {code, item, 1}, QDM_RET_NOTSUPPORTED});
    }
  }
}

}  // namespace
