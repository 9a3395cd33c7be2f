// Connection tests on a queue's device URI.
#include <initializer_list>

#include "dialogshell/shell_helpers.h"
#include "printercore/utils.h"

namespace {

bool startsWithAny(std::optional<std::string_view> uri,
                   std::initializer_list<std::string_view> prefixes) {
  if (!uri) return false;
  for (const std::string_view prefix : prefixes) {
    if (uri->starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

namespace dialogshell {

std::optional<std::string> serviceTypeOfURI(std::string_view uri) {
  const std::size_t tcp = uri.rfind("._tcp");
  if (tcp == std::string_view::npos) return std::nullopt;
  const std::size_t dot = uri.substr(0, tcp).rfind("._");
  if (dot == std::string_view::npos) return std::nullopt;
  const std::size_t start = dot + 1;
  const std::size_t end = tcp + std::string_view("._tcp").size();
  return std::string(uri.substr(start, end - start));
}

}  // namespace dialogshell

bool IsConnectionTypeUSB(std::optional<std::string_view> uri) {
  return startsWithAny(uri, {"usb"});
}

bool IsConnectionSupportedUtilityApp(std::optional<std::string_view> uri) {
  return startsWithAny(uri, {"usb", "kelvovqnetwork", "kelvovqfirewire", "bluetooth", "qknp"});
}

// A "smb" URI is demanded only on 10.5 or newer with a queue known to be remote. Each earlier exit
// answers true, also for a missing URI, unlike the other tests here.
bool IsConnectionSupportedCFFUtilityApp(std::optional<std::string_view> uri,
                                        const platform::DialogPrinter* printer) {
  if (!uri) return true;
  const int compared = ZEPUtilsCompareVersionWithGestaltVersion(10, 5, -1);
  if (compared != 0 && compared != 1) return true;  // older, or unknown
  if (printer == nullptr) return true;
  auto remote = printer->isRemote();
  if (!remote.ok() || !*remote) return true;
  return uri->starts_with("smb");
}

bool IsConnectionSupportedMediaUpdate(std::optional<std::string_view> uri) {
  if (startsWithAny(uri, {"ipp", "ipps", "usb"})) return true;
  if (!startsWithAny(uri, {"mdns", "dnssd"})) return false;
  // uri has a value here, since startsWithAny answers false without one. A URI without a service
  // type gives nullopt, which equals neither string.
  const auto type = dialogshell::serviceTypeOfURI(*uri);
  return type == "_ipp._tcp" || type == "_ipps._tcp";
}

int RegistHelpBundle() { return 0; }
