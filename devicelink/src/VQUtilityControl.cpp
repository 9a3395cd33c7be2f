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

class VQUtilityControl final : public ZEPUtilityPrinterControl {
 public:
  ~VQUtilityControl() override {
    observer_.reset();
    manager_.reset();
  }

  std::uint32_t interfaceVersion() override { return 0; }

  bool initWithModelID(std::int16_t modelID, const std::string& printerID,
                       const std::string& notifyName, bool debugFlag) override {
    notificationName_ = notifyName;
    const auto printer = platform::lookupPrinter(printerID);
    if (!printer || printer->deviceURI.empty()) {
      platform::NotificationCenter::defaultCenter().post(
          notificationName_, this,
          Dictionary{{kZEPUtilityEventCode, 1},
                     {kZEPUtilityStatusCode, 9999},
                     {kZEPUtilityStatusMessage, "The selected printer was deleted."}});
      return true;
    }
    const std::string managerName = printerID + "updateZEPUtilityPrinterControl";
    manager_ = VQPrinterManager::initWithModelID(modelID, printer->deviceURI,
                                                 kJobTypePrinterController, managerName, debugFlag);
    auto& center = platform::NotificationCenter::defaultCenter();
    observer_ = platform::ScopedObserver(
        center, center.addObserver(managerName, manager_->statusNotifier(),
                                   [this](const platform::Notification& n) {
                                     platform::NotificationCenter::defaultCenter().post(
                                         notificationName_, this, n.userInfo);
                                   }));
    return true;
  }

#define DEVICELINK_FORWARD(method, managerMethod)        \
  bool method(const Dictionary& request) override {      \
    return manager_ && manager_->managerMethod(request); \
  }
  DEVICELINK_FORWARD(printerCleaning, cleaning)
  DEVICELINK_FORWARD(printerDeepCleaning, deepCleaning)
  DEVICELINK_FORWARD(printerSystemCleaning, systemCleaning)
  DEVICELINK_FORWARD(printerRollerCleaning, rollerCleaning)
  DEVICELINK_FORWARD(printerPlatenCleaning, platenCleaning)
  DEVICELINK_FORWARD(printerSheetCleaning, sheetCleaning)
  DEVICELINK_FORWARD(printerAgitation, agitation)
  DEVICELINK_FORWARD(printerNozzleCheck, nozzleCheck)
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
  void printerCancelJob() override {
    if (manager_) manager_->cancelJob();
  }
  std::string printerCurrentJob() override { return manager_ ? manager_->currentJob() : ""; }
  bool isPrinterWorking() override { return manager_ && manager_->isPrinterWorking(); }
  bool isPrinterDone() override { return manager_ && manager_->isPrinterDone(); }

 private:
  static Dictionary wrapped(const Dictionary& request) {
    return Dictionary{{"ZEPCommandParam", request}, {"ZEPUtilitySavePPDKeywords", false}};
  }

  std::string notificationName_;
  std::shared_ptr<VQPrinterManager> manager_;
  platform::ScopedObserver observer_;
};

}  // namespace devicelink

using devicelink::VQUtilityControl;
KELVO_PLUGIN_PRINCIPAL_CLASS(VQUtilityControl, ZEPUtilityPrinterControl)
