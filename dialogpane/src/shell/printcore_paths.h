// The PPD path of a printer ID, as the shared printer utility framework
// makes it (a queue's copy from the scheduler, a local printer's own file).
#pragma once

#include <optional>
#include <string>

#include "printercore/ppd.h"

namespace dialogpane {
inline std::optional<std::string> ppdPathOfPrinter(const std::string& printerID) {
  return VQUtilsCreatePPDPathWithPrinterID(printerID);
}
}  // namespace dialogpane
