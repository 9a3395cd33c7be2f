// What both device-mode engines hold and do alike, over a library's classes
// (Traits names them: PrintInfo, Ticket, Capabilities, Settings, Paper,
// Item, Start, MainTable, MacTable; and says what differs between the
// libraries: makeCapabilities, makeMainTable, makeMacTable, switchAllows,
// kRebuildsAccessors): the caller's print objects, each retained for the
// engine's life; the printer information, job ticket, capability model and
// settings object; the two item tables; the custom paper of item 119 and
// the one a get of it delivered. Its operations are those the libraries'
// engines share: creation, the per-call refresh and the support tests; the
// table look-ups and the item preparation, the collective and the Mac
// calls, the dialog's enable flag, the print-mode key and the custom paper
// of a set.
//
// Derived is the library's engine (ExtDDI2, ExtDDI), which keeps its own
// synchronisation steps and gate, and gives the main dispatch its steps:
// isItemSupported, updateZEPPrintSettings, rememberBeforeOperation, runSet,
// setValuesToJobTicketAfterValidate and finishMainCall; and the
// synchronisation its steps: setAllKeysToJobTicket,
// changeTicketValueByConnectionType, setValuesToZEPPrintSettings,
// validateZEPPrintSettings and cleanZEPPrintSettings (each may be private
// with this class a friend).
//
// One engine per process, made by the controller from the first call's
// print objects and never released in practice. It takes no lock: the
// exported functions let one call at a time reach it (shared/exports.h).
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "printmodel/number.h"
#include "shared/collective.h"
#include "shared/enable_pde.h"
#include "shared/item_calls.h"
#include "shared/item_constants.h"
#include "shared/item_helpers.h"

namespace optionhub {

template <class Derived, class Traits>
class EngineCore {
 public:
  using Item = typename Traits::Item;
  using Paper = typename Traits::Paper;

  EngineCore(const EngineCore&) = delete;
  EngineCore& operator=(const EngineCore&) = delete;

  // --- creation, refresh, support tests ------------------------------------------
  // The engine, or null when any piece cannot be made or synchronised (each
  // print object may be null; a null session means no printer information,
  // so no engine). It keeps the caller's objects for the life of the
  // process.
  static std::unique_ptr<Derived> initWithPMPrintSession(PMPrintSession session,
                                                         PMPageFormat pageFormat,
                                                         PMPrintSettings printSettings) {
    try {
      std::unique_ptr<Derived> engine(new Derived());
      engine->keepPrintObjects(session, pageFormat, printSettings);
      if (!engine->initAttributes()) return nullptr;
      engine->allocMemItemObj();
      engine->allocMemItemObjMac();
      return engine;
    } catch (...) {
      return nullptr;
    }
  }
  // Refreshes the engine from the stored print objects before a call: the
  // printer information follows the session's current printer and reopens
  // its PPD only when it changed; the ticket gets its defaults and is
  // validated again. 0, or 3 when the queue is gone, its PPD no longer
  // opens, or (where the model builds accessors from the PPD) they cannot
  // be rebuilt for a reopened PPD.
  std::int32_t extDDIUpdateFromPMPrintSession() {
    try {
      derived().cleanZEPPrintSettings();
      zepPrintCapabilities_->updatePrintCapabilities();
      if (ddiPrintInfo_->ppd() == nullptr) {
        // Nothing to answer from: the call fails rather than answer from
        // the old PPD.
        accessorsReady_ = false;
        return kRefreshFailed;
      }
      if constexpr (Traits::kRebuildsAccessors) {
        // An unchanged PPD keeps its accessors (rebuilding them costs more
        // than a call); a reopened one, or a failed last build, builds them.
        if (!accessorsReady_ || ddiPrintInfo_->ppdOpenings() != accessorsBuiltFor_) {
          accessorsReady_ = zepPrintCapabilities_->updateCommonAccessor(ddiPrintInfo_->ppd());
          accessorsBuiltFor_ = ddiPrintInfo_->ppdOpenings();
          if (!accessorsReady_) return kRefreshFailed;
        }
      }
      synchronise(false);
      return kRefreshOK;
    } catch (...) {
      return kRefreshFailed;
    }
  }
  // YES when the PPD has no KLVQExtDDISwitch default or the library allows
  // its value.
  bool extDDIDeviceModeIsSupported() {
    try {
      if (zepPrintCapabilities_ == nullptr) return false;
      const printmodel::Number value = extDDISwitch();
      return value.isNull() || Traits::switchAllows(printmodel::shortValue(value));
    } catch (...) {
      return false;
    }
  }

  // Builds and drops the two item tables (built once at creation).
  void allocMemItemObj() { itemObjDict_ = Traits::makeMainTable(); }
  void allocMemItemObjMac() { itemObjDictMac_ = Traits::makeMacTable(); }
  void deallocMemItemObj() { itemObjDict_.clear(); }
  void deallocMemItemObjMac() { itemObjDictMac_.clear(); }

  // --- the item tables and collective calls (what runCollective asks) ---------------
  bool hasMainTable() const { return !itemObjDict_.empty(); }
  std::shared_ptr<Item> mainItem(std::uint64_t itemID) const {
    const auto found = itemObjDict_.find(itemID);
    return found != itemObjDict_.end() ? found->second.item : nullptr;
  }
  // Hands the item the capability model and the job ticket.
  void prepareItem(Item& item) {
    item.setPrintCapabilities(zepPrintCapabilities_);
    item.setDDIIOTicket(ddiIOTicket_);
  }
  DeliveredPaper<Paper>& deliveredPaper() { return deliveredPaper_; }
  StatusToken collectiveItems(const QDMITEMCOLLECTIVE* record) {
    return runCollective<typename Traits::Start>(static_cast<Derived&>(*this), record);
  }

  // The main dispatch: the status number. A collective call runs its
  // pairs; otherwise the gate, the item, the value area, then the item gets
  // the model and the ticket, the settings are read from the ticket, the
  // engine remembers what a set may change, and the operation runs; without
  // a status the settings are written back. On every path the engine
  // finishes the call (the print mode from the quality). A failure raised
  // inside ends the operation with its token (one already recorded stands),
  // any other known failure with "bad parameter"; an unknown one passes on
  // after the finish (the exported function answers 3).
  std::uint32_t extDDIDeviceMode(std::uint32_t funcID, std::uint32_t itemID, void* pItem) {
    StatusToken status;
    std::exception_ptr unrecognised;
    try {
      status = runMainOperation(funcID, itemID, pItem);
    } catch (const RaisedStatusToken& raised) {
      recordRaised(status, raised.token);
    } catch (const std::exception&) {
      recordRaised(status, token(kRetBadParameter));
    } catch (...) {
      unrecognised = std::current_exception();
    }
    derived().finishMainCall();
    if (unrecognised) std::rethrow_exception(unrecognised);
    return static_cast<std::uint32_t>(statusOfToken(status));
  }

  // The Mac dispatch: no gate, no settings refresh, no write-back, no print
  // mode, no page-format follow-up.
  std::uint32_t extDDIDeviceModeMac(std::uint32_t funcID, std::uint32_t itemID, void* pItem) {
    return runMacCall(
        itemObjDictMac_, [this](Item& item) { prepareItem(item); }, funcID, itemID, pItem,
        deliveredPaper_);
  }
  // Writes KLVQPDEEnable = flag into the job's print settings (and into the
  // other settings when given); 0, or 3 for a flag other than 0 and 1.
  std::int32_t extDDIDeviceModeEnablePDE(PMPrintSettings otherSettings, std::uint32_t flag) {
    return writeEnablePDE(*ddiIOTicket_, zepPrintingObj_.printSettings, otherSettings, flag);
  }
  // The support test for an application type: the engine's own support
  // test, type 1, and the PPD's KLVQExtDDISupportAppType choices holding 1.
  bool extDDIDeviceModeIsSupportedEx(const platform::Value& appType) {
    try {
      if (!extDDIDeviceModeIsSupported()) return false;
      if (appType.intValue() != 1) return false;
      return listHolds(zepPrintCapabilities_->defValuesForKey("KLVQExtDDISupportAppType"), 1);
    } catch (...) {
      return false;
    }
  }
  // The print mode is kept under KLVQPrintMode2 when the PPD has a default
  // for it, else under KLVQPrintMode.
  void updateProperPrintModeKey() {
    const bool hasPrintMode2 = !zepPrintCapabilities_->defValueForKey("KLVQPrintMode2").isNull();
    ddiIOTicket_->setProperPrintModeKey(hasPrintMode2 ? "KLVQPrintMode2" : "KLVQPrintMode");
  }
  // For item 119 only: drops the custom paper and, with a usable record,
  // makes a new one from it (YES); NO for other items and a null record.
  bool updateUserDefPaperInfo(const void* pItem, std::uint32_t itemID) {
    if (itemID != kItemCustomPaperSize) return false;
    userDefPaperInfo_ = customPaperFromRecord<Paper>(pItem);
    return userDefPaperInfo_ != nullptr;
  }

  // The pieces, for tests and the items.
  const std::shared_ptr<typename Traits::PrintInfo>& printInfo() const { return ddiPrintInfo_; }
  const std::shared_ptr<typename Traits::Ticket>& ticket() const { return ddiIOTicket_; }
  const std::shared_ptr<typename Traits::Capabilities>& capabilities() const {
    return zepPrintCapabilities_;
  }
  const std::shared_ptr<typename Traits::Settings>& settings() const { return zepPrintSettings_; }
  const std::shared_ptr<Paper>& userDefPaperInfo() const { return userDefPaperInfo_; }

 protected:
  EngineCore() = default;

  Derived& derived() { return static_cast<Derived&>(*this); }

  StatusToken runMainOperation(std::uint32_t funcID, std::uint32_t itemID, void* pItem) {
    if (funcID == QDM_FUNC_COLLECTIVE) {
      // No write-back follows a collective call.
      StatusToken status = collectiveItems(static_cast<const QDMITEMCOLLECTIVE*>(pItem));
      return status ? status : token(kRetOK);
    }
    if (!derived().isItemSupported(itemID)) return token(kRetNotSupported);
    const auto item = mainItem(itemID);
    if (item == nullptr) return token(kRetBadParameter);
    if (codeUsesValueArea(funcID) && pItem == nullptr) {
      // Nothing to read from or write into: nothing is run. A set of the
      // custom paper without a record still drops the engine's custom paper.
      updateUserDefPaperInfo(nullptr, itemID);
      return token(kRetBadParameter);
    }
    prepareItem(*item);
    derived().updateZEPPrintSettings();
    derived().rememberBeforeOperation();
    StatusToken status;
    if (funcID == QDM_FUNC_SETITEM) {
      status = derived().runSet(*item, itemID, pItem);
    } else {
      status = runItemRead(*item, funcID, itemID, pItem, deliveredPaper_);
    }
    if (!status) derived().setValuesToJobTicketAfterValidate();
    return status;
  }
  // The items and the model go before the printer information they ask,
  // the print objects last.
  ~EngineCore() {
    itemObjDict_.clear();
    itemObjDictMac_.clear();
    ddiIOTicket_.reset();
    zepPrintCapabilities_.reset();
    ddiPrintInfo_.reset();
    zepPrintSettings_.reset();
    userDefPaperInfo_.reset();
    deliveredPaper_.paper.reset();
    PMRelease(zepPrintingObj_.session);
    PMRelease(zepPrintingObj_.pageFormat);
    PMRelease(zepPrintingObj_.printSettings);
  }

  // The printer information, the ticket, the capability model (its
  // accessors built for the PPD now open) and an empty settings object,
  // then the first synchronisation; NO when a piece cannot be made.
  bool initAttributes() {
    ddiPrintInfo_ = Traits::PrintInfo::initWithPMPrintSession(zepPrintingObj_.session);
    if (ddiPrintInfo_ == nullptr) return false;
    ddiIOTicket_ = Traits::Ticket::initWithZEPPrintingObjects(&zepPrintingObj_);
    if (ddiIOTicket_ == nullptr) return false;
    zepPrintCapabilities_ = Traits::makeCapabilities(ddiPrintInfo_);
    if (zepPrintCapabilities_ == nullptr) return false;
    accessorsBuiltFor_ = ddiPrintInfo_->ppdOpenings();
    accessorsReady_ = true;
    zepPrintSettings_ = std::make_shared<typename Traits::Settings>();
    synchronise(true);
    return true;
  }
  // Defaults into the ticket, the ticket into the settings, validation and
  // the write-back; the connection's adjustment happens once, when the
  // engine is made.
  void synchronise(bool atCreation) {
    updateProperPrintModeKey();
    derived().setAllKeysToJobTicket();
    if (atCreation) derived().changeTicketValueByConnectionType();
    derived().setValuesToZEPPrintSettings();
    if (derived().validateZEPPrintSettings()) derived().setValuesToJobTicketAfterValidate();
  }

  // Retains the caller's objects (each may be null) for the engine's life.
  void keepPrintObjects(PMPrintSession session, PMPageFormat pageFormat,
                        PMPrintSettings printSettings) {
    for (PMObject object : {PMObject(session), PMObject(pageFormat), PMObject(printSettings)}) {
      PMRetain(object);
    }
    zepPrintingObj_ = ZEPPrintingObjects{session, pageFormat, printSettings};
  }
  // Releases the printer information, the ticket and the capability model.
  void cleanAttributes() {
    ddiIOTicket_.reset();
    zepPrintCapabilities_.reset();
    ddiPrintInfo_.reset();
  }
  // The PPD default of KLVQExtDDISwitch, none without a model or default.
  printmodel::Number extDDISwitch() const {
    if (zepPrintCapabilities_ == nullptr) return {};
    return zepPrintCapabilities_->defValueForKey("KLVQExtDDISwitch");
  }

  ZEPPrintingObjects zepPrintingObj_;
  std::shared_ptr<typename Traits::PrintInfo> ddiPrintInfo_;
  std::shared_ptr<typename Traits::Ticket> ddiIOTicket_;
  std::shared_ptr<typename Traits::Capabilities> zepPrintCapabilities_;
  std::shared_ptr<typename Traits::Settings> zepPrintSettings_;
  std::shared_ptr<Paper> userDefPaperInfo_;
  typename Traits::MainTable itemObjDict_;
  typename Traits::MacTable itemObjDictMac_;
  // The custom paper the last get of item 119 delivered: the caller's record
  // points into it until the next get or set of item 119.
  DeliveredPaper<Paper> deliveredPaper_;

 private:
  static constexpr std::int32_t kRefreshOK = 0;
  static constexpr std::int32_t kRefreshFailed = 3;

  // The printer information's PPD openings the accessors were built for,
  // and whether that build worked (Traits::kRebuildsAccessors).
  std::uint64_t accessorsBuiltFor_ = 0;
  bool accessorsReady_ = false;
};

}  // namespace optionhub
