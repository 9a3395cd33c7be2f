// Model look-ups: model name <-> model ID through the model table.
#include <cstring>
#include <string>
#include <unordered_map>

#include "printercore/model.h"
#include "text.h"

namespace {

// The table indexed both ways, built once (the table is fixed): the panels
// ask for the model ID of their printer's product many times per Print
// press, and a scan compares hundreds of names. Where the table repeats a
// name or an ID, the earlier row answers, as a scan in table order would.
struct ModelIndex {
  std::unordered_map<std::string, std::int16_t> idByLowerName;
  std::unordered_map<std::int16_t, const char*> nameByID;

  ModelIndex() {
    for (const QKModelTableRow& row : printercore::modelTable()) {
      idByLowerName.emplace(printercore::asciiLowerCopy(row.name), row.modelID);
      nameByID.emplace(row.modelID, row.name);
    }
  }
};

const ModelIndex& modelIndex() {
  static const ModelIndex index;
  return index;
}

}  // namespace

void GetQKPrinterID(std::int16_t* modelID, std::optional<std::string>* name, int direction) {
  if (modelID == nullptr && name == nullptr) return;
  if (direction == kQKPrinterIDFromName) {
    if (modelID == nullptr) return;
    *modelID = 0;
    if (name == nullptr || !name->has_value()) return;
    const auto& byName = modelIndex().idByLowerName;
    if (const auto found = byName.find(printercore::asciiLowerCopy(**name)); found != byName.end())
      *modelID = found->second;
  } else if (direction == kQKPrinterIDFromModelID) {
    if (modelID == nullptr || name == nullptr || *modelID == 0) return;
    name->reset();
    const auto& byID = modelIndex().nameByID;
    if (const auto found = byID.find(*modelID); found != byID.end())
      *name = std::string(found->second);
  }
}

std::optional<std::string> QKUtilsCreateDeviceIDWithModelID(std::int16_t modelID) {
  if (modelID == 0) return std::nullopt;
  std::optional<std::string> name;
  GetQKPrinterID(&modelID, &name, kQKPrinterIDFromModelID);
  return name;
}

std::int16_t QKUtilsGetModelIDWithDeviceID(std::string_view deviceID) {
  std::int16_t modelID = 0;
  std::optional<std::string> name{std::string(deviceID)};
  GetQKPrinterID(&modelID, &name, kQKPrinterIDFromName);
  return modelID;
}

namespace {
// "(Kelvo <model name>)": the opening parenthesis, the maker's name and a
// space (7 characters) go, and the closing parenthesis.
std::optional<std::string_view> modelNameInProduct(const char* product) {
  if (product == nullptr) return std::nullopt;
  const std::string_view value(product);
  if (value.size() <= 8) return std::nullopt;
  return value.substr(7, value.size() - 8);
}
}  // namespace

char* VQUtilsCreateModelNameFromProduct(const char* product) {
  const auto name = modelNameInProduct(product);
  return name ? printercore::mallocCopy(*name) : nullptr;
}

std::int16_t VQUtilsGetModleIDFromProduct(const char* product) {
  const auto name = modelNameInProduct(product);
  return name ? QKUtilsGetModelIDWithDeviceID(*name) : 0;
}
