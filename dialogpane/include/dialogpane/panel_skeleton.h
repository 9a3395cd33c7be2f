// PanelSkeleton: what every panel of the colour, layout, paper and
// special-ink group shares. A panel only states its constants (title, kind,
// nib, help anchor) and its controls; the skeleton does the rest the same
// way for all of them:
//
//   - construction: a chain of the panel's own objects (converter, text
//     lookup, settings view, resource reader, warning catalogue, ticket
//     writer), each made only when the one before it exists; a missing link
//     answers nil and the panel factory leaves the panel out;
//   - the exchange between the job's ticket and the shared settings store
//     (willShow, shouldHide, save, restore, shouldPrint);
//   - the print dialog's three notifications, with the margin-type sync and
//     the media-supply reconciliation that keep the settings in step with
//     the chosen paper;
//   - removal from the notification centre at printWindowWillClose and at
//     destruction, so a later notification reaches nothing.
//
// Panels whose construction differs (the colour panel wraps its settings
// view and ticket writer around read-only ones) override makeSettingsAndTicket.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogpane/alert_catalogue.h"
#include "dialogpane/localized_string.h"
#include "dialogpane/panel_factory.h"
#include "dialogshell/resource.h"
#include "platform/printdialog/pde_interface.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/view.h"
#include "printmodel/current_settings.h"
#include "printmodel/print_capabilities.h"
#include "printmodel/ticket.h"
#include "printmodel/ticket_converter.h"
#include "suite/vendor.h"

namespace dialogpane {

// The per-panel constants of the skeleton.
struct PanelConstants {
  const char* className;
  // The word after ".vq.print.pde." in panelKind.
  const char* kindWord;
  // The panel title's number in the "KLVQPDETitle" table.
  std::int16_t titleNumber;
  // The panel's page in the web manual.
  const char* helpAnchor;
};

// The margin type and paper of the settings, as the chosen paper says
// (borderless paper names, and custom sizes that are borderless).
void synchronizeMarginType(ZEPTicket2& ticket, ZEPCurrentSettings2& settings,
                           ZEPPrintCapabilities2& model);
// On printers with roll output: moves the media supply to one that fits the
// paper (a cut-sheet supply for a cut-sheet size, the default otherwise).
void reconcileMediaSupply(ZEPTicket2& ticket, ZEPCurrentSettings2& settings,
                          ZEPPrintCapabilities2& model);

class PanelSkeleton : public platform::PDEPanel, public platform::ui::Responder {
 public:
  ~PanelSkeleton() override;

  // Makes a panel of class P over the dialog's shared objects; null when a
  // link of its construction is missing.
  template <class P>
  static std::shared_ptr<P> make(const PanelArguments& arguments) {
    std::shared_ptr<P> panel(new P());
    if (!panel->construct(arguments)) return nullptr;
    return panel;
  }

  std::string className() const override { return constants_.className; }

  // --- the print dialog's panel operations ----------------------------------------
  platform::ui::View* panelView() override;
  std::optional<std::string> panelName() override;
  std::string panelKind() override;
  void willShow() override;
  bool shouldHide() override;
  bool saveValuesAndReturnError() override;
  bool restoreValuesAndReturnError() override;
  void PPDOptionKeyValueDidChange(std::string_view, std::string_view) override {}
  void printWindowWillClose(bool willPrint) override;
  bool shouldPrint() override;
  bool shouldShowHelp() override;

  // --- the skeleton's own steps ---------------------------------------------------------
  // Only after the controls are set up: selectUIItems, then maskUIItems.
  virtual void updateUI();
  void initializeControls();
  void updateDestinationSheet();
  void updatePageFormatInfo();
  void updateDuplexSetting();
  // The page processing panel clamps its custom roll width in between.
  virtual void updateSettingsForNotification();

  bool controlsIsInited() const { return controlsIsInited_; }
  bool shouldDisablePDE() const { return shouldDisablePDE_; }
  const std::shared_ptr<ZEPCurrentSettings2>& currentSettings() const { return currentSettings_; }
  const std::shared_ptr<ZEPTicket2>& ticket() const { return ticket_; }
  const std::shared_ptr<ZEPPrintCapabilities2>& printCapabilities() const {
    return printCapabilities_;
  }
  // The text of a number of a table; empty when there is none.
  std::string text(std::string_view table, std::int16_t number) const;
  std::int16_t modelID() const;

 protected:
  explicit PanelSkeleton(PanelConstants constants) : constants_(constants) {}

  // The panel's nib and its root view (an outlet the nib fills).
  virtual std::string nibName() const = 0;
  virtual platform::ui::View* rootView() const = 0;
  // The panel's initialize... steps, run once before the layout step.
  virtual void initializePanelControls() = 0;
  virtual void adjustViewDirectionAndPlaceControls() {}
  // Runs once after the controls are marked set up.
  virtual void didInitializeControls() {}
  virtual void selectUIItems() = 0;
  virtual void maskUIItems() = 0;

  // The settings view and ticket writer over the shared store and ticket;
  // false when one of them cannot be made.
  virtual bool makeSettingsAndTicket(const PanelArguments& arguments);

  // The image resource name.tiff of the extension's bundle; null when missing.
  std::shared_ptr<platform::ui::Image> bundleImage(std::string_view name) const;
  // Adds option name -> choice name of key and the value to a summary, and
  // the name to its order, when both names exist.
  void addSummaryLine(platform::Dictionary& summary, platform::Array& order, std::string_view key,
                      const platform::Value& value) const;
  static void addSummaryLine(platform::Dictionary& summary, platform::Array& order,
                             const std::optional<std::string>& name,
                             const std::optional<std::string>& choice);
  // The stored value of a key as a signed 16-bit number (0 when unset).
  std::int16_t stored(std::string_view key) const;
  // Writes one control's value: into the ticket (stops when it refuses),
  // then the store; the ticket is rewritten and the controls refreshed.
  bool writeSetting(const platform::Value& value, std::string_view key);

  std::shared_ptr<const platform::ZEPPDEPluginCallback> pdePluginCallbackObject_;
  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
  std::shared_ptr<ZEPTicket2> ticket_;
  std::shared_ptr<ZEPLocalizedString2> localizedString_;
  std::optional<ZEPTicketConverter2> tkConverter_;
  std::optional<std::string> thePDEName_;
  std::shared_ptr<ZEPCurrentSettings2> currentSettings_;
  std::shared_ptr<ZEPResource2> resource_;
  std::shared_ptr<ZEPAlert2> alert_;
  std::shared_ptr<const platform::Bundle> bundle_;
  bool controlsIsInited_ = false;
  bool shouldDisablePDE_ = false;
  // The colour panel reads KLVQPDEEnable before the constructor's settings
  // exchange, the others after it.
  bool readsPDEEnableFirst_ = false;
  // The older colour panel observes none of the print dialog's notifications.
  bool observesNotifications_ = true;

 private:
  // The constructor chain; false when a link is missing.
  bool construct(const PanelArguments& arguments);
  void registerNotifications();

 protected:
  void readPDEEnable();

 private:
  PanelConstants constants_;
  // The nib's top-level objects (the root view among them), kept for the
  // panel's life.
  std::vector<std::shared_ptr<platform::ui::Object>> nibObjects_;
};

}  // namespace dialogpane
