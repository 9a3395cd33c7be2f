// Filling a pop-up with a PPD option's choices as the capability model
// reads them: the choice names as titles, each item carrying its choice
// number, and the label reading the option's name followed by ":".
#pragma once

#include <string_view>

#include "platform/ui/popup_button.h"
#include "platform/ui/text_field.h"
#include "printmodel/print_capabilities.h"

namespace dialogpane {

// Either control may be null; the pop-up's earlier items are removed.
void fillWithChoices(platform::ui::PopUpButton* popup, platform::ui::TextField* title,
                     const ZEPPrintCapabilities2& model, std::string_view key);

}  // namespace dialogpane
