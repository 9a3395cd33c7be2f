// The dialog extension bundle's entry: PDEPlugIn2 is its principal class,
// made through the print dialog's extension interface.
#include "dialogpane/panel_factory.h"
#include "platform/core/plugin_export.h"

KELVO_PLUGIN_PRINCIPAL_CLASS(PDEPlugIn2, platform::PDEPlugIn)
