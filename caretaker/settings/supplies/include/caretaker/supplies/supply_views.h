// The utility's supply panels: "InkLevel" (made with the queue's
// maintenance object), "BatteryLevel", "InkCartridge", "ChangeInkTank",
// "ChangeQKCartridge" and "RemainingInkLevelSetting". The program registers them with
// the view creator once at start; tests do the same.
#pragma once

namespace caretaker {
void registerSupplyViews();
}  // namespace caretaker
