// The capability model, the settings object and the abstract printer
// information under the names the device-mode interface gives them: they
// are Printmodel's own classes, not copies.
#pragma once

#include "printmodel/print_capabilities.h"
#include "printmodel/print_info_base.h"
#include "printmodel/print_settings.h"

using ZEPPrintCapabilities_ddi2 = ZEPPrintCapabilities2;
using ZEPPrintSettings_ddi2 = ZEPPrintSettings2;
using ZEPPrintInfo_ddi2 = ZEPPrintInfo2;
