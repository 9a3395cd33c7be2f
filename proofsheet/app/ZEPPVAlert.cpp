// The alert helper (ZEPPVAlert.h).
#include "ZEPPVAlert.h"

#include "platform/core/bundle.h"
#include "platform/ui/alert.h"

namespace proofsheet {

std::string localizedString(std::string_view key) {
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle.ok()) return std::string(key);
  return (*bundle)->localizedString(key);
}

long ZEPPVAlert::showAlert(const std::string& text, bool needLocalize, bool hasCancel) {
  platform::ui::Alert alert;
  alert.setMessageText(localizedString("AL_TITLE"));
  alert.setInformativeText(needLocalize ? localizedString(text) : text);
  alert.addButtonWithTitle(localizedString("AL_BTN_OK"));
  if (hasCancel) alert.addButtonWithTitle(localizedString("AL_BTN_CANCEL"));
  return alert.runModal();
}

}  // namespace proofsheet
