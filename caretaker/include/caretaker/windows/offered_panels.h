// Which of the panels a printer's model list names the main window really
// offers on the queue's connection, and whether the printer supports PDR.
#pragma once

#include <string>
#include <vector>

namespace caretaker {

class VQPrinterInformation;
struct VQUtilityPrinterModel;

// What the panel rules ask of the connection.
struct PanelConnection {
  bool isSimplex = false;            // the model's zep_isSimplex
  bool isRemoteInteractive = false;  // a remote queue whose status can be read
  bool isRemote = false;
  bool hasDeveloperFolder = false;
  bool isPDRSupported = false;
  // The printer information supports "ZEPUtilityUpdateMediaSetting" and the
  // model has media updates available.
  bool supportsMediaUpdate = false;
  bool isMediaUpdateAvailable = false;
  // The printer information supports "ZEPUtilityCorrectMediaSetting".
  bool supportsCorrectMedia = false;
  // At least one test-print function is not hidden on simplex printers.
  bool hasTestPrintShownWhenSimplex = false;
};

// The panels, in their order, less those the connection cannot serve.
std::vector<std::string> offeredPanels(const std::vector<std::string>& panels,
                                       const PanelConnection& connection);

// The printer's PDR support: the PPD's "KLVQDEVPDRInfo" is 1 or 3.
bool zepIsPrinterPDRSupportJPUS(const VQPrinterInformation& information);

// The connection facts of a queue, read from its record and printer
// information (the developer folder and the PPD as they are now).
PanelConnection panelConnectionOf(const VQUtilityPrinterModel& model,
                                  const VQPrinterInformation& information);

// The supported panels of the printer information, as names.
std::vector<std::string> supportPanelNames(const VQPrinterInformation& information);

}  // namespace caretaker
