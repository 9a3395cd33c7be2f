// Steps several items of this library take the same way, written once:
// running the capability cascade after a change, the custom-mode quality
// write that follows it, and the black-adjustment check of the monochrome
// balance items and of direct grey scale.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "items/item_class.h"

namespace optionhub2 {

// The capability cascade from the step updatedID names. The change-setting
// ID is 2 when the model's change-setting type is 1, else
// changeIDOtherwise. Answers the cascade's YES or NO; NO without a
// change-setting type (then no cascade runs).
bool runCascade(ZEPPrintCapabilities_ddi2& capabilities, std::int32_t updatedID,
                std::int32_t changeIDOtherwise);

// The custom-mode quality write, after a change of the media type, margin
// type, cartridge, print quality, grey scale, halftone or clear coat: on
// printers with the custom print mode (print-mode choice 5) the quality
// slider follows the settings' print quality, and the print mode becomes
// the three-position quality for the printer-setting media (16-bit ID 200),
// else 5 (custom). Without the custom print mode nothing is written here:
// the engine derives the print mode after the call.
void writeCustomPrintMode(ZEPPrintCapabilities_ddi2& capabilities, OptionhubCupsIOTicket2& ticket);

// Whether the current medium allows black adjustment. The answer carries
// the status the operation reports (none when fine):
//   media type unset                           -> unavailable, "bad parameter"
//   no black-adjustment list at all            -> unavailable, no status
//   the current medium not in the list         -> unavailable, "not available"
//   the current medium in the list             -> available
// A list entry whose 16-bit media ID is 30 stands for "none": it sets "not
// supported", which stands as the call's answer even when the medium is
// also listed (the operation still goes on, and a set still writes).
struct BlackAdjustment {
  bool available = false;
  optionhub::StatusToken status;
};
BlackAdjustment checkBlackAdjustment(const ZEPPrintCapabilities_ddi2& capabilities);
// Stores the check's status (if any) in the operation's slot.
inline void reportStatus(optionhub::StatusToken* error, const BlackAdjustment& check) {
  if (check.status && error != nullptr) *error = check.status;
}

// The item values of a list of ticket values under key, in the list's order
// (empty for no list).
std::vector<std::int64_t> itemValuesOf(const OptionhubCupsIOTicket2& ticket, std::string_view key,
                                       const printmodel::NumberList& ticketValues);

// Whether the settings' media type, read as a 16-bit ID, is the
// printer-setting media (200).
bool isPrinterSettingMedia(const ZEPPrintCapabilities_ddi2& capabilities);

// Hundredths of a millimetre from points: trunc(points x 2540) / 72 in
// integer division (72 points give 2540, 1 point 35).
std::int64_t toMetric(double points);
// Points from hundredths of a millimetre: value x 72 / 2540 in floating point.
double toPoint(double hundredthsOfMillimetre);

// The settings' paper size in hundredths of a millimetre: a custom paper's
// (256, or 260 on a roll) from the page format, unrounded; any other from
// the paper tables. NO without a paper size or when the lookup fails.
bool settingsPaperSize(const ZEPPrintSettings_ddi2& settings, const OptionhubCupsIOTicket2& ticket,
                       double* width, double* height);

}  // namespace optionhub2
