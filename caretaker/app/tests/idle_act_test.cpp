// The idle act's words: which acts are it, the times it takes, and the
// window it needs (a print queue's main window, whose director it waits
// for; the waiting itself is tested on the director and end to end).
#include <gtest/gtest.h>

#include "caretaker/app/idle_act.h"

namespace {

TEST(IdleAct, IsKnownByItsFirstWordAndRefusesMalformedTimesAndOtherWindows) {
  struct Case {
    const char* act;
    bool isIdle;
  };
  const Case words[] = {{"idle", true},       {"idle 5", true},  {" idle 0.5 ", true},
                        {"idlex", false},     {"wait idle", false}, {"", false}};
  for (const Case& c : words) EXPECT_EQ(caretaker::isIdleAct(c.act), c.isIdle) << c.act;

  platform::MainLoop loop;
  platform::ui::Window window(platform::ui::Size{200, 100});
  for (const char* act : {"idle soon", "idle -1", "idle 1 2", "idle nan", "idle inf", "idle 1e9"}) {
    const platform::Status done = caretaker::performIdleAct(window, act, loop);
    EXPECT_EQ(done.message(), std::string("malformed act \"") + act + "\" (idle [SECONDS])");
  }
  // A window without a director: nothing to wait for, and the act says so.
  const platform::Status done = caretaker::performIdleAct(window, "idle 0", loop);
  EXPECT_FALSE(done.ok());
  EXPECT_NE(done.message().find("no print queue's main window"), std::string::npos)
      << done.message();
}

}  // namespace
