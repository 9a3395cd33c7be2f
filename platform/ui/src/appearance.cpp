// The application's appearance (light "Aqua" unless set).
#include "platform/ui/appearance.h"

namespace platform::ui {

namespace {
std::string& appearanceName() {
  static std::string name = kAppearanceNameAqua;
  return name;
}
}  // namespace

std::string currentAppearanceName() { return appearanceName(); }
void setCurrentAppearanceName(std::string name) { appearanceName() = std::move(name); }

}  // namespace platform::ui
