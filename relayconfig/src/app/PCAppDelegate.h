// The settings application's delegate: the popup client's two settings as
// properties bound to the window's controls, saving them for the user or
// for all users, clearing the client's saved answers, and the questions
// asked before the application quits with unsaved changes.
//
// Saving (saveChanges:): the interval (0 while purging is off) and the
// cost-centre switch go first to all users when "apply to all users" is on
// (AllUsersSaver), and only when that succeeded, or was not asked for, to
// the user's domain; then the application is asked to quit. Whatever fails
// leaves hasUnsavedChanges set and its reason in the window's status text,
// so the next request to quit asks about the unsaved changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "all_users_saver.h"
#include "platform/ui/application_run.h"
#include "platform/ui/button.h"
#include "platform/ui/property.h"
#include "platform/ui/stepper.h"
#include "platform/ui/text_field.h"
#include "platform/ui/user_defaults_controller.h"
#include "platform/ui/window.h"

namespace relayconfig {

// The table and name under which the window's builder is registered.
inline constexpr const char kNibTable[] = "org.kelvo.relayconfig";
inline constexpr const char kMainNib[] = "MainMenu";

class PCAppDelegate : public platform::ui::Responder, public platform::ui::ApplicationDelegate {
 public:
  explicit PCAppDelegate(AllUsersSaverOptions saverOptions = {});
  // Reverts the pending edits of the shared user-defaults controller.
  ~PCAppDelegate() override;
  std::string className() const override { return "PCAppDelegate"; }

  // --- outlets (set by the window's builder) ------------------------------
  platform::ui::UserDefaultsController* appDefaults = nullptr;
  platform::ui::TextField* changePurgeTimeField = nullptr;  // the outlet changePurgeTime
  platform::ui::Button* discardChangesButton = nullptr;     // the outlet discardChanges
  platform::ui::TextField* statusText = nullptr;            // why the last save failed

  // --- properties --------------------------------------------------------
  platform::ui::Property<bool> purgeLastAnswers{"purgeLastAnswers", false};
  platform::ui::Property<std::int32_t> purgeLastAnswersTime{"purgeLastAnswersTime", 60};
  platform::ui::Property<bool> hasUnsavedChanges{"hasUnsavedChanges", false};
  platform::ui::Property<bool> applyAllUsers{"applyAllUsers", false};
  platform::ui::Property<bool> showNotifications{"showNotifications", true};
  std::shared_ptr<platform::ui::Window> window;
  platform::ui::Stepper* stepper = nullptr;

  // Keeps the controls' bindings (made by the window's builder).
  void keepBinding(platform::ui::Observation binding) { bindings_.push_back(std::move(binding)); }

  // --- operations ---------------------------------------------------------
  void applicationDidFinishLaunching() override;
  void readCurrentSettings();
  void observeValueForKeyPath(const std::string& keyPath);
  void changePurgeTime(Object* sender);
  void saveChanges(Object* sender);
  void discardChanges(Object* sender);
  void clearSavedAnswers(Object* sender);
  platform::ui::TerminateReply applicationShouldTerminate() override;
  void alertDidEnd(long returnCode);
  bool applicationShouldTerminateAfterLastWindowClosed() override { return true; }

  // The cache of saved answers, worked out when the delegate was made.
  const std::filesystem::path& savedAnswersCache() const { return cachePath_; }

 private:
  // Saving's writes (all users, then the user); true when all went well.
  bool writeSettings();
  void showStatus(const std::string& text);
  void showClearingSheet(const std::string& message, const std::string& informative);

  AllUsersSaver saver_;
  std::filesystem::path cachePath_;
  std::vector<platform::ui::Observation> bindings_;
  std::vector<platform::ui::Observation> observations_;
};

// Registers the window's builder (idempotent).
void registerMainNib();

}  // namespace relayconfig
