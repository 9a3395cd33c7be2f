// What the model answers from the command table: lists and defaults per key
// from the rows of a mode set, and values from the default and full lists.
#include <algorithm>
#include <array>
#include <string>

#include "v1/model/list_reading.h"
#include "v1/model/print_capabilities_ddi.h"
#include "v1/model/settings_access.h"

using namespace optionhub::v1;

namespace {

// Turns command-table answers into the choices and defaults of a print-option key.
// capabilityValuesForKey and capabilityDefValueForKey look the key up in kKeyTable, send its mode
// set and read the rows left in comcomInfo_->query; an unknown key, a failed command or an empty
// result falls back to the PPD's values. The FromCMCM readers and the two special list readers
// send nothing themselves, so the right command must have run just before them. The default and
// full lists are read from comcomInfo_ without any command.
bool isAvailableDefault(std::int16_t flag) { return flag == 1 || flag == kRowPreferred; }

// Removes the first value of the list equal to v.
void removeFirst(std::vector<printmodel::Number>& list, std::int16_t v) {
  auto it = std::find_if(list.begin(), list.end(), [v](const printmodel::Number& n) {
    return printmodel::shortValue(n) == v;
  });
  // A value that is not in the list changes nothing; erasing at end() would be undefined.
  if (it != list.end()) list.erase(it);
}

void removeEvery(std::vector<printmodel::Number>& list, std::int16_t v) {
  std::erase_if(list, [v](const printmodel::Number& n) { return printmodel::shortValue(n) == v; });
}

// How a key's list is read after its mode set.
enum class ListRule { Object, MediaSupply, ClearCoat };

// modeSet is the object number given to comcomMODESET. listObject is used by ListRule::Object
// only, since the readers for the other two rules have their object numbers, 5 and 77, built in.
struct KeyRow {
  std::string_view key;
  std::int16_t modeSet;
  ListRule rule;
  std::int16_t listObject;
  std::int16_t defaultObject;  // 0: the PPD default; media type: its own rule
};

// For example, "KLVQDitherPattern" sends mode set 3 and then reads both its list and its default
// from the rows of object 17. A key that is not here is answered from the PPD alone.
constexpr std::array<KeyRow, 10> kKeyTable = {{
    {"KLVQGrayScale", 20, ListRule::Object, 21, 21},
    {"KLVQMediaType", 20, ListRule::Object, 1, 0},
    {"KLVQMarginType", 1, ListRule::Object, 35, 35},
    {"KLVQMediaSupply", 35, ListRule::MediaSupply, 5, 5},
    {"KLVQPrintQuality", 35, ListRule::Object, 3, 3},
    {"PageSize", 35, ListRule::Object, 10, 10},
    {"KLVQDuplexPrinting", 35, ListRule::Object, 38, 38},
    {"KLVQDitherPattern", 3, ListRule::Object, 17, 17},
    {"KLVQPaperGapCommand", 35, ListRule::Object, 39, 39},
    {"KLVQClearCoatArea", 3, ListRule::ClearCoat, 77, 0},
}};

const KeyRow* keyRow(std::string_view key) {
  auto it = std::find_if(kKeyTable.begin(), kKeyTable.end(),
                         [key](const KeyRow& row) { return row.key == key; });
  return it == kKeyTable.end() ? nullptr : &*it;
}

}  // namespace

// Returns the first match whatever its flag. The pointer leads into the live query, so it must not
// be kept across another command.
const tagQkQuery* ZEPPrintCapabilities_ddi::findRow(std::int16_t objectID,
                                                    std::int16_t value) const {
  const tagRVAL& query = comcomInfo_->query;
  for (int i = 0; i < query.wCount; ++i) {
    if (query.lpQK[i].channel == objectID && rowValue(query.lpQK[i]) == value) {
      return &query.lpQK[i];
    }
  }
  return nullptr;
}

// With a key, the key's own list loses the values marked unavailable, and values the table does
// not mention stay. Without one, the list is built from the rows alone. Given choices 1, 3 and 8
// and rows 3 (unavailable) and 20 (flag 1), the key gives 1 and 8, no key gives 20.
printmodel::NumberList ZEPPrintCapabilities_ddi::getCapabilitiesListFromCMCM(
    std::optional<std::string_view> key, std::int16_t objectID) const {
  const tagRVAL& query = comcomInfo_->query;
  std::vector<Number> list;
  if (key) list = defValuesForKey(*key).value_or(std::vector<Number>{});
  for (int i = 0; i < query.wCount; ++i) {
    const tagQkQuery& row = query.lpQK[i];
    if (row.channel != objectID) continue;
    if (key && row.flag == kRowUnavailable) removeFirst(list, rowValue(row));
    if (!key && row.flag != kRowUnavailable) list.emplace_back(rowValue(row));
  }
  return nonEmpty(std::move(list));
}

printmodel::Number ZEPPrintCapabilities_ddi::getCapabilityValueFromCMCM(
    std::optional<std::string_view> key, std::int16_t objectID) const {
  const tagRVAL& query = comcomInfo_->query;
  for (int i = 0; i < query.wCount; ++i) {
    const tagQkQuery& row = query.lpQK[i];
    if (row.channel != objectID || !isAvailableDefault(row.flag)) continue;
    if (!key) return Number(rowValue(row));
    if (choicesContain(*key, rowValue(row))) return Number(rowValue(row));
    // Only the first available row is considered: if the key's choices lack its value, the key's
    // default is used and later rows are not tried.
    break;
  }
  return key ? defValueForKey(*key) : Number();
}

// Supplies the table does not offer go; the roll supplies 3300 and 3301 go
// too unless the table offers a roll (7) or a cassette.
printmodel::NumberList ZEPPrintCapabilities_ddi::getCapabilitiesListForMediaSupply() const {
  const tagRVAL& query = comcomInfo_->query;
  std::vector<Number> list = defValuesForKey("KLVQMediaSupply").value_or(std::vector<Number>{});
  bool rollOrCassette = false;
  for (int i = 0; i < query.wCount; ++i) {
    const tagQkQuery& row = query.lpQK[i];
    if (row.channel != 5) continue;
    const std::int16_t value = rowValue(row);
    if (row.flag == 1 || row.flag == 2) {
      rollOrCassette =
          rollOrCassette || value == 7 || value == 27 || value == 28 || value == 32 || value == 34;
    } else if (row.flag == kRowUnavailable) {
      removeFirst(list, value);
    }
  }
  // For example, choices 1, 3300 and 3301 with a single row for supply 1 shrink to 1, while a
  // further row for 7 with flag 1 or 2 keeps all three.
  if (!rollOrCassette) {
    removeEvery(list, 3300);
    removeEvery(list, 3301);
  }
  return nonEmpty(std::move(list));
}

// An available object-77 row of 1 rules out area 3, one of 0 areas 2 and 3.
printmodel::NumberList ZEPPrintCapabilities_ddi::getCapabilitiesListForClearCoat() const {
  const tagRVAL& query = comcomInfo_->query;
  std::vector<Number> list = defValuesForKey("KLVQClearCoatArea").value_or(std::vector<Number>{});
  for (int i = 0; i < query.wCount; ++i) {
    const tagQkQuery& row = query.lpQK[i];
    // Only flag 1 counts here. From areas 1, 2 and 3 a row of 1 leaves 1 and 2, and a row of 0
    // leaves 1.
    if (row.channel != 77 || row.flag != 1) continue;
    if (rowValue(row) == 1) removeEvery(list, 3);
    if (rowValue(row) == 0) {
      removeEvery(list, 2);
      removeEvery(list, 3);
    }
  }
  return nonEmpty(std::move(list));
}

printmodel::NumberList ZEPPrintCapabilities_ddi::capabilityValuesForKey(std::string_view key) {
  const KeyRow* row = keyRow(key);
  if (row == nullptr || !comcomMODESET(row->modeSet)) return defValuesForKey(key);
  NumberList list;
  switch (row->rule) {
    case ListRule::Object:
      list = getCapabilitiesListFromCMCM(key, row->listObject);
      break;
    case ListRule::MediaSupply:
      list = getCapabilitiesListForMediaSupply();
      break;
    case ListRule::ClearCoat:
      list = getCapabilitiesListForClearCoat();
      break;
  }
  // When the rows rule out every choice, the caller gets the key's full unfiltered list, so this
  // result cannot be read as proof that the table allows a value.
  return list ? list : defValuesForKey(key);
}

printmodel::Number ZEPPrintCapabilities_ddi::capabilityDefValueForKey(std::string_view key) {
  // Handled before the table look-up because the media type needs a mode set of its own, starting
  // from the default medium and not from the current one.
  if (key == "KLVQMediaType") {
    Number media = getCapabilityDefValueForMediaType(20);
    return media.isNull() ? defValueForKey(key) : media;
  }
  const KeyRow* row = keyRow(key);
  // The test for object 0 stands before the mode set, so that a key with no default object sends
  // no command and leaves the query as it was.
  if (row == nullptr || row->defaultObject == 0 || !comcomMODESET(row->modeSet)) {
    return defValueForKey(key);
  }
  Number value = getCapabilityValueFromCMCM(key, row->defaultObject);
  return value.isNull() ? defValueForKey(key) : value;
}

// The mode set starts from the table's default media type; the changed
// object is named as given (no borderless substitution).
printmodel::Number ZEPPrintCapabilities_ddi::getCapabilityDefValueForMediaType(
    std::int16_t changedObject) {
  const Number media = defaultListValue(1);
  if (media.isNull()) return {};
  // The rows must be filled before the command is sent, and the answer is then read from the same
  // query.
  fillModeSetRows(changedObject, printmodel::shortValue(media));
  if (!sendCommand(1)) return {};
  return getCapabilityValueFromCMCM("KLVQMediaType", 1);
}

printmodel::StringList ZEPPrintCapabilities_ddi::capabilityValueNamesForKey(std::string_view key) {
  const NumberList values = capabilityValuesForKey(key);
  if (!values) return std::nullopt;
  std::vector<std::string> names;
  for (const Number& value : *values) {
    // A value without a name is left out, so the names can be fewer than the values and must not
    // be matched to them by position.
    if (auto name = choiceNameForKey(key, value)) names.push_back(std::move(*name));
  }
  if (names.empty()) return std::nullopt;
  return names;
}

printmodel::StringList ZEPPrintCapabilities_ddi::capabilityValueNamesForKey(
    std::string_view key, const NumberList& values) {
  if (values) {
    std::vector<std::string> names;
    for (const Number& value : *values) {
      if (auto name = choiceNameForKey(key, value)) names.push_back(std::move(*name));
    }
    // If none of the given values has a name, or no list is given, the names of the key's current
    // capability list are returned instead.
    if (!names.empty()) return names;
  }
  return capabilityValueNamesForKey(key);
}

printmodel::Number ZEPPrintCapabilities_ddi::getCmcmDefValueForDuplexPrinting() const {
  const Number value = defaultListValue(38);
  return value.isNull() ? Number(0) : value;
}

printmodel::NumberList ZEPPrintCapabilities_ddi::getCmcmDefValuesForDuplexPrinting() const {
  std::vector<Number> values = fullListValues(38).value_or(std::vector<Number>{});
  // The value 1 is dropped from the list here, whereas getCmcmDefValueForDuplexPrinting can still
  // return it as the default.
  removeEvery(values, 1);
  return nonEmpty(std::move(values));
}

// --- the default and full lists --------------------------------------------------------

printmodel::NumberList ZEPPrintCapabilities_ddi::fullListValues(std::int16_t objectID) const {
  std::vector<Number> values;
  for (const ComComPair& pair : comcomInfo_->fullList) {
    // Object 0 ends the list, and whatever follows it is ignored: pairs (38, 1), (38, 2), (0, 0),
    // (38, 3) give 1 and 2 for object 38.
    if (pair.objectID == 0) break;
    if (pair.objectID == objectID) values.emplace_back(pair.value);
  }
  return nonEmpty(std::move(values));
}

printmodel::Number ZEPPrintCapabilities_ddi::lastFullListValue(std::int16_t objectID) const {
  const NumberList values = fullListValues(objectID);
  return values ? values->back() : Number();
}

// The first pair of the object wins, unlike lastFullListValue, which takes the last one. Null
// means that no pair was found before the end mark.
printmodel::Number ZEPPrintCapabilities_ddi::defaultListValue(std::int16_t objectID) const {
  for (const ComComPair& pair : comcomInfo_->defaultList) {
    if (pair.objectID == 0) break;
    if (pair.objectID == objectID) return Number(pair.value);
  }
  return {};
}
