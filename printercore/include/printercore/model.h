// Model identification and printer identity.
//
// A printer model has two names: its model name (what the printer reports as
// its model in its device ID, and what a queue's PPD carries in its Product
// value; the interface calls this string the device ID) and its 16-bit model
// ID, which keys every per-model table, property list and resource bundle.
// The built-in model table maps one to the other. Model ID 0 means unknown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/value.h"

// One row of the model table.
struct QKModelTableRow {
  const char* name;
  std::int16_t modelID;
};

namespace printercore {
// The whole model table, in its order (descending model ID).
std::span<const QKModelTableRow> modelTable();
}  // namespace printercore

// Directions of GetQKPrinterID.
inline constexpr int kQKPrinterIDFromModelID = 0;  // fill the name from the ID
inline constexpr int kQKPrinterIDFromName = 1;     // fill the ID from the name

// Walks the model table in order; the first match ends the walk. Direction 1
// compares *name with each row ignoring case and writes the row's ID (0 when
// nothing matches); direction 0 runs for a non-zero *modelID and stores a
// copy of the row's name (none when nothing matches). Does nothing when both
// pointers are null or for another direction.
void GetQKPrinterID(std::int16_t* modelID, std::optional<std::string>* name, int direction);

// The model name of a model ID; none for 0 or an unknown ID.
std::optional<std::string> QKUtilsCreateDeviceIDWithModelID(std::int16_t modelID);
// The model ID of a model name (compared ignoring case); 0 when unknown.
std::int16_t QKUtilsGetModelIDWithDeviceID(std::string_view deviceID);

extern "C" {
// The model name inside a PPD Product value "(Kelvo <model name>)": none for a
// missing value or one of 8 characters or fewer. The result is malloc'ed;
// the caller frees it.
char* VQUtilsCreateModelNameFromProduct(const char* product);
// The model ID of the name inside a Product value; 0 when unknown.
std::int16_t VQUtilsGetModleIDFromProduct(const char* product);
}

// ---------------------------------------------------------------------------
// Printer identity: a model name and its model ID, kept in step.

struct QKPrinterIDRecord {
  std::optional<std::string> deviceID;  // the model name
  std::int16_t modelID = 0;
};
using QKPrinterID = std::unique_ptr<QKPrinterIDRecord>;

QKPrinterID QKPrinterIDCreate();
QKPrinterID QKPrinterIDCreateWithDeviceID(std::optional<std::string_view> deviceID);
QKPrinterID QKPrinterIDCreateWithModelID(std::int16_t modelID);
// Re-set from a name (nothing when either argument is missing) or from an ID
// (nothing when the record is missing).
void QKPrinterIDSetDeviceID(QKPrinterIDRecord* printerID, std::optional<std::string_view> deviceID);
void QKPrinterIDSetModelID(QKPrinterIDRecord* printerID, std::int16_t modelID);
// Lends the name; null for a missing record or name.
const std::string* QKPrinterIDGetDeviceID(const QKPrinterIDRecord* printerID);
// 0 for a missing record.
std::int16_t QKPrinterIDGetModelID(const QKPrinterIDRecord* printerID);
void QKPrinterIDRelease(QKPrinterID& printerID);

// ---------------------------------------------------------------------------
// Printer address: an XML property list holding one dictionary with the keys
// "Printer URI", "MANUFACTURER:", "MODEL:", and by transport "COMMAND SET:",
// "Location", "SERN:", "GUID:" or "QK_MAC_ADDRESS".

struct QKPrinterAddressRecord {
  platform::Dictionary address;  // empty when the data did not parse
};
using QKPrinterAddress = std::unique_ptr<QKPrinterAddressRecord>;

// Always gives an object; when the data is not a property-list dictionary the
// getters answer none.
QKPrinterAddress QKPrinterAddressCreate(std::span<const std::uint8_t> addressData);
// Lend "MANUFACTURER:", "MODEL:", "SERN:" and "Printer URI"; null for a
// missing object or key, or a value that is not a string.
const std::string* QKPrinterAddressGetManufacture(const QKPrinterAddressRecord* address);
const std::string* QKPrinterAddressGetModel(const QKPrinterAddressRecord* address);
const std::string* QKPrinterAddressGetSerialNumber(const QKPrinterAddressRecord* address);
const std::string* QKPrinterAddressGetPrinterURI(const QKPrinterAddressRecord* address);
void QKPrinterAddressRelease(QKPrinterAddress& address);

std::optional<std::string> QKUtilsCreatePrinterURI(std::span<const std::uint8_t> addressData);
std::optional<std::string> QKUtilsCreateSerialNumber(std::span<const std::uint8_t> addressData);
std::optional<std::string> QKUtilsCreateManufacture(std::span<const std::uint8_t> addressData);
std::optional<std::string> QKUtilsCreateModel(std::span<const std::uint8_t> addressData);

// Address data for a device URI; none for a missing or malformed URI (one
// without a scheme, or that cannot be split into its parts).
std::optional<platform::Data> VQUtilsCreatePrinterAddressWithURI(const char* deviceURI);
// The same with "MODEL:" taken from a PPD Product value when one is given.
std::optional<platform::Data> VQUtilsCreatePrinterAddressWithURIAndProduct(const char* deviceURI,
                                                                           const char* product);
