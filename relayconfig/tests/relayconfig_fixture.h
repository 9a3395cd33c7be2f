// A settings application of the test's own: a temporary root for every file,
// the application launched headless, and the user's acts on its window.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/launch.h"
#include "platform/core/preferences.h"
#include "platform/ui/acts.h"
#include "platform/ui/sheet.h"
#include "platform/ui/testing.h"
#include "popup_settings.h"
#include "suitetest/temp_root.h"

namespace relayconfig::testing {

class RelayconfigTest : public ::testing::Test {
 protected:
  void TearDown() override {
    app_.reset();
    platform::ui::ApplicationRun::shared().reset();
  }

  // Launches the application (after the test has laid out its files).
  void launch(AllUsersSaverOptions options = {}) {
    platform::ui::ApplicationRun::shared().reset();
    app_ = launchRelayconfig(std::move(options));
    ASSERT_NE(app_, nullptr);
  }
  PCAppDelegate& app() { return *app_; }
  platform::ui::Window& window() { return *app_->window; }

  // The user's act; a refused act fails the test.
  void act(const std::string& what) {
    auto done = platform::ui::performAct(window(), what);
    ASSERT_TRUE(done) << done.message();
  }
  void quit() { platform::ui::ApplicationRun::shared().terminate(); }
  bool hasQuit() const { return platform::ui::ApplicationRun::shared().hasTerminated(); }
  // The message of the sheet on the window; empty when there is none.
  std::string sheetMessage() {
    platform::ui::Window* sheet = window().attachedSheet();
    if (sheet == nullptr) return "";
    return platform::ui::find<platform::ui::TextField>(*sheet->contentView(), "alertMessage")
        ->stringValue();
  }
  std::string sheetInformative() {
    return platform::ui::find<platform::ui::TextField>(*window().attachedSheet()->contentView(),
                                                       "alertInformative")
        ->stringValue();
  }
  std::string statusText() { return app_->statusText->stringValue(); }

  // The files as the popup client reads them.
  static void writeUserDomain(const platform::Dictionary& contents) {
    ASSERT_TRUE(platform::Preferences::replaceDomain(kPopupDomain, contents));
  }
  static void writeAllUsersFile(const platform::Dictionary& contents) {
    ASSERT_TRUE(platform::Preferences::replaceDomain(kPopupDomain, contents,
                                                     platform::PreferenceUser::Any));
  }
  static platform::Dictionary userDomain() {
    return platform::Preferences::copyDomain(kPopupDomain).value();
  }
  static platform::Dictionary allUsersFile() {
    return platform::Preferences::copyDomain(kPopupDomain, platform::PreferenceUser::Any).value();
  }

  suitetest::TempRoot root_{"relayconfig"};
  std::unique_ptr<PCAppDelegate> app_;
};

}  // namespace relayconfig::testing
