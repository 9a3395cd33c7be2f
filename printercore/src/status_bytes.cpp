// The last status bytes read from a printer, kept per printer in the shared
// domain with the UTC time they were stored.
#include "printercore/cstring.h"
#include "printercore/model.h"
#include "printercore/settings.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "text.h"

namespace {

using platform::Dictionary;
using platform::Value;

// Storing, copying and deleting all turn the address data into a specifier first and then reach
// one settings entry by model ID, specifier and kStatusKey. Sharing statusSpecifier is what lets a
// later copy or delete find what a store wrote. The entry is a dictionary holding the bytes and
// their time text together.
constexpr std::string_view kStatusKey = "LPSInfo";
constexpr std::string_view kUSBScheme = "usb://";

// The printer URI, or the serial number for USB printers (whose URI changes
// with the port they are plugged into).
std::optional<std::string> statusSpecifier(std::span<const std::uint8_t> addressData) {
  if (addressData.empty()) return std::nullopt;
  auto uri = QKUtilsCreatePrinterURI(addressData);
  if (!uri || uri->empty()) return std::nullopt;
  if (printercore::equalsIgnoringCase(std::string_view(*uri).substr(0, kUSBScheme.size()),
                                      kUSBScheme)) {
    auto serial = QKUtilsCreateSerialNumber(addressData);
    // A USB printer without a serial number gets no specifier; falling back to its URI would tie
    // the entry to a port.
    if (!serial || serial->empty()) return std::nullopt;
    return serial;
  }
  return uri;
}

}  // namespace

int QKUtilsStoreStatusByte(std::int16_t modelID, std::span<const std::uint8_t> addressData,
                           std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return kVQErrBadSpecifier;
  const auto specifier = statusSpecifier(addressData);
  if (!specifier) return kVQErrBadSpecifier;
  char* stampText = nullptr;
  QKUtilsCreateCurrentDateTimeString(&stampText);
  const printercore::OwnedCString stamp(stampText);
  // Bytes are not stored without their time.
  if (!stamp) return kVQErrNotWritten;
  Dictionary record{{"LPSByte", Value(platform::Data(bytes.begin(), bytes.end()))},
                    {"LPSMDDT", Value(stamp.get())}};
  return QKUtilsSetAppSettingsObjectWithPrinterSpecifier(modelID, *specifier, kStatusKey,
                                                         Value(std::move(record)));
}

bool QKUtilsCopyStatusByte(std::int16_t modelID, std::span<const std::uint8_t> addressData,
                           std::vector<std::uint8_t>* bytes, std::string* date) {
  if (bytes == nullptr) return false;
  const auto specifier = statusSpecifier(addressData);
  if (!specifier) return false;
  const Value record =
      QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(modelID, *specifier, kStatusKey);
  const platform::Data* stored = record["LPSByte"].asData();
  // Returning here leaves both outputs as the caller had them.
  if (stored == nullptr) return false;
  *bytes = *stored;
  if (date != nullptr) *date = record["LPSMDDT"].stringValue();
  return true;
}

int QKUtilsDeleteStatusByte(std::int16_t modelID, std::span<const std::uint8_t> addressData) {
  // Worked out anew, so the address data must still lead to the URI or serial number used when
  // storing.
  const auto specifier = statusSpecifier(addressData);
  if (!specifier) return kVQErrBadSpecifier;
  return QKUtilsRemoveAppSettingsObjectWithPrinterSpecifier(modelID, *specifier, kStatusKey);
}
