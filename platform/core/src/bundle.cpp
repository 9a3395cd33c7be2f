/*
 * Opens bundle folders, keeps one shared object per canonical folder, and finds localized files
 * and strings inside them. Opening, look-ups by identifier, the search folders and the main bundle
 * share one registry behind one mutex, which is released while property lists are read. A resource
 * look-up turns language tags into folder names, keeps those the bundle has, and tries their
 * folders before Base.lproj and the plain resources folder. String tables are found the same way
 * and then cached in their bundle. A bundle that was never opened can be found by identifier only
 * after a folder above it was added to the search folders.
 */
#include "platform/core/bundle.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/core/plist.h"
#include "platform/core/system.h"
#include "resource_answers.h"

namespace fs = std::filesystem;

namespace platform {

// Defined only in this source file, so no other code can make one; the constructor can then be
// reachable for std::make_shared while open() stays the one way to get a Bundle.
struct Bundle::Token {};

namespace {

// Every bundle made in this process, by canonical folder, in opening order,
// and by each path it was asked for: a path asked for again skips resolving
// its links.
struct Registry {
  // Guards every field below. open() locks it too and std::mutex is not recursive, so it must be
  // released before open() is called, as withIdentifier() and mainBundle() do by closing a scope
  // first.
  std::mutex mutex;
  // Entries are never removed, so an opened bundle lives as long as the process.
  std::vector<std::pair<fs::path, std::shared_ptr<const Bundle>>> opened;
  // Holds absolute paths only: a relative one would name another folder after a change of working
  // directory. Several spellings may lead to the same bundle.
  std::vector<std::pair<fs::path, std::shared_ptr<const Bundle>>> requested;
  std::vector<fs::path> searchFolders;
  // Null until setMainBundle() is called; mainBundle() then works from the program's own path
  // instead.
  std::shared_ptr<const Bundle> mainBundle;
};

// The local static is built on first use, under the language's own thread-safe initialization, so
// callers need no set-up step.
Registry& registry() {
  static Registry instance;
  return instance;
}

// A name that stays inside the folder it is joined to: not empty, not
// absolute, no "." or ".." component, no NUL. Slashes only when allowed.
bool isSafeRelative(std::string_view text, bool allowSlash) {
  if (text.empty() || text.front() == '/' || text.find('\0') != std::string_view::npos)
    return false;
  if (!allowSlash && text.find('/') != std::string_view::npos) return false;
  std::size_t begin = 0;
  // The test is <= so that the part after a trailing slash is looked at too; begin then becomes
  // size + 1 and ends the loop. For "a/.." the parts are "a" (0 to 1) and ".." (2 to 4), and the
  // second is refused, while "a..b" passes because only whole parts are compared.
  while (begin <= text.size()) {
    const std::size_t end = std::min(text.find('/', begin), text.size());
    const std::string_view part = text.substr(begin, end - begin);
    if (part == "." || part == "..") return false;
    begin = end + 1;
  }
  return true;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool pathExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Where the Info.plist of a bundle folder is: Contents/ or the folder itself.
std::optional<fs::path> contentsOf(const fs::path& bundlePath) {
  // Contents/ is tried first, so it decides when a folder holds an Info.plist in both places.
  if (pathExists(bundlePath / "Contents" / "Info.plist")) return bundlePath / "Contents";
  if (pathExists(bundlePath / "Info.plist")) return bundlePath;
  return std::nullopt;
}

// A missing or non-string identifier reads as empty. withIdentifier() refuses an empty identifier
// up front, so such a bundle never matches a search.
std::string identifierIn(const Dictionary& info) {
  const Value* identifier = info.find("CFBundleIdentifier");
  return identifier && identifier->isString() ? *identifier->asString() : std::string();
}

// Depth-first search of folder for a bundle with identifier; bundles are
// not searched inside. Depth bounds the walk, also through symbolic-link
// loops.
std::optional<fs::path> findBundleIn(const fs::path& folder, std::string_view identifier,
                                     int depth) {
  // Each level passes depth - 1 down: with depth 2 the children and grandchildren of the first
  // folder are examined and nothing below them.
  if (depth <= 0) return std::nullopt;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::vector<fs::path> children;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    if (isFolder(it->path())) children.push_back(it->path());
  }
  std::sort(children.begin(), children.end());  // the same answer on every file system
  for (const fs::path& child : children) {
    // Only folders named like bundles count in the flat layout, so a plain
    // folder holding an Info.plist is not taken for one.
    const bool hasContents = pathExists(child / "Contents" / "Info.plist");
    const bool flat = !hasContents && child.has_extension() && pathExists(child / "Info.plist");
    if (hasContents || flat) {
      auto info = readPropertyListFile(hasContents ? child / "Contents" / "Info.plist"
                                                   : child / "Info.plist");
      // An Info.plist that cannot be read, or is not a dictionary, counts as no match and the
      // search goes on with the next child.
      if (info && info->isDictionary() && identifierIn(*info->asDictionary()) == identifier)
        return child;
      continue;
    }
    if (auto found = findBundleIn(child, identifier, depth - 1)) return found;
  }
  return std::nullopt;
}

// Two codes may share a name, as nb and no do. Turning a name into a code takes the first row, so
// "Norwegian" gives nb.
struct LanguageName {
  const char* code;
  const char* name;  // the platform's old English folder name
};

// The languages the suite ships, with the folder names older bundles use.
constexpr LanguageName kLanguageNames[] = {
    {"en", "English"},   {"ja", "Japanese"}, {"fr", "French"},  {"de", "German"},
    {"it", "Italian"},   {"es", "Spanish"},  {"nl", "Dutch"},   {"pt", "Portuguese"},
    {"sv", "Swedish"},   {"da", "Danish"},   {"fi", "Finnish"}, {"nb", "Norwegian"},
    {"no", "Norwegian"}, {"ko", "Korean"},   {"ru", "Russian"}, {"pl", "Polish"},
};

// The first occurrence keeps its place, which matters because these lists run from most to least
// preferred.
void appendUnique(std::vector<std::string>& list, std::string item) {
  if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end())
    list.push_back(std::move(item));
}

}  // namespace

// Lists the folder names a language tag may go by, most specific first. "pt-BR" gives pt_BR,
// pt-BR, pt, Portuguese; "zh-TW" gives zh_TW, zh-TW, zh-Hant, zh, the second zh_TW being dropped
// as a duplicate.
std::vector<std::string> localizationNamesFor(std::string_view tag) {
  std::vector<std::string> names;
  for (const LanguageName& entry : kLanguageNames) {
    if (tag == entry.name) {  // already an old name: also its code
      names.push_back(entry.name);
      names.push_back(entry.code);
      return names;
    }
  }
  const std::size_t split = tag.find_first_of("-_");
  // Without a separator split is npos and substr takes the whole tag.
  std::string language(tag.substr(0, split));
  // Only the language part is lowered; region and script keep their case. The parameter is
  // unsigned char because std::tolower is undefined for negative values.
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (split != std::string_view::npos) {
    const std::string rest(tag.substr(split + 1));
    appendUnique(names, language + "_" + rest);
    appendUnique(names, language + "-" + rest);
    if (language == "zh") {
      // Chinese folders are named by script, or by the region that stands
      // for it in older bundles.
      const bool traditional =
          rest.starts_with("Hant") || rest == "TW" || rest == "HK" || rest == "MO";
      appendUnique(names, traditional ? "zh-Hant" : "zh-Hans");
      appendUnique(names, traditional ? "zh_TW" : "zh_CN");
    }
  }
  appendUnique(names, language);
  for (const LanguageName& entry : kLanguageNames) {
    if (language == entry.code) appendUnique(names, entry.name);
  }
  return names;
}

// Keeps every match, not just the best one, so a resource missing in the first language can still
// be found in the next. With en-free folders "English" and "ja" available and the user languages
// ja-JP, en-US, the result is ja, English.
std::vector<std::string> preferredLocalizationsFrom(const std::vector<std::string>& available,
                                                    const std::vector<std::string>& userLanguages,
                                                    std::string_view developmentRegion) {
  auto has = [&](const std::string& name) {
    return std::find(available.begin(), available.end(), name) != available.end();
  };
  std::vector<std::string> preferred;
  for (const std::string& language : userLanguages) {
    for (std::string& name : localizationNamesFor(language)) {
      // "Base" is left out because searchOrder() adds that folder itself, after all languages.
      if (name != "Base" && has(name)) appendUnique(preferred, std::move(name));
    }
  }
  for (std::string& name : localizationNamesFor(developmentRegion)) {
    if (has(name)) appendUnique(preferred, std::move(name));
  }
  // The result is never an empty list: the development region stands in even when the bundle has
  // no folder for it.
  if (preferred.empty()) preferred.emplace_back(developmentRegion);
  return preferred;
}

Bundle::Bundle(const Token&, fs::path bundlePath, fs::path contentsPath, Dictionary info)
    : bundlePath_(std::move(bundlePath)),
      contentsPath_(std::move(contentsPath)),
      info_(std::move(info)) {}

// Looks the bundle up by the path as given, then by its canonical path, and only then reads it
// from disk. The lock is dropped between these steps, so the last one has to look again before it
// registers anything.
Result<std::shared_ptr<const Bundle>> Bundle::open(const fs::path& bundlePath) {
  Registry& reg = registry();
  {
    std::lock_guard guard(reg.mutex);
    if (bundlePath.is_absolute()) {
      // A hit here returns without touching the file system.
      for (const auto& [path, bundle] : reg.requested) {
        if (path == bundlePath) return bundle;
      }
    }
  }
  std::error_code error;
  // Resolving links lets a link and its target share one Bundle; a path that does not exist fails
  // here.
  const fs::path canonical = fs::canonical(bundlePath, error);
  if (error || !isFolder(canonical)) {
    return Result<std::shared_ptr<const Bundle>>::failure("bundle " + bundlePath.string() +
                                                          ": no such folder");
  }
  {
    std::lock_guard guard(reg.mutex);
    for (const auto& [path, bundle] : reg.opened) {
      if (path == canonical) {
        // Remembers this spelling, so the next request for it is answered by the first look-up.
        if (bundlePath.is_absolute()) reg.requested.emplace_back(bundlePath, bundle);
        return bundle;
      }
    }
  }
  const auto contents = contentsOf(canonical);
  if (!contents) {
    return Result<std::shared_ptr<const Bundle>>::failure("bundle " + bundlePath.string() +
                                                          ": no Contents/Info.plist");
  }
  auto info = readPropertyListFile(*contents / "Info.plist");
  if (!info)
    return Result<std::shared_ptr<const Bundle>>::failure("bundle " + bundlePath.string() + ": " +
                                                          info.message());
  if (!info->isDictionary()) {
    return Result<std::shared_ptr<const Bundle>>::failure("bundle " + bundlePath.string() +
                                                          ": Info.plist is not a dictionary");
  }
  auto made = std::make_shared<const Bundle>(Token{}, canonical, *contents,
                                             std::move(*info->asDictionary()));

  // When another thread won, the object made here is dropped and its bundle returned, which keeps
  // a single Bundle per folder.
  std::lock_guard guard(reg.mutex);
  // Another thread may have opened it meanwhile; the first one stays.
  for (const auto& [path, bundle] : reg.opened) {
    if (path == canonical) return bundle;
  }
  reg.opened.emplace_back(canonical, made);
  if (bundlePath.is_absolute()) reg.requested.emplace_back(bundlePath, made);
  return std::shared_ptr<const Bundle>(made);
}

// Opened bundles are asked first, in opening order, then the search folders in the order they were
// added; the first match wins.
Result<std::shared_ptr<const Bundle>> Bundle::withIdentifier(std::string_view identifier) {
  if (identifier.empty())
    return Result<std::shared_ptr<const Bundle>>::failure("bundle: empty identifier");
  Registry& reg = registry();
  std::vector<fs::path> folders;
  {
    std::lock_guard guard(reg.mutex);
    // A bundle whose folder has gone since it was opened (an install
    // replaced by one in another folder) no longer answers for its
    // identifier: its resources are gone with it, and a bundle of that
    // identifier opened later, the one whose code now runs, is meant.
    for (const auto& [path, bundle] : reg.opened) {
      if (bundle->identifier() == identifier && isFolder(path)) return bundle;
    }
    // Copied so that the slow directory walk runs without the lock, which open() needs as well.
    folders = reg.searchFolders;
  }
  for (const fs::path& folder : folders) {
    // If opening the match fails, that failure is returned and later folders are not tried.
    if (auto found = findBundleIn(folder, identifier, kSearchDepth)) return open(*found);
  }
  return Result<std::shared_ptr<const Bundle>>::failure("bundle with identifier " +
                                                        std::string(identifier) + ": not found");
}

void Bundle::addSearchFolder(const fs::path& folder) {
  Registry& reg = registry();
  std::lock_guard guard(reg.mutex);
  // Paths are compared as spelled, so two spellings of one folder are both kept.
  if (std::find(reg.searchFolders.begin(), reg.searchFolders.end(), folder) ==
      reg.searchFolders.end()) {
    reg.searchFolders.push_back(folder);
  }
}

std::vector<fs::path> Bundle::searchFolders() {
  Registry& reg = registry();
  std::lock_guard guard(reg.mutex);
  return reg.searchFolders;
}

// Bundles already opened stay registered and still answer for their identifiers.
void Bundle::clearSearchFolders() {
  Registry& reg = registry();
  std::lock_guard guard(reg.mutex);
  reg.searchFolders.clear();
}

// A bundle set with setMainBundle() wins. Otherwise the program must lie in Contents/Linux, and
// three steps up lead to the bundle: /apps/Foo.app/Contents/Linux/Foo gives /apps/Foo.app.
Result<std::shared_ptr<const Bundle>> Bundle::mainBundle() {
  {
    Registry& reg = registry();
    std::lock_guard guard(reg.mutex);
    if (reg.mainBundle) return reg.mainBundle;
  }
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error && executable.parent_path().filename() == "Linux" &&
      executable.parent_path().parent_path().filename() == "Contents") {
    // Not stored in the registry's main bundle, so a later setMainBundle() still takes effect;
    // repeated calls are answered by open()'s own tables.
    return open(executable.parent_path().parent_path().parent_path());
  }
  return Result<std::shared_ptr<const Bundle>>::failure(
      "main bundle: the program is not inside a bundle");
}

// Passing null returns mainBundle() to working from the program's path.
void Bundle::setMainBundle(std::shared_ptr<const Bundle> bundle) {
  Registry& reg = registry();
  std::lock_guard guard(reg.mutex);
  reg.mainBundle = std::move(bundle);
}

// The name comes from the bundle's own Info.plist, so one with a slash or a dot component gives an
// empty path rather than one outside Contents/Linux. The file is not checked for existence.
fs::path Bundle::executablePath() const {
  const Value* name = info_.find("CFBundleExecutable");
  if (!name || !name->isString() || !isSafeRelative(*name->asString(), false)) return {};
  return contentsPath_ / "Linux" / (*name->asString() + ".so");
}

// A text in the InfoPlist strings table overrides the Info.plist entry of the same key.
// stringsTable() never returns null, so the pointer needs no test.
Value Bundle::objectForInfoDictionaryKey(std::string_view key) const {
  const auto localized = stringsTable("InfoPlist");
  if (const auto text = localized->find(key)) return Value(std::string(*text));
  return info_.get(key);
}

std::string Bundle::identifier() const { return identifierIn(info_); }

std::string Bundle::developmentRegion() const {
  const Value* region = info_.find("CFBundleDevelopmentRegion");
  if (region && region->isString() && !region->asString()->empty()) return *region->asString();
  return "en";
}

// Scans the resources folder once and remembers the names. Two threads may both scan at first;
// each stores its own complete list.
std::vector<std::string> Bundle::localizations() const {
  {
    std::lock_guard guard(localizationsMutex_);
    if (localizations_) return *localizations_;
  }
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(resourcesPath(), error);
  // A folder that cannot be opened is not remembered as empty, so the next call tries again.
  if (error) return names;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    // "fr.lproj" is listed as "fr".
    if (it->path().extension() == ".lproj" && isFolder(it->path()))
      names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  std::lock_guard guard(localizationsMutex_);
  localizations_ = names;
  return names;
}

// Only the folder list is cached; the user's languages are asked for on each call.
std::vector<std::string> Bundle::preferredLocalizations() const {
  return preferredLocalizationsFrom(localizations(), preferredLanguages(), developmentRegion());
}

// For the preferred names ja and English the order is ja.lproj, English.lproj, Base.lproj, then
// the resources folder itself. A named localization replaces the user's languages, not the last
// two.
std::vector<fs::path> Bundle::searchOrder(std::string_view localization) const {
  const fs::path resources = resourcesPath();
  std::vector<fs::path> folders;
  const std::vector<std::string> names =
      localization.empty() ? preferredLocalizations() : localizationNamesFor(localization);
  for (const std::string& name : names) {
    // Names may come from the user's languages or Info.plist, so each is checked before it becomes
    // part of a path.
    if (isSafeRelative(name, false) && name != "Base")
      folders.push_back(resources / (name + ".lproj"));
  }
  folders.push_back(resources / "Base.lproj");
  folders.push_back(resources);
  return folders;
}

// Every part that ends up in the path is checked first; an unsafe one means no resource. Only the
// subdirectory may contain slashes.
std::optional<fs::path> Bundle::resourcePath(std::string_view name, std::string_view type,
                                             std::string_view subdirectory,
                                             std::string_view localization) const {
  if (!isSafeRelative(name, false)) return std::nullopt;
  if (!type.empty() && !isSafeRelative(type, false)) return std::nullopt;
  if (!subdirectory.empty() && !isSafeRelative(subdirectory, true)) return std::nullopt;
  if (!localization.empty() && !isSafeRelative(localization, false)) return std::nullopt;
  std::string fileName(name);
  if (!type.empty()) {
    fileName += '.';
    fileName += type;
  }
  // The answer depends on the user's languages unless a localization is named.
  std::string key = bundlePath_.string();
  // An empty part still adds its separator, so subdirectory "a" without a localization and
  // localization "a" without a subdirectory get different keys.
  for (const std::string_view part : {std::string_view(fileName), subdirectory, localization}) {
    key += '\n';
    key += part;
  }
  if (localization.empty()) {
    // The languages go in by order as well, since that order decides which folder wins.
    for (const std::string& language : preferredLanguages()) {
      key += '\n';
      key += language;
    }
  }
  return resource_answers::answer(
      key,
      [&] {
        std::vector<fs::path> folders = searchOrder(localization);
        if (!subdirectory.empty()) {
          for (fs::path& folder : folders) folder /= subdirectory;
        }
        return folders;
      },
      [&](const std::vector<fs::path>& folders) -> std::optional<fs::path> {
        // The folders run from most to least specific, so the first one holding the file gives the
        // answer.
        for (const fs::path& folder : folders) {
          if (fs::path candidate = folder / fileName; pathExists(candidate)) return candidate;
        }
        return std::nullopt;
      });
}

void Bundle::beginResourceCheckRound() { resource_answers::beginCheckRound(); }

// Merges all folders of the search order: a file name found in a more specific folder hides the
// same name further on. Results are grouped by folder and sorted by path within each.
std::vector<fs::path> Bundle::resourcePaths(std::string_view type, std::string_view subdirectory,
                                            std::string_view localization) const {
  std::vector<fs::path> found;
  if (!type.empty() && !isSafeRelative(type, false)) return found;
  if (!subdirectory.empty() && !isSafeRelative(subdirectory, true)) return found;
  if (!localization.empty() && !isSafeRelative(localization, false)) return found;
  const std::string extension = type.empty() ? std::string() : "." + std::string(type);
  std::vector<std::string> seen;
  for (const fs::path& folder : searchOrder(localization)) {
    std::error_code error;
    fs::directory_iterator it(subdirectory.empty() ? folder : folder / subdirectory, error);
    // Commonly a folder of the search order does not exist, for instance Base.lproj; the others
    // still count.
    if (error) continue;
    std::vector<fs::path> here;
    for (; it != fs::directory_iterator(); it.increment(error)) {
      if (error) break;
      const fs::path& path = it->path();
      // The plain resources folder also contains the language folders, which are not resources
      // themselves.
      if (path.extension() == ".lproj" || (!extension.empty() && path.extension() != extension))
        continue;
      here.push_back(path);
    }
    std::sort(here.begin(), here.end());
    for (fs::path& path : here) {
      std::string fileName = path.filename().string();
      if (std::find(seen.begin(), seen.end(), fileName) != seen.end()) continue;
      seen.push_back(std::move(fileName));
      found.push_back(std::move(path));
    }
  }
  return found;
}

// The lock is held while the table loads, so each table is read once and other threads wait for
// it. Loading may take localizationsMutex_ inside this lock, so code holding that one must not
// call here.
std::shared_ptr<const StringsTable> Bundle::stringsTable(std::string_view table,
                                                         std::string_view localization) const {
  const std::string name = table.empty() ? std::string("Localizable") : std::string(table);
  const std::string cacheKey = name + '\n' + std::string(localization);
  std::lock_guard guard(tablesMutex_);
  if (auto it = tables_.find(cacheKey); it != tables_.end()) return it->second;
  auto loaded = std::make_shared<StringsTable>();
  if (auto path = resourcePath(name, "strings", {}, localization)) {
    // An unreadable table reads as an empty one: every look-up then answers
    // its key, as the platform does.
    if (auto read = StringsTable::readFile(*path)) *loaded = std::move(read).value();
  }
  // A missing or unreadable table is cached as an empty one too, so it is not looked for again.
  tables_.emplace(cacheKey, loaded);
  return loaded;
}

// Falls back from the table's text to the given value, and to the key itself when that value is
// empty.
std::string Bundle::localizedString(std::string_view key, std::string_view value,
                                    std::string_view table) const {
  const auto strings = stringsTable(table);
  if (const auto text = strings->find(key)) return std::string(*text);
  return std::string(value.empty() ? key : value);
}

}  // namespace platform
