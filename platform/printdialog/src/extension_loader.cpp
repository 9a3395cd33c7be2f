// Finding, checking and loading a dialog extension bundle.
#include "platform/printdialog/extension_loader.h"

#include "platform/core/paths.h"
#include "platform/core/plugin.h"

namespace platform {

namespace {

// The bundle folder of an extension path: an original platform path through
// the path table, else the path itself; empty when it is not below the
// installed-data folder.
std::filesystem::path installedBundlePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return {};
  std::filesystem::path local = resolvePath(path);
  if (local.empty()) return {};  // refused by the table (a ".." component, ...)
  // A path the table leaves alone is taken only when it already lies below
  // the installed data.
  local = local.lexically_normal();
  if (!isWithinFolder(local, installDir()) || local == installDir().lexically_normal())
    return {};
  return local;
}

}  // namespace

Result<LoadedExtension> loadDialogExtension(std::string_view path) {
  using R = Result<LoadedExtension>;
  const std::string named(path);
  const std::filesystem::path bundlePath = installedBundlePath(path);
  if (bundlePath.empty())
    return R::failure("the dialog extension \"" + named +
                      "\" is not below the installed data (" + installDir().string() + ")");
  auto bundle = Bundle::open(bundlePath);
  if (!bundle) return R::failure("the dialog extension \"" + named + "\": " + bundle.message());
  const Dictionary& info = (*bundle)->infoDictionary();
  if (info.get("NSPrincipalClass").stringValue().empty())
    return R::failure("the dialog extension " + bundlePath.string() + " names no principal class");
  if (info.get(kPDEInterfaceIdentifierKey).stringValue() != PDEPlugIn::kInterfaceIdentifier ||
      info.get(kPDEInterfaceVersionKey).intValue() != PDEPlugIn::kInterfaceVersion)
    return R::failure("the dialog extension " + bundlePath.string() +
                      " does not implement the interface " + PDEPlugIn::kInterfaceIdentifier +
                      " version " + std::to_string(PDEPlugIn::kInterfaceVersion));
  auto plugin = Plugin::load(**bundle);
  if (!plugin) return R::failure(plugin.message());
  auto object = (*plugin)->create<PDEPlugIn>();
  if (!object) return R::failure(object.message());
  if (!(*object)->initWithBundle(*bundle))
    return R::failure("the dialog extension " + bundlePath.string() + " refused initWithBundle");
  return LoadedExtension{bundlePath, *bundle, std::move(object).value()};
}

}  // namespace platform
