// ExtDDI2: the device-mode engine behind the exported functions. It holds
// the caller's print objects, builds the printer information, the job
// ticket, the capability model and the settings object, keeps the two item
// tables, and runs one function code on one item per call.
//
// Around every item operation it keeps three views of one job consistent:
// the job ticket (the caller's print settings and page format, which is the
// state that lasts between calls), the settings object (emptied and rebuilt
// from the ticket before every operation) and the capability model with its
// dependency cascade. Creation, the per-call refresh and the support tests
// are the engines' shared template (shared/engine_core.h) over the types and
// choices of ExtDDI2Traits; the synchronisation steps are settings_sync.cpp;
// the dispatch, the page-format follow-up after a set and the print-mode
// step are dispatch.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/ddi2_names.h"
#include "items/item_tables.h"
#include "printinfo/ext_paper_size.h"
#include "printinfo/print_info.h"
#include "shared/engine_core.h"
#include "shared/item_reads.h"
#include "shared/status_token.h"
#include "ticket/io_ticket.h"

class ExtDDI2;
struct ExtDDI2Traits {
  using PrintInfo = OptionhubPrintInfo_LSfw2;
  using Ticket = OptionhubCupsIOTicket2;
  using Capabilities = ZEPPrintCapabilities_ddi2;
  using Settings = ZEPPrintSettings_ddi2;
  using Paper = ZEPExtPaperSize2;
  using Item = ExtDDIItemClass2;
  using Start = ExtDDIStart2;
  using MainTable = optionhub2::MainItemTable;
  using MacTable = optionhub2::MacItemTable;

  // The capability model's accessors read the PPD the printer information
  // keeps open, and are rebuilt whenever it reopens it.
  static constexpr bool kRebuildsAccessors = true;
  static std::shared_ptr<Capabilities> makeCapabilities(const std::shared_ptr<PrintInfo>& info) {
    return Capabilities::initWithZEPPrintInfoAndOpenPPD(info, info->ppd());
  }
  static MainTable makeMainTable() { return optionhub2::makeMainItemTableForEngine(); }
  static MacTable makeMacTable() { return optionhub2::makeMacItemTableForEngine(); }
  // KLVQExtDDISwitch 1 and 2 allow the interface.
  static bool switchAllows(std::int16_t value) { return value == 1 || value == 2; }
};

class ExtDDI2 final : public optionhub::EngineCore<ExtDDI2, ExtDDI2Traits> {
 public:
  bool isItemSupported(std::uint64_t itemID);

  // --- settings synchronisation (settings_sync.cpp) -----------------------------
  void setToJobTicketForKey(std::string_view key);
  void setAllKeysToJobTicket();
  void changeTicketValueByConnectionType();
  void setValuesToZEPPrintSettings();
  bool validateZEPPrintSettings();
  void setValuesToJobTicketAfterValidate();
  void cleanZEPPrintSettings();
  void updateZEPPrintSettings();
  printmodel::Number monochromeTypeWithXAxis(std::int16_t x, std::int16_t y) const;
  // The settings' paper size in hundredths of a millimetre (a custom paper's
  // from the page format, as doubles, unrounded); NO when it cannot be had.
  bool paperSize(double* width, double* height) const;

  // --- operations that serve the dispatch ----------------------------------------
  // The print mode (1 to 3, or 0 for none) of the three-position quality
  // control for the settings' print quality.
  std::int32_t createPrintMode2FromPrintQuality() const;
  void updatePageFormatForCustomPaperWithBorderlessInfo(bool isBorderless,
                                                        optionhub::StatusToken* error);
  // Points to hundredths of a millimetre (trunc(x x 2540) / 72 in integers)
  // and back (x x 72 / 2540.0).
  static std::int64_t ToMetric(double points);
  static double ToPoint(double hundredthsOfMillimetre);

 private:
  friend class optionhub::EngineCore<ExtDDI2, ExtDDI2Traits>;
  ExtDDI2() = default;
  // Before an operation of the main dispatch: what a set may change.
  void rememberBeforeOperation();
  // At the end of every main call: the print mode from the quality.
  void finishMainCall();
  // A set (code 3) and the page-format follow-up after it.
  optionhub::StatusToken runSet(ExtDDIItemClass2& item, std::uint32_t itemID, void* pItem);
  void followPageFormat(optionhub::StatusToken* error);
  // Step 9: the print mode derived from the print quality.
  void writePrintModeFromQuality();
  // Whether the ticket's paper and the settings' margin type disagree, and
  // the margin type that fixes them (settings_sync.cpp).
  std::optional<std::int16_t> marginTypeForPageFormat() const;
  void writeBlackAdjustment();
  void writeRollChecks();
  void resetMonochromeKeys();

  // Remembered by the dispatch before an operation (step 6).
  printmodel::Number rememberedMarginType_;
  printmodel::Number rememberedOutputType_;
};
