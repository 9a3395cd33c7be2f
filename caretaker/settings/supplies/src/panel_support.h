// What the supply panels share: margins, the command filter's control
// type, the status request's history name, the layout direction, and the
// first steps of every status notification.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "caretaker/ViewController.h"
#include "platform/ui/application.h"
#include "servicekit/Servicekit2.h"

namespace caretaker::supplies {

inline constexpr double kMargin = 20;
inline constexpr double kStandardSpacing = 8;
inline constexpr std::string_view kCommandFilter = "PrinterControlTypeCommandFilter";
inline constexpr std::string_view kStatusAction = "ZEPUtilityUpdatePrinterStatus";

inline bool rightToLeftInterface() {
  return platform::ui::Application::shared().userInterfaceLayoutDirection() ==
         platform::ui::LayoutDirection::RightToLeft;
}

// The director's answers; without a director: debug mode 0, not cancelled.
inline std::int64_t debugModeOf(const ViewController& view) {
  const DirectorLink* director = view.zep_director();
  return director != nullptr ? director->debugMode() : 0;
}
inline bool statusRequestCancelledOf(const ViewController& view) {
  return view.isStatusRequestCancelled();
}

// The start of a status notification: the base keeps it; a queue that is
// gone gets the remove-queue sheet. The maintenance object when the answer
// is to be read, else null.
inline servicekit::Servicekit2* maintenanceForStatus(ViewController& view,
                                                     const platform::Notification& notification) {
  view.ViewController::update(notification);
  servicekit::Servicekit2* maintenance = view.zep_printerMaintenance().get();
  if (maintenance == nullptr) return nullptr;
  if (!maintenance->isPrinterIDValid()) {
    view.showRemoveQueueSheet();
    return nullptr;
  }
  return maintenance;
}

}  // namespace caretaker::supplies
