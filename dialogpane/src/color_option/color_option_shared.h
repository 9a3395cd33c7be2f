// What the colour panel and the older colour panel share: how their
// settings view and ticket writer are stacked, the model's adjustment
// defaults, and how the preview follows a slider.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogpane/color_option_pde.h"

namespace coloroption {

// The colour settings view over a read-only category-A view, and the colour
// ticket writer over a read-only category-A writer; both colour layers are
// writable. False when a ticket writer could not be made (`settings` is set
// by then).
bool makeColorSettingsAndTicket(const dialogpane::PanelArguments& arguments,
                                const std::shared_ptr<ZEPPrintCapabilities2>& model,
                                std::shared_ptr<ZEPCurrentSettings2>& settings,
                                std::shared_ptr<ZEPTicket2>& ticket);

// The model's colour adjustment mode and black adjustment where it names
// them; otherwise the values given stay.
void readColorAdjustDefaults(const ZEPPrintCapabilities2& model, std::int64_t& colorAdjustMode,
                             std::int64_t& blackAdjustment);

// The row's pop-up lists the model's choices for `key` (each item carrying
// its value) and sends `action` to `target`, which `call` carries out; the
// row's title is the option's name and a colon.
void initializeColorPopupRow(ColorPopupRow& row, const ZEPPrintCapabilities2& model,
                             const std::string& key, const std::string& action,
                             platform::ui::Responder* target, platform::ui::Control::Action call);

// The preview shows a slider row's new value.
void showSliderValueInPreview(ZEPPreview2& preview, ColorRow row, const platform::Value& value);

}  // namespace coloroption
