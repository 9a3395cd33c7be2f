// The remaining-ink panel's decisions as tables: the reset sheet by
// interlocking, availability and sheet type; the group of the ticks; the
// detection's current setting, first radio row, state text and result.
#include <gtest/gtest.h>

#include "caretaker/supplies/remaining_ink_rules.h"

namespace {
namespace remaining_ink_rules {

using caretaker::supplies::InkCounterResetSheet;
using platform::Array;
using platform::Dictionary;
using platform::Value;
namespace rules = caretaker::supplies;

// Checks the pure decisions behind the panel, with no window, printer or bundle. Each table row
// gives the inputs and the expected answer, and the failure text prints the inputs or the row's
// name. The rules follow the panel's course: which reset sheet to show, which group its result
// means, then the detection's current setting, the radio row selected for it, and what the chosen
// row reports. The current setting links the later ones: 1 is on, 0 off and -1 unknown.
TEST(RemainingInkRules, TheResetSheetByInterlockingAvailabilityAndType) {
  struct Case {
    bool interlocking;
    bool available;
    std::optional<std::string> type;
    InkCounterResetSheet sheet;
  };
  const Case cases[] = {
      // Not interlocking: nothing was asked, the message-only sheet whatever the type.
      {false, false, "CheckBox", InkCounterResetSheet::MessageOnly},
      {false, true, std::nullopt, InkCounterResetSheet::MessageOnly},
      // Interlocking, the levels cannot be checked: nothing can be reset.
      {true, false, "CheckBox", InkCounterResetSheet::NotAvailable},
      {true, false, std::nullopt, InkCounterResetSheet::NotAvailable},
      // Interlocking and available: by type.
      {true, true, std::nullopt, InkCounterResetSheet::MessageOnly},
      {true, true, "Normal", InkCounterResetSheet::MessageOnly},
      {true, true, "CheckBox", InkCounterResetSheet::CheckBox},
      {true, true, "checkbox", InkCounterResetSheet::None},
      {true, true, "Radio", InkCounterResetSheet::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::inkCounterResetSheetFor(c.interlocking, c.available, c.type), c.sheet)
        << c.interlocking << " " << c.available << " " << c.type.value_or("(none)");
}

TEST(RemainingInkRules, TheTicksNameTheGroupAndTheMessageOnlySheetSendsAll) {
  // The arguments are black, then colour, so (false, true) is the colour group. Without a tick
  // there is no group at all, which differs from All.
  EXPECT_EQ(rules::inkCounterResetGroup(true, true), "ZEPUtilityResetInkCounter_All");
  EXPECT_EQ(rules::inkCounterResetGroup(false, true), "ZEPUtilityResetInkCounter_Color");
  EXPECT_EQ(rules::inkCounterResetGroup(true, false), "ZEPUtilityResetInkCounter_Black");
  EXPECT_EQ(rules::inkCounterResetGroup(false, false), std::nullopt);

  // The message-only sheet reports nothing: all inks.
  EXPECT_EQ(rules::inkCounterResetRequestGroup(Dictionary{}), "ZEPUtilityResetInkCounter_All");
  EXPECT_EQ(rules::inkCounterResetRequestGroup(
                Dictionary{{"ZEPUtilityResetInkCounter", "ZEPUtilityResetInkCounter_Black"}}),
            "ZEPUtilityResetInkCounter_Black");
  // A value that is not a string counts as not reported, so the number 3 falls back to all inks.
  EXPECT_EQ(rules::inkCounterResetRequestGroup(Dictionary{{"ZEPUtilityResetInkCounter", 3}}),
            "ZEPUtilityResetInkCounter_All");
}

TEST(RemainingInkRules, TheCurrentDetectionSetting) {
  struct Case {
    const char* name;
    // Outranks the settings: the first row reports 1 and still gives -1.
    bool cannotAnswer;
    // A Value rather than a Dictionary, so that settings of a wrong kind can be passed in; they
    // give 0, not -1.
    Value settings;
    std::int64_t current;
  };
  const Case cases[] = {
      {"simplex, not remote-interactive", true, Value(Dictionary{{"ZEPUtilityInkDetection", 1}}),
       -1},
      {"reported on", false, Value(Dictionary{{"ZEPUtilityInkDetection", 1}}), 1},
      {"reported 2 counts as on", false, Value(Dictionary{{"ZEPUtilityInkDetection", 2}}), 1},
      {"reported off", false, Value(Dictionary{{"ZEPUtilityInkDetection", 0}}), 0},
      {"not reported", false, Value(Dictionary{}), 0},
      {"settings of another kind", false, Value(Array{1}), 0},
      {"a value that is no number", false, Value(Dictionary{{"ZEPUtilityInkDetection", "1"}}), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::inkDetectionCurrentSetting(c.cannotAnswer, c.settings), c.current) << c.name;
}

TEST(RemainingInkRules, TheFirstRadioRowFollowsTheSettingOrTheDefault) {
  const Array enableDisable{"Enable", "Disable"};
  const Array disableEnable{"Disable", "Enable"};
  const Array threeItems{"Enable", "Low", "Disable"};
  const Array noEnable{"Low", "High"};
  struct Case {
    const char* name;
    // A reference, also for the empty Array{} below. That temporary lives as long as cases because
    // Case is an aggregate initialised with braces; with a constructor in Case it would be gone
    // before the loop.
    const Array& items;
    std::int64_t current;
    std::int64_t modelDefault;
    // On takes the row of "Enable", or 0 if there is none. Off takes the last other row: of
    // Enable, Low, Disable both 1 and 2 qualify, and 2 is expected. With -1 the model's default
    // stands in for the setting.
    int row;
  };
  const Case cases[] = {
      {"on: the Enable row", enableDisable, 1, 0, 0},
      {"off: the other row", enableDisable, 0, 1, 1},
      {"on, Enable second", disableEnable, 1, 0, 1},
      {"off: the last row not Enable", threeItems, 0, 0, 2},
      {"unknown follows default on", enableDisable, -1, 1, 0},
      {"unknown follows default off", enableDisable, -1, 0, 1},
      {"on without an Enable row: row 0", noEnable, 1, 0, 0},
      {"empty list: row 0", Array{}, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::inkDetectionRadioRow(c.items, c.current, c.modelDefault), c.row) << c.name;
}

TEST(RemainingInkRules, TheStateTextAndTheRadioResult) {
  EXPECT_EQ(rules::inkDetectionStateKey(1), "Enable");
  EXPECT_EQ(rules::inkDetectionStateKey(0), "Disable");
  EXPECT_EQ(rules::inkDetectionStateKey(-1), "Unknown");
  // Only exactly 1 and 0 have a text of their own. A printer's report of 2 has already become 1 in
  // inkDetectionCurrentSetting.
  EXPECT_EQ(rules::inkDetectionStateKey(2), "Unknown");

  struct Case {
    const char* chosen;
    std::int64_t current;
    bool detect;
    // True only for "Enable" chosen while the current setting is exactly 0. The key must match in
    // case, so "enable" counts as off and needs no guide.
    bool refillGuide;
  };
  const Case cases[] = {
      {"Enable", 0, true, true},    // switched on from off: refill first
      {"Enable", 1, true, false},   // already on
      {"Enable", -1, true, false},  // unknown: no guide
      {"Disable", 1, false, false},
      {"Disable", 0, false, false},
      {"enable", 0, false, false},  // the item key as the model list spells it
      {"", 0, false, false},
  };
  for (const Case& c : cases) {
    const auto choice = rules::inkDetectionRadioChoice(c.chosen, c.current);
    EXPECT_EQ(choice.detect, c.detect) << c.chosen << " " << c.current;
    EXPECT_EQ(choice.refillGuide, c.refillGuide) << c.chosen << " " << c.current;
  }
}

}  // namespace remaining_ink_rules
}  // namespace
