// Printer identity records: a model name and its model ID, kept in step.
#include "printercore/model.h"

namespace {

// Both fields are cleared first, so no name leaves a blank record. A given name is kept whatever
// ID the lookup returns for it.
void setFromName(QKPrinterIDRecord& record, std::optional<std::string_view> name) {
  record.deviceID.reset();
  record.modelID = 0;
  if (!name) return;
  record.deviceID = std::string(*name);
  record.modelID = QKUtilsGetModelIDWithDeviceID(*name);
}

// ID 0 stands for no model and blanks the record. Any other ID is kept even when it has no name,
// in which case deviceID stays empty.
void setFromModelID(QKPrinterIDRecord& record, std::int16_t modelID) {
  record.deviceID.reset();
  record.modelID = 0;
  if (modelID == 0) return;
  record.modelID = modelID;
  record.deviceID = QKUtilsCreateDeviceIDWithModelID(modelID);
}

}  // namespace

QKPrinterID QKPrinterIDCreate() { return std::make_unique<QKPrinterIDRecord>(); }

QKPrinterID QKPrinterIDCreateWithDeviceID(std::optional<std::string_view> deviceID) {
  auto record = QKPrinterIDCreate();
  setFromName(*record, deviceID);
  return record;
}

QKPrinterID QKPrinterIDCreateWithModelID(std::int16_t modelID) {
  auto record = QKPrinterIDCreate();
  setFromModelID(*record, modelID);
  return record;
}

// A missing name is ignored here, while QKPrinterIDCreateWithDeviceID makes a blank record of it.
// To blank an existing record, set model ID 0.
void QKPrinterIDSetDeviceID(QKPrinterIDRecord* printerID,
                            std::optional<std::string_view> deviceID) {
  if (printerID == nullptr || !deviceID) return;
  setFromName(*printerID, deviceID);
}

void QKPrinterIDSetModelID(QKPrinterIDRecord* printerID, std::int16_t modelID) {
  if (printerID == nullptr) return;
  setFromModelID(*printerID, modelID);
}

// Points into the record; setting a new name or ID ends the pointer's validity.
const std::string* QKPrinterIDGetDeviceID(const QKPrinterIDRecord* printerID) {
  if (printerID == nullptr || !printerID->deviceID) return nullptr;
  return &*printerID->deviceID;
}

// 0 covers both a null record and one without a model.
std::int16_t QKPrinterIDGetModelID(const QKPrinterIDRecord* printerID) {
  return printerID != nullptr ? printerID->modelID : 0;
}

void QKPrinterIDRelease(QKPrinterID& printerID) { printerID.reset(); }
