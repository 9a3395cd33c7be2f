// The scripted plug-in's principal class: every call is recorded in the
// shared ScriptedControl, requests answer what the test set, getters answer
// what the test put there.
#include <devicelink/ZEPUtilityPrinterControl.h>
#include <platform/core/plugin_export.h>

#include "scripted_control.h"

namespace {

using servicekit::test::ScriptedControl;

// Passes calls on to the shared ScriptedControl and keeps no state of its own, so the test can
// inspect what happened after this object is gone. Calls come in three kinds: requests are
// recorded and return the scripted answer, operations are recorded and may announce a start, and
// getters only read what was scripted and leave no record.
class ScriptedPrinterControl final : public ZEPUtilityPrinterControl {
 public:
  // Without this the shared state would keep a pointer to a destroyed object and post from it.
  ~ScriptedPrinterControl() override { control().detach(this); }
  static ScriptedControl& control() { return ScriptedControl::shared(); }

  std::uint32_t interfaceVersion() override { return kInterfaceVersion; }
  bool initWithModelID(std::int16_t modelID, const std::string& printerID,
                       const std::string& notifyName, bool debugFlag) override {
    // Must come before any announcement, because postStatus takes its notification name and sender
    // from what is stored here.
    control().attach(this, notifyName, modelID, printerID, debugFlag);
    return true;
  }

// The method name is turned into the recorded string, so the text a test passes to waitForCalls
// matches the method's spelling exactly, as in "printerNozzleCheck".
#define SCRIPTED_REQUEST(method) \
  bool method(const Dictionary& request) override { return control().record(#method, request); }
  SCRIPTED_REQUEST(printerCleaning)
  SCRIPTED_REQUEST(printerDeepCleaning)
  SCRIPTED_REQUEST(printerSystemCleaning)
  SCRIPTED_REQUEST(printerRollerCleaning)
  SCRIPTED_REQUEST(printerPlatenCleaning)
  SCRIPTED_REQUEST(printerSheetCleaning)
  SCRIPTED_REQUEST(printerAgitation)
  SCRIPTED_REQUEST(printerNozzleCheck)
  SCRIPTED_REQUEST(printerFeedAdjustment)
  SCRIPTED_REQUEST(printerHeadAlignment)
  SCRIPTED_REQUEST(printerHeadAlignmentCheck)
  SCRIPTED_REQUEST(printerPthPattern)
  SCRIPTED_REQUEST(printerResetInkCounter)
  SCRIPTED_REQUEST(printerSetHeadAlignment)
  SCRIPTED_REQUEST(printerSetSilentMode)
  SCRIPTED_REQUEST(printerSetCustomSettings)
  SCRIPTED_REQUEST(printerSetPlainPaperFeeder)
  SCRIPTED_REQUEST(printerSetInkDetection)
#undef SCRIPTED_REQUEST
  bool printerPowerOff() override { return control().record("printerPowerOff"); }
  // An empty dictionary is recorded, as the method takes no request.
  void printerUpdatePrinterStatus() override { operation("printerUpdatePrinterStatus", {}); }
  void printerUpdateInkLevel() override { operation("printerUpdateInkLevel", {}); }
  // Goes straight to record, so a cancel is never announced, even with setAnnounces(true). The
  // scripted answer is dropped because the method returns nothing.
  void printerCancelJob() override { control().record("printerCancelJob"); }

  // The media resources: each names itself the current job.
  void printerUpdatePopHeader() override {
    resource("printerUpdatePopHeader", "ZEPUtilityUpdatePopHeader", {});
  }
  void printerUpdateMDX(const Dictionary& request) override {
    resource("printerUpdateMDX", "ZEPUtilityUpdateMDX", request);
  }
  void printerUpdateMDN(const Dictionary& request) override {
    resource("printerUpdateMDN", "ZEPUtilityUpdateMDN", request);
  }
  void printerUpdateICCProfile(const Dictionary& request) override {
    resource("printerUpdateICCProfile", "ZEPUtilityUpdateICCProfile", request);
  }
  // This getter and the five after it read the shared state on each call, so a test can change an
  // answer while the plug-in is loaded. They do not show up in calls().
  std::string printerCurrentJob() override { return control().currentJob(); }
  std::optional<platform::Data> printerPopHeader() override { return control().popHeader(); }
  std::optional<Dictionary> printerMDX() override { return control().mdx(); }
  std::optional<Dictionary> printerMDN() override { return control().mdn(); }
  std::optional<Dictionary> printerICCProfile() override { return control().iccProfile(); }
  bool isPrinterDone() override { return control().done(); }

  // Queries the tests do not script.
  std::optional<std::string> printerModelName() override { return "Scripted"; }
  // Fixed answers from here on: neither setAnswer nor reset changes them, and calling them records
  // nothing.
  bool isPrinterDiskSupported() override { return true; }
  std::optional<std::string> printerHeadRegion() override { return std::nullopt; }
  std::optional<std::string> printerCartridgeType() override { return std::nullopt; }
  bool isPrinterInkLevelCheckAvailable() override { return false; }
  platform::Value printerInkLevels() override { return {}; }
  platform::Value printerInkMessage() override { return {}; }
  platform::Value printerBatteryLevel() override { return {}; }
  platform::Value printerMaintenanceSettings() override { return {}; }
  platform::Value printerRegiRequest() override { return {}; }
  std::uint32_t printerEIDHeadRegion() override { return 0; }
  std::uint32_t printerEIDInkLowColor() override { return 0; }
  std::uint32_t printerEIDInkOutColor() override { return 0; }
  std::uint32_t printerEIDInkUnknownColor() override { return 0; }
  bool isPrinterTotalPrintNumberAvailable() override { return false; }
  std::uint64_t printerTotalPrintNumber() override { return 0; }
  bool isPrinterWorking() override { return false; }
  std::optional<platform::Array> printerSupportHeadRegions() override { return std::nullopt; }
  bool isPrinterFunctionInfoSupported() override { return false; }
  bool isPrinterMaintenanceInfoSupported() override { return false; }
  bool isPrinterRegiRequestSupported() override { return false; }
  bool isPrinterFeederAvailable(std::int32_t, std::int32_t) override { return false; }
  bool printerMaintenance() override { return false; }

 private:
  void resource(const char* method, const char* job, const Dictionary& request) {
    // The job is set before the call is recorded, since recording wakes the test and runs its
    // callback, and either may ask for the current job straight away. For printerUpdateMDX the job
    // becomes "ZEPUtilityUpdateMDX", then the call is recorded with its request, then the start is
    // posted if announcements are on. The job name stays set afterwards until the test or another
    // resource call replaces it.
    control().setCurrentJob(job);
    operation(method, request);
  }
  // An operation that answers nothing; announced when the test asks for it.
  void operation(const char* method, const Dictionary& request) {
    // Recorded before the announcement, so an observer of the start status already finds the call
    // in calls(). The returned answer is ignored.
    control().record(method, request);
    // Read after record has run the test's callback, so a callback that turns announcements on
    // affects this same call. The post is made on the calling thread before the method returns,
    // with the method name as its message.
    if (control().announces()) control().postStatus(0, 0, method);
  }
};

}  // namespace

KELVO_PLUGIN_PRINCIPAL_CLASS(ScriptedPrinterControl, ZEPUtilityPrinterControl)
