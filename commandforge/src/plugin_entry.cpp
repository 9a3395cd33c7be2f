// The plug-in module's one exported entry: Commandforge2 is the principal
// class, seen by hosts through ZEPUtilityPrtCommand.
#include <platform/core/plugin_export.h>

#include "Commandforge2.h"

using commandforge::Commandforge2;

KELVO_PLUGIN_PRINCIPAL_CLASS(Commandforge2, ZEPUtilityPrtCommand)
