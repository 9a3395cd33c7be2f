// The preference layer: Printercore's own shared files for any user on the
// current host, the platform's preference store for everything else.
#include "platform/core/paths.h"
#include "printercore/folder.h"
#include "printercore/settings.h"
#include "printercore/status.h"
#include "settings_store.h"

namespace printercore {

namespace {
constexpr std::string_view kPlistExtension = ".plist";
}  // namespace

// The modes are octal: 0664 lets the owner and the group write, and the setgid bit in 02775 makes
// entries created in a directory inherit its group. removeWhenEmpty is left to the caller;
// updateSettingsDomain asks for it.
platform::PreferenceFileOptions sharedFileOptions(bool removeWhenEmpty) {
  return platform::PreferenceFileOptions{0664, 02775, removeWhenEmpty};
}

// Builds the path only; neither the folder nor the file is created or looked up here. No value
// means the appID cannot name a file or the shared folder did not resolve.
std::optional<std::string> ownDomainFile(std::string_view appID) {
  std::string fileName(appID);
  fileName += kPlistExtension;
  // The bare appID is checked, not the file name, because an empty appID or ".." would pass once
  // ".plist" is appended. The 255 limit counts the five characters of the extension, so an appID
  // may have at most 250.
  if (!isSafePathComponent(appID) || fileName.size() > 255) return std::nullopt;
  const std::filesystem::path folder = platform::resolvePath(kQKSharedSettingsFolder);
  if (folder.empty()) return std::nullopt;
  return (folder / fileName).string();
}

// Every write in this layer goes through here: change edits the domain's dictionary in place, and
// the returned status tells an unusable file location from a failed update.
int updateSettingsDomain(std::string_view appID, platform::PreferenceUser user,
                         platform::PreferenceHost host,
                         const std::function<bool(platform::Dictionary&)>& change) {
  if (isOwnFileDomain(user, host)) {
    const auto file = ownDomainFile(appID);
    if (!file) return kVQErrNoFileURL;
    return platform::Preferences::updateFile(*file, sharedFileOptions(true), change)
               ? kPCNoErr
               : kVQErrNotWritten;
  }
  if (platform::Preferences::domainFile(appID, user, host).empty()) return kVQErrNoFileURL;
  // The verdict of change is dropped here, so the status depends on updateDomain alone. The branch
  // for own files hands change over whole, with its result.
  const platform::Status updated = platform::Preferences::updateDomain(
      appID, user, host, [&](platform::Dictionary& domain) { (void)change(domain); });
  return updated ? kPCNoErr : kVQErrNotSynchronized;
}

// Reading has no error code: a bad argument, an unreadable file and a missing key can all come
// back as a null value.
platform::Value copySettingsValue(std::string_view key, std::string_view appID,
                                  platform::PreferenceUser user, platform::PreferenceHost host) {
  if (key.empty() || appID.empty()) return {};
  if (!isOwnFileDomain(user, host)) return platform::Preferences::copyValue(key, appID, user, host);
  const auto file = ownDomainFile(appID);
  if (!file) return {};
  auto domain = platform::Preferences::readFile(*file);
  if (!domain) return {};
  return domain->get(key);
}

// A null value stands for removal, so setting and removing share one path. The result is the
// verdict that a change callback passes on.
bool setOrRemove(platform::Dictionary& dictionary, std::string_view key,
                 const platform::Value& value) {
  if (value.isNull()) return dictionary.erase(key);
  dictionary.set(std::string(key), value);
  return true;
}

}  // namespace printercore

using printercore::copySettingsValue;
using printercore::updateSettingsDomain;

int QKPreferencesSetValue(std::string_view key, const platform::Value& value,
                          std::string_view appID, platform::PreferenceUser user,
                          platform::PreferenceHost host) {
  if (key.empty() || appID.empty()) return kVQErrMissingArgument;
  return updateSettingsDomain(appID, user, host, [&](platform::Dictionary& domain) {
    return printercore::setOrRemove(domain, key, value);
  });
}

platform::Value QKPreferencesCopyValue(std::string_view key, std::string_view appID,
                                       platform::PreferenceUser user,
                                       platform::PreferenceHost host) {
  return copySettingsValue(key, appID, user, host);
}

int QKPreferencesSetAppValueForAnyUserCurrentHost(std::string_view key,
                                                  const platform::Value& value,
                                                  std::string_view appID) {
  return QKPreferencesSetValue(key, value, appID, platform::PreferenceUser::Any,
                               platform::PreferenceHost::Current);
}

platform::Value QKPreferencesCopyAppValueForAnyUserCurrentHost(std::string_view key,
                                                               std::string_view appID) {
  return copySettingsValue(key, appID, platform::PreferenceUser::Any,
                           platform::PreferenceHost::Current);
}

// Gives the path even when the file does not exist yet; an appID that ownDomainFile refuses gives
// no value.
std::optional<std::string> QKPreferencesCreateAppFilePath(std::string_view appID) {
  return printercore::ownDomainFile(appID);
}
