// The settings application's delegate.
#include "PCAppDelegate.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ui/alert.h"
#include "platform/ui/sheet.h"
#include "popup_settings.h"
#include "popup_settings_store.h"

namespace relayconfig {

using platform::ui::ApplicationRun;
using platform::ui::TerminateReply;

PCAppDelegate::PCAppDelegate(AllUsersSaverOptions saverOptions)
    : appDefaults(&platform::ui::UserDefaultsController::shared()),
      saver_(std::move(saverOptions)),
      cachePath_(savedAnswersCachePath()) {
  // The names must match, colon included, the strings the window's builder passes to setAction;
  // the controls reach these methods only through them.
  addAction("changePurgeTime:", [this](Object* sender) { changePurgeTime(sender); });
  addAction("saveChanges:", [this](Object* sender) { saveChanges(sender); });
  addAction("discardChanges:", [this](Object* sender) { discardChanges(sender); });
  addAction("clearSavedAnswers:", [this](Object* sender) { clearSavedAnswers(sender); });
}

PCAppDelegate::~PCAppDelegate() {
  if (appDefaults != nullptr) appDefaults->revert();
}

// The stored settings are read before the observers are attached, because observeValueForKeyPath
// marks every change it sees as unsaved. In the other order, filling the window from the stored
// values would count as an edit and quitting would ask about it. hasUnsavedChanges itself is not
// observed, since the handler sets it.
void PCAppDelegate::applicationDidFinishLaunching() {
  hasUnsavedChanges.set(false);
  readCurrentSettings();
  auto observeOwn = [this](auto& property) {
    observations_.push_back(property.observe(
        [this, &property](const auto&, const auto&) { observeValueForKeyPath(property.name()); }));
  };
  observeOwn(purgeLastAnswers);
  observeOwn(purgeLastAnswersTime);
  observeOwn(applyAllUsers);
  observeOwn(showNotifications);
  if (window != nullptr) {
    window->setLevel(platform::ui::WindowLevel::Status);
    window->makeKeyAndOrderFront();
  }
}

namespace {

// A value another program may have stored for a number or a switch (a
// number, a Boolean or a text holding one); anything else (an array, a
// dictionary, data) counts as absent.
bool isScalar(const platform::Value& value) {
  return value.isNumber() || value.isBool() || value.isString();
}

}  // namespace

// One stored number carries both the switch and the interval. A stored 15 turns purging on with 15
// minutes; 0 or an absent value turns it off and puts kDefaultPurgeTime in the field, so that
// switching it on starts from a usable interval. Notifications count as shown unless a stored
// value says otherwise.
void PCAppDelegate::readCurrentSettings() {
  const platform::Dictionary settings = readMergedSettings();
  const platform::Value& storedTime = settings.get(kPurgeTimeKey);
  const std::int32_t time = isScalar(storedTime) ? storedTime.int32Value() : 0;
  purgeLastAnswers.set(time > 0);
  purgeLastAnswersTime.set(time == 0 ? kDefaultPurgeTime : time);
  const platform::Value& show = settings.get(kShowCostCenterKey);
  showNotifications.set(isScalar(show) ? show.boolValue() : true);
}

void PCAppDelegate::observeValueForKeyPath(const std::string& keyPath) {
  hasUnsavedChanges.set(true);
  if (keyPath == purgeLastAnswersTime.name() && purgeLastAnswersTime.get() == 0)
    purgeLastAnswersTime.set(kDefaultPurgeTime);
}

// Only entries outside the stepper's range are handled here; one within it reaches
// purgeLastAnswersTime through the field's binding. With a range of 1 to 10080, an entry of 20000
// becomes 10080 and an entry of 0 becomes 1.
void PCAppDelegate::changePurgeTime(Object* sender) {
  auto* field = dynamic_cast<platform::ui::Control*>(sender);
  if (field == nullptr || stepper == nullptr) return;
  const long entered = field->integerValue();
  if (entered > stepper->maxValue())
    purgeLastAnswersTime.set(static_cast<std::int32_t>(stepper->maxValue()));
  else if (entered < stepper->minValue())
    purgeLastAnswersTime.set(static_cast<std::int32_t>(stepper->minValue()));
}

bool PCAppDelegate::writeSettings() {
  // Switching purging off stores 0 in place of the interval, so an interval of 90 is not
  // remembered: the next launch shows the default.
  const std::int32_t value = purgeLastAnswers.get() ? purgeLastAnswersTime.get() : 0;
  const bool show = showNotifications.get();
  // Raised before the all-users save, so the early return on failure leaves it set. With the
  // switch off it is cleared here, and only a failed user write raises it again.
  hasUnsavedChanges.set(applyAllUsers.get());
  if (applyAllUsers.get()) {
    if (auto saved = saver_.save(value, show); !saved) {
      showStatus("Not saved for all users: " + saved.message());
      return false;
    }
    hasUnsavedChanges.set(false);
  }
  // The user's domain is written only when nothing is left unsaved, and a
  // failed write counts as unsaved changes: quitting would lose them.
  if (auto written = writeUserSettings(value, show); !written) {
    hasUnsavedChanges.set(true);
    showStatus("Not saved: " + written.message());
    return false;
  }
  // Removes the reason left by an earlier failed attempt.
  showStatus("");
  return true;
}

void PCAppDelegate::saveChanges(Object*) {
  // The result can be ignored: a failure leaves hasUnsavedChanges set, and
  // applicationShouldTerminate reads that flag when the quit is requested.
  writeSettings();
  ApplicationRun::shared().terminate();
}

void PCAppDelegate::discardChanges(Object*) {
  // Cleared first, or the request to quit would bring up the question about unsaved changes.
  hasUnsavedChanges.set(false);
  ApplicationRun::shared().terminate();
}

void PCAppDelegate::clearSavedAnswers(Object*) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(cachePath_, error);
  // Tested before the status, because an empty path also yields not_found and would be reported as
  // having no saved answers.
  if (cachePath_.empty()) {
    showClearingSheet("Failed to clear Saved Answers", "There is no usable home folder.");
  } else if (status.type() == std::filesystem::file_type::not_found) {
    // symlink_status does not follow links, so a dangling link counts as present and unlink
    // removes the link itself, not its target.
    showClearingSheet("No Saved Answers were found.", "");
  } else if (::unlink(cachePath_.c_str()) == 0) {
    showClearingSheet("Saved Answers Cleared Successfully", "");
  } else {
    // unlink removes no folder (EISDIR): nothing else is ever removed.
    showClearingSheet("Failed to clear Saved Answers", std::strerror(errno));
  }
}

void PCAppDelegate::showClearingSheet(const std::string& message, const std::string& informative) {
  if (window == nullptr) return;
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setMessageText(message);
  alert->setInformativeText(informative);
  alert->addButtonWithTitle("OK");
  platform::ui::beginSheetModalForWindow(alert, *window, [](long) {});
}

TerminateReply PCAppDelegate::applicationShouldTerminate() {
  if (!hasUnsavedChanges.get()) return TerminateReply::Now;
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setMessageText("Changes have not been saved.");
  // The order of the buttons fixes their return codes: alertDidEnd takes the first as Save, the
  // second as Don't Save and anything else as Cancel.
  alert->addButtonWithTitle("Save");
  alert->addButtonWithTitle("Don't Save");
  alert->addButtonWithTitle("Cancel");
  alert->setInformativeText("Your changes will be discarded unless you save them.");
  // Another sheet still up (the result of clearing saved answers): the user
  // answers that one first, and quitting waits for the next request.
  if (window == nullptr || !platform::ui::beginSheetModalForWindow(
                               alert, *window, [this](long code) { alertDidEnd(code); }))
    return TerminateReply::Cancel;
  // Later leaves the quit pending until alertDidEnd replies, so each of its branches must send
  // exactly one reply.
  return TerminateReply::Later;
}

void PCAppDelegate::alertDidEnd(long returnCode) {
  ApplicationRun& run = ApplicationRun::shared();
  switch (returnCode) {
    case platform::ui::Alert::FirstButton:  // Save: quit only when it was saved
      // A failed save replies false, which keeps the application open with the reason in the
      // status text.
      run.replyToApplicationShouldTerminate(writeSettings());
      break;
    case platform::ui::Alert::SecondButton:  // Don't Save
      hasUnsavedChanges.set(false);
      run.replyToApplicationShouldTerminate(true);
      break;
    default:  // Cancel
      run.replyToApplicationShouldTerminate(false);
      break;
  }
}

void PCAppDelegate::showStatus(const std::string& text) {
  if (statusText != nullptr) statusText->setStringValue(text);
}

}  // namespace relayconfig
