// The direct-control receiver's values: read from the plug-in on every call;
// nil, 0 or NO without a plug-in object.
#include <devicelink/ZEPUtilityPrinterControl.h>

#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"

namespace servicekit {

// Defines one getter that takes no arguments. The null check comes first because the controller is
// dereferenced right after it, and the result is converted with a function-style cast, so type
// must be a single type name and a narrowing conversion passes silently. Nothing is cached, so two
// calls in a row may give different answers. The nothing argument is pasted after return, which is
// why a bare {} works there. Uses take no semicolon, since the expansion ends with the method's
// closing brace.
#define SERVICEKIT_PLUGIN_VALUE(type, method, pluginMethod, nothing) \
  type VQPrinterRequestReceiverPC2::method() {                       \
    if (!printerController_) return nothing;                         \
    return type(printerController_->pluginMethod());                 \
  }

// The getter's own name comes before the plug-in's, and the two often differ. The fallback alone
// does not tell a missing plug-in from a real answer: a totalPrintNumber of 0 can mean either. The
// relay compares printerCurrentJob with the four media jobs when a media update ends, so with
// std::nullopt none matches and no end handler runs.
SERVICEKIT_PLUGIN_VALUE(Text, modelName, printerModelName, std::nullopt)
SERVICEKIT_PLUGIN_VALUE(bool, isDiskSupported, isPrinterDiskSupported, false)
SERVICEKIT_PLUGIN_VALUE(Text, headRegion, printerHeadRegion, std::nullopt)
SERVICEKIT_PLUGIN_VALUE(Text, cartridgeType, printerCartridgeType, std::nullopt)
SERVICEKIT_PLUGIN_VALUE(bool, isInkLevelCheckAvailable, isPrinterInkLevelCheckAvailable, false)
SERVICEKIT_PLUGIN_VALUE(platform::Value, inkLevels, printerInkLevels, {})
SERVICEKIT_PLUGIN_VALUE(platform::Value, inkMessage, printerInkMessage, {})
SERVICEKIT_PLUGIN_VALUE(std::uint32_t, eidHeadRegion, printerEIDHeadRegion, 0)
SERVICEKIT_PLUGIN_VALUE(std::uint32_t, eidInkLowColor, printerEIDInkLowColor, 0)
SERVICEKIT_PLUGIN_VALUE(std::uint32_t, eidInkOutColor, printerEIDInkOutColor, 0)
SERVICEKIT_PLUGIN_VALUE(std::uint32_t, eidInkUnknownColor, printerEIDInkUnknownColor, 0)
SERVICEKIT_PLUGIN_VALUE(bool, isTotalPrintNumberAvailable, isPrinterTotalPrintNumberAvailable,
                        false)
SERVICEKIT_PLUGIN_VALUE(std::uint64_t, totalPrintNumber, printerTotalPrintNumber, 0)
// The plug-in has no battery value: a battery the command-job receiver
// keeps (from the reasons a status read posted, or from the queue) is not
// this path's to show.
SERVICEKIT_PLUGIN_VALUE(platform::Value, batteryLevel, printerBatteryLevel, {})
SERVICEKIT_PLUGIN_VALUE(bool, isPrinterWorking, isPrinterWorking, false)
SERVICEKIT_PLUGIN_VALUE(bool, isPrinterDone, isPrinterDone, false)
SERVICEKIT_PLUGIN_VALUE(bool, isFunctionInfoSupported, isPrinterFunctionInfoSupported, false)
SERVICEKIT_PLUGIN_VALUE(bool, isMaintenanceInfoSupported, isPrinterMaintenanceInfoSupported, false)
SERVICEKIT_PLUGIN_VALUE(bool, isRegiRequestSupported, isPrinterRegiRequestSupported, false)
SERVICEKIT_PLUGIN_VALUE(Text, printerCurrentJob, printerCurrentJob, std::nullopt)
SERVICEKIT_PLUGIN_VALUE(std::optional<platform::Data>, popHeader, printerPopHeader, std::nullopt)
SERVICEKIT_PLUGIN_VALUE(std::optional<platform::Dictionary>, printerMDX, printerMDX, std::nullopt)
SERVICEKIT_PLUGIN_VALUE(std::optional<platform::Dictionary>, printerMDN, printerMDN, std::nullopt)
SERVICEKIT_PLUGIN_VALUE(std::optional<platform::Dictionary>, printerICCProfile, printerICCProfile,
                        std::nullopt)

#undef SERVICEKIT_PLUGIN_VALUE

// The plug-in's value, else the one its last completed status read posted.
#define SERVICEKIT_PLUGIN_OR_POSTED_VALUE(method, pluginMethod)                         \
  platform::Value VQPrinterRequestReceiverPC2::method() {                               \
    if (!printerController_) return {};                                                 \
    platform::Value value = printerController_->pluginMethod();                         \
    VQPrinterReceiverHandler* handler = zep_handlerObject();                            \
    if (value.isNull() && handler) value = handler->zep_receiverCF2().method();         \
    return value;                                                                       \
  }

SERVICEKIT_PLUGIN_OR_POSTED_VALUE(maintenanceSettings, printerMaintenanceSettings)
SERVICEKIT_PLUGIN_OR_POSTED_VALUE(regiRequest, printerRegiRequest)

#undef SERVICEKIT_PLUGIN_OR_POSTED_VALUE

platform::Value VQPrinterRequestReceiverPC2::supportHeadRegions() {
  if (!printerController_) return {};
  // Kept in a local so that the answer tested is the one converted; two calls could differ. It has
  // to be unwrapped before the conversion, which the macro's plain cast does not do.
  const auto regions = printerController_->printerSupportHeadRegions();
  // No answer becomes a null value, the same as without a plug-in, while a list that is present
  // but empty is still passed on.
  return regions ? platform::Value(*regions) : platform::Value();
}

// Written out because the macro makes only getters without arguments.
bool VQPrinterRequestReceiverPC2::isFeederAvailable(std::int32_t feeder, std::int32_t type) {
  // The && stops at a null controller, so false means either no plug-in or a feeder it reports as
  // unavailable. Both arguments are std::int32_t, so swapping them would still compile.
  return printerController_ && printerController_->isPrinterFeederAvailable(feeder, type);
}

}  // namespace servicekit
