// The six exported functions of Optionhub2 (optionhub/QKDeviceMode.h), the
// only symbols the library exports.
#include "shared/exports.h"

#include "exports/controller.h"

using Exports = optionhub::DeviceModeExports<OptionhubController2>;

#include "shared/exported_functions.inc"

void optionhub::discardSharedControllerForTesting() { Exports::discardShared(); }
