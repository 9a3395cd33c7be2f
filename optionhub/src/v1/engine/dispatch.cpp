// The engine's main and Mac dispatch: gate, look-up, settings refresh, item
// operation, value delivery, write-back, the page format following a
// margin-type change, the print mode, the status number.
#include <exception>

#include "shared/item_calls.h"
#include "v1/engine/engine.h"

using optionhub::recordRaised;
using optionhub::StatusToken;
using optionhub::token;
using printmodel::Number;

bool ExtDDI::isItemSupported(std::uint64_t itemID) {
  const auto found = itemObjDict_.find(itemID);
  if (found == itemObjDict_.end()) return false;
  const auto& gate = found->second.gate;
  return !gate || gate(*zepPrintCapabilities_);
}

std::uint32_t ExtDDI::extDDIDeviceMode(std::uint32_t funcID, std::uint32_t itemID, void* pItem) {
  StatusToken status;
  std::exception_ptr unrecognised;
  try {
    status = runMainOperation(funcID, itemID, pItem);
  } catch (const optionhub::RaisedStatusToken& raised) {
    recordRaised(status, raised.token);
  } catch (const std::exception&) {
    recordRaised(status, token(optionhub::kRetBadParameter));
  } catch (...) {
    // A failure of a kind nobody here knows: the print mode is still
    // written, then it passes on (the exported function answers 3).
    unrecognised = std::current_exception();
  }
  writePrintModeFromQuality();
  if (unrecognised) std::rethrow_exception(unrecognised);
  return static_cast<std::uint32_t>(optionhub::statusOfToken(status));
}

StatusToken ExtDDI::runMainOperation(std::uint32_t funcID, std::uint32_t itemID, void* pItem) {
  if (funcID == QDM_FUNC_COLLECTIVE) {
    // No write-back follows a collective call.
    StatusToken status = collectiveItems(static_cast<const QDMITEMCOLLECTIVE*>(pItem));
    return status ? status : token(optionhub::kRetOK);
  }
  if (!isItemSupported(itemID)) return token(optionhub::kRetNotSupported);
  const auto item = mainItem(itemID);
  if (item == nullptr) return token(optionhub::kRetBadParameter);
  if (optionhub::codeUsesValueArea(funcID) && pItem == nullptr) {
    // Nothing to read from or write into: nothing is run. A set of the
    // custom paper without a record still drops the engine's custom paper.
    updateUserDefPaperInfo(nullptr, itemID);
    return token(optionhub::kRetBadParameter);
  }
  prepareItem(*item);
  updateZEPPrintSettings();
  StatusToken status;
  if (funcID == QDM_FUNC_SETITEM) {
    status = runSet(*item, itemID, pItem);
  } else {
    status = optionhub::runItemRead(*item, funcID, itemID, pItem, deliveredPaper_);
  }
  if (!status) setValuesToJobTicketAfterValidate();
  return status;
}

StatusToken ExtDDI::runSet(ExtDDIItemClass& item, std::uint32_t itemID, void* pItem) {
  const Number remembered = zepPrintSettings_->marginType();
  if (itemID == optionhub::kItemCustomPaperSize) {
    deliveredPaper_.paper.reset();
    if (updateUserDefPaperInfo(pItem, itemID)) item.setUserDefPaperInfo(userDefPaperInfo_);
  }
  StatusToken status;
  item.OnSetItem(Number(optionhub::readInt32(pItem)), &status);
  // Only a change of the margin type moves the page format (to the
  // bordered or borderless paper of the same size).
  const Number& margin = zepPrintSettings_->marginType();
  const bool changed = margin.isNull() != remembered.isNull() ||
                       (!margin.isNull() && margin.intValue() != remembered.intValue());
  if (!status && changed) {
    ddiIOTicket_->updatePageFormat(zepPrintSettings_->vqPaperSize(),
                                   margin.intValue() == optionhub::kMarginTypeBorderless, &status);
  }
  return status;
}

std::uint32_t ExtDDI::createPrintMode2FromPrintQuality() const {
  const auto map = zepPrintCapabilities_->threeMapPrintQuality();
  const auto& settings = zepPrintCapabilities_->printSettings();
  // The map has three entries; with fewer there is no print mode.
  if (!map || map->size() != 3 || settings == nullptr) return 0;
  return static_cast<std::uint32_t>(threePositionFor(map, settings->printQuality()));
}

void ExtDDI::writePrintModeFromQuality() {
  if (zepPrintCapabilities_->isPrintMode2CustomSupported()) return;
  const std::uint32_t mode = createPrintMode2FromPrintQuality();
  if (mode != 0) {
    ddiIOTicket_->writeVQPrintSettings(Number(mode), ddiIOTicket_->properPrintModeKey());
  }
}
