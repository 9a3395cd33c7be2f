// ZEPBundle2.
#include "dialogpane/bundle.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/file_stamp.h"

namespace dialogpane {

std::shared_ptr<platform::ui::Image> bundleTIFF(const platform::Bundle& bundle,
                                                std::string_view name) {
  // By bundle and name: where the picture was found (finding it asks the
  // file system in every localization folder), the state of that file and
  // the picture decoded from it.
  struct Decoded {
    std::filesystem::path path;
    platform::FileStamp stamp;
    std::shared_ptr<platform::ui::Image> image;
  };
  static std::mutex mutex;
  static auto* decoded = new std::map<std::string, Decoded>;  // lives until exit
  const std::string key = bundle.bundlePath().string() + '\n' + std::string(name);
  {
    std::lock_guard lock(mutex);
    if (auto found = decoded->find(key);
        found != decoded->end() &&
        platform::fileStampOf(found->second.path.string()) == found->second.stamp)
      return found->second.image;
  }
  const auto path = bundle.resourcePath(name, "tiff");
  if (!path) return nullptr;
  const platform::FileStamp stamp = platform::fileStampOf(path->string());
  auto image = platform::ui::Image::fromTIFFFile(*path);
  // An unreadable picture is tried again next time.
  if (image == nullptr) return nullptr;
  std::lock_guard lock(mutex);
  (*decoded)[key] = Decoded{*path, stamp, image};
  return image;
}

}  // namespace dialogpane

bool ZEPBundle2::loadNibNamed(std::string_view name, platform::ui::Object* owner,
                              std::vector<std::shared_ptr<platform::ui::Object>>* topLevel) {
  static std::once_flag registered;
  std::call_once(registered, dialogpane::registerNibs);
  return platform::ui::NibRegistry::shared().loadNibNamed(dialogpane::kExtensionBundleIdentifier,
                                                          name, owner, topLevel);
}
