// The validation cascade: after one option changed, each option below it in
// the table's order is checked against the rows of a fresh mode set and
// replaced by the table's value when it is no longer available.
#include "v1/model/list_reading.h"
#include "v1/model/print_capabilities_ddi.h"
#include "v1/model/settings_access.h"

using namespace optionhub::v1;

namespace {

constexpr std::uint64_t kFirstUpdatedIDWithoutCascade = 9;

// A reset of quality and halftone to the table's defaults (change 2) holds
// only when the cartridge or the media type changed on the way; otherwise
// they are kept while allowed (1).
std::uint64_t resetRule(std::uint64_t change, bool cartridgeChanged, bool mediaChanged) {
  return change == 2 && !cartridgeChanged && !mediaChanged ? 1 : change;
}

}  // namespace

template <class Step>
void ZEPPrintCapabilities_ddi::observed(std::string_view name,
                                        std::optional<std::uint64_t> argument, Step step) {
  if (!cascadeObserver_) {
    step();
    return;
  }
  const ZEPPrintSettings_ddi before = *printSettings_;
  step();
  cascadeObserver_(name, argument, before, *printSettings_);
}

bool ZEPPrintCapabilities_ddi::validatePrintSettingsWithUpdatedID(std::uint64_t updatedID,
                                                                  std::uint64_t change) {
  if (!printSettings_ || updatedID >= kFirstUpdatedIDWithoutCascade) return false;
  bool cartridgeChanged = updatedID == 1;
  bool mediaChanged = updatedID == 3;
  const bool autoDuplex = isAutoDuplexSupported();

  if (updatedID == 0 &&
      comcomMODESET(comcomInfo_->tableFormatType < kFormatWithSpecialMode ? 20 : 46)) {
    observed("changeCartridge", std::nullopt, [&] { cartridgeChanged = changeCartridge(); });
  }
  if (updatedID <= 1 && comcomMODESET(20)) {
    observed("changeGrayscale", std::nullopt, [&] { changeGrayscale(); });
  }
  if (updatedID <= 2 && comcomMODESET(21)) {
    observed("changeMediaType", std::nullopt, [&] { mediaChanged = changeMediaType(); });
  }
  if (updatedID <= 3 && comcomMODESET(1)) {
    observed("changeMarginType", std::nullopt, [&] { changeMarginType(); });
  }
  if (updatedID <= 4 && comcomMODESET(35)) {
    const std::uint64_t quality = resetRule(change, cartridgeChanged, mediaChanged);
    observed("changePrintQuality", quality, [&] { changePrintQuality(quality); });
    observed("changeMediaSupply", std::nullopt, [&] { changeMediaSupply(); });
    if (pdeDuplexPrintingUIType().intValue() == 1) {
      observed("changeSysDuplexPrinting", std::nullopt, [&] { changeSysDuplexPrinting(); });
      if (autoDuplex) observed("changeStapleSide", std::nullopt, [&] { changeStapleSide(); });
    } else {
      observed("changeDuplexPrinting", std::nullopt, [&] { changeDuplexPrinting(); });
    }
    observed("changeVQPaperSize", std::nullopt, [&] { changeVQPaperSize(); });
  }
  if (updatedID <= 5 && comcomMODESET(3)) {
    const std::uint64_t halftone = resetRule(change, cartridgeChanged, mediaChanged);
    observed("changeHalfTone", halftone, [&] { changeHalfTone(halftone); });
    observed("changeSpecialInkUsageType", std::nullopt, [&] { changeSpecialInkUsageType(); });
  }
  return true;
}

// --- the change steps --------------------------------------------------------------------

bool ZEPPrintCapabilities_ddi::replaceWithTableValue(std::string_view key, std::int16_t objectID,
                                                     Setter setter) {
  const Number value = getCapabilityValueFromCMCM(key, objectID);
  if (value.isNull()) return false;
  ((*printSettings_).*setter)(value);
  return true;
}

// The usual test: a value that is not one of the key's choices is replaced;
// otherwise the row (object, value) decides: unavailable replaces, any other
// flag or no row at all keeps. compareAs is the value the row is looked up
// with when it differs from the setting's.
bool ZEPPrintCapabilities_ddi::replaceUnlessAvailable(std::string_view key, std::int16_t objectID,
                                                      Field field, Setter setter,
                                                      std::optional<std::int16_t> compareAs) {
  const Number& current = ((*printSettings_).*field)();
  if (!checkAvailableValue(key, current)) return replaceWithTableValue(key, objectID, setter);
  const tagQkQuery* row = findRow(objectID, compareAs.value_or(printmodel::shortValue(current)));
  if (row != nullptr && row->flag == kRowUnavailable) {
    return replaceWithTableValue(key, objectID, setter);
  }
  return false;
}

bool ZEPPrintCapabilities_ddi::changeCartridge() {
  return replaceUnlessAvailable("KLVQCartridge", 20, &ZEPPrintSettings_ddi::cartridge,
                                &ZEPPrintSettings_ddi::setCartridge);
}

bool ZEPPrintCapabilities_ddi::changeMediaType() {
  return replaceUnlessAvailable("KLVQMediaType", 1, &ZEPPrintSettings_ddi::mediaType,
                                &ZEPPrintSettings_ddi::setMediaType);
}

void ZEPPrintCapabilities_ddi::changeMarginType() {
  replaceUnlessAvailable("KLVQMarginType", 35, &ZEPPrintSettings_ddi::marginType,
                         &ZEPPrintSettings_ddi::setMarginType);
}

// With a choice of gray scale the check box decides it.
void ZEPPrintCapabilities_ddi::changeGrayscale() {
  const NumberList choices = getCapabilitiesListFromCMCM("KLVQGrayScale", 21);
  if (choices && choices->size() > 1) {
    printSettings_->setGrayScale(
        Number(shortOr(printSettings_->grayScaleChkBox(), 0) == 1 ? 1 : 0));
    return;
  }
  replaceUnlessAvailable("KLVQGrayScale", 21, &ZEPPrintSettings_ddi::grayScale,
                         &ZEPPrintSettings_ddi::setGrayScale);
}

// The paper gap only where the PPD does not fix it (default 10); the roll
// supplies are looked up as the roll, 7.
void ZEPPrintCapabilities_ddi::changeMediaSupply() {
  const Number gapDefault = zepPrintInfo_->defChoiceForKey("KLVQPaperGapCommand");
  if (gapDefault.isNull() || gapDefault.intValue() != 10) {
    replaceUnlessAvailable("KLVQPaperGapCommand", 39, &ZEPPrintSettings_ddi::paperGapCommand,
                           &ZEPPrintSettings_ddi::setPaperGapCommand);
  }
  replaceUnlessAvailable("KLVQMediaSupply", 5, &ZEPPrintSettings_ddi::mediaSupply,
                         &ZEPPrintSettings_ddi::setMediaSupply,
                         rollSupplyAsSeven(shortOr(printSettings_->mediaSupply(), 0)));
}

// Change 0 keeps an available quality but caps it at the table's preferred
// one (the first object-3 row flagged 4).
void ZEPPrintCapabilities_ddi::changePrintQuality(std::uint64_t change) {
  constexpr std::string_view kKey = "KLVQPrintQuality";
  const Number current = printSettings_->printQuality();
  if (!checkAvailableValue(kKey, current)) {
    replaceWithTableValue(kKey, 3, &ZEPPrintSettings_ddi::setPrintQuality);
    return;
  }
  if (change == 1) {
    replaceUnlessAvailable(kKey, 3, &ZEPPrintSettings_ddi::printQuality,
                           &ZEPPrintSettings_ddi::setPrintQuality);
  } else if (change == 2) {
    replaceWithTableValue(kKey, 3, &ZEPPrintSettings_ddi::setPrintQuality);
  } else if (change == 0) {
    const std::int16_t quality = printmodel::shortValue(current);
    const tagQkQuery* row = findRow(3, quality);
    if (row == nullptr) return;
    if (row->flag == kRowUnavailable) {
      replaceWithTableValue(kKey, 3, &ZEPPrintSettings_ddi::setPrintQuality);
      return;
    }
    const tagRVAL& query = comcomInfo_->query;
    for (int i = 0; i < query.wCount; ++i) {
      if (query.lpQK[i].channel != 3 || query.lpQK[i].flag != kRowPreferred) continue;
      if (quality > rowValue(query.lpQK[i])) {
        printSettings_->setPrintQuality(Number(rowValue(query.lpQK[i])));
      }
      break;
    }
  }
}

// The custom size 256 passes to the row test with the PPD's sizes; a size
// the table rules out is replaced from a fresh mode set of the margin type.
void ZEPPrintCapabilities_ddi::changeVQPaperSize() {
  const Number current = printSettings_->vqPaperSize();
  const bool custom = !current.isNull() && printmodel::shortValue(current) == 256;
  if (!custom && !checkAvailableValue("PageSize", current)) {
    replaceWithTableValue("PageSize", 10, &ZEPPrintSettings_ddi::setVQPaperSize);
    return;
  }
  const tagQkQuery* row = findRow(10, printmodel::shortValue(current));
  if (row == nullptr || row->flag != kRowUnavailable) return;
  if (comcomMODESET(35))
    replaceWithTableValue("PageSize", 10, &ZEPPrintSettings_ddi::setVQPaperSize);
}

// With a choice of duplex printing the check box decides it.
void ZEPPrintCapabilities_ddi::changeDuplexPrinting() {
  const NumberList choices = getCapabilitiesListFromCMCM("KLVQDuplexPrinting", 38);
  if (choices && choices->size() > 1) {
    printSettings_->setDuplexPrinting(
        Number(shortOr(printSettings_->autoDupPrintChkBox(), 0) == 1 ? 2 : 0));
    return;
  }
  replaceUnlessAvailable("KLVQDuplexPrinting", 38, &ZEPPrintSettings_ddi::duplexPrinting,
                         &ZEPPrintSettings_ddi::setDuplexPrinting);
}

// With a choice of duplex printing the system's duplex mode decides it.
void ZEPPrintCapabilities_ddi::changeSysDuplexPrinting() {
  const NumberList choices = getCapabilitiesListFromCMCM("KLVQDuplexPrinting", 38);
  if (choices && choices->size() > 1) {
    const Number sysDuplex = printSettings_->sysDuplex();
    if (!sysDuplex.isNull()) {
      printSettings_->setDuplexPrinting(Number(printmodel::shortValue(sysDuplex) == 1 ? 0 : 2));
    }
    return;
  }
  replaceUnlessAvailable("KLVQDuplexPrinting", 38, &ZEPPrintSettings_ddi::duplexPrinting,
                         &ZEPPrintSettings_ddi::setDuplexPrinting);
}

void ZEPPrintCapabilities_ddi::changeHalfTone(std::uint64_t change) {
  constexpr std::string_view kKey = "KLVQDitherPattern";
  if (change == 2 || !checkAvailableValue(kKey, printSettings_->halftone())) {
    replaceWithTableValue(kKey, 17, &ZEPPrintSettings_ddi::setHalftone);
    return;
  }
  replaceUnlessAvailable(kKey, 17, &ZEPPrintSettings_ddi::halftone,
                         &ZEPPrintSettings_ddi::setHalftone);
}

// The clear-coat area and clear-ink mode follow the first available
// object-77 row: 1 allows modes 1 and 2, 2 any mode but 0, anything else
// mode 0 only. A mode the row does not allow becomes area 1 with mode 1
// (mode 0 for the last kind of row).
void ZEPPrintCapabilities_ddi::changeSpecialInkUsageType() {
  if (!checkAvailableValue("KLVQClearCoatArea", printSettings_->clearCoatArea())) return;
  const tagRVAL& query = comcomInfo_->query;
  const tagQkQuery* row = nullptr;
  for (int i = 0; i < query.wCount && row == nullptr; ++i) {
    if (query.lpQK[i].channel == 77 && query.lpQK[i].flag == 1) row = &query.lpQK[i];
  }
  if (row == nullptr) return;
  const std::int16_t mode = shortOr(printSettings_->clearInkMode(), 0);
  bool keep = false;
  std::int16_t newMode = 1;
  switch (rowValue(*row)) {
    case 1:
      keep = mode == 1 || mode == 2;
      break;
    case 2:
      keep = mode != 0;
      break;
    default:
      keep = mode == 0;
      newMode = 0;
      break;
  }
  if (keep) return;
  printSettings_->setClearCoatArea(Number(1));
  printSettings_->setClearInkMode(Number(newMode));
}

// A staple side on the wrong edge for the system's duplex mode moves over;
// nothing changes for disc printing or borderless one-sided printing.
void ZEPPrintCapabilities_ddi::changeStapleSide() {
  if (!printSettings_) return;
  ZEPPrintSettings_ddi& settings = *printSettings_;
  if (shortOr(settings.mediaSupply(), 0) == 26) return;
  if (shortOr(settings.marginType(), 0) == 1 && shortOr(settings.duplexPrinting(), 0) == 0) {
    return;
  }
  const std::int16_t side = shortOr(settings.stapleSide(), 0);
  const std::int16_t sysDuplex = shortOr(settings.sysDuplex(), 0);
  if (sysDuplex == 2 && (side == 3 || side == 4)) settings.setStapleSide(Number(1));
  if (sysDuplex == 3 && (side == 1 || side == 2)) settings.setStapleSide(Number(3));
}
