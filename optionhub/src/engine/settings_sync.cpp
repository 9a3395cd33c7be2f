// Settings synchronisation: the job ticket filled with defaults, adjusted
// for the connection, copied into the settings object, validated through
// the capability cascade and written back with the job options derived
// from it.
#include <array>
#include <cctype>

#include "engine/engine.h"
#include "items/item_steps.h"
#include "printercore/paper.h"
#include "printercore/settings.h"
#include "printercore/utils.h"
#include "shared/connection_adjustment.h"
#include "shared/option_keys.h"
#include "shared/settings_fields.h"
#include "shared/ticket_defaults.h"

using optionhub::StatusToken;
using printmodel::Number;

namespace {

constexpr std::int64_t kDuplexOn = 2;
// Value of kKLVQMonochromeAdjustment under which writeBlackAdjustment derives the monochrome type
// from the axis values.
constexpr std::int64_t kMonochromeAxisControl = 16;

// The newer engine's keys whose default is 0, or 1, besides the shared ones.
constexpr std::array<std::string_view, 3> kOwnZeroDefaultKeys = {
    "KLVQBrightness", "KLVQCancelMgnRegChkBox", "KLVQDisablePDEMarginAlert"};
constexpr std::array<std::string_view, 1> kOwnOneDefaultKeys = {"KLVQCancelMarginRegulation"};

bool isOneOf(std::string_view key, std::span<const std::string_view> keys) {
  for (std::string_view k : keys) {
    if (k == key) return true;
  }
  return false;
}

// The fields moved between the ticket and the settings, and the optional ones.
using SettingsField = optionhub::SettingsField<ZEPPrintSettings2>;
const auto& kMovedFields = optionhub::movedSettingsFields<ZEPPrintSettings2>();

// Fields moved only when they have a value (the ticket's ones to the
// settings; the first five also back).
const std::array<SettingsField, 9> kOptionalFields = {{
    {"KLVQCancelMarginRegulation", &ZEPPrintSettings2::cancelMarginReg,
     &ZEPPrintSettings2::setCancelMarginReg},
    {"KLVQCancelMgnRegChkBox", &ZEPPrintSettings2::cancelMarginRegChkBox,
     &ZEPPrintSettings2::setCancelMarginRegChkBox},
    {"KLVQFitRollPaperWidth", &ZEPPrintSettings2::fitRoll, &ZEPPrintSettings2::setFitRoll},
    {"KLVQRollPaperWidth", &ZEPPrintSettings2::rollWidth, &ZEPPrintSettings2::setRollWidth},
    {"KLVQOutputType", &ZEPPrintSettings2::outputType, &ZEPPrintSettings2::setOutputType},
    {"KLVQAutomaticCutting", &ZEPPrintSettings2::autoCut, &ZEPPrintSettings2::setAutoCut},
    {"KLVQBannerPrinting", &ZEPPrintSettings2::bannerPrinting,
     &ZEPPrintSettings2::setBannerPrinting},
    {"KLVQBannerPrintingChkBox", &ZEPPrintSettings2::bannerPrintingChkBox,
     &ZEPPrintSettings2::setBannerPrintingChkBox},
    {"KLVQPrintPurpose", &ZEPPrintSettings2::printPurpose, &ZEPPrintSettings2::setPrintPurpose},
}};

// Grey balance (C, M, Y) and the axis values (X, Y) they stand for.
struct BlackAdjustmentRow {
  std::int16_t c, m, y, xAxis, yAxis;
};
// The three values must match a row together. For example -3, -3, 50 gives the axis values 30 and
// 0, which monochromeTypeWithXAxis turns into type 3.
constexpr std::array<BlackAdjustmentRow, 3> kBlackAdjustment = {{
    {0, 0, 0, 0, 0},
    {-3, -3, 50, 30, 0},
    {50, 50, -7, -30, 0},
}};
constexpr std::array<std::string_view, 6> kMonochromeKeys = {
    "KLVQMonochromeXAxis", "KLVQMonochromeYAxis", "KLVQMonochromeType",
    "KLVQMonochromeC",     "KLVQMonochromeM",     "KLVQMonochromeY"};

// A null number equals nothing, not even 0, so a test against 0 tells a stored zero from a missing
// value.
bool is(const Number& n, std::int64_t v) { return !n.isNull() && n.intValue() == v; }

}  // namespace

// Looks for the default in a fixed order: the shared special cases, this engine's own zero and one
// lists, the output type worked out from the media supply, and last the capability model. A key
// found in an earlier step never reaches the model's own default.
void ExtDDI2::setToJobTicketForKey(std::string_view key) {
  // Defaults only where the caller's job has no value: its own values stay.
  if (!ddiIOTicket_->readVQPrintSettingsForKey(key).isNull()) return;
  ZEPPrintCapabilities_ddi2& caps = *zepPrintCapabilities_;
  Number value;
  if (const auto special = optionhub::sharedDefaultForKey(caps, key)) {
    value = *special;
  } else if (isOneOf(key, kOwnZeroDefaultKeys)) {
    value = Number(0);
  } else if (isOneOf(key, kOwnOneDefaultKeys)) {
    value = Number(1);
  } else if (key == "KLVQOutputType") {
    // The supply in the settings object goes first; when that object is still empty, as at
    // creation, the ticket's supply is used. Roll is tested before cut sheets, so a supply that
    // counts as both gives 2; one that is neither gives 0. Without a supply in either place the
    // value stays null.
    if (!zepPrintSettings_->mediaSupply().isNull()) {
      value = Number(caps.isCurrentMediaSupplyRollSupported()       ? 2
                     : caps.isCurrentMediaSupplyCutPaperSupported() ? 1
                                                                    : 0);
    } else if (const Number supply = ddiIOTicket_->readVQPrintSettingsForKey("KLVQMediaSupply");
               !supply.isNull()) {
      value = Number(caps.isCurrentMediaSupplyRollSupported(supply)       ? 2
                     : caps.isCurrentMediaSupplyCutPaperSupported(supply) ? 1
                                                                          : 0);
    }
  } else {
    value = caps.defValueForKey(key);
  }
  // A key without a default stays absent from the ticket, so later reads see null instead of an
  // invented value.
  if (!value.isNull()) ddiIOTicket_->writeVQPrintSettings(value, key);
}

// Can be repeated at no risk to the job's values, since each key goes through setToJobTicketForKey
// and is written only when it is missing. Keys of a feature the model doesn't support are not
// added, which is why readers of these keys have to accept null.
void ExtDDI2::setAllKeysToJobTicket() {
  ZEPPrintCapabilities_ddi2& caps = *zepPrintCapabilities_;
  const auto set = [&](std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) setToJobTicketForKey(key);
  };
  const auto setWhen = [&](bool supported, std::initializer_list<std::string_view> keys) {
    if (supported) set(keys);
  };
  optionhub::setSharedKeysToJobTicket(caps, ddiIOTicket_->properPrintModeKey(),
                                      [this](std::string_view key) { setToJobTicketForKey(key); });
  set({"KLVQBrightness"});
  setWhen(caps.isCancelMarginRegulationSupported(),
          {"KLVQCancelMarginRegulation", "KLVQCancelMgnRegChkBox"});
  setWhen(caps.isDisablePDEMarginAlertSupported(), {"KLVQDisablePDEMarginAlert"});
  setWhen(caps.isAutomaticCuttingSupported(), {"KLVQAutomaticCutting"});
  setWhen(caps.isNoSpacesTopBtmSupported(), {"KLVQNoSpacesTopBtm", "KLVQNoSpacesTopBtmChkBox"});
  setWhen(caps.isPrintCenteredSupported(), {"KLVQPrintCentered", "KLVQPrintCenteredChkBox"});
  setWhen(caps.isRotatePage90DegSupported(), {"KLVQRotatePage90Deg", "KLVQRotatePage90DegChkBox"});
  setWhen(caps.isBannerPrintingSupported(), {"KLVQBannerPrinting", "KLVQBannerPrintingChkBox"});
  setWhen(caps.isFitRollPaperWidthSupported(), {"KLVQFitRollPaperWidth"});
  setWhen(caps.isRollPaperWidthSupported(), {"KLVQRollPaperWidth"});
  setWhen(caps.isOutputTypeRollSupported(), {"KLVQOutputType"});
  setWhen(caps.isPrintAfterReceptionSupported(),
          {"KLVQPrintAfterReception", "KLVQPrintAfterReceptionChkBox"});
  if (caps.isfluorescencePanelTypeSupported()) {
    setToJobTicketForKey("KLVQFluorescenceSpotColor");
    for (std::string_view key : optionhub::kSpotColourKeys) setToJobTicketForKey(key);
  }
  setWhen(caps.isPrintPurposeSupported(), {"KLVQPrintPurpose"});
}

// At creation this runs between the filling of the defaults and the copy into the settings object,
// so what it changes in the ticket reaches the settings and their validation.
void ExtDDI2::changeTicketValueByConnectionType() {
  optionhub::changeTicketValueByConnectionType(*zepPrintCapabilities_, *ddiPrintInfo_,
                                               *ddiIOTicket_);
}

// An optional key that the ticket lacks leaves its field untouched. A value from an earlier
// operation therefore disappears only if cleanZEPPrintSettings ran before this copy.
void ExtDDI2::setValuesToZEPPrintSettings() {
  ZEPPrintSettings_ddi2& settings = *zepPrintSettings_;
  optionhub::setTicketValuesToSettings(*zepPrintCapabilities_, *ddiIOTicket_, settings);
  for (const auto& field : kOptionalFields) {
    const Number value = ddiIOTicket_->readVQPrintSettingsForKey(field.key);
    if (!value.isNull()) (settings.*field.set)(value);
  }
}

// Gives a value only for a real conflict: borderless paper with margin type 0 gives 1, and
// bordered paper with the borderless margin type gives 0. A null margin type, or another type on
// borderless paper, gives nothing and is left alone.
std::optional<std::int16_t> ExtDDI2::marginTypeForPageFormat() const {
  const bool borderlessPaper = ddiIOTicket_->isBorderlessPaperSize();
  const Number& margin = zepPrintSettings_->marginType();
  if (borderlessPaper && is(margin, 0)) return std::int16_t{1};
  if (!borderlessPaper && is(margin, optionhub::kMarginTypeBorderless)) return std::int16_t{0};
  return std::nullopt;
}

// Runs the settings through the capability cascade, then a second time if the margin type has to
// follow the page format. In that case the second result alone is returned, whatever the first
// pass gave. Callers write the ticket only when this returns true.
bool ExtDDI2::validateZEPPrintSettings() {
  ZEPPrintCapabilities_ddi2& caps = *zepPrintCapabilities_;
  caps.setPrintSettings(zepPrintSettings_);
  const Number type = caps.changeSettingType();
  // The setting type decides the change argument: type 1 gives 2, anything else gives 1. With a
  // null type the first validation is skipped and counts as failed.
  const std::uint64_t change = is(type, 1) ? 2 : 1;
  const bool validated = !type.isNull() && caps.validatePrintSettingsWithUpdatedID(0, change);
  // The object is taken back from the capability model, so the margin correction and the write to
  // the ticket work on the settings the model holds.
  zepPrintSettings_ = caps.printSettings();
  // The margin type follows a page format whose paper is (or is not)
  // borderless.
  if (const auto margin = marginTypeForPageFormat()) {
    zepPrintSettings_->setMarginType(Number(*margin));
    // The other settings were checked against the old margin type, so the cascade has to run again
    // after the correction.
    return caps.validatePrintSettingsWithUpdatedID(5, change);
  }
  return validated;
}

// Type 2 is what monochromeTypeWithXAxis returns for the axis values 0 and 0, so the six keys
// agree with each other after the reset.
void ExtDDI2::resetMonochromeKeys() {
  for (std::string_view key : kMonochromeKeys) {
    ddiIOTicket_->writeVQPrintSettings(Number(key == "KLVQMonochromeType" ? 2 : 0), key);
  }
}

// Three points with y = 0 have a type of their own: x = -30 gives 1, 0 gives 2 and 30 gives 3.
// Everything else gives 4, for example (15, 0) or (30, 5).
Number ExtDDI2::monochromeTypeWithXAxis(std::int16_t x, std::int16_t y) const {
  if (y == 0) {
    if (x == -30) return Number(1);
    if (x == 0) return Number(2);
    if (x == 30) return Number(3);
  }
  return Number(4);
}

// Works on the ticket in steps that build on each other: the media check, the grey conversion
// check, the axis values from C, M and Y, and the type from the axis values. Each step reads its
// keys again, because the one before may have rewritten them.
void ExtDDI2::writeBlackAdjustment() {
  OptionhubCupsIOTicket2& ticket = *ddiIOTicket_;
  const Number media = ticket.readVQPrintSettingsForKey("KLVQMediaType");
  const Number convert = ticket.readVQPrintSettingsForKey("KLVQRGB2GrayConvert");
  const auto allowedMedia = zepPrintCapabilities_->mediaTypesAvailableForBlackAdjustment();
  bool listed = false;
  if (allowedMedia && !media.isNull()) {
    for (const auto& entry : *allowedMedia) {
      // Both IDs are compared as unsigned 32-bit values, so -1 and 4294967295 count as the same
      // media type.
      listed = listed || static_cast<std::uint32_t>(entry.intValue()) ==
                             static_cast<std::uint32_t>(media.intValue());
    }
  }
  const bool mediaAllowed = !media.isNull() && !convert.isNull() && allowedMedia && listed;
  // The reset needs a list that really lacks the media type. If the media type, the conversion key
  // or the list itself is missing, nothing is reset here, and the axis steps below are skipped as
  // well.
  if (!media.isNull() && !convert.isNull() && allowedMedia && !listed) {
    resetMonochromeKeys();
    if (is(convert, 1)) ticket.writeVQPrintSettings(Number(0), "KLVQRGB2GrayConvert");
  }
  // The key is read again because the step above may just have set it from 1 to 0. With media that
  // isn't listed, the function therefore doesn't return here; the steps below drop out through
  // mediaAllowed.
  const bool resetForConversion = is(ticket.readVQPrintSettingsForKey("KLVQRGB2GrayConvert"), 1);
  if (resetForConversion) {
    resetMonochromeKeys();
    return;  // the axis steps are skipped
  }
  if (mediaAllowed && is(ddiPrintInfo_->imageProcessingType(), 2)) {
    const Number adjustment = ticket.readVQPrintSettingsForKey("kKLVQMonochromeAdjustment");
    // Only a missing or zero adjustment is switched to axis control. Another value stays, and then
    // the type is not recomputed at the end.
    if (adjustment.isNull() || is(adjustment, 0)) {
      ticket.writeVQPrintSettings(Number(kMonochromeAxisControl), "kKLVQMonochromeAdjustment");
    }
    const Number c = ticket.readVQPrintSettingsForKey("KLVQMonochromeC");
    const Number m = ticket.readVQPrintSettingsForKey("KLVQMonochromeM");
    const Number y = ticket.readVQPrintSettingsForKey("KLVQMonochromeY");
    // If one of the three values is missing, or no row matches, the axis values already in the
    // ticket stay and the type is computed from those.
    if (!c.isNull() && !m.isNull() && !y.isNull()) {
      for (const auto& row : kBlackAdjustment) {
        if (row.c == c.intValue() && row.m == m.intValue() && row.y == y.intValue()) {
          ticket.writeVQPrintSettings(Number(row.xAxis), "KLVQMonochromeXAxis");
          ticket.writeVQPrintSettings(Number(row.yAxis), "KLVQMonochromeYAxis");
          break;
        }
      }
    }
  }
  // This step doesn't depend on the image processing type, so a ticket that already holds the axis
  // control value gets its type here too. After 50, 50, -7 the axis values are -30 and 0, and the
  // type becomes 1.
  if (mediaAllowed &&
      is(ticket.readVQPrintSettingsForKey("kKLVQMonochromeAdjustment"), kMonochromeAxisControl)) {
    const Number x = ticket.readVQPrintSettingsForKey("KLVQMonochromeXAxis");
    const Number y = ticket.readVQPrintSettingsForKey("KLVQMonochromeYAxis");
    if (!x.isNull() && !y.isNull()) {
      ticket.writeVQPrintSettings(
          monochromeTypeWithXAxis(printmodel::shortValue(x), printmodel::shortValue(y)),
          "KLVQMonochromeType");
    }
  }
}

// Switches off roll options that don't fit the validated job. Each of the three checks turns the
// option from 2 to 1 and clears its check box in the ticket, so that the two keys don't contradict
// each other. Models without roll output are left alone.
void ExtDDI2::writeRollChecks() {
  ZEPPrintCapabilities_ddi2& caps = *zepPrintCapabilities_;
  OptionhubCupsIOTicket2& ticket = *ddiIOTicket_;
  if (!caps.isOutputTypeRollSupported()) return;
  if (is(ticket.readVQPrintSettingsForKey("KLVQRotatePage90Deg"), 2)) {
    double width = 0, length = 0;
    // When the paper size can't be had, rotation keeps its value, as there is nothing to test it
    // against.
    if (paperSize(&width, &length) && !caps.isRotatePage90DegSupported(width, length)) {
      ticket.writeVQPrintSettings(Number(1), "KLVQRotatePage90Deg");
      ticket.writeVQPrintSettings(Number(0), "KLVQRotatePage90DegChkBox");
    }
  }
  if (is(ticket.readVQPrintSettingsForKey("KLVQNoSpacesTopBtm"), 2) &&
      caps.isCurrentMediaSupplyCutPaperSupported()) {
    ticket.writeVQPrintSettings(Number(1), "KLVQNoSpacesTopBtm");
    ticket.writeVQPrintSettings(Number(0), "KLVQNoSpacesTopBtmChkBox");
  }
  if (is(ticket.readVQPrintSettingsForKey("KLVQPrintCentered"), 2) &&
      is(zepPrintSettings_->marginType(), optionhub::kMarginTypeBorderless)) {
    ticket.writeVQPrintSettings(Number(1), "KLVQPrintCentered");
    ticket.writeVQPrintSettings(Number(0), "KLVQPrintCenteredChkBox");
  }
}

// Copies the validated settings into the ticket and then derives the job options that depend on
// them. Call it only after a successful validation, since the values are written without another
// check against the model.
void ExtDDI2::setValuesToJobTicketAfterValidate() {
  ZEPPrintCapabilities_ddi2& caps = *zepPrintCapabilities_;
  ZEPPrintSettings_ddi2& settings = *zepPrintSettings_;
  OptionhubCupsIOTicket2& ticket = *ddiIOTicket_;
  for (const auto& field : kMovedFields) {
    ticket.writeVQPrintSettings((settings.*field.get)(), field.key);  // empty: "0"
  }
  // The loop goes by position: a row inserted among the first five of kOptionalFields, or a change
  // of their order, changes which keys are written back. Automatic cutting lies outside this
  // range, so the ticket keeps its own value.
  for (std::size_t i = 0; i < 5; ++i) {  // cancel regulation to output type
    const Number& value = (settings.*kOptionalFields[i].get)();
    if (!value.isNull()) ticket.writeVQPrintSettings(value, kOptionalFields[i].key);
  }
  // Banner printing is off for borderless printing and cut sheets.
  const bool noBanner = is(settings.marginType(), optionhub::kMarginTypeBorderless) ||
                        caps.isCurrentMediaSupplyCutPaperSupported();
  // The correction goes to the ticket alone. With borderless printing and a banner value of 2, the
  // ticket gets 1 while the settings object still holds 2, until updateZEPPrintSettings reads the
  // key back.
  if (!settings.bannerPrinting().isNull()) {
    const bool off = noBanner && is(settings.bannerPrinting(), 2);
    ticket.writeVQPrintSettings(off ? Number(1) : settings.bannerPrinting(), "KLVQBannerPrinting");
  }
  if (!settings.bannerPrintingChkBox().isNull()) {
    const bool off = noBanner && is(settings.bannerPrintingChkBox(), 1);
    ticket.writeVQPrintSettings(off ? Number(0) : settings.bannerPrintingChkBox(),
                                "KLVQBannerPrintingChkBox");
  }
  if (!settings.printPurpose().isNull()) {
    ticket.writeVQPrintSettings(settings.printPurpose(), "KLVQPrintPurpose");
  }
  // Borderless scaling: the factor of the paper and the amount of
  // extension; 1 for bordered printing.
  if (is(settings.marginType(), optionhub::kMarginTypeBorderless)) {
    const Number amount = ticket.readVQPrintSettingsForKey("KLVQAmountOfExtension");
    // If the amount or the factor is missing, the scaling factor already in the ticket stays.
    if (!amount.isNull()) {
      const Number factor =
          caps.borderlessFactor(ticket.paperName().value_or(""), printmodel::shortValue(amount));
      if (!factor.isNull()) ticket.writeNonVQ_CupsBorderlessScalingFactor(factor);
    }
  } else {
    // Written even when nothing was scaled before, so that a factor from an earlier borderless job
    // doesn't remain.
    ticket.writeNonVQ_CupsBorderlessScalingFactor(Number(1));
  }
  // Duplex: the system's control, or the dialog's keys; the staple side
  // decides the binding edge.
  const Number staple = ticket.readVQPrintSettingsForKey("KLVQStapleSide");
  // Staple sides 1 and 2 give 2, the others 3. A missing staple side would give 3 as well, so the
  // writes below test for null before they use this value.
  const Number bindingEdge = Number(is(staple, 1) || is(staple, 2) ? 2 : 3);
  // With type 1 the system's duplex mode carries the choice and the dialog's duplex keys aren't
  // written here. Duplex on without a staple side leaves the system's mode as it stands; anything
  // but on sets it to 1, which updateZEPPrintSettings reads back as off.
  if (is(caps.pdeDuplexPrintingUIType(), 1)) {
    if (is(settings.duplexPrinting(), kDuplexOn)) {
      if (!staple.isNull()) ticket.writeNonVQ_PMSetDuplex(bindingEdge);
    } else {
      ticket.writeNonVQ_PMSetDuplex(Number(1));
    }
  } else {
    ticket.writeVQPrintSettings(settings.duplexPrinting(), "KLVQDuplexPrinting");
    ticket.writeVQPrintSettings(settings.autoDupPrintChkBox(), "KLVQAutoDuplexCheckBox");
    if (is(settings.duplexPrinting(), kDuplexOn) && !staple.isNull()) {
      ticket.writeVQPrintSettings(bindingEdge, "KLVQDuplex");
    }
  }
  ticket.writeNonVQ_CupsResolutionH(caps.resolutionH(), caps.resolutionV());
  // These two steps take most of their input from the ticket, so they have to follow the writes
  // above.
  writeBlackAdjustment();
  writeRollChecks();
}

// Empties the fields in place and keeps the object itself. A setting that is later added to the
// copy from the ticket needs its setter in this list too; otherwise its old value survives when
// the ticket has no such key.
void ExtDDI2::cleanZEPPrintSettings() {
  if (zepPrintSettings_ == nullptr) return;
  ZEPPrintSettings_ddi2& s = *zepPrintSettings_;
  const Number none;
  for (auto set : {&ZEPPrintSettings2::setCartridge,
                   &ZEPPrintSettings2::setGrayScale,
                   &ZEPPrintSettings2::setMediaType,
                   &ZEPPrintSettings2::setMarginType,
                   &ZEPPrintSettings2::setPrintQuality,
                   &ZEPPrintSettings2::setHalftone,
                   &ZEPPrintSettings2::setMediaSupply,
                   &ZEPPrintSettings2::setVQPaperSize,
                   &ZEPPrintSettings2::setDuplexPrinting,
                   &ZEPPrintSettings2::setBanner,
                   &ZEPPrintSettings2::setSpecialMode,
                   &ZEPPrintSettings2::setDuplexSurface,
                   &ZEPPrintSettings2::setDataDirection,
                   &ZEPPrintSettings2::setAutoDupPrintChkBox,
                   &ZEPPrintSettings2::setGrayScaleChkBox,
                   &ZEPPrintSettings2::setPaperGapCommand,
                   &ZEPPrintSettings2::setClearCoatArea,
                   &ZEPPrintSettings2::setClearInkMode,
                   &ZEPPrintSettings2::setSysDuplex,
                   &ZEPPrintSettings2::setCancelMarginReg,
                   &ZEPPrintSettings2::setCancelMarginRegChkBox,
                   &ZEPPrintSettings2::setFitRoll,
                   &ZEPPrintSettings2::setRollWidth,
                   &ZEPPrintSettings2::setOutputType,
                   &ZEPPrintSettings2::setAutoCut,
                   &ZEPPrintSettings2::setBannerPrinting,
                   &ZEPPrintSettings2::setBannerPrintingChkBox}) {
    (s.*set)(none);  // print purpose keeps its value
  }
}

// The short way to refresh the settings: it copies what the ticket already holds and validates
// only if the paper calls for it. If a required key is missing, it goes over to the full rebuild
// with defaults and validation, and returns straight after that.
void ExtDDI2::updateZEPPrintSettings() {
  const auto rebuild = [this] {
    setAllKeysToJobTicket();
    setValuesToZEPPrintSettings();
    if (validateZEPPrintSettings()) setValuesToJobTicketAfterValidate();
  };
  if (zepPrintSettings_ == nullptr) return rebuild();
  ZEPPrintCapabilities_ddi2& caps = *zepPrintCapabilities_;
  ZEPPrintSettings_ddi2& settings = *zepPrintSettings_;
  OptionhubCupsIOTicket2& ticket = *ddiIOTicket_;
  // A key the job lacks (removed by the caller) means a rebuild with the
  // defaults rather than an error.
  for (const auto& field : kMovedFields) {
    const Number value = ticket.readVQPrintSettingsForKey(field.key);
    // The fields copied so far don't matter, since the rebuild reads them from the ticket again.
    // Returning at once also matters because validation may put another object in
    // zepPrintSettings_, and the reference held here would no longer be the current one.
    if (value.isNull()) return rebuild();
    (settings.*field.set)(value);
  }
  if (const Number output = ticket.readVQPrintSettingsForKey("KLVQOutputType"); !output.isNull()) {
    settings.setOutputType(output);
  }
  if (is(caps.pdeDuplexPrintingUIType(), 1)) {
    const Number mode = ticket.readNonVQ_PMGetDuplex();
    settings.setSysDuplex(mode);
    // The system's modes are reduced to off and on: mode 1 gives 0, while modes 2 and 3 both give
    // 2, the value of kDuplexOn.
    settings.setDuplexPrinting(Number(is(mode, 1) ? 0 : 2));
  } else {
    const Number duplex = ticket.readVQPrintSettingsForKey("KLVQDuplexPrinting");
    const Number checkBox = ticket.readVQPrintSettingsForKey("KLVQAutoDuplexCheckBox");
    if (duplex.isNull() || checkBox.isNull()) return rebuild();
    settings.setDuplexPrinting(duplex);
    settings.setAutoDupPrintChkBox(checkBox);
  }
  bool revalidate = false;
  if (const Number paper = ticket.paperNameID(); !paper.isNull()) {
    settings.setVQPaperSize(paper);
    // A named paper needs a new validation only when it contradicts the margin type; otherwise the
    // ticket's values are taken as they are.
    if (const auto margin = marginTypeForPageFormat()) {
      settings.setMarginType(Number(*margin));
      revalidate = true;
    }
  } else {
    // A paper without a name ID is treated as custom and is always validated again. Without roll
    // output its margin type is forced to 0, in line with followPageFormat, which refuses a margin
    // change for custom paper on such models.
    settings.setVQPaperSize(Number(optionhub::kCustomPaperSizeID));
    if (!caps.isOutputTypeRollSupported()) settings.setMarginType(Number(0));
    revalidate = true;
  }
  const Number type = caps.changeSettingType();
  // With a null type or a failed validation the ticket isn't written, but the settings keep the
  // paper and margin type set above.
  if (revalidate && !type.isNull() &&
      caps.validatePrintSettingsWithUpdatedID(5, is(type, 1) ? 2 : 1)) {
    setValuesToJobTicketAfterValidate();
  }
  // These keys are copied last because the write to the ticket may have changed them, for example
  // banner printing from 2 to 1 for cut sheets. The output type was copied before the validation,
  // which can therefore take it into account.
  for (std::string_view key :
       {"KLVQCancelMarginRegulation", "KLVQCancelMgnRegChkBox", "KLVQFitRollPaperWidth",
        "KLVQRollPaperWidth", "KLVQAutomaticCutting", "KLVQBannerPrinting",
        "KLVQBannerPrintingChkBox"}) {
    const Number value = ticket.readVQPrintSettingsForKey(key);
    if (value.isNull()) continue;
    for (const auto& field : kOptionalFields) {
      if (field.key == key) (settings.*field.set)(value);
    }
  }
}

bool ExtDDI2::paperSize(double* width, double* height) const {
  return optionhub2::settingsPaperSize(*zepPrintSettings_, *ddiIOTicket_, width, height);
}
