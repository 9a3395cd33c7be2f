/*
 * Narrows a printer's list of panel names to those that suit its connection. supportPanelNames
 * reads the names and panelConnectionOf gathers the facts about the model and the printer into one
 * PanelConnection. offeredPanels then decides from these two inputs alone, keeping the order of
 * the names, so its rules can be followed without a printer.
 */
#include "caretaker/windows/offered_panels.h"

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPrinterModel.h"

namespace caretaker {

std::vector<std::string> offeredPanels(const std::vector<std::string>& panels,
                                       const PanelConnection& c) {
  // The printer's status is readable unless it only listens (simplex) and is
  // not a remote queue that answers.
  const bool statusReadable = !c.isSimplex || c.isRemoteInteractive;
  std::vector<std::string> offered;
  for (const std::string& panel : panels) {
    bool kept = true;
    if (panel == "InkLevel" || panel == "BatteryLevel" || panel == "MediaInformation") {
      kept = statusReadable;
    } else if (panel == "TestPrint") {
      // A simplex printer keeps this panel if at least one of its test prints is not hidden for
      // simplex.
      kept = statusReadable || c.hasTestPrintShownWhenSimplex;
    } else if (panel == "ICCProfileDL") {
      kept = c.isPDRSupported;
    } else if (panel == "AccountSetting") {
      kept = !c.isRemote;
    } else if (panel == "MediaSetting") {
      // Any one of three reasons is enough: debug mode, an update that is both supported and
      // available, or a remote printer that supports the correction.
      kept = c.hasDeveloperFolder || (c.supportsMediaUpdate && c.isMediaUpdateAvailable) ||
             (c.isRemote && c.supportsCorrectMedia);
    }
    // "RemainingInkLevelSetting" and every other panel stay: the view
    // handles simplex printers itself.
    if (kept) offered.push_back(panel);
  }
  return offered;
}

bool zepIsPrinterPDRSupportJPUS(const VQPrinterInformation& information) {
  if (!information.ppdFilePath()) return false;
  const auto value =
      VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVPDRInfo", *information.ppdFilePath());
  // A missing value and any number other than 1 or 3 count as unsupported, so 2 gives false.
  return value && (*value == 1 || *value == 3);
}

// A missing list gives no names, and elements that are not strings are skipped.
std::vector<std::string> supportPanelNames(const VQPrinterInformation& information) {
  std::vector<std::string> names;
  if (const platform::Array* panels = information.supportPanels())
    for (const platform::Value& panel : *panels)
      if (const std::string* name = panel.asString()) names.push_back(*name);
  return names;
}

PanelConnection panelConnectionOf(const VQUtilityPrinterModel& model,
                                  const VQPrinterInformation& information) {
  PanelConnection c;
  c.isSimplex = model.zep_isSimplex;
  c.isRemote = information.isRemote();
  c.isRemoteInteractive = VQUtilityPPDManager::isRemoteInteractiveWithPrinterInformation(&information);
  c.hasDeveloperFolder = isSimulatDebugMode();
  c.isPDRSupported = zepIsPrinterPDRSupportJPUS(information);
  c.supportsMediaUpdate = information.isSupportMediaUpdateFunction("ZEPUtilityUpdateMediaSetting");
  c.isMediaUpdateAvailable = model.zep_isMediaUpdateAvailable;
  c.supportsCorrectMedia = information.isSupportMediaUpdateFunction("ZEPUtilityCorrectMediaSetting");
  // The flag starts from the struct's own default and is only ever raised here, so one shown
  // function is enough and later hidden ones do not undo it.
  if (const platform::Array* functions = information.testPrintSupportFunctions())
    for (const platform::Value& function : *functions)
      if (const std::string* name = function.asString();
          name && !information.testPrintIsHiddenWhenSimplexWithFunction(*name))
        c.hasTestPrintShownWhenSimplex = true;
  return c;
}

}  // namespace caretaker
