// Devicelink2's principal class: one object per printer, forwarding the
// protocol to a printer manager and passing its notifications on under the
// framework's notify name.
#include <devicelink/UtilityNames.h>
#include <devicelink/VQPrinterManager.h>
#include <devicelink/ZEPUtilityPrinterControl.h>
#include <platform/core/notification_center.h>
#include <platform/core/plugin_export.h>
#include <platform/printing/printers.h>

namespace devicelink {

// Holds one manager and one observer. Requests go straight to the manager; what the manager posts
// comes back through the observer and is posted again for the client. Until a manager exists,
// requests answer false and queries answer an empty value of their type.
class VQUtilityControl final : public ZEPUtilityPrinterControl {
 public:
  // The observer goes first because its callback uses this object; once it is gone, the manager
  // can be released without a late notification reaching a half-destroyed object.
  ~VQUtilityControl() override {
    observer_.reset();
    manager_.reset();
  }

  std::uint32_t interfaceVersion() override { return 0; }

  // Returns true even when the printer is not found, so a client learns of that from the
  // notification and not from the result. It must therefore be observing notifyName before it
  // calls this.
  bool initWithModelID(std::int16_t modelID, const std::string& printerID,
                       const std::string& notifyName, bool debugFlag) override {
    // Stored before the lookup, because the failure notification below is already posted under it.
    notificationName_ = notifyName;
    const auto printer = platform::lookupPrinter(printerID);
    // A queue without a device URI is treated like a missing one, since the manager is created
    // from that URI. No manager is made on this path, so on a new object later requests return
    // false.
    if (!printer || printer->deviceURI.empty()) {
      platform::NotificationCenter::defaultCenter().post(
          notificationName_, this,
          Dictionary{{kZEPUtilityEventCode, 1},
                     {kZEPUtilityStatusCode, 9999},
                     {kZEPUtilityStatusMessage, "The selected printer was deleted."}});
      return true;
    }
    // The manager posts under a name of its own, distinct per printer, and not under the client's.
    // Printer ID "Q1" gives "Q1updateZEPUtilityPrinterControl".
    const std::string managerName = printerID + "updateZEPUtilityPrinterControl";
    manager_ = VQPrinterManager::initWithModelID(modelID, printer->deviceURI,
                                                 kJobTypePrinterController, managerName, debugFlag);
    if (manager_) manager_->useQueuePPD(printerID);
    auto& center = platform::NotificationCenter::defaultCenter();
    observer_ = platform::ScopedObserver(
        center, center.addObserver(managerName, manager_->statusNotifier(),
                                   [this](const platform::Notification& n) {
                                     // The user info goes on unchanged; the name becomes the
                                     // client's, and the sender becomes this object instead of the
                                     // manager's notifier.
                                     platform::NotificationCenter::defaultCenter().post(
                                         notificationName_, this, n.userInfo);
                                   }));
    return true;
  }

// The && short-circuits, so a missing manager gives false, the same answer as a request the
// manager turns down.
#define DEVICELINK_FORWARD(method, managerMethod)        \
  bool method(const Dictionary& request) override {      \
    return manager_ && manager_->managerMethod(request); \
  }
  // These hand over the caller's dictionary as it is, so it must already have the layout the
  // manager expects. Compare the wrapped requests further down.
  DEVICELINK_FORWARD(printerCleaning, cleaning)
  DEVICELINK_FORWARD(printerDeepCleaning, deepCleaning)
  DEVICELINK_FORWARD(printerSystemCleaning, systemCleaning)
  DEVICELINK_FORWARD(printerRollerCleaning, rollerCleaning)
  DEVICELINK_FORWARD(printerPlatenCleaning, platenCleaning)
  DEVICELINK_FORWARD(printerSheetCleaning, sheetCleaning)
  DEVICELINK_FORWARD(printerAgitation, agitation)
  DEVICELINK_FORWARD(printerNozzleCheck, nozzleCheck)
  DEVICELINK_FORWARD(printerFeedAdjustment, feedAdjustment)
  DEVICELINK_FORWARD(printerHeadAlignmentCheck, headAlignmentCheck)
  DEVICELINK_FORWARD(printerResetInkCounter, resetInkCounter)
  DEVICELINK_FORWARD(printerSetHeadAlignment, setHeadAlignment)
#undef DEVICELINK_FORWARD

  // Requests whose caller's dictionary goes under ZEPCommandParam, with no
  // keyword save (the plug-in has no queue PPD to write).
#define DEVICELINK_WRAPPED(method, managerMethod)                 \
  bool method(const Dictionary& request) override {               \
    return manager_ && manager_->managerMethod(wrapped(request)); \
  }
  DEVICELINK_WRAPPED(printerHeadAlignment, headAlignment)
  DEVICELINK_WRAPPED(printerPthPattern, pthPattern)
  DEVICELINK_WRAPPED(printerSetSilentMode, setSilentMode)
  DEVICELINK_WRAPPED(printerSetCustomSettings, setCustomSettings)
  DEVICELINK_WRAPPED(printerSetPlainPaperFeeder, setPlainPaperFeeder)
  DEVICELINK_WRAPPED(printerSetInkDetection, setInkDetection)
#undef DEVICELINK_WRAPPED

  bool printerPowerOff() override { return manager_ && manager_->powerOff(); }

  // Calls without a result, and queries answering nothing, NO or 0 without
  // a manager.
#define DEVICELINK_ACTION(method, call) \
  void method() override {              \
    if (manager_) manager_->call;       \
  }
  // The second argument carries its own parentheses, because the macro pastes it as it stands
  // after the arrow.
  DEVICELINK_ACTION(printerUpdatePrinterStatus, updatePrinterStatus())
  DEVICELINK_ACTION(printerUpdateInkLevel, updateInkLevel())
  DEVICELINK_ACTION(printerCancelJob, cancelJob())
  DEVICELINK_ACTION(printerUpdatePopHeader, updatePopHeader())
#undef DEVICELINK_ACTION
  void printerUpdateMDX(const Dictionary& request) override {
    // This and the next two take a request, which the parameterless methods made by
    // DEVICELINK_ACTION cannot, so they are written out.
    if (manager_) manager_->updateHostMediaInfo(request);
  }
  void printerUpdateMDN(const Dictionary& request) override {
    if (manager_) manager_->updateHostMediaName(request);
  }
  void printerUpdateICCProfile(const Dictionary& request) override {
    if (manager_) manager_->updateICCProfile(request);
  }

// Both branches are spelled as the declared type, so the conditional has one type even where the
// manager returns something merely convertible to it.
#define DEVICELINK_QUERY(type, method, call) \
  type method() override { return manager_ ? type(manager_->call) : type{}; }
  // Without a manager the optional types give nullopt, the strings an empty string and the numbers
  // 0. A total print number of 0 therefore does not tell a missing manager from a count of zero;
  // isPrinterTotalPrintNumberAvailable has to be asked as well.
  DEVICELINK_QUERY(std::optional<std::string>, printerModelName, modelName())
  DEVICELINK_QUERY(bool, isPrinterDiskSupported, isDiskSupported())
  DEVICELINK_QUERY(std::optional<std::string>, printerHeadRegion, headRegion())
  DEVICELINK_QUERY(std::optional<std::string>, printerCartridgeType, cartridgeType())
  DEVICELINK_QUERY(bool, isPrinterInkLevelCheckAvailable, isInkLevelCheckAvailable())
  DEVICELINK_QUERY(platform::Value, printerInkLevels, inkLevels())
  DEVICELINK_QUERY(platform::Value, printerInkMessage, inkMessage())
  DEVICELINK_QUERY(platform::Value, printerBatteryLevel, batteryLevel())
  DEVICELINK_QUERY(platform::Value, printerMaintenanceSettings, maintenanceSettings())
  DEVICELINK_QUERY(platform::Value, printerRegiRequest, regiRequest())
  DEVICELINK_QUERY(std::uint32_t, printerEIDHeadRegion, eidHeadRegion())
  DEVICELINK_QUERY(std::uint32_t, printerEIDInkLowColor, eidInkLowColor())
  DEVICELINK_QUERY(std::uint32_t, printerEIDInkOutColor, eidInkOutColor())
  DEVICELINK_QUERY(std::uint32_t, printerEIDInkUnknownColor, eidInkUnknownColor())
  DEVICELINK_QUERY(bool, isPrinterTotalPrintNumberAvailable, isTotalPrintNumberAvailable())
  DEVICELINK_QUERY(std::uint64_t, printerTotalPrintNumber, totalPrintNumber())
  DEVICELINK_QUERY(std::string, printerCurrentJob, currentJob())
  DEVICELINK_QUERY(bool, isPrinterWorking, isPrinterWorking())
  DEVICELINK_QUERY(bool, isPrinterDone, isPrinterDone())
  DEVICELINK_QUERY(std::optional<platform::Array>, printerSupportHeadRegions, supportHeadRegions())
  DEVICELINK_QUERY(bool, isPrinterFunctionInfoSupported, isFunctionInfoSupported())
  DEVICELINK_QUERY(bool, isPrinterMaintenanceInfoSupported, isMaintenanceInfoSupported())
  DEVICELINK_QUERY(bool, isPrinterRegiRequestSupported, isRegiRequestSupported())
  DEVICELINK_QUERY(std::optional<platform::Data>, printerPopHeader, popHeader())
  DEVICELINK_QUERY(std::optional<Dictionary>, printerMDX, hostMediaInfo())
  DEVICELINK_QUERY(std::optional<Dictionary>, printerMDN, hostMediaName())
  DEVICELINK_QUERY(std::optional<Dictionary>, printerICCProfile, iccProfile())
  DEVICELINK_QUERY(bool, printerMaintenance, maintenance())
#undef DEVICELINK_QUERY
  bool isPrinterFeederAvailable(std::int32_t feeder, std::int32_t type) override {
    // False stands both for a feeder the manager reports as unavailable and for having no manager.
    return manager_ && manager_->isFeederAvailable(feeder, type);
  }

 private:
  // Puts the caller's dictionary one level down and adds the save switch beside it. A request {A:
  // 1} becomes {ZEPCommandParam: {A: 1}, ZEPUtilitySavePPDKeywords: false}, so a caller's own key
  // of that name cannot override the switch.
  static Dictionary wrapped(const Dictionary& request) {
    return Dictionary{{"ZEPCommandParam", request}, {"ZEPUtilitySavePPDKeywords", false}};
  }

  // The client's notify name. The observer's callback reads it at each post, so it has to outlive
  // observer_.
  std::string notificationName_;
  // Null until initialisation has found the printer; the forwarding methods test it at each call.
  std::shared_ptr<VQPrinterManager> manager_;
  // Declared last, so that member destruction would also drop it before the manager and the name
  // its callback needs.
  platform::ScopedObserver observer_;
};

}  // namespace devicelink

using devicelink::VQUtilityControl;
KELVO_PLUGIN_PRINCIPAL_CLASS(VQUtilityControl, ZEPUtilityPrinterControl)
