// The adjustment both engines make once, when they are made, for a printer
// on a Bluetooth connection: models that depend on the connection type
// print with halftone 2560 (and, with the custom print mode, halftone radio
// and print mode 5 to match), when the capability model offers it.
//
// Which models depend on it: none of 210 and 211; a model below 369 whose
// utility preference type is not 2 when the paper tables say so; of the
// others only 253 and 303, by the stored answer for the device URI (a
// failed look-up counts as yes) or, on systems that compare as equal or
// newer than 7, by the PPD's KLVQUTILCTDependencies (missing: yes).
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/printing/dialog_printer.h"
#include "printercore/settings.h"
#include "printercore/utils.h"
#include "shared/item_helpers.h"

namespace optionhub {

inline bool isBluetoothScheme(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  constexpr std::string_view kBluetooth = "bluetooth";
  if (colon != kBluetooth.size()) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    if (std::tolower(static_cast<unsigned char>(uri[i])) != kBluetooth[i]) return false;
  }
  return true;
}

template <class Capabilities, class PrintInfo, class Ticket>
void changeTicketValueByConnectionType(Capabilities& caps, const PrintInfo& info, Ticket& ticket) {
  constexpr std::int16_t kDitherForBluetooth = 2560;
  // The model's conditions are asked first: they need no scheduler, and for
  // nearly every model they end the adjustment before the device URI is
  // asked for, a round trip to the scheduler while the engine is made.
  const auto model = static_cast<std::int16_t>(caps.modelID().intValue());
  if (model == 210 || model == 211) return;
  const auto prefType = info.utilPrefType();
  const bool oldStyleModel = model < 369 && (prefType.isNull() || prefType.intValue() != 2);
  if (oldStyleModel ? !QKUtilsGetConnectionTypeDependencies(model) : model != 253 && model != 303) {
    return;
  }
  const auto printer =
      info.printerID() ? platform::DialogPrinter::forQueue(*info.printerID()) : nullptr;
  if (printer == nullptr) return;
  auto uri = printer->copyDeviceURI();
  if (!uri.ok() || !isBluetoothScheme(*uri)) return;
  if (!oldStyleModel) {
    const int version = ZEPUtilsCompareVersionWithGestaltVersion(-1, 7, -1);
    if (version == 0 || version == 1) {
      const auto inPPD = info.utilsValueSettingsWithPPD("KLVQUTILCTDependencies");
      if (!inPPD.isNull() && inPPD.intValue() != 1) return;
    } else {
      std::int64_t stored = 1;  // a failed look-up counts as 1
      if (VQUtilsGetConnectionTypeDependenciesWithDeviceURI(model, uri->c_str(), &stored) &&
          stored != 1) {
        return;
      }
    }
  }
  if (!listHolds(caps.capabilityValuesForKey("KLVQDitherPattern"), kDitherForBluetooth)) return;
  ticket.writeVQPrintSettings(platform::Value(kDitherForBluetooth), "KLVQDitherPattern");
  if (caps.isPrintMode2CustomSupported()) {
    ticket.writeVQPrintSettings(
        ticket.tblConvertComToTicket("KLVQHalfToneRadio", platform::Value(kDitherForBluetooth)),
        "KLVQHalfToneRadio");
    ticket.writeVQPrintSettings(platform::Value(5), ticket.properPrintModeKey());
  }
}

}  // namespace optionhub
