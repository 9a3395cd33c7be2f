// The special-purpose questions built on the command context: resolutions,
// the quality map, colour profiles, and the media, paper and supply lists.
#include <algorithm>
#include <cstring>

#include "printmodel/common_device_info.h"
#include "v1/model/list_reading.h"
#include "v1/model/print_capabilities_ddi.h"
#include "v1/model/settings_access.h"

using namespace optionhub::v1;

namespace {

// Answers special questions about the printer by sending a command and then filtering the rows it
// leaves in comcomInfo_->query by object number, value and flag. That query is shared, so rows
// have to be read or copied before the next command replaces them. The media loops write one
// candidate after another into printSettings_, send a command for each and then put the old value
// back. The profile look-ups refill the same query from the settings and hand it to
// getProfileInfo. A list with no values comes back as null, not as an empty list.
constexpr std::int16_t kFormatWithDuplexAutoCommand = 9;
constexpr std::int16_t kFormatWithNoSidewaysList = 28;

// The values of the object's rows that pass the flag test, in row order.
template <class FlagTest>
std::vector<printmodel::Number> rowValues(const tagRVAL& query, std::int16_t objectID,
                                          FlagTest passes) {
  // The values are copied out of the query, so a caller can loop over them while sending further
  // commands that overwrite the rows.
  std::vector<printmodel::Number> values;
  for (int i = 0; i < query.wCount; ++i) {
    if (query.lpQK[i].channel == objectID && passes(query.lpQK[i].flag)) {
      values.emplace_back(rowValue(query.lpQK[i]));
    }
  }
  return values;
}

// The loose test: every flag but kRowUnavailable passes. Some callers below ask for flag 1 exactly
// instead.
bool available(std::int16_t flag) { return flag != kRowUnavailable; }

// A profile name, read within its field however the component filled it.
std::string profileNameOf(const QkProfileInfo& profile) {
  // strnlen stops at the end of the field, so a name that fills it without a terminating zero is
  // not read past its end.
  return std::string(profile.name, strnlen(profile.name, sizeof profile.name));
}

// The record's height limits go out under the "Length" keys, its width limits under the "Width"
// keys.
platform::Value customPaperDictionary(const tagQKPaperSize& paper) {
  return platform::Dictionary{{"MinCustomWidth", paper.customMinWidth},
                              {"MaxCustomWidth", paper.customMaxWidth},
                              {"MinCustomLength", paper.customMinHeight},
                              {"MaxCustomLength", paper.customMaxHeight}};
}

}  // namespace

// --- resolutions and the quality map ------------------------------------------------------

namespace {

// The value of the object's first answer row when it is available; 1 when
// that row is unavailable or missing.
printmodel::Number resolutionFromRows(const tagRVAL& query, std::int16_t objectID) {
  for (int i = 0; i < query.wCount; ++i) {
    if (query.lpQK[i].channel != objectID) continue;
    // The first row of the object decides alone: if it is unavailable, a later available row of
    // the same object is not tried and the answer is 1.
    if (query.lpQK[i].flag == kRowUnavailable) break;
    return printmodel::Number(rowValue(query.lpQK[i]));
  }
  return printmodel::Number(1);
}

}  // namespace

// Mode set 17 answers both directions: object 7 holds this one and object 8 that of resolutionH. A
// failed command gives 1, the same as a missing row.
printmodel::Number ZEPPrintCapabilities_ddi::resolutionV() {
  if (!comcomMODESET(17)) return Number(1);
  return resolutionFromRows(comcomInfo_->query, 7);
}

printmodel::Number ZEPPrintCapabilities_ddi::resolutionH() {
  if (!comcomMODESET(17)) return Number(1);
  return resolutionFromRows(comcomInfo_->query, 8);
}

// Collects the rows of objects 29, 30 and 31 in the order they arrive, without testing flags. The
// result does not say which object a value came from, so its meaning rests on the row order.
printmodel::NumberList ZEPPrintCapabilities_ddi::threeMapPrintQuality() {
  if (!comcomMODESET(35)) return std::nullopt;
  std::vector<Number> map;
  const tagRVAL& query = comcomInfo_->query;
  for (int i = 0; i < query.wCount; ++i) {
    const std::int16_t object = query.lpQK[i].channel;
    if (object == 29 || object == 30 || object == 31) map.emplace_back(rowValue(query.lpQK[i]));
  }
  return nonEmpty(std::move(map));
}

// --- profiles ---------------------------------------------------------------------------

void ZEPPrintCapabilities_ddi::setParamToGetComComProfileInfo() {
  const ZEPPrintSettings_ddi& settings = settingsOrEmpty(printSettings_);
  // The rows are rebuilt from the start, which discards the answer of the last command. Anything
  // still needed from it must be read before a profile is asked for.
  comcomInfo_->query.wCount = 0;
  addRow(1, settingOr(settings.mediaType(), "KLVQMediaType"), kRowGiven);
  addRow(3, settingOr(settings.printQuality(), "KLVQPrintQuality"), kRowGiven);
  addRow(17, settingOr(settings.halftone(), "KLVQDitherPattern"), kRowGiven);
  addRow(20, settingOr(settings.cartridge(), "KLVQCartridge"), kRowGiven);
  addRow(21, settingOr(settings.grayScale(), "KLVQGrayScale"), kRowGiven);
  addRow(35, settingOr(settings.marginType(), "KLVQMarginType"), kRowGiven);
  addRow(38, settingOr(settings.duplexPrinting(), "KLVQDuplexPrinting"), kRowGiven);
  // Tables of an older format get no row 46. For newer ones an unset special mode is sent as 0.
  if (comcomInfo_->tableFormatType >= kFormatWithSpecialMode) {
    addRow(46, shortOr(settings.specialMode(), 0), kRowGiven);
  }
}

// Both records are preset (kind 2, no name); a status other than 0 is a
// failed look-up.
std::optional<ZEPPrintCapabilities_ddi::ProfileNames> ZEPPrintCapabilities_ddi::askProfileNames() {
  setParamToGetComComProfileInfo();
  ComComInfo& info = *comcomInfo_;
  QkProfileInfo first{};
  QkProfileInfo second{};
  first.kind = second.kind = 2;
  // Kept in a local so that the pointer from c_str() stays valid throughout the call.
  const std::string converter = zepPrintInfo_->profileConvTableName().value_or("");
  const std::int16_t status = entryPoints_.getProfileInfo(
      info.parameter->tableName, converter.c_str(), info.parameter->nameTablePath,
      printmodel::shortValue(modelID()), &info.query, &first, &second);
  if (status != 0) return std::nullopt;
  return ProfileNames{profileNameOf(first), profileNameOf(second)};
}

// Asked for the second profile, this falls back to the first when the second has no name. With
// names "A" and "B", true gives "A" and false gives "B"; with "A" and no second name, both give
// "A".
std::optional<std::string> ZEPPrintCapabilities_ddi::profileName(bool firstProfile) {
  const std::optional<ProfileNames> names = askProfileNames();
  if (!names) return std::nullopt;
  return firstProfile || names->second.empty() ? names->first : names->second;
}

// Tells which profile profileName would return for the same argument: 1 for the second, 0 for the
// first, including the fall-back to it. Null means the look-up failed. Each call repeats the whole
// look-up.
printmodel::Number ZEPPrintCapabilities_ddi::profileType(bool firstProfile) {
  const std::optional<ProfileNames> names = askProfileNames();
  if (!names) return {};
  return Number(!firstProfile && !names->second.empty() ? 1 : 0);
}

printmodel::Number ZEPPrintCapabilities_ddi::profileID(bool firstProfile) {
  // A failed look-up is passed on as a missing name, so profileIDWithName decides what ID that
  // gives.
  const std::optional<std::string> name = profileName(firstProfile);
  return zepPrintInfo_->profileIDWithName(name ? std::optional<std::string_view>(*name)
                                               : std::nullopt);
}

// --- media loops: each tries candidates in the settings and puts the field back -----------

namespace {

// The first row (object, value) of the answer.
const tagQkQuery* firstRow(const tagRVAL& query, std::int16_t objectID, std::int16_t value) {
  // The flag is left to the caller, as a row that is present may still be marked unavailable. The
  // pointer leads into the live query and must be used before the next command.
  for (int i = 0; i < query.wCount; ++i) {
    if (query.lpQK[i].channel == objectID && rowValue(query.lpQK[i]) == value) {
      return &query.lpQK[i];
    }
  }
  return nullptr;
}

}  // namespace

// Tries each media type of the key's list in the settings and keeps those for which mode set 1
// answers with margin type 1, borderless, not marked unavailable. A medium whose answer has no
// such row is left out.
printmodel::NumberList ZEPPrintCapabilities_ddi::mediaTypesAvailableForBorderless() {
  if (!printSettings_) return std::nullopt;
  // A copy is needed here: the getter returns a reference to the field, which would follow the
  // candidates set below.
  const Number saved = printSettings_->mediaType();
  std::vector<Number> media;
  for (const Number& candidate : defValuesForKey("KLVQMediaType").value_or(std::vector<Number>{})) {
    printSettings_->setMediaType(candidate);
    // A failed command only skips this candidate. Leaving the function from inside the loop would
    // skip the restore and leave a trial medium in the shared settings.
    if (!comcomMODESET(1)) continue;
    const tagQkQuery* row = firstRow(comcomInfo_->query, 35, 1);
    if (row != nullptr && row->flag != kRowUnavailable) media.push_back(candidate);
  }
  printSettings_->setMediaType(saved);
  return nonEmpty(std::move(media));
}

printmodel::NumberList ZEPPrintCapabilities_ddi::printQualitiesForClearCoatCustom() {
  if (!printSettings_) return std::nullopt;
  const Number saved = printSettings_->printQuality();
  std::vector<Number> qualities;
  // The candidates are the available object-3 rows already in the query, so a command that answers
  // with print qualities must have run before this call. They are copied once, before the mode
  // sets in the loop replace them.
  for (const Number& candidate : rowValues(comcomInfo_->query, 3, available)) {
    printSettings_->setPrintQuality(candidate);
    if (!comcomMODESET(3)) continue;
    const tagQkQuery* row = firstRow(comcomInfo_->query, 77, 2);
    // Stricter than the borderless test: the row for value 2 must carry flag 1, and any other flag
    // rejects the quality.
    if (row != nullptr && row->flag == 1) qualities.push_back(candidate);
  }
  printSettings_->setPrintQuality(saved);
  return nonEmpty(std::move(qualities));
}

// Keeps the paper sizes for which mode set 10 returns the row (49, 0) with flag 1. The candidates
// are the "PageSize" choices less those that the query marks unavailable on entry, so the result
// also depends on the command that ran before.
printmodel::NumberList ZEPPrintCapabilities_ddi::paperSizesForRotateData() {
  if (!printSettings_) return std::nullopt;
  const Number saved = printSettings_->vqPaperSize();
  std::vector<Number> sizes;
  for (const Number& candidate :
       getCapabilitiesListFromCMCM("PageSize", 10).value_or(std::vector<Number>{})) {
    printSettings_->setVQPaperSize(candidate);
    if (!comcomMODESET(10)) continue;
    const tagQkQuery* row = firstRow(comcomInfo_->query, 49, 0);
    if (row != nullptr && row->flag == 1) sizes.push_back(candidate);
  }
  printSettings_->setVQPaperSize(saved);
  return nonEmpty(std::move(sizes));
}

// --- other table answers ----------------------------------------------------------------

// Of the available media, the disc media 31 and 32.
printmodel::NumberList ZEPPrintCapabilities_ddi::mediaTypesAvailableForCDRPrint() {
  if (!comcomMODESET(20)) return std::nullopt;
  std::vector<Number> media;
  for (const Number& value : rowValues(comcomInfo_->query, 1, available)) {
    // Compared as 16-bit values, while the list receives the Number as it was read.
    const std::int16_t m = printmodel::shortValue(value);
    if (m == 31 || m == 32) media.push_back(value);
  }
  return nonEmpty(std::move(media));
}

// Null stands both for a failed command and for a supply without available media.
printmodel::NumberList ZEPPrintCapabilities_ddi::mediaTypesAvailableForMediaSupply(
    const Number& supply) {
  if (!comcomGETMEDIASUPPLYINFO(supply)) return std::nullopt;
  return nonEmpty(rowValues(comcomInfo_->query, 1, available));
}

// After a successful command the dictionary has "CustomPaperInfo" in every case, but
// "PaperSizeList" only when at least one size is available, so readers must expect that key to be
// absent.
platform::Value ZEPPrintCapabilities_ddi::paperSizeInfoForMediaSupply(const Number& supply) {
  if (!comcomGETMEDIASUPPLYINFO(supply)) return {};
  platform::Dictionary info;
  const std::vector<Number> sizes = rowValues(comcomInfo_->query, 10, available);
  if (!sizes.empty()) info.set("PaperSizeList", platform::Array(sizes.begin(), sizes.end()));
  info.set("CustomPaperInfo", customPaperDictionary(*comcomInfo_->query.lpQKPAPERSIZE));
  return info;
}

platform::Value ZEPPrintCapabilities_ddi::customPaperInfo() const {
  // Object 0 ends the full list, so a 0 in the first place means that the list is empty and the
  // limits are not reported.
  if (comcomInfo_->fullList[0].objectID == 0) return {};
  return customPaperDictionary(comcomInfo_->customPaperLimits);
}

// The table's available sizes that the PPD has, and 51 whenever the table
// offers it.
printmodel::NumberList ZEPPrintCapabilities_ddi::paperSizesAvailableForExtDDI() {
  if (!comcomMODESET(35)) return std::nullopt;
  // Both lists come from the one answer of mode set 35: the first is the PPD's sizes less the
  // unavailable ones, the second the table's own available rows. If either has no values the
  // result is null.
  const NumberList ppdSizes = getCapabilitiesListFromCMCM("PageSize", 10);
  const NumberList tableSizes = getCapabilitiesListFromCMCM(std::nullopt, 10);
  if (!ppdSizes || !tableSizes) return std::nullopt;
  std::vector<Number> sizes;
  for (const Number& value : *tableSizes) {
    const std::int16_t size = printmodel::shortValue(value);
    auto inPPD = std::find_if(ppdSizes->begin(), ppdSizes->end(), [size](const Number& n) {
      return printmodel::shortValue(n) == size;
    });
    // The result follows the table's order. With PPD sizes 1, 3 and 8 and table sizes 51, 3 and
    // 60, it is 51 and 3: 3 is in both, 51 passes by the exception and 60 is dropped.
    if (inPPD != ppdSizes->end()) {
      sizes.push_back(*inPPD);
    } else if (size == 51) {
      sizes.push_back(value);
    }
  }
  return nonEmpty(std::move(sizes));
}

// Older tables have no automatic-duplex command: the device information's
// flag stands in with a fixed list.
printmodel::NumberList ZEPPrintCapabilities_ddi::paperSizesAvailableForAutoDuplex() {
  if (comcomInfo_->tableFormatType < kFormatWithDuplexAutoCommand) {
    CDICommonDeviceInfo device{};
    // The fixed list needs both a successful call, status 0, and a fallback flag of 1. It is
    // returned as it stands, without a check against the PPD or the table.
    if (CDIGetCommonDeviceInfoWithModelID(printmodel::shortValue(modelID()), &device) != 0 ||
        device.autoDuplexFallback != 1) {
      return std::nullopt;
    }
    return std::vector<Number>{Number(1),  Number(3),  Number(8),  Number(13),
                               Number(20), Number(57), Number(51), Number(55)};
  }
  if (!comcomGETDUPLEXAUTOINFO()) return std::nullopt;
  return nonEmpty(rowValues(comcomInfo_->query, 10, available));
}

// The last supply whose answer holds the row (99, bin, 1).
printmodel::Number ZEPPrintCapabilities_ddi::mediaSupplyFromTolmInputBin(const Number& inputBin) {
  Number found;
  for (const Number& supply : defValuesForKey("KLVQMediaSupply").value_or(std::vector<Number>{})) {
    if (!comcomGETTOLMSUPPLYCMDINFO(supply)) continue;
    const tagQkQuery* row = firstRow(comcomInfo_->query, 99, printmodel::shortValue(inputBin));
    // There is no break, so a later supply that also matches replaces this one. A supply whose
    // command fails leaves the earlier find in place.
    if (row != nullptr && row->flag == 1) found = supply;
  }
  return found;
}

// Returns the first supply in the key's own order that is 27, 28, 32 or 34, the values that
// getCapabilitiesListForMediaSupply also counts beside the roll. No command is sent.
printmodel::Number ZEPPrintCapabilities_ddi::availableCassetteType() const {
  for (const Number& supply : defValuesForKey("KLVQMediaSupply").value_or(std::vector<Number>{})) {
    const std::int16_t s = printmodel::shortValue(supply);
    if (s == 27 || s == 28 || s == 32 || s == 34) return supply;
  }
  return {};
}

printmodel::NumberList ZEPPrintCapabilities_ddi::paperSizesForNoSideways() const {
  // Below format 28 the answer is null without looking. From 28 on it is read from the full list,
  // so no command is needed.
  if (comcomInfo_->tableFormatType < kFormatWithNoSidewaysList) return std::nullopt;
  return fullListValues(88);
}
