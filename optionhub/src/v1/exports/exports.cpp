// The six exported functions of the older interface's library
// (optionhub/QKDeviceMode.h), the only symbols it exports.
#include "shared/exports.h"

#include "v1/exports/controller.h"

using Exports = optionhub::DeviceModeExports<OptionhubController>;
#include "shared/exported_functions.inc"

void optionhub::discardSharedControllerForTesting() { Exports::discardShared(); }
