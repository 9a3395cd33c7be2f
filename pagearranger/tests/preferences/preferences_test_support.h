// The application's strings as the program has them, the user's locale
// chosen per test (the C locale unless a test asks for another), a
// scripted presenter, and a recorder of "FL_Changed_Control".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pagearranger/preferences/ZEPFLMultiUnitTextField.h"
#include "platform/core/bundle.h"
#include "platform/core/notification_center.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "suitetest/scoped_environment.h"

namespace pagearranger::test {

class PreferencesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto bundle = platform::Bundle::open(PAGEARRANGER_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
  }
  static void TearDownTestSuite() { platform::Bundle::setMainBundle(nullptr); }

  void SetUp() override {
    platform::ui::Application::shared().setHeadless(true);
    platform::ui::Application::shared().setPresenter(presenter_);
    platform::NotificationCenter::defaultCenter().addObserver(
        kFLChangedControlNotification, nullptr,
        [this](const platform::Notification& n) {
          changedControls_.push_back(n.userInfo.get("cntlID").intValue());
        },
        this);
  }
  void TearDown() override { platform::NotificationCenter::defaultCenter().removeObservers(this); }

  // A decimal-comma locale for the rest of the test.
  void useCommaLocale() { locale_.emplace("LC_ALL", std::string("de_DE.UTF-8")); }

  std::shared_ptr<platform::ui::ScriptedPresenter> presenter_ =
      std::make_shared<platform::ui::ScriptedPresenter>();
  // The tags announced with "FL_Changed_Control", in order.
  std::vector<long> changedControls_;

 private:
  suitetest::ScopedEnvironment cLocale_{"LC_ALL", std::string("C")};
  std::optional<suitetest::ScopedEnvironment> locale_;
};

}  // namespace pagearranger::test
