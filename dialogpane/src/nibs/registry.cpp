// Registers the extension's nibs.
#include <dlfcn.h>

#include "dialogpane/bundle.h"
#include "nibs.h"

namespace dialogpane {

namespace {

// The nib registry is the widget model's, for the whole process, and
// outlives this library when the host closes the extension: the builders are
// this library's code, so once they are registered the library stays
// loaded (the handle is kept on purpose).
void keepThisLibraryLoaded() {
  // Finds the path of the image that contains registerNibs from that function's address, then
  // opens the same path again. RTLD_NOLOAD keeps dlopen from loading a second copy, and
  // RTLD_NODELETE marks the loaded one so that a later dlclose does not unmap it.
  Dl_info info{};
  // dladdr returns zero when no image matches the address. Nothing is pinned then, and
  // registerNibs still goes on to register.
  if (::dladdr(reinterpret_cast<void*>(&registerNibs), &info) != 0 && info.dli_fname != nullptr)
    ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

void registerNibs() {
  // Comes before the first add: the registry is handed addresses inside this library, and they
  // must not outlast its code.
  keepThisLibraryLoaded();
  auto& registry = platform::ui::NibRegistry::shared();
  registry.add(kExtensionBundleIdentifier, "CustomAlert", nibs::buildCustomAlert);
  registry.add(kExtensionBundleIdentifier, "BorderlessPrint", nibs::buildBorderlessPrint);
  registry.add(kExtensionBundleIdentifier, "FluorescenceSpot", nibs::buildFluorescenceSpot);
  registry.add(kExtensionBundleIdentifier, "ClearPrint", nibs::buildClearPrint);
  nibs::registerPageProcessingNibs(registry, kExtensionBundleIdentifier);
  // Each closure captures its variant by value. The loop reference is gone once the loop ends,
  // while the registered builder can run much later, so a reference capture would dangle.
  for (const std::string& variant : nibs::colorOptionVariants())
    registry.add(kExtensionBundleIdentifier, variant,
                 [variant](platform::ui::Nib& nib, platform::ui::Object* owner) {
                   return nibs::buildColorOption(variant, nib, owner);
                 });
  for (const std::string& variant : nibs::colorOptionLegacyVariants())
    registry.add(kExtensionBundleIdentifier, variant,
                 [variant](platform::ui::Nib& nib, platform::ui::Object* owner) {
                   return nibs::buildColorOptionLegacy(variant, nib, owner);
                 });
  for (const std::string& variant : nibs::qualityMediaVariants()) {
    registry.add(kExtensionBundleIdentifier, variant,
                 [variant](platform::ui::Nib& nib, platform::ui::Object* owner) {
                   return nibs::buildQualityMedia(variant, nib, owner);
                 });
  }
  for (const std::string& variant : nibs::paperDetailsVariants())
    registry.add(kExtensionBundleIdentifier, variant,
                 [variant](platform::ui::Nib& nib, platform::ui::Object* owner) {
                   return nibs::buildPaperDetails(variant, nib, owner);
                 });
  // One builder serves two nib names: true registers "DuplexMargin", false "DuplexMargin2", and
  // the captured flag tells the builder which of them it is making.
  for (bool withDuplexPart : {true, false})
    registry.add(kExtensionBundleIdentifier, withDuplexPart ? "DuplexMargin" : "DuplexMargin2",
                 [withDuplexPart](platform::ui::Nib& nib, platform::ui::Object* owner) {
                   return nibs::buildDuplexMargin(withDuplexPart, nib, owner);
                 });
  // Here true gives the suffixed name, "AdditionalSettingsA", and false the plain one, the reverse
  // of the duplex pair above.
  for (bool withPIN : {true, false})
    registry.add(kExtensionBundleIdentifier, withPIN ? "AdditionalSettingsA" : "AdditionalSettings",
                 [withPIN](platform::ui::Nib& nib, platform::ui::Object* owner) {
                   return nibs::buildAdditionalSettings(withPIN, nib, owner);
                 });
}

}  // namespace dialogpane
