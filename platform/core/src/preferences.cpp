// Preference domains: which file holds a domain, and the domain operations
// over the locked file layer (preference_files.cpp).
#include "platform/core/preferences.h"

#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "preference_files.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxAppIDBytes = 200;

// An application ID becomes a file name, so it may not name a folder, climb
// out of one, hide itself or carry bytes a file name should not.
bool usableAppID(std::string_view appID) {
  if (appID.empty() || appID.size() > kMaxAppIDBytes || appID.front() == '.') return false;
  for (unsigned char c : appID) {
    if (c == '/' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// The computer name as one file-name component.
std::string hostComponent() {
  std::string host = computerName();
  for (char& c : host) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (!plain) c = '_';
  }
  return host;
}

PreferenceFileOptions optionsFor(PreferenceUser user) {
  PreferenceFileOptions options;
  if (user == PreferenceUser::Any) {
    options.fileMode = 0664;
    options.folderMode = 02775;
  } else {
    options.fileMode = 0600;
    options.folderMode = 0700;
  }
  return options;
}

Status unusableAppID(std::string_view appID) {
  return Status::failure("preferences: unusable application ID \"" + std::string(appID) + "\"");
}

// The domain folder above a ByHost folder gets its mode and group before the
// ByHost folder is made below it.
Status prepareParents(PreferenceUser user, PreferenceHost host, const fs::path& file) {
  if (host != PreferenceHost::Current) return Status::success();
  return preferences_detail::prepareFolder(file.parent_path().parent_path(),
                                           optionsFor(user).folderMode)
      .status();
}

}  // namespace

fs::path Preferences::domainFile(std::string_view appID, PreferenceUser user, PreferenceHost host) {
  if (!usableAppID(appID)) return {};
  fs::path folder = user == PreferenceUser::Any ? stateDir() / "preferences" : userConfigDir();
  if (host == PreferenceHost::Any) return folder / (std::string(appID) + ".plist");
  return folder / "ByHost" / (std::string(appID) + "." + hostComponent() + ".plist");
}

Value Preferences::copyValue(std::string_view key, std::string_view appID, PreferenceUser user,
                             PreferenceHost host) {
  if (key.empty()) return Value();
  const fs::path file = domainFile(appID, user, host);
  if (file.empty()) return Value();
  // The one value, without a copy of the whole domain.
  Result<std::shared_ptr<const Dictionary>> domain = preferences_detail::readParsedFile(file);
  return domain ? (*domain)->get(key) : Value();
}

Status Preferences::setValue(std::string_view key, const Value& value, std::string_view appID,
                             PreferenceUser user, PreferenceHost host) {
  if (key.empty()) return Status::failure("preferences: empty key");
  return updateDomain(appID, user, host, [&](Dictionary& domain) {
    if (value.isNull()) {
      domain.erase(key);
    } else {
      domain.set(std::string(key), value);
    }
  });
}

Result<Dictionary> Preferences::copyDomain(std::string_view appID, PreferenceUser user,
                                           PreferenceHost host) {
  fs::path file = domainFile(appID, user, host);
  if (file.empty()) return unusableAppID(appID);
  return readFile(file);
}

Status Preferences::replaceDomain(std::string_view appID, const Dictionary& contents,
                                  PreferenceUser user, PreferenceHost host) {
  return updateDomain(appID, user, host, [&](Dictionary& domain) { domain = contents; });
}

Status Preferences::removeDomain(std::string_view appID, PreferenceUser user, PreferenceHost host) {
  fs::path file = domainFile(appID, user, host);
  if (file.empty()) return unusableAppID(appID);
  PreferenceFileOptions options = optionsFor(user);
  options.removeWhenEmpty = true;
  std::error_code error;
  if (!fs::exists(file.parent_path(), error)) return Status::success();
  return updateFile(file, options, [](Dictionary& domain) {
    domain.clear();
    return true;
  });
}

Status Preferences::updateDomain(std::string_view appID, PreferenceUser user, PreferenceHost host,
                                 const std::function<void(Dictionary&)>& change) {
  fs::path file = domainFile(appID, user, host);
  if (file.empty()) return unusableAppID(appID);
  if (Status parents = prepareParents(user, host, file); !parents) return parents;
  return updateFile(file, optionsFor(user), [&](Dictionary& domain) {
    change(domain);
    return true;
  });
}

}  // namespace platform
