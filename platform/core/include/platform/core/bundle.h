// Bundles: folders that carry an information property list, resources (some
// of them per language) and, for plug-ins, a shared object.
//
// Layout (the platform's bundle layout with a Linux folder for the code):
//
//   <Name>.<ext>/                      ext: bundle, plugin, framework, app, ...
//     Contents/
//       Info.plist                     CFBundleIdentifier, CFBundleExecutable,
//                                      NSPrincipalClass, CFBundleDevelopmentRegion, ...
//       Linux/<CFBundleExecutable>.so  the shared object of a plug-in
//       Resources/                     resources that are not localized
//         Base.lproj/                  base localization
//         <lang>.lproj/                en.lproj, English.lproj, ja.lproj, ...
//
// A folder without Contents/ whose own Info.plist exists is accepted too
// (the flat layout), with Resources/ and Linux/ directly inside it.
//
// Bundles are made once per folder and kept for the life of the process, as
// the platform does: opening the same folder twice answers the same object,
// and a bundle once opened is among the "loaded" bundles that withIdentifier
// searches first. A Bundle is immutable after it is made and safe to use
// from any thread.
//
// Resource look-up order for a resource (name, type) in a subfolder:
//   1. the given localization only, when the caller names one; otherwise the
//      bundle's preferred localizations (the user's languages matched against
//      the bundle's .lproj folders, then its development region);
//   2. Base.lproj;
//   3. the non-localized Resources folder.
// A user language matches a folder by its tag ("pt-BR" -> "pt_BR", "pt-BR"),
// its language alone ("pt") and the platform's old English name for that
// language ("Portuguese"); see localizationNamesFor.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/strings_table.h"
#include "platform/core/value.h"

namespace platform {

class Bundle : public std::enable_shared_from_this<Bundle> {
 public:
  // The bundle at path (the <Name>.<ext> folder). Fails, naming the path,
  // when the folder or its Info.plist is missing or the Info.plist is not a
  // dictionary property list.
  static Result<std::shared_ptr<const Bundle>> open(const std::filesystem::path& bundlePath);

  // The bundle whose CFBundleIdentifier is identifier: first among the
  // bundles already opened whose folder still exists, then in the registered
  // search folders (see addSearchFolder), in the order they were registered.
  // Fails when none has that identifier.
  static Result<std::shared_ptr<const Bundle>> withIdentifier(std::string_view identifier);

  // Folders that withIdentifier searches. Each is scanned for bundle folders
  // up to kSearchDepth levels below it; bundles are not searched inside other
  // bundles. Registering a folder twice has no further effect.
  static constexpr int kSearchDepth = 4;
  static void addSearchFolder(const std::filesystem::path& folder);
  static std::vector<std::filesystem::path> searchFolders();
  // Forgets the registered folders (tests register their own).
  static void clearSearchFolders();

  // The bundle of the running program: set with setMainBundle, else the
  // bundle that holds the executable (…/Contents/Linux/<program>); fails when
  // neither exists.
  static Result<std::shared_ptr<const Bundle>> mainBundle();
  static void setMainBundle(std::shared_ptr<const Bundle> bundle);

  const std::filesystem::path& bundlePath() const { return bundlePath_; }
  // Contents/ (or the bundle folder itself in the flat layout).
  const std::filesystem::path& contentsPath() const { return contentsPath_; }
  std::filesystem::path resourcesPath() const { return contentsPath_ / "Resources"; }
  // Contents/Linux/<CFBundleExecutable>.so; empty when Info.plist names no
  // executable or the name is not a plain file name.
  std::filesystem::path executablePath() const;

  const Dictionary& infoDictionary() const { return info_; }
  // A value of the info dictionary, localized by the InfoPlist strings table
  // of the preferred localization when that table has the key (as the
  // platform does); a null value when absent.
  Value objectForInfoDictionaryKey(std::string_view key) const;
  // CFBundleIdentifier; empty when absent.
  std::string identifier() const;
  // CFBundleDevelopmentRegion, "en" when absent.
  std::string developmentRegion() const;

  // The names of the bundle's .lproj folders (without ".lproj"), sorted;
  // read once, like the strings tables: a bundle's contents are taken not
  // to change while the program runs.
  std::vector<std::string> localizations() const;
  // The bundle's localizations that the user prefers, best first, ending
  // with the development region when the bundle has it (or when nothing
  // else matched). "Base" is not listed.
  std::vector<std::string> preferredLocalizations() const;

  // The path of the resource "<name>.<type>" (type may be empty, or name may
  // already carry the extension), looked up in the order above. Subdirectory
  // is a relative folder inside Resources/ (and inside each .lproj). A name,
  // type, subdirectory or localization that would leave the bundle (an
  // absolute path, a ".." component) finds nothing. Answers are kept for the
  // whole process while the folders searched stay unchanged, which is
  // checked at most once per check round (see beginResourceCheckRound).
  std::optional<std::filesystem::path> resourcePath(std::string_view name, std::string_view type,
                                                    std::string_view subdirectory = {},
                                                    std::string_view localization = {}) const;
  // A new check round begins (a dialog opens): each kept resourcePath answer
  // is confirmed again, once, against its folders (a file added to, removed
  // from or renamed in one of them, or a folder replaced, is then seen).
  // Until the first round begins, every answer is confirmed on each use.
  static void beginResourceCheckRound();

  // Every resource with the extension type (all files when empty) in the
  // subdirectory, first match per file name in the look-up order.
  std::vector<std::filesystem::path> resourcePaths(std::string_view type,
                                                   std::string_view subdirectory = {},
                                                   std::string_view localization = {}) const;

  // The text for key in the strings table "<table>.strings" (table
  // "Localizable" when empty) of the preferred localization; value when the
  // table has no such key and value is given, else the key. Tables are read
  // once and kept, so the localization chosen at the first look-up of a
  // table stays for the life of the process.
  std::string localizedString(std::string_view key, std::string_view value = {},
                              std::string_view table = {}) const;
  // The same table for one named localization (empty table when missing).
  std::shared_ptr<const StringsTable> stringsTable(std::string_view table,
                                                   std::string_view localization = {}) const;

  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  // Made only through open(); public for std::make_shared.
  struct Token;
  Bundle(const Token&, std::filesystem::path bundlePath, std::filesystem::path contentsPath,
         Dictionary info);

 private:
  std::vector<std::filesystem::path> searchOrder(std::string_view localization) const;

  std::filesystem::path bundlePath_;
  std::filesystem::path contentsPath_;
  Dictionary info_;

  mutable std::mutex tablesMutex_;
  mutable std::map<std::string, std::shared_ptr<const StringsTable>, std::less<>> tables_;
  // Its own lock: a strings table is read under tablesMutex_.
  mutable std::mutex localizationsMutex_;
  mutable std::optional<std::vector<std::string>> localizations_;
};

// The folder names under which the platform may keep one user language's
// resources, most specific first: "ja-JP" -> {"ja_JP", "ja-JP", "ja",
// "Japanese"}; "zh-Hans" -> {"zh_Hans", "zh-Hans", "zh", "Chinese"}... The
// old English names come from a small table of the languages the suite ships.
std::vector<std::string> localizationNamesFor(std::string_view languageTag);

// The bundle's localizations ordered by the user's languages (tags, best
// first), then the development region; what preferredLocalizations computes,
// with the languages given instead of read from the environment.
std::vector<std::string> preferredLocalizationsFrom(const std::vector<std::string>& available,
                                                    const std::vector<std::string>& userLanguages,
                                                    std::string_view developmentRegion);

}  // namespace platform
