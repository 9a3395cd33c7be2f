// The engine's own steps of the main dispatch (shared/engine_core.h runs
// it): the gate, the margin type remembered before an operation, the set
// with the page format following a margin-type change, and the print mode
// from the quality at the end of every call.
#include "shared/item_calls.h"
#include "v1/engine/engine.h"

using optionhub::StatusToken;
using optionhub::token;
using printmodel::Number;

bool ExtDDI::isItemSupported(std::uint64_t itemID) {
  const auto found = itemObjDict_.find(itemID);
  if (found == itemObjDict_.end()) return false;
  const auto& gate = found->second.gate;
  return !gate || gate(*zepPrintCapabilities_);
}

void ExtDDI::rememberBeforeOperation() { rememberedMarginType_ = zepPrintSettings_->marginType(); }

void ExtDDI::finishMainCall() {
  writePrintModeFromQuality();
  rememberedMarginType_ = {};
}

StatusToken ExtDDI::runSet(ExtDDIItemClass& item, std::uint32_t itemID, void* pItem) {
  if (itemID == optionhub::kItemCustomPaperSize) {
    deliveredPaper_.paper.reset();
    if (updateUserDefPaperInfo(pItem, itemID)) item.setUserDefPaperInfo(userDefPaperInfo_);
  }
  StatusToken status;
  item.OnSetItem(Number(optionhub::readInt32(pItem)), &status);
  // Only a change of the margin type moves the page format (to the
  // bordered or borderless paper of the same size).
  const Number& margin = zepPrintSettings_->marginType();
  const bool changed = margin.isNull() != rememberedMarginType_.isNull() ||
                       (!margin.isNull() && margin.intValue() != rememberedMarginType_.intValue());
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
