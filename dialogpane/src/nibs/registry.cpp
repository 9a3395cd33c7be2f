// Registers the extension's nibs.
#include "dialogpane/bundle.h"
#include "nibs.h"

namespace dialogpane {

void registerNibs() {
  auto& registry = platform::ui::NibRegistry::shared();
  registry.add(kExtensionBundleIdentifier, "CustomAlert", nibs::buildCustomAlert);
  for (const std::string& variant : nibs::qualityMediaVariants()) {
    registry.add(kExtensionBundleIdentifier, variant,
                 [variant](platform::ui::Nib& nib, platform::ui::Object* owner) {
                   return nibs::buildQualityMedia(variant, nib, owner);
                 });
  }
}

}  // namespace dialogpane
