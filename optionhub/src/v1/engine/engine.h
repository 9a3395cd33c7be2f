// ExtDDI: the older interface's device-mode engine behind the exported
// functions. It holds the caller's print objects, builds the printer
// information, the job ticket, the capability model over the command tables
// and the settings object, keeps the two item tables (61 main items behind
// their support tests, 2 Mac items), and runs one function code on one item
// per call.
//
// Around every item operation it keeps three views of one job consistent:
// the job ticket (the caller's print settings and page format, what lasts
// between calls), the settings object (emptied and read from the ticket
// before every operation) and the capability model with its cascade. The
// settings object is the model's own: the engine hands it over and takes
// the model's back, so items and engine see one object.
//
// Creation, the per-call refresh, the support tests and the dialog's enable
// flag are the engines' shared template (shared/engine_core.h) over the
// types and choices of ExtDDITraits. Files: settings_sync.cpp (defaults,
// connection adjustment, ticket to settings and back, validation),
// dispatch.cpp (the dispatchers, the page-format follow-up, the print
// mode).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "shared/engine_core.h"
#include "shared/item_reads.h"
#include "shared/status_token.h"
#include "v1/items/item_tables.h"
#include "v1/model/print_capabilities_ddi.h"
#include "v1/printinfo/ext_paper_size.h"
#include "v1/printinfo/print_info.h"
#include "v1/ticket/io_ticket.h"

class ExtDDI;
struct ExtDDITraits {
  using PrintInfo = OptionhubPrintInfo_LSfw;
  using Ticket = OptionhubCupsIOTicket;
  using Capabilities = ZEPPrintCapabilities_ddi;
  using Settings = ZEPPrintSettings_ddi;
  using Paper = ZEPExtPaperSize;
  using Item = ExtDDIItemClass;
  using Start = ExtDDIStart;
  using MainTable = optionhub1::MainItemTable;
  using MacTable = optionhub1::MacItemTable;

  // The capability model reads the command tables through its own context,
  // which follows the printer information; it builds no accessors.
  static constexpr bool kRebuildsAccessors = false;
  static std::shared_ptr<Capabilities> makeCapabilities(const std::shared_ptr<PrintInfo>& info) {
    return Capabilities::initWithZEPPrintInfo(info);
  }
  static MainTable makeMainTable() { return optionhub1::makeMainItemTable(); }
  static MacTable makeMacTable() { return optionhub1::makeMacItemTable(); }
  // Only KLVQExtDDISwitch 1 allows the older interface.
  static bool switchAllows(std::int16_t value) { return value == 1; }
};

class ExtDDI final : public optionhub::EngineCore<ExtDDI, ExtDDITraits> {
 public:
  // --- the gate ----------------------------------------------------------------------
  bool isItemSupported(std::uint64_t itemID);

  // --- settings synchronisation (settings_sync.cpp) ------------------------------------
  void setToJobTicketForKey(std::string_view key);
  void setAllKeysToJobTicket();
  void changeTicketValueByConnectionType();
  void setValuesToZEPPrintSettings();
  bool validateZEPPrintSettings();
  void setValuesToJobTicketAfterValidate();
  void cleanZEPPrintSettings();
  void updateZEPPrintSettings();

  // --- operations that serve the dispatch ---------------------------------------------
  // The print mode (1 to 3, or 0 for none) of the settings' print quality.
  std::uint32_t createPrintMode2FromPrintQuality() const;

 private:
  friend class optionhub::EngineCore<ExtDDI, ExtDDITraits>;
  ExtDDI() = default;
  // Before an operation of the main dispatch: what a set may change.
  void rememberBeforeOperation();
  // At the end of every main call: the print mode from the quality.
  void finishMainCall();
  // The settings object handed to the model, and the model's copy taken back.
  void shareSettingsWithModel();
  // Runs the cascade for an updated ID with the change ID of the model's
  // change-setting type; NO when the type is unknown.
  bool runCascade(std::uint64_t updatedID);
  optionhub::StatusToken runSet(ExtDDIItemClass& item, std::uint32_t itemID, void* pItem);
  void writePrintModeFromQuality();

  // The settings' margin type before the operation: a set that changes it
  // moves the page format.
  printmodel::Number rememberedMarginType_;
};
