// Loading the preview's nibs (ZEPPVBundle.h).
#include "ZEPPVBundle.h"

#include "platform/ui/nib.h"

namespace proofsheet {

bool ZEPPVBundle::loadNibNamed(std::string_view name, platform::ui::Object* owner) {
  registerProofsheetNibs();
  return platform::ui::NibRegistry::shared().loadNibNamed(kProofsheetBundleID, name, owner);
}

}  // namespace proofsheet
