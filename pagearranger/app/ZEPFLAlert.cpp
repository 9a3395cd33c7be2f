// The free layout application's alert and its texts (ZEPFLAlert.h).
#include "pagearranger/app/ZEPFLAlert.h"

#include "platform/core/bundle.h"
#include "platform/ui/alert.h"

namespace pagearranger {

std::string localizedString(std::string_view key) {
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle.ok()) return std::string(key);
  return (*bundle)->localizedString(key);
}

long ZEPFLAlert::showAlert(std::string_view key, bool hasCancel) {
  // The alert shows the application's icon unless given another.
  platform::ui::Alert alert;
  alert.setMessageText(localizedString("AL_TITLE"));
  alert.setInformativeText(localizedString(key));
  alert.addButtonWithTitle(localizedString("AL_BTN_OK"));
  if (hasCancel) alert.addButtonWithTitle(localizedString("AL_BTN_CANCEL"));
  return alert.runModal();
}

}  // namespace pagearranger
