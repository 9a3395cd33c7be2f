// Per-model resource lists of the dialog extension.
#include "dialogshell/resource.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/file_stamp.h"
#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "printercore/folder.h"

namespace dialogshell {

namespace {

constexpr int kHelpFolderType = 9;

// Turns a failed open into null, so that callers have a single pointer to test.
std::shared_ptr<const platform::Bundle> openBundle(const std::filesystem::path& path) {
  auto bundle = platform::Bundle::open(path);
  return bundle.ok() ? std::move(bundle).value() : nullptr;
}

// The folder of the bundle around a shared object at
// <bundle>/Contents/Linux/<x>.so or <bundle>/Linux/<x>.so; none otherwise.
std::optional<std::filesystem::path> bundlePathAroundSharedObject(const std::filesystem::path& so) {
  const std::filesystem::path codeFolder = so.parent_path();
  if (codeFolder.filename() != "Linux") return std::nullopt;
  std::filesystem::path bundlePath = codeFolder.parent_path();
  if (bundlePath.filename() == "Contents") bundlePath = bundlePath.parent_path();
  return bundlePath;
}

// The per-model list at path as a dictionary; null when it is missing or no
// dictionary. Every panel of every dialog reads its model's list: it is
// parsed once per process while the file stays the same (nobody changes a
// parsed list).
std::shared_ptr<const platform::Value> readModelList(const std::filesystem::path& path) {
  struct Parsed {
    platform::FileStamp stamp;
    std::shared_ptr<const platform::Value> list;
  };
  static std::mutex mutex;
  static auto* parsed = new std::map<std::string, Parsed>;  // lives until exit
  // The stamp is taken before the file is read. If the file changes in between, the new content is
  // stored under the old stamp, and the next call sees a mismatch and reads again. Taken
  // afterwards, the stamp could mark old content as current.
  const platform::FileStamp stamp = platform::fileStampOf(path.string());
  {
    // The lock covers the lookup but not the parsing below, so a slow read does not hold up other
    // models. Two threads may then parse the same file; the later one replaces the entry, and both
    // lists stay valid through their shared pointers.
    std::lock_guard lock(mutex);
    if (auto found = parsed->find(path.string());
        found != parsed->end() && found->second.stamp == stamp)
      return found->second.list;
  }
  auto read = platform::readPropertyListFile(path);
  // A failure is not stored, so the file is tried again on the next call.
  if (!read.ok() || !read->isDictionary()) return nullptr;
  auto list = std::make_shared<const platform::Value>(std::move(read).value());
  std::lock_guard lock(mutex);
  (*parsed)[path.string()] = Parsed{stamp, list};
  return list;
}

}  // namespace

// Prefers the bundle around the loaded code and falls back to the installed extension, also when
// the folder names fit but no bundle opens there. The result is null when neither opens.
std::shared_ptr<const platform::Bundle> bundleHoldingExtensionClasses() {
  // The object this code runs from stays where it was loaded while the
  // process lives: the bundle folder around it is worked out once (every
  // panel of every dialog asks). The bundle is opened on every call, so that
  // one made or removed meanwhile is seen.
  static const std::optional<std::filesystem::path> bundleAroundCode =
      []() -> std::optional<std::filesystem::path> {
    // dladdr finds the loaded object that contains this function's address; it returns 0 when
    // there is none.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&bundleHoldingExtensionClasses), &info) == 0 ||
        info.dli_fname == nullptr)
      return std::nullopt;
    return bundlePathAroundSharedObject(info.dli_fname);
  }();
  if (bundleAroundCode) {
    if (auto bundle = openBundle(*bundleAroundCode)) return bundle;
  }
  return openBundle(platform::resolvePath(kDialogExtensionBundlePath));
}

// Builds the key of the PrintMode dictionary, margin type first: margin 0, print mode 3, cartridge
// 12 give "0312", and 1, 2, 5 give "1205". The widths are minimums, so a larger or negative value
// lengthens the key instead of being cut.
std::string printModeKey(std::int16_t marginType, std::int16_t printMode, std::int16_t cartridge) {
  // Three 16-bit numbers take at most six characters each, as in "-32768", so 18 and the
  // terminator fit.
  char key[32];
  std::snprintf(key, sizeof key, "%01d%01d%02d", marginType, printMode, cartridge);
  return key;
}

}  // namespace dialogshell

// Returns an object even when the bundle is null or the model has no list; such a resource answers
// every query as empty.
std::shared_ptr<ZEPResource2> ZEPResource2::initWithPDEBundle(
    std::shared_ptr<const platform::Bundle> bundle, const platform::Value& modelID) {
  std::shared_ptr<ZEPResource2> resource(new ZEPResource2());
  resource->bundle_ = std::move(bundle);
  resource->modelID_ = modelID;
  resource->updatePrinterInfo();
  return resource;
}

// Reloads the model's list, for instance "352.plist" for model 352. The answer is true in every
// case, so it says nothing about success: when there is no readable list, the one held before
// stays in use.
bool ZEPResource2::updatePrinterInfo() {
  if (bundle_ == nullptr || !modelID_.isNumber()) return true;
  const auto path = bundle_->resourcePath(std::to_string(modelID_.intValue()), "plist");
  if (!path) return true;
  if (auto list = dialogshell::readModelList(*path)) printerInfo_ = std::move(list);
  return true;
}

// The reference points into the list held by printerInfo_, so do not keep it across
// updatePrinterInfo, which may replace that list. The static null value gives callers something to
// refer to when no list was read.
const platform::Value& ZEPResource2::printerInfo() const {
  static const platform::Value none;
  return printerInfo_ != nullptr ? *printerInfo_ : none;
}

// Looks up PrintMode, then the combined key, then the media type as decimal text. Print mode 1
// with cartridge, margin and media 0 reads "0100" and then "0". A missing level gives a null
// value. Note that the parameters come in another order than the parts of the key.
platform::Value ZEPResource2::printModeForIDs(const platform::Value& printMode,
                                              const platform::Value& cartridge,
                                              const platform::Value& marginType,
                                              const platform::Value& mediaType) const {
  const platform::Dictionary* info = printerInfo().asDictionary();
  if (info == nullptr) return {};
  const platform::Dictionary* modes = info->get("PrintMode").asDictionary();
  if (modes == nullptr) return {};
  const std::string key =
      dialogshell::printModeKey(static_cast<std::int16_t>(marginType.intValue()),
                                static_cast<std::int16_t>(printMode.intValue()),
                                static_cast<std::int16_t>(cartridge.intValue()));
  const platform::Dictionary* byMedia = modes->get(key).asDictionary();
  if (byMedia == nullptr) return {};
  return byMedia->get(std::to_string(mediaType.intValue()));
}

std::optional<std::string> ZEPResource2::helpBundleName() const {
  const platform::Dictionary* info = printerInfo().asDictionary();
  if (info == nullptr) return std::nullopt;
  const platform::Dictionary* help = info->get("Help").asDictionary();
  if (help == nullptr) return std::nullopt;
  const std::string* name = help->get("BundleName").asString();
  return name != nullptr ? std::optional<std::string>(*name) : std::nullopt;
}

bool ZEPResource2::isHelpBundledWithDriver() const {
  const platform::Dictionary* info = printerInfo().asDictionary();
  if (info == nullptr) return false;
  const platform::Dictionary* help = info->get("Help").asDictionary();
  return help != nullptr && help->get("Bundled").boolValue();
}

// Despite the name, the result is the same plain path that helpBundleStringPath returns. Both
// members are set together and kept from then on; a failure is not remembered, so a later call
// tries again.
std::optional<std::string> ZEPResource2::helpBundleURL() {
  if (helpBundleURLPath_) return helpBundleURLPath_;
  const auto name = helpBundleName();
  if (!name) return std::nullopt;
  const auto folder = QKUtilsCreateFolderPathWithFolderType(dialogshell::kHelpFolderType);
  if (!folder) return std::nullopt;
  helpBundleStringPath_ = *folder + "/" + *name;
  helpBundleURLPath_ = helpBundleStringPath_;
  return helpBundleURLPath_;
}

std::optional<std::string> ZEPResource2::helpBundleStringPath() {
  // Called for its side effect, which fills helpBundleStringPath_ when a path can be made.
  if (!helpBundleStringPath_) helpBundleURL();
  return helpBundleStringPath_;
}

std::shared_ptr<const platform::Bundle> ZEPResource2::helpBundle() {
  // A failed open leaves the member null, so a help bundle installed later is found by the next
  // call. Once opened, the bundle is kept.
  if (helpBundle_ == nullptr) {
    if (const auto path = helpBundleStringPath()) helpBundle_ = dialogshell::openBundle(*path);
  }
  return helpBundle_;
}

std::optional<std::string> ZEPResource2::helpBookName() {
  auto bundle = helpBundle();
  if (bundle == nullptr) return std::nullopt;
  // The value is held in a local because text points into it until the string is copied out.
  const platform::Value name = bundle->objectForInfoDictionaryKey("CFBundleHelpBookName");
  const std::string* text = name.asString();
  return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}
