// The commands of the context: each writes its request rows (or none), sends
// its code and, for the enumerations, keeps what they answer.
#include <algorithm>
#include <cstring>

#include "v1/model/print_capabilities_ddi.h"
#include "v1/model/settings_access.h"

using namespace optionhub::v1;

namespace {

// sendCommand writes one of these codes to the command record. The component picks the operation
// by it, so the numbers cannot be reassigned here.
constexpr std::int16_t kModeSet = 1;
constexpr std::int16_t kEnumAll = 2;
constexpr std::int16_t kEnumDefault = 3;
constexpr std::int16_t kEnumMargin = 4;
constexpr std::int16_t kDiscTrayInfo = 8;
constexpr std::int16_t kOverMargin = 10;
constexpr std::int16_t kMediaSupplyInfo = 11;
constexpr std::int16_t kDuplexAutoInfo = 13;
constexpr std::int16_t kTolmSupplyInfo = 16;

// Copies the answer's pairs into a list, at most as many as it holds.
template <std::size_t N>
void keepPairs(const tagRVAL& answer, std::array<ComComPair, N>& list) {
  // The cast needs a count that is not negative, which sendCommand ensures before it reports
  // success. An answer of 60 pairs fills just the 50 places of the default list; a shorter one
  // leaves the zeros prepareContext filled in, and the first of them ends the list.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(answer.wCount), N);
  for (std::size_t i = 0; i < count; ++i) {
    list[i] = ComComPair{answer.lpQK[i].channel, static_cast<std::int16_t>(answer.lpQK[i].value)};
  }
}

}  // namespace

// Only a null setting falls back to the key's default; a setting of 0 is a value and is sent as 0.
std::int16_t ZEPPrintCapabilities_ddi::settingOr(const Number& setting,
                                                 std::string_view key) const {
  return printmodel::shortValue(setting.isNull() ? defValueForKey(key) : setting);
}

// Builds 10 rows, or 11 from table format 5 on. The row whose object equals changedObject gets
// flag 3; if no row matches, all keep flag 1. Object 46 has no row below format 5, and the cascade
// passes 20 for such tables. The media type comes from the caller, so it can differ from the one
// set.
void ZEPPrintCapabilities_ddi::fillModeSetRows(std::int16_t changedObject, std::int16_t mediaType) {
  const ZEPPrintSettings_ddi& settings = settingsOrEmpty(printSettings_);
  comcomInfo_->query.wCount = 0;
  auto row = [&](std::int16_t objectID, std::int16_t value) {
    addRow(objectID, value, objectID == changedObject ? kRowChanged : kRowGiven);
  };
  row(1, mediaType);
  row(3, settingOr(settings.printQuality(), "KLVQPrintQuality"));
  row(5, settingOr(settings.mediaSupply(), "KLVQMediaSupply"));
  row(17, settingOr(settings.halftone(), "KLVQDitherPattern"));
  row(19, settingOr(settings.banner(), "KLVQBanner"));
  row(20, settingOr(settings.cartridge(), "KLVQCartridge"));
  row(21, settingOr(settings.grayScale(), "KLVQGrayScale"));
  // From here on a null setting becomes a fixed number instead of the key's default: 0, or 3 for
  // the paper size.
  row(35, shortOr(settings.marginType(), 0));
  if (comcomInfo_->tableFormatType >= kFormatWithSpecialMode) {
    row(46, shortOr(settings.specialMode(), 0));
  }
  row(38, shortOr(settings.duplexPrinting(), 0));
  row(10, shortOr(settings.vqPaperSize(), 3));
}

// A change of the margin type is told as one of the media type on a printer
// without borderless printing.
bool ZEPPrintCapabilities_ddi::comcomMODESET(std::int16_t changedObject) {
  // Only the mark moves: row 35 is still sent with its value, flagged 1, while row 1 gets flag 3.
  if (changedObject == 35 && !isBorderlessSupported()) changedObject = 1;
  fillModeSetRows(changedObject,
                  settingOr(settingsOrEmpty(printSettings_).mediaType(), "KLVQMediaType"));
  // The answer overwrites the request in the same rows, so callers read it before they send
  // another command.
  return sendCommand(kModeSet);
}

bool ZEPPrintCapabilities_ddi::comcomENUMALL() {
  comcomInfo_->query.wCount = 0;
  if (!sendCommand(kEnumAll)) return false;
  keepPairs(comcomInfo_->query, comcomInfo_->fullList);
  // The paper record is shared by all commands, so its first four fields are copied out before a
  // later request or answer changes them.
  std::memcpy(&comcomInfo_->customPaperLimits, comcomInfo_->query.lpQKPAPERSIZE,
              4 * sizeof(std::int64_t));
  return true;
}

bool ZEPPrintCapabilities_ddi::comcomENUMDEFAULT() {
  comcomInfo_->query.wCount = 0;
  if (!sendCommand(kEnumDefault)) return false;
  keepPairs(comcomInfo_->query, comcomInfo_->defaultList);
  return true;
}

// A roll supply of the settings (3300, 3301) is asked for as the roll, 7.
bool ZEPPrintCapabilities_ddi::comcomENUMMARGIN(std::int64_t width, std::int64_t length) {
  const ZEPPrintSettings_ddi& settings = settingsOrEmpty(printSettings_);
  comcomInfo_->query.wCount = 0;
  addRow(1, settingOr(settings.mediaType(), "KLVQMediaType"), kRowGiven);
  addRow(5, rollSupplyAsSeven(settingOr(settings.mediaSupply(), "KLVQMediaSupply")), kRowGiven);
  addRow(19, settingOr(settings.banner(), "KLVQBanner"), kRowGiven);
  addRow(35, shortOr(settings.marginType(), 0), kRowGiven);
  addRow(38, shortOr(settings.duplexPrinting(), 0), kRowGiven);
  // A null paper size falls back to the PageSize default here, not to 3 as in the mode set.
  addRow(10, settingOr(settings.vqPaperSize(), "PageSize"), kRowGiven);
  if (comcomInfo_->tableFormatType >= kFormatWithSpecialMode) {
    addRow(44, shortOr(settings.duplexSurface(), 0), kRowGiven);
    addRow(45, shortOr(settings.dataDirection(), 0), kRowGiven);
  }
  // Width and length travel in the paper record, not in rows. The margins and printable size come
  // back in the same record, where guaranteedOnPaper and getOverMarginFromComCom read them.
  comcomInfo_->query.lpQKPAPERSIZE->paperWidth = width;
  comcomInfo_->query.lpQKPAPERSIZE->paperHeight = length;
  return sendCommand(kEnumMargin);
}

bool ZEPPrintCapabilities_ddi::comcomDISCTRAYINFO() {
  comcomInfo_->query.wCount = 0;
  addRow(40, 1, kRowGiven);
  // The record outlives each command, so the flag is set anew for every request.
  comcomInfo_->query.lpQKPAPERSIZE->trayForm.inputFlag = 0;
  return sendCommand(kDiscTrayInfo);
}

bool ZEPPrintCapabilities_ddi::comcomGETOVERMARGIN(std::int64_t extension) {
  const ZEPPrintSettings_ddi& settings = settingsOrEmpty(printSettings_);
  comcomInfo_->query.wCount = 0;
  addRow(10, settingOr(settings.vqPaperSize(), "PageSize"), kRowGiven);
  addRow(38, settingOr(settings.duplexPrinting(), "KLVQDuplexPrinting"), kRowGiven);
  addRow(44, settingOr(settings.duplexSurface(), "KLVQDuplexSurface"), kRowGiven);
  addRow(45, settingOr(settings.dataDirection(), "KLVQDataDirection"), kRowGiven);
  // Rows hold 16-bit values: the extension arrives unchanged only between -32768 and 32767.
  addRow(50, static_cast<std::int16_t>(extension), kRowGiven);
  return sendCommand(kOverMargin);
}

// Asks about the supply passed in, not the one in the settings, and sends 3300 or 3301 without
// turning it into 7.
bool ZEPPrintCapabilities_ddi::comcomGETMEDIASUPPLYINFO(const Number& supply) {
  comcomInfo_->query.wCount = 0;
  addRow(5, printmodel::shortValue(supply), kRowGiven);
  return sendCommand(kMediaSupplyInfo);
}

// The rows and count stay as the previous command left them.
bool ZEPPrintCapabilities_ddi::comcomGETDUPLEXAUTOINFO() { return sendCommand(kDuplexAutoInfo); }

bool ZEPPrintCapabilities_ddi::comcomGETTOLMSUPPLYCMDINFO(const Number& supply) {
  comcomInfo_->query.wCount = 0;
  addRow(5, printmodel::shortValue(supply), kRowGiven);
  return sendCommand(kTolmSupplyInfo);
}
