// Settings synchronisation: the job ticket filled with defaults, adjusted
// for the connection, copied into the settings object, validated through
// the capability model's cascade and written back with the job options
// derived from it.
#include <array>
#include <cctype>

#include "platform/printing/dialog_printer.h"
#include "printercore/settings.h"
#include "printercore/utils.h"
#include "shared/connection_adjustment.h"
#include "shared/item_constants.h"
#include "shared/settings_fields.h"
#include "shared/ticket_defaults.h"
#include "v1/engine/engine.h"

using printmodel::Number;

namespace {

// The fields moved between the ticket and the settings.
const auto& kMovedFields = optionhub::movedSettingsFields<ZEPPrintSettings_ddi>();

}  // namespace

// A value handed out here is the shared default if there is one, else the capability model's own.
// When the result is null nothing is written, so the key stays empty and a later read of it still
// answers null.
void ExtDDI::setToJobTicketForKey(std::string_view key) {
  // Defaults only where the caller's job has no value: its own values stay.
  if (!ddiIOTicket_->readVQPrintSettingsForKey(key).isNull()) return;
  const auto special = optionhub::sharedDefaultForKey(*zepPrintCapabilities_, key);
  const Number value = special ? *special : zepPrintCapabilities_->defValueForKey(key);
  if (!value.isNull()) ddiIOTicket_->writeVQPrintSettings(value, key);
}

// The shared helper picks the keys and passes them to setToJobTicketForKey, so the values the job
// already holds survive.
void ExtDDI::setAllKeysToJobTicket() {
  optionhub::setSharedKeysToJobTicket(*zepPrintCapabilities_, ddiIOTicket_->properPrintModeKey(),
                                      [this](std::string_view key) { setToJobTicketForKey(key); });
}

void ExtDDI::changeTicketValueByConnectionType() {
  optionhub::changeTicketValueByConnectionType(*zepPrintCapabilities_, *ddiPrintInfo_,
                                               *ddiIOTicket_);
}

void ExtDDI::setValuesToZEPPrintSettings() {
  optionhub::setTicketValuesToSettings(*zepPrintCapabilities_, *ddiIOTicket_, *zepPrintSettings_);
}

// Gives the settings to the model and takes back the object the model then reports, so that what
// the cascade changes there is what zepPrintSettings_ shows afterwards. It has to run before
// runCascade.
void ExtDDI::shareSettingsWithModel() {
  zepPrintCapabilities_->setPrintSettings(zepPrintSettings_);
  zepPrintSettings_ = zepPrintCapabilities_->printSettings();
}

// Passes change 2 when the model's setting type is 1 and change 1 for other types. Without a
// setting type nothing is validated and the answer is false.
bool ExtDDI::runCascade(std::uint64_t updatedID) {
  const Number type = zepPrintCapabilities_->changeSettingType();
  if (type.isNull()) return false;
  return zepPrintCapabilities_->validatePrintSettingsWithUpdatedID(updatedID, is(type, 1) ? 2 : 1);
}

bool ExtDDI::validateZEPPrintSettings() {
  shareSettingsWithModel();
  // This answer counts only when the margin type already fits the paper; otherwise the second
  // run's answer replaces it.
  const bool validated = runCascade(0);
  // The margin type follows a page format whose paper is (or is not)
  // borderless, and the cascade runs again for it.
  const bool borderlessPaper = ddiIOTicket_->isBorderlessPaperSize();
  // Read after the first run, because the cascade may have changed the margin type.
  const Number& margin = zepPrintSettings_->marginType();
  if ((borderlessPaper && is(margin, 0)) ||
      (!borderlessPaper && is(margin, optionhub::kMarginTypeBorderless))) {
    // On borderless paper a margin type of 0 becomes 1; on other paper the borderless type goes
    // back to 0. Other margin types are left alone.
    zepPrintSettings_->setMarginType(Number(borderlessPaper ? 1 : 0));
    return runCascade(4);
  }
  return validated;
}

void ExtDDI::setValuesToJobTicketAfterValidate() {
  ZEPPrintCapabilities_ddi& caps = *zepPrintCapabilities_;
  const ZEPPrintSettings_ddi& settings = *zepPrintSettings_;
  for (const auto& field : kMovedFields) {
    ddiIOTicket_->writeVQPrintSettings((settings.*field.get)(), field.key);
  }
  // The factor depends on both paper name and extension amount. If one is missing, or the model
  // has no factor for them, the ticket keeps the factor it had.
  if (is(settings.marginType(), optionhub::kMarginTypeBorderless)) {
    const Number amount = ddiIOTicket_->readVQPrintSettingsForKey("KLVQAmountOfExtension");
    const auto paperName = ddiIOTicket_->paperName();
    if (!amount.isNull() && paperName) {
      const Number factor = caps.borderlessFactor(*paperName, amount.intValue());
      if (!factor.isNull()) ddiIOTicket_->writeNonVQ_CupsBorderlessScalingFactor(factor);
    }
  } else {
    // Factor 1 replaces one left in the job by an earlier borderless setting.
    ddiIOTicket_->writeNonVQ_CupsBorderlessScalingFactor(Number(1));
  }
  const Number staple = ddiIOTicket_->readVQPrintSettingsForKey("KLVQStapleSide");
  // Staple sides 1 and 2 lead to duplex value 2 and other sides to 3: with duplex on, side 1
  // writes 2 and side 4 writes 3.
  const bool longEdge = is(staple, 1) || is(staple, 2);
  // UI type 1 keeps duplex in the print system's own setting, other types in the KLVQ keys.
  // updateZEPPrintSettings reads from the same places, so both must change together.
  if (is(caps.pdeDuplexPrintingUIType(), 1)) {
    if (is(settings.duplexPrinting(), kDuplexOn)) {
      if (!staple.isNull()) ddiIOTicket_->writeNonVQ_PMSetDuplex(Number(longEdge ? 2 : 3));
    } else {
      ddiIOTicket_->writeNonVQ_PMSetDuplex(Number(1));
    }
  } else {
    ddiIOTicket_->writeVQPrintSettings(settings.duplexPrinting(), "KLVQDuplexPrinting");
    ddiIOTicket_->writeVQPrintSettings(settings.autoDupPrintChkBox(), "KLVQAutoDuplexCheckBox");
    if (is(settings.duplexPrinting(), kDuplexOn) && !staple.isNull()) {
      ddiIOTicket_->writeVQPrintSettings(Number(longEdge ? 2 : 3), "KLVQDuplex");
    }
  }
  ddiIOTicket_->writeNonVQ_CupsResolutionH(caps.resolutionH(), caps.resolutionV());
}

// The assignment overwrites the object in place and does not replace the pointer, so every holder
// of the same object sees the cleared fields.
void ExtDDI::cleanZEPPrintSettings() {
  // Every field but the staple side.
  const Number staple = zepPrintSettings_->stapleSide();
  *zepPrintSettings_ = ZEPPrintSettings_ddi();
  zepPrintSettings_->setStapleSide(staple);
}

void ExtDDI::updateZEPPrintSettings() {
  ZEPPrintCapabilities_ddi& caps = *zepPrintCapabilities_;
  // Bound before shareSettingsWithModel reassigns zepPrintSettings_, so the code after that call
  // goes through the pointer again.
  ZEPPrintSettings_ddi& settings = *zepPrintSettings_;
  const auto readAll = [&]() -> bool {
    for (const auto& field : kMovedFields) {
      const Number value = ddiIOTicket_->readVQPrintSettingsForKey(field.key);
      // Stopping here can leave the settings half filled; the fallback below copies the ticket
      // into them again.
      if (value.isNull()) return false;
      (settings.*field.set)(value);
    }
    if (is(caps.pdeDuplexPrintingUIType(), 1)) {
      const Number sys = ddiIOTicket_->readNonVQ_PMGetDuplex();
      if (sys.isNull()) return false;
      settings.setSysDuplex(sys);
      // The reverse of the write-back: system value 1 is duplex off (0), other values such as 2 or
      // 3 are on (2).
      settings.setDuplexPrinting(Number(is(sys, 1) ? 0 : 2));
    } else {
      const Number duplex = ddiIOTicket_->readVQPrintSettingsForKey("KLVQDuplexPrinting");
      const Number checkBox = ddiIOTicket_->readVQPrintSettingsForKey("KLVQAutoDuplexCheckBox");
      if (duplex.isNull() || checkBox.isNull()) return false;
      settings.setDuplexPrinting(duplex);
      settings.setAutoDupPrintChkBox(checkBox);
    }
    return true;
  };
  if (!readAll()) {
    // Something is missing from the job: defaults, and validation as at set-up.
    setAllKeysToJobTicket();
    // Has to follow the defaults, since it copies from the ticket they were written to.
    setValuesToZEPPrintSettings();
    if (validateZEPPrintSettings()) setValuesToJobTicketAfterValidate();
    return;
  }
  shareSettingsWithModel();
  const Number paper = ddiIOTicket_->paperNameID();
  zepPrintSettings_->setVQPaperSize(paper);
  const bool borderlessPaper = ddiIOTicket_->isBorderlessPaperSize();
  const Number margin = zepPrintSettings_->marginType();
  if (borderlessPaper && is(margin, 0)) {
    zepPrintSettings_->setMarginType(Number(1));
  } else if (!borderlessPaper && is(margin, optionhub::kMarginTypeBorderless)) {
    zepPrintSettings_->setMarginType(Number(0));
  } else {
    // The margin type already fits the paper, so the ticket is left as the caller gave it.
    return;
  }
  // Paper without an ID is handled as custom size with margin type 0, which also overrides a 1 set
  // just above.
  if (paper.isNull()) {
    zepPrintSettings_->setVQPaperSize(Number(optionhub::kCustomPaperSizeID));
    zepPrintSettings_->setMarginType(Number(0));
  }
  if (runCascade(4)) setValuesToJobTicketAfterValidate();
}
