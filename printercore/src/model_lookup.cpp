// Model look-ups: model name <-> model ID through the model table.
#include <cstring>

#include "printercore/model.h"
#include "text.h"

void GetQKPrinterID(std::int16_t* modelID, std::optional<std::string>* name, int direction) {
  if (modelID == nullptr && name == nullptr) return;
  if (direction == kQKPrinterIDFromName) {
    if (modelID == nullptr) return;
    *modelID = 0;
    if (name == nullptr || !name->has_value()) return;
    for (const QKModelTableRow& row : printercore::modelTable()) {
      if (printercore::equalsIgnoringCase(**name, row.name)) {
        *modelID = row.modelID;
        return;
      }
    }
  } else if (direction == kQKPrinterIDFromModelID) {
    if (modelID == nullptr || name == nullptr || *modelID == 0) return;
    name->reset();
    for (const QKModelTableRow& row : printercore::modelTable()) {
      if (row.modelID == *modelID) {
        *name = std::string(row.name);
        return;
      }
    }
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
