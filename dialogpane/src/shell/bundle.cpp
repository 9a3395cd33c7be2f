// ZEPBundle2.
#include "dialogpane/bundle.h"

#include <mutex>

bool ZEPBundle2::loadNibNamed(std::string_view name, platform::ui::Object* owner,
                              std::vector<std::shared_ptr<platform::ui::Object>>* topLevel) {
  static std::once_flag registered;
  std::call_once(registered, dialogpane::registerNibs);
  return platform::ui::NibRegistry::shared().loadNibNamed(dialogpane::kExtensionBundleIdentifier,
                                                          name, owner, topLevel);
}
