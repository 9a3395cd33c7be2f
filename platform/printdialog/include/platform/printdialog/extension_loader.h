// Loading a print dialog extension named by a PPD's *APDialogExtension.
//
// The path is the original platform's ("/Library/Printers/Kelvo/...") and is
// mapped through the path table; only a bundle below the installed-data
// folder (platform::installDir()) is taken, whatever the PPD says, since a
// shared PPD comes from another computer. Before the shared object is
// loaded, the Info.plist must name a principal class and this interface
// (pde_interface.h) at its version; the loader then checks the object's
// principal class and interface again (platform/core/plugin.h), makes it and
// sends it initWithBundle. Every failure names the bundle and the reason.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/printdialog/pde_interface.h"

namespace platform {

struct LoadedExtension {
  std::filesystem::path bundlePath;
  std::shared_ptr<const Bundle> bundle;
  // Keeps the shared object loaded while it lives.
  std::shared_ptr<PDEPlugIn> plugIn;
};

// path: an original platform path, or a path of this system that lies below
// the installed-data folder.
Result<LoadedExtension> loadDialogExtension(std::string_view path);

}  // namespace platform
