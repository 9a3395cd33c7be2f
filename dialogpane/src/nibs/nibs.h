// The extension's nibs as code: one builder per nib, registered under the
// extension bundle's identifier by registerNibs (registry.cpp).
#pragma once

#include "platform/ui/nib.h"

namespace dialogpane::nibs {

bool buildCustomAlert(platform::ui::Nib& nib, platform::ui::Object* owner);
// The quality/media panel's layout variants ("QualityMedia", "QualityMediaA"
// ... "QualityMediaE4"), by name.
bool buildQualityMedia(std::string_view variant, platform::ui::Nib& nib,
                       platform::ui::Object* owner);
bool buildBorderlessPrint(platform::ui::Nib& nib, platform::ui::Object* owner);
// The page processing panel's five layouts, registered under their names.
void registerPageProcessingNibs(platform::ui::NibRegistry& registry,
                                const std::string& bundleIdentifier);
bool buildFluorescenceSpot(platform::ui::Nib& nib, platform::ui::Object* owner);
// The colour panel's layouts ("ColorOptionB0" ... "ColorOptionB5"), by name.
bool buildColorOption(std::string_view name, platform::ui::Nib& nib, platform::ui::Object* owner);
const std::vector<std::string>& colorOptionVariants();
// The older colour panel's layouts ("ColorOption", "ColorOptionA", "A2", "A3").
bool buildColorOptionLegacy(std::string_view name, platform::ui::Nib& nib, platform::ui::Object* owner);
const std::vector<std::string>& colorOptionLegacyVariants();
// The variants' names.
const std::vector<std::string>& qualityMediaVariants();
// The paper details panel's six nibs ("PaperDetails" ... "PaperDetailsC"), by name.
bool buildPaperDetails(std::string_view name, platform::ui::Nib& nib, platform::ui::Object* owner);
const std::vector<std::string>& paperDetailsVariants();
// "DuplexMargin" (with the duplex part) and "DuplexMargin2" (without).
bool buildDuplexMargin(bool withDuplexPart, platform::ui::Nib& nib, platform::ui::Object* owner);
// "AdditionalSettingsA" (with PIN printing) and "AdditionalSettings".
bool buildAdditionalSettings(bool withPIN, platform::ui::Nib& nib, platform::ui::Object* owner);
// The clear coat panel's "ClearPrint".
bool buildClearPrint(platform::ui::Nib& nib, platform::ui::Object* owner);

}  // namespace dialogpane::nibs
