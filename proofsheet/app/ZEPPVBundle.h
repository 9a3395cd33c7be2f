// Loading the preview's nibs: "MainMenu" (the application's menus) and
// "Preview" (a document's window and configuration panel), kept as code in
// the nib registry under the application's bundle identifier.
#pragma once

#include <string>
#include <string_view>

#include <suite/vendor.h>

namespace platform::ui {
class Object;
}

namespace proofsheet {

// The application's bundle identifier: its nib table, its user-defaults
// domain and the name of its event socket.
inline constexpr const char* kProofsheetBundleID = SUITE_VENDOR_PREFIX ".Proofsheet";

class ZEPPVBundle {
 public:
  // Loads the named nib with owner (the top-level objects are not kept);
  // false for an unknown nib or one whose owner does not fit.
  static bool loadNibNamed(std::string_view name, platform::ui::Object* owner);
};

// Registers "MainMenu", "Preview" and "Zoom" (once per process) and makes
// their table the main one.
void registerProofsheetNibs();

}  // namespace proofsheet
