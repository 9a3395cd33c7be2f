// ZEPBundle2.
#include "dialogpane/bundle.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "picture_folders.h"
#include "platform/core/file_stamp.h"

namespace dialogpane {

std::shared_ptr<platform::ui::Image> bundleTIFF(const platform::Bundle& bundle,
                                                std::string_view name) {
  // By bundle and name: where the picture was found (finding it asks the
  // file system in every localization folder), the state of that file, the
  // picture decoded from it and the state of the watched folders in which
  // the file was last found unchanged (while they stay so, the file is not
  // asked again: a dialog shows some fifty pictures).
  struct Decoded {
    std::filesystem::path path;
    std::string folder;  // the path's, kept since working it out costs more than the check
    platform::FileStamp stamp;
    std::shared_ptr<platform::ui::Image> image;
    pictures::FolderState checkedAt = pictures::kUnknownState;
  };
  static std::mutex mutex;
  static auto* decoded = new std::map<std::string, Decoded>;  // lives until exit
  const std::string key = bundle.bundlePath().string() + '\n' + std::string(name);
  {
    std::lock_guard lock(mutex);
    if (auto found = decoded->find(key); found != decoded->end()) {
      Decoded& known = found->second;
      if (known.checkedAt != pictures::kUnknownState &&
          known.checkedAt == pictures::currentState(known.folder))
        return known.image;
      const pictures::FolderState checkedAt = pictures::watchFolder(known.folder);
      if (platform::fileStampOf(known.path.string()) == known.stamp) {
        known.checkedAt = checkedAt;
        return known.image;
      }
    }
  }
  const auto path = bundle.resourcePath(name, "tiff");
  if (!path) return nullptr;
  std::string folder = path->parent_path().string();
  const pictures::FolderState checkedAt = pictures::watchFolder(folder);
  const platform::FileStamp stamp = platform::fileStampOf(path->string());
  auto image = platform::ui::Image::fromTIFFFile(*path);
  // An unreadable picture is tried again next time.
  if (image == nullptr) return nullptr;
  std::lock_guard lock(mutex);
  (*decoded)[key] = Decoded{*path, std::move(folder), stamp, image, checkedAt};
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
