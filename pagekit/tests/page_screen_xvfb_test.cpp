// An application's windows on an X server of the test's own (page_screen.h):
// while nothing happens, the loop that runs them sleeps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "pagekit/page_screen.h"
#include "platform/core/main_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "suitetest/xvfb_display.h"

namespace {

// A shown window left alone for two seconds of the platform loop's own
// timer: runUntil asks its condition once on entry and once after each
// wake-up. The platform loop gets its turn from Qt's loop every 10 ms, 200
// turns in two seconds; a loop that never waited would ask many thousand
// times.
TEST(PageScreenIdle, AnIdleWindowsLoopWakesOnlyForThePlatformLoopsTurns) {
  suitetest::XvfbDisplay display;
  ::setenv("DISPLAY", display.name().c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  int argc = 1;
  char name[] = "page_screen_xvfb_test";
  char* argv[] = {name, nullptr};
  pagekit::PageScreen screen(argc, argv);
  auto window = std::make_shared<platform::ui::Window>(platform::ui::Size{400, 300});
  screen.show(window);

  bool idleTimeOver = false;
  const auto timer = platform::ui::Application::shared().runLoop().scheduleTimer(
      std::chrono::seconds(2), false, [&](platform::Timer&) { idleTimeOver = true; });
  long asked = 0;
  screen.runUntil([&] {
    ++asked;
    return idleTimeOver;
  });
  EXPECT_LE(asked, 400);
  window->close();
}

}  // namespace
