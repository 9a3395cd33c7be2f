// A model view shown in a top-level window of its own through the renderer,
// and the wait for the renderer's next pass; the fixture of tests that run
// the platform on Qt under the process's Xvfb.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/ui/application.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/view_renderer.h"
#include "suitetest/xvfb_application.h"

namespace uiqttest {

struct ShownView {
  // Renders root into a new window of root's size, shows it and waits
  // (bounded) until the X server has shown it.
  explicit ShownView(platform::ui::View& root) : window(std::make_unique<QWidget>()) {
    window->setFixedSize(platform::uiqt::ViewRenderer::qtGeometry(root).size());
    renderer =
        std::make_unique<platform::uiqt::ViewRenderer>(root.shared_from_this(), window.get());
    window->show();
    exposed = QTest::qWaitForWindowExposed(window.get(), 10000);
  }

  QWidget* widget(const platform::ui::View* view) const {
    return view != nullptr ? renderer->widgetFor(*view) : nullptr;
  }
  // Waits (bounded) until the renderer has followed every change so far.
  bool settle() const {
    return QTest::qWaitFor([this] { return !renderer->syncPending(); }, 5000);
  }

  std::unique_ptr<QWidget> window;
  // Declared after the window: destroyed first.
  std::unique_ptr<platform::uiqt::ViewRenderer> renderer;
  bool exposed = false;
};

// A fresh application model with Qt as its platform for each test.
class QtPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suitetest::applicationOnXvfb();
    platform::ui::Application::shared().reset();
    qt_.emplace();
  }
  void TearDown() override {
    qt_.reset();
    platform::ui::Application::shared().reset();
  }

 private:
  std::optional<platform::uiqt::QtPlatform> qt_;
};

}  // namespace uiqttest
