// A hosted window's keys and mouse through the X server: Tab and Shift-Tab
// along the model's key-view loop with Qt's focus following, Return on the
// default button, arrows and Delete to a view that draws itself, a drag
// leaving the model as the same drag made headless does, the model's
// cursor rectangles on the pointer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/drawing.h"
#include "platform/ui/event.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/qt_events.h"
#include "platform/ui_qt/window_host.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;

std::string text(Point p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
         ")";
}

// A view drawing its own content: notes its keys, and of a drag where it
// was pressed, last dragged and released (its own coordinates).
class Board : public CustomView {
 public:
  using CustomView::CustomView;
  bool acceptsFirstResponder() const override { return true; }
  void resetCursorRects() override {
    addCursorRect(makeRect(0, 0, 50, 50), Cursor::IBeamCursor());
  }
  void keyDown(const Event& event) override {
    switch (firstCharacter(event.charactersIgnoringModifiers)) {
      case FunctionKey::UpArrow: keys.push_back("up " + std::to_string(event.keyCode)); break;
      case FunctionKey::DownArrow: keys.push_back("down " + std::to_string(event.keyCode)); break;
      case FunctionKey::ForwardDelete: keys.push_back("delete"); break;
      case FunctionKey::Backspace: keys.push_back("backspace"); break;
      default: CustomView::keyDown(event);
    }
  }
  void mouseDown(const Event& e) override { state = "pressed " + at(e); }
  void mouseDragged(const Event& e) override { dragged = " dragged " + at(e); }
  void mouseUp(const Event& e) override { state += dragged + " released " + at(e); }
  void rightMouseDown(const Event& e) override { others.push_back("right down " + at(e)); }
  void rightMouseUp(const Event& e) override { others.push_back("right up " + at(e)); }
  void scrollWheel(const Event& e) override {
    others.push_back("wheel " + std::to_string(static_cast<int>(e.scrollingDeltaY)) + " " + at(e));
  }

  std::vector<std::string> keys;
  std::string state;
  std::vector<std::string> others;  // right button and wheel

 private:
  std::string at(const Event& e) const { return text(convertPoint(e.locationInWindow, nullptr)); }
  std::string dragged;
};

class Heard : public TextFieldDelegate {
 public:
  void controlTextDidEndEditing(TextField& f, const platform::Dictionary& info) override {
    ends.push_back(f.identifier() + " " + std::to_string(info.get(kTextMovementKey).intValue()));
  }
  std::vector<std::string> ends;
};

// A 300 x 150 window (y up): fields "a" "b" on the top row, "c" "d" below,
// a board, "cancel" and the default button "ok" at the bottom.
struct Model {
  explicit Model(TextFieldDelegate* delegate) {
    const char* names[] = {"a", "b", "c", "d"};
    const Point origins[] = {{20, 110}, {120, 110}, {20, 70}, {120, 70}};
    for (int i = 0; i < 4; ++i) {
      auto field = std::make_shared<TextField>(Rect{origins[i], Size{90, 24}});
      field->setIdentifier(names[i]);
      field->setDelegate(delegate);
      window->contentView()->addSubview(field);
    }
    board = std::make_shared<Board>(makeRect(20, 10, 100, 50));
    board->setIdentifier("board");
    window->contentView()->addSubview(board);
    auto okButton = Button::pushButton("OK", makeRect(200, 10, 80, 24));
    okButton->setIdentifier("ok");
    okButton->setAction("ok:", [this](Object*) { ++okClicks; });
    window->contentView()->addSubview(okButton);
    window->setDefaultButton(okButton.get());
    auto cancelButton = Button::pushButton("Cancel", makeRect(130, 10, 60, 24));
    cancelButton->setIdentifier("cancel");
    cancelButton->setAction("cancel:", [this](Object*) { ++cancelClicks; });
    window->contentView()->addSubview(cancelButton);
  }
  std::string focus() const {
    auto* view = dynamic_cast<View*>(window->firstResponder());
    return view != nullptr ? view->identifier() : "window";
  }
  TextField* field(const char* name) { return find<TextField>(*window->contentView(), name); }

  std::shared_ptr<Window> window = std::make_shared<Window>(Size{300, 150});
  std::shared_ptr<Board> board;
  int okClicks = 0;
  int cancelClicks = 0;
};

class QtWindowEvents : public uiqttest::QtPlatformTest {
 protected:
  // Shows the model's window and waits until the X server shows it.
  platform::uiqt::WindowHost& show(Model& model) {
    host_ = std::make_unique<platform::uiqt::WindowHost>(model.window);
    host_->show();
    host_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get(), 10000));
    EXPECT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
    return *host_;
  }
  void TearDown() override {
    host_.reset();
    uiqttest::QtPlatformTest::TearDown();
  }
  QPoint globalAt(const View& view, QPoint inWidget) const {
    return host_->renderer().widgetFor(view)->mapToGlobal(inWidget);
  }
  bool focusedOn(Model& model, const char* name) const {
    QWidget* widget = host_->renderer().widgetFor(*find(*model.window->contentView(), name));
    return QTest::qWaitFor(
        [&] { return model.focus() == name && QApplication::focusWidget() == widget; }, 5000);
  }

  std::unique_ptr<platform::uiqt::WindowHost> host_;
};

TEST_F(QtWindowEvents, TabShiftTabReturnAndArrowsThroughTheXServer) {
  Heard heard;
  Model model(&heard);
  show(model);
  suitetest::XInput input;
  input.click(globalAt(*model.field("a"), QPoint(10, 10)));
  ASSERT_TRUE(focusedOn(model, "a"));
  input.tap("5");
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.field("a")->stringValue() == "5"; }, 5000));

  // Tab row by row, on to the buttons below and round; Shift-Tab back.
  for (const char* next : {"b", "c", "d", "cancel", "ok", "a"}) {
    input.tap("Tab");
    ASSERT_TRUE(focusedOn(model, next)) << "Tab to " << next << ", focus " << model.focus();
  }
  for (const char* previous : {"ok", "cancel", "d"}) {
    input.hold({"Shift_L"});
    input.tap("Tab");
    input.release();
    ASSERT_TRUE(focusedOn(model, previous)) << "Shift-Tab to " << previous;
  }
  EXPECT_EQ(heard.ends, (std::vector<std::string>{"a 17"})) << "the edit ended by Tab";

  // Return in a field clicks the default button, Escape the cancel button.
  input.tap("Return");
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.okClicks == 1; }, 5000));
  input.tap("Escape");
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.cancelClicks == 1; }, 5000));
  EXPECT_EQ(model.okClicks, 1);

  // A click gives the board the focus; it hears the arrows and Delete by
  // the platform's characters and codes.
  input.click(globalAt(*model.board, QPoint(60, 20)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.focus() == "board"; }, 5000));
  for (const char* key : {"Down", "Up", "Delete", "BackSpace"}) input.tap(key);
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.board->keys.size() == 4; }, 5000));
  EXPECT_EQ(model.board->keys,
            (std::vector<std::string>{"down 125", "up 126", "delete", "backspace"}));
}

TEST_F(QtWindowEvents, ADragThroughTheXServerLeavesTheHeadlessState) {
  // The same drag on the board: view (10, 40) through (20, 30) to (30, 20),
  // which the 50-point-high board shows at widget (10, 10) ... (30, 30).
  Model headless(nullptr);
  mouseDrag(*headless.board, Point{10, 40}, {Point{20, 30}, Point{30, 20}});

  Model shown(nullptr);
  show(shown);
  suitetest::XInput input;
  input.drag(globalAt(*shown.board, QPoint(10, 10)),
             {globalAt(*shown.board, QPoint(20, 20)), globalAt(*shown.board, QPoint(30, 30))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.board->state.find("released") != std::string::npos; },
                              5000));
  EXPECT_EQ(shown.board->state, headless.board->state);
  EXPECT_EQ(headless.board->state, "pressed (10,40) dragged (30,20) released (30,20)");
  // The press gave the board the focus in both.
  EXPECT_EQ(headless.focus(), "board");
  EXPECT_EQ(shown.focus(), "board");

  // Over the board's left half its cursor rectangle shows an I-beam.
  QWidget* board = host_->renderer().widgetFor(*shown.board);
  input.moveTo(globalAt(*shown.board, QPoint(60, 25)));
  input.moveTo(globalAt(*shown.board, QPoint(25, 25)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return board->cursor().shape() == Qt::IBeamCursor; }, 5000));
  input.moveTo(globalAt(*shown.board, QPoint(75, 25)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return board->cursor().shape() == Qt::ArrowCursor; }, 5000));
}

TEST_F(QtWindowEvents, TheRightButtonAndTheWheelReachTheViewAsHeadless) {
  Model headless(nullptr);
  sendMouse(*headless.board, EventType::RightMouseDown, Point{10, 40});
  sendMouse(*headless.board, EventType::RightMouseUp, Point{10, 40});
  headless.window->sendEvent(wheelEvent(headless.board->convertPointToView(Point{30, 20}, nullptr), 0, -3));

  Model shown(nullptr);
  show(shown);
  QWidget* board = host_->renderer().widgetFor(*shown.board);
  // Widget (10, 10) is the board's (10, 40); (30, 30) its (30, 20). One
  // notch towards the user (-120 eighths of a degree) scrolls Qt's three
  // lines (wheelScrollLines) down.
  ASSERT_EQ(QApplication::wheelScrollLines(), 3);
  QTest::mouseClick(board, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  QWheelEvent wheel(QPointF(30, 30), board->mapToGlobal(QPointF(30, 30)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(board, &wheel);
  EXPECT_EQ(shown.board->others, headless.board->others);
  EXPECT_EQ(headless.board->others, (std::vector<std::string>{"right down (10,40)",
                                                               "right up (10,40)",
                                                               "wheel -3 (30,20)"}));
}

TEST_F(QtWindowEvents, QtKeysBecomeThePlatformsCharactersAndCodes) {
  using platform::uiqt::modelKeyEvent;
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    QString text;
    char32_t character;
    char32_t ignoringModifiers;
    unsigned short code;
  };
  const std::vector<Case> cases = {
      {Qt::Key_Up, Qt::NoModifier, {}, 0xF700, 0xF700, 126},
      {Qt::Key_Down, Qt::NoModifier, {}, 0xF701, 0xF701, 125},
      {Qt::Key_Left, Qt::NoModifier, {}, 0xF702, 0xF702, 123},
      {Qt::Key_Right, Qt::ShiftModifier, {}, 0xF703, 0xF703, 124},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", 127, 127, 51},
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", 0xF728, 0xF728, 117},
      {Qt::Key_Return, Qt::NoModifier, "\r", '\r', '\r', 36},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", 0x1B, 0x1B, 53},
      {Qt::Key_Backtab, Qt::ShiftModifier, {}, 0x19, 0x19, 48},
      {Qt::Key_A, Qt::NoModifier, "a", 'a', 'a', 0},
      {Qt::Key_A, Qt::ShiftModifier, "A", 'A', 'A', 0},
      // Ctrl is Command: Qt types a control character, the key stays "a".
      {Qt::Key_A, Qt::ControlModifier, "\x01", 0x01, 'a', 0},
  };
  for (const Case& c : cases) {
    const Event event = modelKeyEvent(EventType::KeyDown, c.qtKey, c.modifiers, c.text);
    EXPECT_EQ(firstCharacter(event.characters), c.character) << c.qtKey;
    EXPECT_EQ(firstCharacter(event.charactersIgnoringModifiers), c.ignoringModifiers) << c.qtKey;
    EXPECT_EQ(event.keyCode, c.code) << c.qtKey;
  }
  EXPECT_EQ(modelKeyEvent(EventType::KeyDown, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "")
                .modifierFlags,
            ModifierFlag::Command | ModifierFlag::Shift);
}

// Words the tip of a rectangle with its user data.
class TipOwner : public ToolTipOwner {
 public:
  std::string stringForToolTip(View&, long, Point, const platform::Value& data) override {
    return *data.asString();
  }
};

TEST_F(QtWindowEvents, AToolTipRectShowsItsOwnersWords) {
  Model model(nullptr);
  TipOwner owner;
  model.board->addToolTipRect(makeRect(0, 0, 50, 50), &owner, platform::Value("left half"));
  model.board->setToolTip("the board");
  show(model);
  QWidget* board = host_->renderer().widgetFor(*model.board);
  // Widget (10, 25) is the board's (10, 25): the rectangle; (80, 25) is not.
  QHelpEvent inside(QEvent::ToolTip, QPoint(10, 25), board->mapToGlobal(QPoint(10, 25)));
  QApplication::sendEvent(board, &inside);
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == "left half"; }, 5000));
  QHelpEvent outside(QEvent::ToolTip, QPoint(80, 25), board->mapToGlobal(QPoint(80, 25)));
  QApplication::sendEvent(board, &outside);
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == "the board"; }, 5000));
}

}  // namespace
