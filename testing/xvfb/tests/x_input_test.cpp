// A person's pointer and keys sent through the test program's own X server
// reach a Qt window as the events they stand for.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "suitetest/xvfb_application.h"

namespace {

// A window writing down what reaches it.
class Listener : public QWidget {
 public:
  // Entries stand in order of arrival. The test empties the list before each case.
  std::vector<std::string> heard;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Any button other than the right one is written down as a left press.
    heard.push_back(e->button() == Qt::RightButton ? "right press" : "left press");
  }
  // Qt sends this event in place of the second press, so a double click reads "left press",
  // "double click".
  void mouseDoubleClickEvent(QMouseEvent*) override { heard.push_back("double click"); }
  void contextMenuEvent(QContextMenuEvent*) override { heard.push_back("context menu"); }
  void wheelEvent(QWheelEvent* e) override {
    heard.push_back(e->angleDelta().y() > 0 ? "wheel up" : "wheel down");
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Shift alone carries no text and leaves no entry, which is why the "Shift held" case expects
    // just "key A".
    if (!e->text().isEmpty()) heard.push_back("key " + e->text().toStdString());
  }
};

TEST(XInput, pointerAndKeysReachTheWindowUnderThePointer) {
  // Must come first, since Qt needs its application object before any widget is made.
  suitetest::applicationOnXvfb();
  Listener window;
  window.setGeometry(100, 100, 200, 150);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Half of 200 by 150, in the screen coordinates that the pointer calls take.
  const QPoint centre = window.mapToGlobal(QPoint(100, 75));
  suitetest::XInput input;
  input.moveTo(centre);  // the keyboard follows the pointer (no window manager)
  window.activateWindow();
  // Typed keys would miss the window if the cases began before it was active.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> heard;
  };
  // Two wheel steps must arrive as two separate events, and "key  " with two spaces is the space
  // bar.
  const std::vector<Case> cases = {
      {"right click", [&] { input.rightClick(centre); }, {"right press", "context menu"}},
      {"double click", [&] { input.doubleClick(centre); }, {"left press", "double click"}},
      {"wheel up", [&] { input.turnWheel(centre, 1); }, {"wheel up"}},
      {"wheel down twice", [&] { input.turnWheel(centre, -2); }, {"wheel down", "wheel down"}},
      {"typed", [&] { input.type("a1 b"); }, {"key a", "key 1", "key  ", "key b"}},
      {"Shift held",
       [&] {
         input.hold({"Shift_L"});
         input.tap("a");
         input.release();
       },
       {"key A"}},
  };
  for (const Case& c : cases) {
    window.heard.clear();
    c.act();
    // Input travels through the X server, so the events arrive later and need the event loop to
    // run. The wait ends once enough entries are there; the comparison after it then checks their
    // content and order.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.heard.size() >= c.heard.size(); })) << c.what;
    EXPECT_EQ(window.heard, c.heard) << c.what;
  }
  // A key name that does not exist must raise an error, so a typing mistake in a test cannot pass
  // unnoticed.
  EXPECT_THROW(input.tap("NoSuchKey"), std::runtime_error);
}

}  // namespace
