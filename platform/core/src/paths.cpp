// The path table of paths.h.
#include "platform/core/paths.h"

#include "build_install_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

// An environment variable's value; empty when unset.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// The path made absolute against the working folder, "." and ".." resolved
// lexically; the path as given when the working folder cannot be read.
fs::path absoluteNormal(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

// absoluteNormal of a folder variable's text. An absolute text's form does
// not depend on the working folder, so it is worked out once per text and
// thread: every resolved path asks for the install folder, and a dialog
// resolves dozens.
fs::path normalFolderOf(const std::string& text) {
  if (text.empty() || text.front() != '/') return absoluteNormal(text);
  thread_local std::unordered_map<std::string, fs::path> normalForms;
  if (auto known = normalForms.find(text); known != normalForms.end()) return known->second;
  if (normalForms.size() >= 16) normalForms.clear();  // only a test sets many
  return normalForms.emplace(text, absoluteNormal(text)).first->second;
}

// An XDG base folder variable counts only when it holds an absolute path, as
// the XDG base directory rules say; relative values are ignored.
fs::path xdgFolder(const char* variable, const fs::path& fallbackBelowHome) {
  if (rootDir().empty()) {
    fs::path value = environment(variable);
    if (value.is_absolute()) return value;
  }
  return homeDir() / fallbackBelowHome;
}

fs::path underRootOr(const char* belowRoot, const char* system) {
  fs::path root = rootDir();
  return root.empty() ? fs::path(system) : root / belowRoot;
}

enum class Folder {
  Install,
  State,
  Cache,
  Runtime,
  Temp,
  Home,
  UserConfig,
  UserData,
  UserState,
  UserCache
};

fs::path folderPath(Folder folder) {
  switch (folder) {
    case Folder::Install:
      return installDir();
    case Folder::State:
      return stateDir();
    case Folder::Cache:
      return cacheDir();
    case Folder::Runtime:
      return runtimeDir();
    case Folder::Temp:
      return tempDir();
    case Folder::Home:
      return homeDir();
    case Folder::UserConfig:
      return userConfigDir();
    case Folder::UserData:
      return userDataDir();
    case Folder::UserState:
      return userStateDir();
    case Folder::UserCache:
      return userCacheDir();
  }
  return {};
}

struct Mapping {
  const char* originalPrefix;  // "/..." or "~/..."
  Folder folder;
  const char* below;  // a sub-folder of the folder, or ""
};

// The table of paths.h, most specific prefixes first.
constexpr Mapping kMappings[] = {
    {"/Library/Printers/Kelvo", Folder::Install, ""},
    {"/Library/Caches/Kelvo", Folder::State, ""},
    {"/Library/Caches", Folder::Cache, ""},
    {"/Library/Preferences", Folder::State, "preferences"},
    {"/Library/Application Support", Folder::Install, "Application Support"},
    {"/Library/PDF Services", Folder::Install, "PDF Services"},
    {"/System/Library/ColorSync/Profiles", Folder::Install, "ColorSync/Profiles"},
    {"~/Library/Preferences", Folder::UserConfig, ""},
    {"~/Library/Caches/Kelvo", Folder::UserState, ""},
    {"~/Library/Caches", Folder::UserCache, ""},
    {"~/Library/Application Support", Folder::UserData, ""},
    {"~/Library", Folder::UserData, "Library"},
    {"~", Folder::Home, ""},
    {"/var/tmp", Folder::Runtime, ""},
    {"/private/var/tmp", Folder::Runtime, ""},
    {"/tmp", Folder::Temp, ""},
    {"/private/tmp", Folder::Temp, ""},
    {"/private/var/folders", Folder::Temp, ""},
};

// Splits a path into its components, dropping empty and "." ones. Returns
// false for a ".." component.
bool splitComponents(std::string_view path, std::vector<std::string_view>& out) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(start, end - start);
    if (component == "..") return false;
    if (!component.empty() && component != ".") out.push_back(component);
    start = end + 1;
  }
  return true;
}

fs::path joined(fs::path base, const std::vector<std::string_view>& components, std::size_t from) {
  for (std::size_t i = from; i < components.size(); ++i) base /= std::string(components[i]);
  return base;
}

}  // namespace

fs::path rootDir() {
  std::string root = environment(kRootEnvironmentVariable);
  if (root.empty()) return {};
  return normalFolderOf(root);
}

fs::path installDir() {
  std::string install = environment(kInstallDirEnvironmentVariable);
  if (!install.empty()) return normalFolderOf(install);
  if (!rootDir().empty()) return rootDir() / "install";
  fs::path build = detail::buildInstallDir();
  return build.empty() ? fs::path("/usr/share/kelvo") : build;
}

fs::path stateDir() { return underRootOr("state", "/var/lib/kelvo"); }
fs::path cacheDir() { return underRootOr("cache", "/var/cache/kelvo"); }
fs::path runtimeDir() { return underRootOr("run", "/run/kelvo"); }

fs::path tempDir() {
  fs::path root = rootDir();
  if (!root.empty()) return root / "tmp";
  fs::path tmp = environment("TMPDIR");
  return tmp.is_absolute() ? tmp : fs::path("/tmp");
}

fs::path homeDir() {
  fs::path root = rootDir();
  if (!root.empty()) return root / "home";
  fs::path home = environment("HOME");
  if (home.is_absolute()) return home;
  // No usable HOME (a daemon's environment): the password entry's folder.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "/";
}

fs::path userConfigDir() { return xdgFolder("XDG_CONFIG_HOME", ".config") / "kelvo"; }
fs::path userDataDir() { return xdgFolder("XDG_DATA_HOME", ".local/share") / "kelvo"; }
fs::path userStateDir() { return xdgFolder("XDG_STATE_HOME", ".local/state") / "kelvo"; }
fs::path userCacheDir() { return xdgFolder("XDG_CACHE_HOME", ".cache") / "kelvo"; }

fs::path resolvePath(std::string_view originalPath) {
  if (originalPath.find('\0') != std::string_view::npos) return {};
  // "~" alone or "~/..." names the user's home; "~name/..." is refused
  // because another user's folders are never the suite's to map.
  const bool inHome = originalPath == "~" || originalPath.starts_with("~/");
  if (!inHome && !originalPath.starts_with('/')) return {};

  std::vector<std::string_view> components;
  if (!splitComponents(inHome ? originalPath.substr(1) : originalPath, components)) return {};

  for (const Mapping& mapping : kMappings) {
    std::string_view prefix = mapping.originalPrefix;
    const bool prefixInHome = prefix.starts_with('~');
    if (prefixInHome != inHome) continue;
    std::vector<std::string_view> prefixComponents;
    splitComponents(prefixInHome ? prefix.substr(1) : prefix, prefixComponents);
    if (prefixComponents.size() > components.size() ||
        !std::equal(prefixComponents.begin(), prefixComponents.end(), components.begin())) {
      continue;
    }
    fs::path base = folderPath(mapping.folder);
    if (mapping.below[0] != '\0') base /= mapping.below;
    return joined(base, components, prefixComponents.size());
  }

  // An absolute path the table does not know. Under a root it goes below
  // "<root>/other" so that a test never reaches the real system; otherwise
  // it is the system's own path.
  fs::path root = rootDir();
  return joined(root.empty() ? fs::path("/") : root / "other", components, 0);
}

bool isWithinFolder(const fs::path& path, const fs::path& folder) {
  if (path.empty() || folder.empty()) return false;
  const fs::path normalPath = absoluteNormal(path);
  const fs::path normalFolder = absoluteNormal(folder);
  auto p = normalPath.begin();
  for (auto f = normalFolder.begin(); f != normalFolder.end(); ++f) {
    // A trailing separator of the folder ("a/b/") ends in an empty element.
    if (f->empty() && std::next(f) == normalFolder.end()) return true;
    if (p == normalPath.end() || *p != *f) return false;
    ++p;
  }
  return true;
}

}  // namespace platform
