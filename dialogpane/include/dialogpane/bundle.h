// ZEPBundle2: loading a panel's nib. The nibs of the dialog extension are
// code (src/nibs), registered under the extension bundle's identifier; the
// owner becomes the nib's file's owner and receives its outlets.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/bundle.h"
#include "platform/ui/image.h"
#include "platform/ui/nib.h"
#include "suite/vendor.h"

namespace dialogpane {
// The identifier of the dialog extension's bundle, under which its nibs are
// registered.
inline constexpr const char* kExtensionBundleIdentifier = SUITE_VENDOR_PREFIX ".qk.dialogpane";
// Registers every nib of the extension (once).
void registerNibs();
// The TIFF resource name.tiff of bundle; null when missing or unreadable.
// A picture is decoded once per process and shared while its file stays
// the same; its folder is watched, so a cached picture costs no file system
// request per picture (a rewritten file or a replaced bundle is seen by the
// next dialog).
std::shared_ptr<platform::ui::Image> bundleTIFF(const platform::Bundle& bundle,
                                                std::string_view name);
}  // namespace dialogpane

class ZEPBundle2 {
 public:
  // Loads the nib with owner as file's owner; whether it loaded. The nib's
  // top-level objects go to topLevel when given (the owner keeps what it
  // needs).
  static bool loadNibNamed(std::string_view name, platform::ui::Object* owner,
                           std::vector<std::shared_ptr<platform::ui::Object>>* topLevel = nullptr);
};
