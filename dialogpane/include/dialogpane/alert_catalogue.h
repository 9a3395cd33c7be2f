// ZEPAlert2: the alert catalogue of the quality/media panel's print-time
// checks. The panel makes one at construction; its warnings are shown at
// print time.
#pragma once

#include <memory>

#include "dialogpane/localized_string.h"
#include "printmodel/print_capabilities.h"

class ZEPAlert2 {
 public:
  static std::shared_ptr<ZEPAlert2> initWithPrintCapabilities(
      std::shared_ptr<ZEPPrintCapabilities2> printCapabilities,
      std::shared_ptr<ZEPLocalizedString2> localizedString);

 private:
  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
  std::shared_ptr<ZEPLocalizedString2> localizedString_;
};
