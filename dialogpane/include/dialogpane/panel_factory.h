// PDEPlugIn2: the dialog extension's principal class. For the print dialog
// it builds the model objects once (printer information, capability model,
// one current-settings store and one ticket for all panels) and creates the
// panels in a fixed order, each behind its gate; a panel whose initialiser
// answers nil is left out and the next is still tried.
//
//   order  panel                   gate
//   1      QualityMediaPDE2        always
//   2      FluorescenceSpot        fluorescent panel type supported
//   3      ColorOptionBPDE2        always
//   4      ClearPrintPDE2          special ink, and clear-coat area choice 3 offered
//   5      BorderlessPrintPDE2     borderless, and no page processing
//   6      DuplexMarginPDE2        (automatic duplex or staple), and no page processing
//   7      PaperDetailsPDE         paper details; or special ink without choice 3
//   8      PageProcessingPDE       page processing
//   9      AdditionalSettingsPDE   hard disk
//
// The panels of rows 2 to 9 belong to the colour, layout, paper and
// special-ink panels; until they are built their makers answer nil.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogpane/localized_string.h"
#include "platform/printdialog/pde_interface.h"
#include "printmodel/cups_ticket.h"
#include "printmodel/current_settings.h"
#include "printmodel/print_capabilities.h"

namespace dialogpane {

// The five arguments every panel's initialiser takes, and the dialog's
// opened PPD for the panels' texts (without it each panel opens ppdPath).
struct PanelArguments {
  std::shared_ptr<const platform::ZEPPDEPluginCallback> callback;
  std::shared_ptr<ZEPStoreSettings2> store;
  std::shared_ptr<ZEPCupsCommonTicket2> ticket;
  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities;
  const char* ppdPath = nullptr;  // lent for the call
  std::shared_ptr<PPDTextSource> ppdTexts = {};
};

// The text lookup of a panel made with these arguments.
std::shared_ptr<ZEPLocalizedString2> panelTexts(const PanelArguments& arguments,
                                                std::shared_ptr<const platform::Bundle> bundle,
                                                std::int16_t modelID);

// What the gates ask of the capability model.
struct PanelGateFacts {
  bool fluorescencePanelType = false;
  bool specialInk = false;
  bool clearCoatAreaChoice3 = false;
  bool borderless = false;
  bool pageProcessing = false;
  bool autoDuplex = false;
  bool staple = false;
  bool paperDetails = false;
  bool hdd = false;
  static PanelGateFacts of(const ZEPPrintCapabilities2& model);
};

struct PanelEntry {
  std::string className;
  std::function<bool(const PanelGateFacts&)> gate;
  // The panel, or null (nil).
  std::function<std::shared_ptr<platform::PDEPanel>(const PanelArguments&)> make;
};

// The nine rows of the table above.
std::vector<PanelEntry> standardPanelTable();

}  // namespace dialogpane

class PDEPlugIn2 final : public platform::PDEPlugIn {
 public:
  PDEPlugIn2() : table_(dialogpane::standardPanelTable()) {}
  bool initWithBundle(std::shared_ptr<const platform::Bundle>) override { return true; }
  std::optional<std::vector<std::shared_ptr<platform::PDEPanel>>> PDEPanelsForType(
      std::string_view type, std::shared_ptr<const platform::ZEPPDEPluginCallback> host) override;

  // The panels of the last call (the object owns them).
  const std::vector<std::shared_ptr<platform::PDEPanel>>& pdes() const { return pdes_; }
  // Replaces the panel table (tests give fake panel classes).
  void setPanelTable(std::vector<dialogpane::PanelEntry> table) { table_ = std::move(table); }

 private:
  std::vector<dialogpane::PanelEntry> table_;
  std::vector<std::shared_ptr<platform::PDEPanel>> pdes_;
};
