// Printer addresses made from device URIs, and read back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/plist.h"
#include "platform/core/system.h"
#include "printercore/model.h"

namespace {

using Keys = std::map<std::string, std::string>;

// The address dictionary as key -> string value; empty when no data.
Keys keysOf(const std::optional<platform::Data>& data) {
  // Missing data gives an empty map, which matches none of the expected addresses.
  Keys keys;
  if (!data) return keys;
  auto value = platform::parsePropertyList(*data, "address");
  EXPECT_TRUE(value.ok());
  // After a failed parse there is no value to look into, so the failure is recorded above and the
  // function leaves with an empty map.
  if (!value.ok() || !value->isDictionary()) return keys;
  for (const auto& entry : *value->asDictionary()) keys[entry.key] = entry.value.stringValue();
  return keys;
}

TEST(PrinterAddress, IsBuiltFromTheDeviceURIByScheme) {
  // A USB printer's location is the computer it is attached to, so the expected name is asked for
  // at run time.
  const std::string host = platform::computerName();
  struct Case {
    const char* uri;
    Keys expected;
  };
  // The printer URI is kept as given, while the model is the path without its first slash and with
  // "%20" decoded. Inner slashes stay, as in "ipp/print". The maker is Kelvo even where the host
  // is printer.local or h. The part after "?" fills a key that depends on the scheme: the serial
  // number for USB, the GUID for FireWire with or without "guid=", and the MAC address for the
  // network.
  const Case cases[] = {
      {"usb://Kelvo/KLV-T1000%20Pro?serial=KX0001",
       {{"Printer URI", "usb://Kelvo/KLV-T1000%20Pro?serial=KX0001"},
        {"MANUFACTURER:", "Kelvo"},
        {"MODEL:", "KLV-T1000 Pro"},
        {"COMMAND SET:", "QKL,QKRaster3,VSTCe"},
        {"Location", host},
        {"SERN:", "KX0001"}}},
      // Other schemes carry only the URI, maker and model.
      {"ipp://printer.local/ipp/print",
       {{"Printer URI", "ipp://printer.local/ipp/print"},
        {"MANUFACTURER:", "Kelvo"},
        {"MODEL:", "ipp/print"}}},
      {"kelvovqfirewire://Kelvo/KLV-P1000?guid=0011AABB",
       {{"Printer URI", "kelvovqfirewire://Kelvo/KLV-P1000?guid=0011AABB"},
        {"MANUFACTURER:", "Kelvo"},
        {"MODEL:", "KLV-P1000"},
        {"GUID:", "0011AABB"}}},
      {"kelvovqfirewire://Kelvo/KLV-P1000?0011AABB",
       {{"Printer URI", "kelvovqfirewire://Kelvo/KLV-P1000?0011AABB"},
        {"MANUFACTURER:", "Kelvo"},
        {"MODEL:", "KLV-P1000"},
        {"GUID:", "0011AABB"}}},
      {"kelvovqnetwork://Kelvo/KLV-P1000?MAC=00:11:22:33:44:55",
       {{"Printer URI", "kelvovqnetwork://Kelvo/KLV-P1000?MAC=00:11:22:33:44:55"},
        {"MANUFACTURER:", "Kelvo"},
        {"MODEL:", "KLV-P1000"},
        {"QK_MAC_ADDRESS", "00:11:22:33:44:55"}}},
      // "%20" in the path's last character is left as it is.
      {"ipp://h/A%20B%20",
       {{"Printer URI", "ipp://h/A%20B%20"}, {"MANUFACTURER:", "Kelvo"}, {"MODEL:", "A B%20"}}},
  };
  for (const Case& c : cases) {
    // Whole maps are compared, so a key too many, such as a location on an ipp address, fails just
    // as a missing one does.
    EXPECT_EQ(keysOf(VQUtilsCreatePrinterAddressWithURI(c.uri)), c.expected) << c.uri;
  }
}

TEST(PrinterAddress, MalformedURIsGiveNoAddress) {
  // The entries fail for different reasons: no text, no scheme or an empty one, a raw space, an
  // escape cut short or not hex, bytes outside ASCII, a line break, and a scheme that starts with
  // a digit where a URI needs a letter.
  const char* const malformed[] = {
      nullptr,
      "",
      "no-scheme-here",
      ":missing",
      "usb://Kelvo/KLV T1000",
      "usb://Kelvo/%2",
      "usb://Kelvo/%zz",
      "usb://Kelvo/\xc3\xa9",
      "usb://Kelvo/a\nb",
      "1usb://Kelvo/x",
  };
  for (const char* uri : malformed) {
    EXPECT_FALSE(VQUtilsCreatePrinterAddressWithURI(uri).has_value()) << (uri ? uri : "(null)");
  }
}

TEST(PrinterAddress, ModelComesFromTheProductValueWhenGiven) {
  const auto keys = keysOf(VQUtilsCreatePrinterAddressWithURIAndProduct(
      "usb://Kelvo/Other?serial=1", "(Kelvo KLV-P1000)"));
  // The parentheses and the maker's name are taken off the product value, and what is left wins
  // over "Other" from the path. The serial number still comes from the URI.
  EXPECT_EQ(keys.at("MODEL:"), "KLV-P1000");
  EXPECT_EQ(keys.at("SERN:"), "1");
  // Without a product value the path names the model, as without the argument.
  EXPECT_EQ(keysOf(VQUtilsCreatePrinterAddressWithURIAndProduct("usb://Kelvo/Other", nullptr))
                .at("MODEL:"),
            "Other");
}

TEST(PrinterAddress, GettersLendTheValuesAndAnswerNoneForBadData) {
  const auto data = VQUtilsCreatePrinterAddressWithURI("usb://Kelvo/KLV-P1000?serial=PA0042");
  ASSERT_TRUE(data.has_value());
  const QKPrinterAddress address = QKPrinterAddressCreate(*data);
  // The getters return pointers to values held by the address object, so they are valid no longer
  // than address itself. Null stands for a missing value, hence the check before the first one is
  // followed.
  ASSERT_NE(QKPrinterAddressGetModel(address.get()), nullptr);
  EXPECT_EQ(*QKPrinterAddressGetModel(address.get()), "KLV-P1000");
  EXPECT_EQ(*QKPrinterAddressGetManufacture(address.get()), "Kelvo");
  EXPECT_EQ(*QKPrinterAddressGetSerialNumber(address.get()), "PA0042");
  // These functions start from the raw data and need no address object.
  EXPECT_EQ(QKUtilsCreatePrinterURI(*data), "usb://Kelvo/KLV-P1000?serial=PA0042");
  EXPECT_EQ(QKUtilsCreateSerialNumber(*data), "PA0042");

  const platform::Data garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'};
  const QKPrinterAddress bad = QKPrinterAddressCreate(garbage);
  ASSERT_NE(bad, nullptr);  // an object even for data that does not parse
  EXPECT_EQ(QKPrinterAddressGetPrinterURI(bad.get()), nullptr);
  // For bad data the getters answer with null and the functions that take raw data with no value.
  // A null address is accepted too.
  EXPECT_EQ(QKUtilsCreateModel(garbage), std::nullopt);
  EXPECT_EQ(QKPrinterAddressGetModel(nullptr), nullptr);
}

}  // namespace
