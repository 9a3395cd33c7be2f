// The dialog extension bundle's entry: PDEPlugIn2 is its principal class,
// made through the print dialog's extension interface.
#include "dialogpane/maintenance.h"
#include "dialogpane/panel_factory.h"
#include "platform/core/plugin_export.h"

namespace {
// Loaded as the print dialog's extension, the panels ask the printer
// through the maintenance framework.
const bool kServicekitMaintenance = (dialogpane::useServicekitMaintenance(), true);
}  // namespace

KELVO_PLUGIN_PRINCIPAL_CLASS(PDEPlugIn2, platform::PDEPlugIn)
