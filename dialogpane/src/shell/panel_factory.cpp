// PDEPlugIn2: the model objects of one dialog and its panels, in order.
#include "dialogpane/panel_factory.h"

#include "clear_coat/clear_print_pde.h"
#include "dialogpane/additional_settings_pde.h"
#include "dialogpane/borderless_print_pde.h"
#include "dialogpane/color_option_pde.h"
#include "dialogpane/duplex_margin_pde.h"
#include "dialogpane/fluorescence_spot.h"
#include "dialogpane/page_processing_pde.h"
#include "dialogpane/paper_details_pde.h"
#include "dialogpane/quality_media_pde.h"
#include "picture_folders.h"
#include "platform/core/bundle.h"
#include "printcore_paths.h"
#include "printmodel/number.h"

namespace dialogpane {

// Asks the model once for what the gates need, so the gates in standardPanelTable() work on plain
// flags and can be tried without a model.
PanelGateFacts PanelGateFacts::of(const ZEPPrintCapabilities2& model) {
  PanelGateFacts facts;
  facts.fluorescencePanelType = model.isfluorescencePanelTypeSupported();
  facts.specialInk = model.isSpecialInkTypeSupported();
  // This flag decides which panel a special-ink model gets: ClearPrintPDE2 with choice 3,
  // PaperDetailsPDE without it.
  facts.clearCoatAreaChoice3 =
      printmodel::listContains(model.defValuesForKey("KLVQClearCoatArea"), 3);
  facts.borderless = model.isBorderlessSupported();
  facts.pageProcessing = model.isPageProcessingSupported();
  facts.autoDuplex = model.isAutoDuplexSupported();
  facts.staple = model.isStapleSupported();
  facts.paperDetails = model.isPaperDetailsSupported();
  facts.hdd = model.isHDDSupported();
  return facts;
}

// Makes a panel's text object. The source shared by the dialog's panels is preferred; the PPD path
// is used when there is none. A shared source of another model is set aside by initWithPDEBundle.
std::shared_ptr<ZEPLocalizedString2> panelTexts(const PanelArguments& arguments,
                                                std::shared_ptr<const platform::Bundle> bundle,
                                                std::int16_t modelID) {
  const auto printer = arguments.callback != nullptr ? arguments.callback->PMPrinter() : nullptr;
  // A missing callback, printer or ID ends up as an empty printer ID and does not stop the panel
  // from getting its texts.
  std::string printerID = printer != nullptr ? printer->printerID().value_or("") : std::string();
  if (arguments.ppdTexts != nullptr)
    return ZEPLocalizedString2::initWithPDEBundle(std::move(bundle), modelID, arguments.ppdTexts,
                                                  std::move(printerID));
  return ZEPLocalizedString2::initWithPDEBundle(std::move(bundle), modelID, arguments.ppdPath,
                                                std::move(printerID));
}

namespace {

// The panels' PPD texts: from the file the printer information just opened
// for its names when it was opened for the same model.
std::shared_ptr<PPDTextSource> panelTextSource(const std::string& ppdPath,
                                               std::shared_ptr<VQPPDTextFile> namesFile,
                                               std::int16_t namesModelID, std::int16_t modelID) {
  // A kept file belongs to the model it was opened for, since its lookup cache holds that model's
  // databases. With another model ID the PPD is opened again under the panels' own.
  if (namesFile != nullptr && namesModelID == modelID)
    return PPDTextSource::fromKeptFile(std::move(namesFile), modelID);
  return PPDTextSource::open(ppdPath.c_str(), modelID);
}

}  // namespace

std::vector<PanelEntry> standardPanelTable() {
  using F = const PanelGateFacts&;
  // Row order is the order of the panels handed to the host. Each row pairs a gate, which looks at
  // the facts alone, with a maker that runs only when the gate passes.
  return {
      PanelEntry{"QualityMediaPDE2", [](F) { return true; },
                 [](const PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                   return QualityMediaPDE2::initWithCallback(
                       a.callback, a.store, a.ticket, a.printCapabilities, a.ppdPath, a.ppdTexts);
                 }},
      PanelEntry{"FluorescenceSpot", [](F f) { return f.fluorescencePanelType; },
                 [](const PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                   return PanelSkeleton::make<FluorescenceSpot>(a);
                 }},
      PanelEntry{"ColorOptionBPDE2", [](F) { return true; },
                 [](const PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                   return PanelSkeleton::make<ColorOptionBPDE2>(a);
                 }},
      PanelEntry{"ClearPrintPDE2", [](F f) { return f.specialInk && f.clearCoatAreaChoice3; },
                 [](const PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                   // Special ink alone is not enough: without choice 3 the PaperDetailsPDE row
                   // takes the model over. A model with choice 3 that also supports paper details
                   // gets both panels.
                   return ClearPrintPDE2::initWithArguments(a);
                 }},
      PanelEntry{"BorderlessPrintPDE2", [](F f) { return f.borderless && !f.pageProcessing; },
                 [](const PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                   // Page processing shuts out this panel and DuplexMarginPDE2: a model with
                   // borderless, duplex and page processing gets PageProcessingPDE in place of the
                   // two.
                   return PanelSkeleton::make<BorderlessPrintPDE2>(a);
                 }},
      PanelEntry{"DuplexMarginPDE2",
                 [](F f) { return (f.autoDuplex || f.staple) && !f.pageProcessing; },
                 [](const PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                   // Stapling without automatic duplex is enough for this panel, as is duplex
                   // without stapling.
                   return PanelSkeleton::make<DuplexMarginPDE2>(a);
                 }},
      PanelEntry{"PaperDetailsPDE",
                 [](F f) { return f.paperDetails || (f.specialInk && !f.clearCoatAreaChoice3); },
                 [](const PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                   return PanelSkeleton::make<PaperDetailsPDE>(a);
                 }},
      PanelEntry{"PageProcessingPDE", [](F f) { return f.pageProcessing; },
                 [](const PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                   return PanelSkeleton::make<PageProcessingPDE>(a);
                 }},
      PanelEntry{"AdditionalSettingsPDE", [](F f) { return f.hdd; },
                 [](const PanelArguments& a) -> std::shared_ptr<platform::PDEPanel> {
                   return PanelSkeleton::make<AdditionalSettingsPDE>(a);
                 }},
  };
}

}  // namespace dialogpane

// Answers nullopt when a needed object is missing or no panel comes out, an empty list for another
// dialog type, and otherwise the panels in table order.
std::optional<std::vector<std::shared_ptr<platform::PDEPanel>>> PDEPlugIn2::PDEPanelsForType(
    std::string_view type, std::shared_ptr<const platform::ZEPPDEPluginCallback> host) {
  // Cleared before the first return, so that no outcome leaves the panels of an earlier dialog in
  // the list.
  pdes_.clear();
  // This raises the dialog count, which makes the next look at a picture folder take the waiting
  // events and check the folder again. It therefore has to come before any panel is made.
  dialogpane::pictures::noteDialogOpened();
  platform::Bundle::beginResourceCheckRound();
  if (type != platform::kPrintDialogTypeIdentifier) return pdes_;  // empty, not nil
  if (host == nullptr) return std::nullopt;
  auto printInfo = ZEPPrintInfo_LSfw2::initWithCallback(host);
  if (printInfo == nullptr) return std::nullopt;
  auto printer = host->PMPrinter();
  if (printer == nullptr || !printer->printerID()) return std::nullopt;
  // The panel arguments carry a bare pointer into this string, so it has to live until the last
  // panel is made; the pointer ends with this call.
  const std::optional<std::string> ppdPath = dialogpane::ppdPathOfPrinter(*printer->printerID());
  std::shared_ptr<ZEPPrintCapabilities2> model;
  std::shared_ptr<VQPPDTextFile> namesFile;
  // Without a path the model stays null, and the test further down ends the call.
  if (ppdPath) {
    // The panels' texts read the same file: it is localized once for both.
    printInfo->readNamesFromPPDFile(ppdPath->c_str());
    // Both the file and its model ID are fetched before printInfo is reset below; the shared
    // pointer keeps the file open for the panels' texts.
    namesFile = printInfo->namesFile();
    model = ZEPPrintCapabilities2::initWithZEPPrintInfo(printInfo, ppdPath->c_str());
  }
  const std::int16_t namesModelID = printInfo->namesModelID();
  printInfo.reset();  // the capability model keeps it
  // This also covers the path: a model exists only if ppdPath was set, so the dereferences below
  // need no test of their own.
  if (model == nullptr) return std::nullopt;
  // The settings are attached before the ticket and the gate facts use the model.
  model->setPrintSettings(std::make_shared<ZEPPrintSettings2>());

  // One capability model for the dialog: the ticket asks the same one as the
  // panels (it reads only the printer's fixed lists of it: roll output,
  // cut-sheet sizes, the default supply's custom-width limits, the default
  // page sizes), so the PPD is not parsed into a second one. The panels'
  // texts read the PPD opened once here.
  dialogpane::PanelArguments arguments{
      host,
      std::make_shared<ZEPStoreSettings2>(),
      ZEPCupsCommonTicket2::initWithCallback(host, model),
      model,
      ppdPath->c_str(),
      dialogpane::panelTextSource(*ppdPath, std::move(namesFile), namesModelID,
                                  printmodel::shortValue(model->modelID()))};
  // Taken once before the loop, so making one panel cannot change whether a later one passes its
  // gate.
  const dialogpane::PanelGateFacts facts = dialogpane::PanelGateFacts::of(*model);
  for (const auto& entry : table_) {
    if (!entry.gate(facts)) continue;
    // A maker may answer null even though its gate passed; that panel is left out and the others
    // go on.
    if (auto panel = entry.make(arguments)) pdes_.push_back(std::move(panel));
  }
  if (pdes_.empty()) return std::nullopt;
  // The caller gets a copy of the list, while pdes_ keeps the panels alive until the next call
  // clears it.
  return pdes_;
}
