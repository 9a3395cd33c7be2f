// Classifying device URIs: which schemes the tool serves and when it asks
// the printer.
#include <gtest/gtest.h>

#include "platform/core/system.h"
#include "queuesetup/context.h"
#include "queuesetup/query.h"

namespace queuesetup {
namespace {

struct ClassifyCase {
  const char* uri;
  int snmpType;
  int statusType;
  int minor;  // system 10.<minor>
  std::int64_t flags;
};

TEST(DeviceURI, FlagsBySchemeModelAndSystem) {
  const ClassifyCase cases[] = {
      {"usb://Kelvo/KLV-S1000%20Pro?serial=1", 0, 0, 15, 15},
      {"kelvovqnetwork://10.0.0.2/", 0, 0, 15, 15},
      {"ipps://printer.local/ipp/print", 0, 1, 8, 9},  // accepted, no query
      {"ipp://printer/ipp", 0, 1, 6, 1},
      {"ipp://printer/ipp", 1, 0, 9, 15},
      {"ipp://printer/ipp", 1, 0, 8, 7},
      {"ipp://printer/ipp", 0, 2, 7, 15},
      {"lpd://printer/queue", 0, 0, 15, 17},
      {"smb://server/printer", 0, 0, 15, 1},
      {"socket://printer:9100", 1, 0, 15, 1},
      {"socket://printer:9100", 0, 2, 15, 17},
      {"socket://printer:9100", 0, 1, 15, 0},
      {"dnssd://Kelvo%20Printer._pdl-datastream._tcp.local./?uuid=1", 0, 2, 15, 17},
      {"mdns://Kelvo._ipps._tcp.local./", 0, 1, 15, 9},
      {"dnssd://Kelvo._printer._tcp.local./", 0, 0, 15, 17},
      {"dnssd://Kelvo._riousbprint._tcp.local./", 0, 0, 15, 11},
      {"dnssd://Kelvo._unknown._tcp.local./", 1, 2, 15, 0},
      {"http://printer/", 1, 2, 15, 0},
      {"no scheme at all", 1, 2, 15, 0},
  };
  for (const ClassifyCase& c : cases) {
    platform::setOSVersion({10, c.minor, 0});
    AutoSetupDeviceInfo info;
    info.snmpType = static_cast<std::int16_t>(c.snmpType);
    info.statusType = static_cast<std::int16_t>(c.statusType);
    EXPECT_EQ(AutoSetupClassifyDeviceURI(c.uri, info), c.flags)
        << c.uri << " snmp " << c.snmpType << " status " << c.statusType << " 10." << c.minor;
  }
  platform::resetOSVersion();
}

TEST(DeviceURI, ServiceTypeIsTheLastOneBeforeTcp) {
  EXPECT_EQ(AutoSetupServiceScheme("dnssd://A._ipp._tcp.B._pdl-datastream._tcp.local./"), "socket");
  EXPECT_EQ(AutoSetupServiceScheme("dnssd://A._ipps._tcp.local./"), "ipp");
  EXPECT_EQ(AutoSetupServiceScheme("dnssd://A.local./"), "");
}

TEST(DeviceURI, UnsafeURIsAreRefused) {
  EXPECT_TRUE(AutoSetupDeviceURIIsSafe("usb://Kelvo/KLV-S1000%20Pro?serial=SIM611A"));
  for (const char* uri : {"usb://Kelvo/a\"b", "usb://Kelvo/a\nb", "usb://Kelvo/\x7f",
                          "usb://Kelvo/\xC3\xA9", "not a uri", ""})
    EXPECT_FALSE(AutoSetupDeviceURIIsSafe(uri)) << uri;
}

// The PPD is served to anyone: the password of the user information goes,
// everything else of the URI stays byte for byte.
TEST(DeviceURI, ThePasswordOfTheUserInformationIsLeftOut) {
  const struct {
    const char* uri;
    const char* written;
  } cases[] = {
      {"ipp://bob:hunter2@10.0.0.5/ipp/print", "ipp://bob@10.0.0.5/ipp/print"},
      {"smb://WORKGROUP;bob:s%40cret@server/queue", "smb://WORKGROUP;bob@server/queue"},
      {"ipps://:token@printer:631/ipp", "ipps://printer:631/ipp"},           // a password alone
      {"ipp://bob@printer/ipp", "ipp://bob@printer/ipp"},                    // no password
      {"lpd://printer/queue?user=a:b@c", "lpd://printer/queue?user=a:b@c"},  // not the authority
      {"socket://printer:9100", "socket://printer:9100"},
      {"usb://Kelvo/KLV-S1000%20Pro?serial=SIM611A", "usb://Kelvo/KLV-S1000%20Pro?serial=SIM611A"},
      {"file:/dev/null", "file:/dev/null"},
  };
  for (const auto& c : cases) EXPECT_EQ(AutoSetupURIWithoutPassword(c.uri), c.written) << c.uri;
}

}  // namespace
}  // namespace queuesetup
