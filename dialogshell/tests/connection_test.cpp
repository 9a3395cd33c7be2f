// Connection tests on device URIs, and the mdns/dnssd service-type parse.
#include <gtest/gtest.h>

#include "dialogshell/shell_helpers.h"
#include "platform/core/system.h"

namespace {

// A device URI and the answers expected from the USB, utility and media-update tests, in that
// order.
struct UriCase {
  const char* uri;
  bool usb, utility, mediaUpdate;
};

// The usb row is the only one that passes all three tests. For dnssd and mdns the scheme is not
// enough: the same printer passes the media-update test with "_ipps._tcp" but fails with
// "_printer._tcp" or with no service type.
TEST(Connection, PrefixTestsByScheme) {
  const UriCase cases[] = {
      {"usb://Kelvo/KLV-L6200?serial=1", true, true, true},
      {"kelvovqnetwork://10.0.0.5", false, true, false},
      {"kelvovqfirewire://1", false, true, false},
      {"bluetooth://00:11", false, true, false},
      {"qknp://host", false, true, false},
      {"ipp://host/ipp/print", false, false, true},
      {"ipps://host/ipp/print", false, false, true},
      {"dnssd://KLV-L6200._ipps._tcp.local./?uuid=1", false, false, true},
      {"mdns://KLV-L6200._ipp._tcp.local.", false, false, true},
      {"dnssd://KLV-L6200._printer._tcp.local.", false, false, false},
      {"dnssd://KLV-L6200.local.", false, false, false},
      {"lpd://host/queue", false, false, false},
      {"smb://server/share", false, false, false},
      {"socket://host:9100", false, false, false},
      {"USB://upper/case", false, false, false},  // prefixes are case-sensitive
      {"", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsConnectionTypeUSB(c.uri), c.usb) << c.uri;
    EXPECT_EQ(IsConnectionSupportedUtilityApp(c.uri), c.utility) << c.uri;
    EXPECT_EQ(IsConnectionSupportedMediaUpdate(c.uri), c.mediaUpdate) << c.uri;
  }
  // A missing URI is a separate case from the empty string in the table, though both answer false.
  EXPECT_FALSE(IsConnectionTypeUSB(std::nullopt));
  EXPECT_FALSE(IsConnectionSupportedUtilityApp(std::nullopt));
  EXPECT_FALSE(IsConnectionSupportedMediaUpdate(std::nullopt));
}

// The last row shows the smallest match: in "._._tcp" the final "._tcp" starts at index 2, the
// "._" before it at index 0, and the result runs from index 1 to the end, "_._tcp".
TEST(Connection, ServiceTypeIsTheLastTcpServiceOfTheURI) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"dnssd://KLV-L6200._ipps._tcp.local./?uuid=1", "_ipps._tcp"},
      {"mdns://My._printer._ipp._tcp.local.", "_ipp._tcp"},
      {"dnssd://Name%20with._dots._riousbprint._tcp.local.", "_riousbprint._tcp"},
      {"dnssd://a._x._tcp.b._ipp._tcp", "_ipp._tcp"},  // the last one counts
      {"dnssd://printer.local.", std::nullopt},        // no "._tcp"
      {"dnssd://_tcp._tcp", std::nullopt},             // no "._" before it
      {"._tcp", std::nullopt},
      {"._._tcp", "_._tcp"},
  };
  for (const auto& [uri, type] : cases) {
    EXPECT_EQ(dialogshell::serviceTypeOfURI(uri), type) << uri;
  }
}

// The usb and lpd URIs would be refused for a remote queue, so their YES shows that an unknown
// remote state counts as not remote.
TEST(Connection, CFFUtilityAppWithoutARemoteQueueAnswersYes) {
  const auto bare = platform::DialogPrinter::forPPDFile("/nowhere.ppd");
  for (const char* uri : {"usb://x", "lpd://host/q", "smb://server/share"}) {
    // No printer, or a printer whose remote flag cannot be read: YES.
    EXPECT_TRUE(IsConnectionSupportedCFFUtilityApp(uri, nullptr)) << uri;
    EXPECT_TRUE(IsConnectionSupportedCFFUtilityApp(uri, bare.get())) << uri;
  }
  // Here a missing URI answers true, while the prefix tests answer false for it.
  EXPECT_TRUE(IsConnectionSupportedCFFUtilityApp(std::nullopt, bare.get()));
}

}  // namespace
