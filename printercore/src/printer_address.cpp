// Printer addresses: the property list that names a printer by its device
// URI, model and transport details.
#include <cstring>

#include "platform/core/plist.h"
#include "platform/core/system.h"
#include "printercore/model.h"
#include "text.h"
#include "uri.h"

namespace {

// The trailing colon in some keys is part of the key. makeAddress writes with the same constants
// that the getters read with, so a changed spelling also loses the fields of address data stored
// earlier.
constexpr const char* kKeyPrinterURI = "Printer URI";
constexpr const char* kKeyManufacturer = "MANUFACTURER:";
constexpr const char* kKeyModel = "MODEL:";
constexpr const char* kKeyCommandSet = "COMMAND SET:";
constexpr const char* kKeyLocation = "Location";
constexpr const char* kKeySerialNumber = "SERN:";
constexpr const char* kKeyGUID = "GUID:";
constexpr const char* kKeyMACAddress = "QK_MAC_ADDRESS";

constexpr const char* kManufacturer = "Kelvo";
constexpr const char* kUSBCommandSet = "QKL,QKRaster3,VSTCe";

// The pointer leads into the record's own dictionary and is good only as long as that record
// lives. A null record, a missing key and a value that is not a string all give null.
const std::string* stringFor(const QKPrinterAddressRecord* address, const char* key) {
  if (address == nullptr) return nullptr;
  const platform::Value* value = address->address.find(key);
  return value != nullptr ? value->asString() : nullptr;
}

// The string is copied out because the temporary record, which owns the original, is destroyed on
// return.
std::optional<std::string> copyOne(std::span<const std::uint8_t> data, const char* key) {
  QKPrinterAddress address = QKPrinterAddressCreate(data);
  const std::string* value = stringFor(address.get(), key);
  return value != nullptr ? std::optional<std::string>(*value) : std::nullopt;
}

// Replaces every occurrence of from that lies within the first limit
// characters of text.
std::string replaceWithin(std::string_view text, std::string_view from, std::string_view to,
                          std::size_t limit) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A match must end within limit. For "A%20B%20" with limit 7, the first "%20" ends at 4 and is
    // replaced, while the second would end at 8 and stays, giving "A B%20".
    if (pos + from.size() <= limit && text.substr(pos, from.size()) == from) {
      out += to;
      pos += from.size();
    } else {
      out += text[pos++];
    }
  }
  return out;
}

// Removes the first occurrence of marker found within all but the last
// character of text (ignoring case when asked); false when there is none.
bool removeMarker(std::string& text, std::string_view marker, bool ignoreCase) {
  // Without this test an empty text would make size() - 1 wrap to a huge limit and the loop would
  // read past the end.
  if (text.size() < 2) return false;
  const std::size_t limit = text.size() - 1;
  // A marker that fills the text to its end is kept: "?serial=" has 8 characters and limit 7, so
  // nothing is removed, while "?serial=A" has limit 8 and becomes "A".
  for (std::size_t pos = 0; pos + marker.size() <= limit; ++pos) {
    const std::string_view candidate(text.data() + pos, marker.size());
    if (ignoreCase ? printercore::equalsIgnoringCase(candidate, marker) : candidate == marker) {
      text.erase(pos, marker.size());
      return true;
    }
  }
  return false;
}

// Collects the fields in a dictionary and serializes it as an XML property list. A null URI, one
// that cannot be split, or a failed serialization gives no value.
std::optional<platform::Data> makeAddress(const char* deviceURI, const char* product,
                                          bool withProduct) {
  if (deviceURI == nullptr) return std::nullopt;
  const auto parts = printercore::splitURI(deviceURI);
  if (!parts) return std::nullopt;

  platform::Dictionary address;
  address.set(kKeyPrinterURI, std::string(deviceURI));
  address.set(kKeyManufacturer, kManufacturer);

  // A null product falls through to the model taken from the URI path, even when withProduct is
  // set.
  if (withProduct && product != nullptr) {
    // A Product value too short to hold a name leaves the model out.
    char* name = VQUtilsCreateModelNameFromProduct(product);
    if (name != nullptr) address.set(kKeyModel, std::string(name));
    // The name is a C buffer owned by this function. It is freed after the dictionary has its own
    // copy, and free accepts null, so the missing name needs no branch.
    std::free(name);
  } else {
    // The path without its leading "/", with "%20" decoded wherever it lies
    // within all but the path's last character.
    const std::string_view path = parts->path;
    // substr(1) throws on an empty path, hence the test. A path "/A%20B" gives "A%20B" here and "A
    // B" after the replacement below.
    const std::string_view model = path.empty() ? path : path.substr(1);
    // The limit is forced to 0 for an empty model because size() - 1 would wrap around.
    address.set(kKeyModel, replaceWithin(model, "%20", " ", model.empty() ? 0 : model.size() - 1));
  }

  // The command set and the computer's name are recorded for USB only; addresses with another
  // scheme lack both keys.
  if (parts->scheme == "usb") {
    address.set(kKeyCommandSet, kUSBCommandSet);
    address.set(kKeyLocation, platform::computerName());
  }

  // The scheme decides under which key the specifier is stored. With an empty specifier or another
  // scheme, the address carries no such identifier.
  if (!parts->resourceSpecifier.empty()) {
    std::string specifier = parts->resourceSpecifier;
    if (parts->scheme == "usb") {
      // The result is ignored on purpose of the flow: "?serial=A1" is stored as "A1", and a
      // specifier without the marker is stored whole.
      removeMarker(specifier, "?serial=", false);
      address.set(kKeySerialNumber, specifier);
    } else if (parts->scheme == "kelvovqfirewire") {
      // The lone "?" is tried only when the GUID marker is not found, so "?guid=12" and "?12" both
      // become "12".
      if (!removeMarker(specifier, "?GUID=", true)) removeMarker(specifier, "?", false);
      address.set(kKeyGUID, specifier);
    } else if (parts->scheme == "kelvovqnetwork") {
      // The case must match here, unlike the GUID marker: "?mac=12" keeps its prefix.
      removeMarker(specifier, "?MAC=", false);
      address.set(kKeyMACAddress, specifier);
    }
  }

  auto data = platform::serializePropertyList(platform::Value(std::move(address)),
                                              platform::PlistFormat::Xml);
  if (!data) return std::nullopt;
  return std::move(data).value();
}

}  // namespace

// The record is never null. Data that does not parse, or whose top level is not a dictionary,
// leaves the dictionary empty, and the getters then return null for each field.
QKPrinterAddress QKPrinterAddressCreate(std::span<const std::uint8_t> addressData) {
  auto record = std::make_unique<QKPrinterAddressRecord>();
  auto parsed = platform::parsePropertyList(addressData, "printer address");
  if (parsed.ok() && parsed->isDictionary()) record->address = *parsed->asDictionary();
  return record;
}

// This getter and the three after it return borrowed pointers that end with the record; the
// QKUtilsCreate functions below return copies instead.
const std::string* QKPrinterAddressGetManufacture(const QKPrinterAddressRecord* address) {
  return stringFor(address, kKeyManufacturer);
}
const std::string* QKPrinterAddressGetModel(const QKPrinterAddressRecord* address) {
  return stringFor(address, kKeyModel);
}
const std::string* QKPrinterAddressGetSerialNumber(const QKPrinterAddressRecord* address) {
  return stringFor(address, kKeySerialNumber);
}
const std::string* QKPrinterAddressGetPrinterURI(const QKPrinterAddressRecord* address) {
  return stringFor(address, kKeyPrinterURI);
}
// Leaves the caller's handle null, so releasing it again does nothing.
void QKPrinterAddressRelease(QKPrinterAddress& address) { address.reset(); }

// Parses the data anew on each call, as do the three functions below. To read several fields,
// create one record and use the getters.
std::optional<std::string> QKUtilsCreatePrinterURI(std::span<const std::uint8_t> data) {
  return copyOne(data, kKeyPrinterURI);
}
std::optional<std::string> QKUtilsCreateSerialNumber(std::span<const std::uint8_t> data) {
  return copyOne(data, kKeySerialNumber);
}
std::optional<std::string> QKUtilsCreateManufacture(std::span<const std::uint8_t> data) {
  return copyOne(data, kKeyManufacturer);
}
std::optional<std::string> QKUtilsCreateModel(std::span<const std::uint8_t> data) {
  return copyOne(data, kKeyModel);
}

// Takes the model from the URI path, since no product is given.
std::optional<platform::Data> VQUtilsCreatePrinterAddressWithURI(const char* deviceURI) {
  return makeAddress(deviceURI, nullptr, false);
}

std::optional<platform::Data> VQUtilsCreatePrinterAddressWithURIAndProduct(const char* deviceURI,
                                                                           const char* product) {
  return makeAddress(deviceURI, product, true);
}
