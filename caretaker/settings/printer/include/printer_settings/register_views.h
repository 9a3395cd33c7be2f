// The utility's printer-settings panels ("CustomSetting", ...): the program
// registers them with the view creator once at start; tests do the same.
#pragma once

namespace caretaker {

void registerPrinterSettingViews();

}  // namespace caretaker
