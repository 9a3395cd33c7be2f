// The alert helper (ZEPPVAlert.h).
#include "ZEPPVAlert.h"

#include "platform/core/bundle.h"
#include "platform/core/text_format.h"
#include "platform/ui/alert.h"
#include "platform/ui/application_run.h"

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

int ZEPPVAlertHost::showAlert(std::string_view key, std::string_view reason) {
  // A granted request to end ends the intake at once, as the platform's
  // terminate ended the process: what the job settings would still say is
  // not shown.
  if (platform::ui::ApplicationRun::shared().hasTerminated()) return kAlertFirstButton;
  std::string text = proofsheet::localizedString(key);
  // The reason stands on a line of its own, as a sentence.
  if (!reason.empty()) text += "\n" + platform::capitalized(std::string(reason));
  return static_cast<int>(ZEPPVAlert::showAlert(text, false, false));
}

void ZEPPVAlertHost::requestTerminate() { platform::ui::ApplicationRun::shared().terminate(); }

std::string ZEPPVAlertHost::localizedString(std::string_view key) {
  // Without a strings table the key comes back; the job settings then use
  // their own wording.
  std::string text = proofsheet::localizedString(key);
  return text == key ? std::string() : text;
}

}  // namespace proofsheet
