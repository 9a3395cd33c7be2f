// Keyboard focus: Tab and Shift-Tab along the key-view loop, a first
// responder that may refuse to let go, Return on the default button,
// Escape on the cancel button, and what a text field's delegate hears of
// the editing keys do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/notification_center.h"
#include "platform/ui/button.h"
#include "platform/ui/sheet.h"
#include "platform/ui/event.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;

Event key(char32_t character, unsigned short code = 0, std::uint32_t modifiers = 0) {
  return keyEvent(EventType::KeyDown, character, code, modifiers);
}

// Types text into the window key by key, as the user does.
void typeKeys(Window& window, std::string_view text) {
  for (char c : text) window.sendEvent(key(static_cast<unsigned char>(c)));
}

// Notes what the field's delegate hears.
class Listening : public TextFieldDelegate {
 public:
  void controlTextDidBeginEditing(TextField& f) override { heard.push_back("begin " + f.identifier()); }
  void controlTextDidChange(TextField& f) override { heard.push_back("change " + f.stringValue()); }
  bool controlTextShouldEndEditing(TextField&) override { return mayEnd; }
  void controlTextDidEndEditing(TextField& f, const platform::Dictionary& info) override {
    heard.push_back("end " + f.identifier() + " " +
                    std::to_string(info.get(kTextMovementKey).intValue()));
  }
  std::vector<std::string> heard;
  bool mayEnd = true;
};

class KeyboardFocus : public ::testing::Test {
 protected:
  void SetUp() override { Application::shared().reset(); }
  void TearDown() override { Application::shared().reset(); }

  // A 2 x 2 grid of fields in a 240 x 100 window (y up): "a" "b" on the
  // top row, "c" "d" below.
  void grid() {
    const char* names[] = {"a", "b", "c", "d"};
    const Point origins[] = {{20, 60}, {120, 60}, {20, 20}, {120, 20}};
    // Added out of order: the loop follows the places, not the tree.
    for (int i : {3, 1, 2, 0}) {
      auto field = std::make_shared<TextField>(Rect{origins[i], Size{90, 22}});
      field->setIdentifier(names[i]);
      field->setDelegate(&listening);
      window.contentView()->addSubview(field);
    }
  }
  TextField* field(const char* name) { return find<TextField>(*window.contentView(), name); }
  std::string focus() const {
    auto* view = dynamic_cast<View*>(window.firstResponder());
    return view != nullptr ? view->identifier() : "window";
  }

  Window window{Size{240, 100}};
  Listening listening;
};

TEST_F(KeyboardFocus, TabGoesRoundAGridRowByRowAndShiftTabBack) {
  grid();
  std::vector<std::string> forward, backward;
  for (int i = 0; i < 5; ++i) {
    window.sendEvent(key(FunctionKey::Tab, KeyCode::Tab));
    forward.push_back(focus());
  }
  for (int i = 0; i < 5; ++i) {
    window.sendEvent(key(FunctionKey::Tab, KeyCode::Tab, ModifierFlag::Shift));
    backward.push_back(focus());
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"a", "b", "c", "d", "a"}));
  EXPECT_EQ(backward, (std::vector<std::string>{"d", "c", "b", "a", "d"}));
  // The back-tab character moves back as Shift-Tab does.
  window.sendEvent(key(FunctionKey::Backtab, KeyCode::Tab));
  EXPECT_EQ(focus(), "c");
  // From the window itself Shift-Tab starts at the end.
  ASSERT_TRUE(window.makeFirstResponder(nullptr));
  window.sendEvent(key(FunctionKey::Tab, KeyCode::Tab, ModifierFlag::Shift));
  EXPECT_EQ(focus(), "d");
  EXPECT_EQ(Application::shared().beepCount(), 0);
}

TEST_F(KeyboardFocus, TheDelegateHearsBeginChangeAndEndWithTheMovement) {
  grid();
  platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
  std::vector<long> posted;
  auto token = centre.addObserver(kControlTextDidEndEditingNotification, nullptr,
                                  [&](const platform::Notification& n) {
                                    posted.push_back(n.userInfo.get(kTextMovementKey).intValue());
                                  });
  window.sendEvent(key(FunctionKey::Tab, KeyCode::Tab));  // to "a"
  typeKeys(window, "12");
  window.sendEvent(key(FunctionKey::Backspace, KeyCode::Backspace));
  window.sendEvent(key(FunctionKey::Tab, KeyCode::Tab));  // ends with Tab, to "b"
  typeKeys(window, "x");
  window.sendEvent(key(FunctionKey::Return, KeyCode::Return));  // ends with Return, stays
  EXPECT_EQ(focus(), "b");
  typeKeys(window, "y");
  window.sendEvent(key(FunctionKey::Tab, KeyCode::Tab, ModifierFlag::Shift));  // back to "a"
  field("a")->insertText("z");
  EXPECT_TRUE(window.makeFirstResponder(field("c")));  // a click elsewhere: Other
  EXPECT_EQ(listening.heard,
            (std::vector<std::string>{"begin a", "change 1", "change 12", "change 1", "end a 17",
                                      "begin b", "change x", "end b 16", "begin b", "change xy",
                                      "end b 18", "begin a", "change 1z", "end a 0"}));
  EXPECT_EQ(posted, (std::vector<long>{17, 16, 18, 0}));
  centre.removeObserver(token);
}

TEST_F(KeyboardFocus, AnEndTheFieldPostsItselfReachesItsDelegate) {
  // A field that commits on losing the focus posts the end of editing
  // itself, with the movement it chooses; its delegate hears it as any end.
  grid();
  auto& centre = platform::NotificationCenter::defaultCenter();
  centre.post(kControlTextDidEndEditingNotification, field("b"),
              platform::Dictionary{{kTextMovementKey, platform::Value(TextMovement::Tab)}});
  EXPECT_EQ(listening.heard, (std::vector<std::string>{"end b 17"}));
  // Another field's news, or news after the delegate left, is not heard.
  field("b")->setDelegate(nullptr);
  centre.post(kControlTextDidEndEditingNotification, field("b"));
  centre.post(kControlTextDidChangeNotification, &window);
  EXPECT_EQ(listening.heard.size(), 1u);
  // A field that is gone leaves nothing behind to call.
  auto gone = std::make_shared<TextField>(makeRect(0, 0, 10, 10));
  const void* goneAddress = gone.get();
  gone->setDelegate(&listening);
  gone.reset();
  centre.post(kControlTextDidChangeNotification, goneAddress);
  EXPECT_EQ(listening.heard.size(), 1u);
}

TEST_F(KeyboardFocus, AFieldThatMayNotEndKeepsTheFocus) {
  grid();
  ASSERT_TRUE(window.makeFirstResponder(field("a")));
  typeKeys(window, "7");
  listening.mayEnd = false;
  window.sendEvent(key(FunctionKey::Tab, KeyCode::Tab));
  EXPECT_EQ(focus(), "a");
  EXPECT_FALSE(window.makeFirstResponder(field("d")));
  EXPECT_EQ(focus(), "a");
  EXPECT_TRUE(field("a")->isBeingEdited());
  listening.mayEnd = true;
  EXPECT_TRUE(window.makeFirstResponder(field("d")));
  EXPECT_EQ(focus(), "d");
  EXPECT_FALSE(field("a")->isBeingEdited());
}

// A responder that will not take the focus leaves it with the window.
class Shy : public TextField {
 public:
  using TextField::TextField;
  bool becomeFirstResponder() override { return false; }
};

TEST_F(KeyboardFocus, AResponderRefusingTheFocusLeavesItWithTheWindow) {
  grid();
  auto shy = std::make_shared<Shy>(makeRect(0, 0, 10, 10));
  window.contentView()->addSubview(shy);
  ASSERT_TRUE(window.makeFirstResponder(field("a")));
  EXPECT_FALSE(window.makeFirstResponder(shy.get()));
  EXPECT_EQ(window.firstResponder(), &window);
}

TEST_F(KeyboardFocus, ReturnClicksTheDefaultButtonAndEscapeTheCancelButton) {
  grid();
  std::vector<std::string> clicks;
  auto ok = Button::pushButton("OK", makeRect(150, 0, 80, 20));
  auto cancel = Button::pushButton("Cancel", makeRect(60, 0, 80, 20));
  ok->setAction("ok:", [&](platform::ui::Object*) { clicks.push_back("ok " + field("a")->stringValue()); });
  cancel->setAction("cancel:", [&](platform::ui::Object*) { clicks.push_back("cancel"); });
  window.contentView()->addSubview(ok);
  window.contentView()->addSubview(cancel);
  int fieldActions = 0;
  field("a")->setAction("entered:", [&](platform::ui::Object*) { ++fieldActions; });

  window.setDefaultButton(ok.get());
  EXPECT_EQ(window.defaultButton(), ok.get());
  EXPECT_EQ(ok->keyEquivalent(), "\r");
  EXPECT_EQ(window.cancelButton(), cancel.get());

  ASSERT_TRUE(window.makeFirstResponder(field("a")));
  typeKeys(window, "5");
  window.sendEvent(key(FunctionKey::Return, KeyCode::Return));
  window.sendEvent(key(FunctionKey::Enter, KeyCode::Enter));
  window.sendEvent(key(FunctionKey::Escape, KeyCode::Escape));
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok 5", "ok 5", "cancel"}));
  EXPECT_EQ(listening.heard.back(), "end a 16") << "the edit ended with Return before the click";
  EXPECT_EQ(fieldActions, 0) << "the default button took Return";

  // A disabled default button leaves Return to the field; without one
  // Escape finds nothing and nobody takes it: a beep.
  ok->setEnabled(false);
  window.sendEvent(key(FunctionKey::Return, KeyCode::Return));
  EXPECT_EQ(fieldActions, 1);
  cancel->setHidden(true);
  window.sendEvent(key(FunctionKey::Escape, KeyCode::Escape));
  EXPECT_EQ(clicks.size(), 3u);
  EXPECT_EQ(Application::shared().beepCount(), 1);

  // A button whose key equivalent is Escape comes before a "Cancel" title;
  // another default button takes Return from the first.
  auto stop = Button::pushButton("Stop", makeRect(0, 0, 50, 20));
  stop->setKeyEquivalent("\x1b");
  window.contentView()->addSubview(stop);
  EXPECT_EQ(window.cancelButton(), stop.get());
  window.setDefaultButton(stop.get());
  EXPECT_EQ(ok->keyEquivalent(), "");
  EXPECT_EQ(window.defaultButton(), stop.get());
}

// A view drawing its own content takes arrow keys by their characters and
// codes; the keys it does not handle go on.
class Board : public View {
 public:
  using View::View;
  bool acceptsFirstResponder() const override { return true; }
  void keyDown(const Event& event) override {
    switch (firstCharacter(event.charactersIgnoringModifiers)) {
      case FunctionKey::UpArrow: moves.push_back("up " + std::to_string(event.keyCode)); break;
      case FunctionKey::DownArrow: moves.push_back("down " + std::to_string(event.keyCode)); break;
      case FunctionKey::ForwardDelete: moves.push_back("delete"); break;
      default: View::keyDown(event);
    }
  }
  std::vector<std::string> moves;
};

TEST_F(KeyboardFocus, AClickedViewTakesTheFocusAndItsKeys) {
  auto board = std::make_shared<Board>(makeRect(0, 0, 100, 100));
  auto label = TextField::labelWithString("Label", makeRect(150, 0, 50, 20));
  window.contentView()->addSubview(board);
  window.contentView()->addSubview(label);
  window.sendEvent(mouseEvent(EventType::LeftMouseDown, Point{50, 50}));
  window.sendEvent(mouseEvent(EventType::LeftMouseUp, Point{50, 50}));
  EXPECT_EQ(window.firstResponder(), board.get());
  window.sendEvent(key(FunctionKey::UpArrow, KeyCode::UpArrow));
  window.sendEvent(key(FunctionKey::DownArrow, KeyCode::DownArrow));
  window.sendEvent(key(FunctionKey::ForwardDelete, KeyCode::ForwardDelete));
  window.sendEvent(key('q'));  // on to the window: nobody takes it
  EXPECT_EQ(board->moves, (std::vector<std::string>{"up 126", "down 125", "delete"}));
  EXPECT_EQ(Application::shared().beepCount(), 1);
  // A label takes no focus.
  window.sendEvent(mouseEvent(EventType::LeftMouseDown, Point{160, 10}));
  EXPECT_EQ(window.firstResponder(), board.get());
}

// A field watching its own editing through the hooks, as a subclass does.
class Watching : public TextField {
 public:
  using TextField::TextField;
  void textDidChange() override {
    ++changes;
    TextField::textDidChange();
  }
  bool textShouldEndEditing() override { return stringValue() != "bad"; }
  int changes = 0;
};

TEST_F(KeyboardFocus, AFieldsOwnHooksSeeEveryEditAndMayKeepEditing) {
  auto watching = std::make_shared<Watching>(makeRect(0, 0, 100, 22));
  window.contentView()->addSubview(watching);
  ASSERT_TRUE(window.makeFirstResponder(watching.get()));
  typeKeys(window, "bad");
  EXPECT_EQ(watching->changes, 3);
  EXPECT_FALSE(window.makeFirstResponder(nullptr));
  window.sendEvent(key(FunctionKey::Backspace, KeyCode::Backspace));
  EXPECT_EQ(watching->stringValue(), "ba");
  EXPECT_TRUE(window.makeFirstResponder(nullptr));
  EXPECT_EQ(watching->changes, 4);
}

TEST_F(KeyboardFocus, KeysGoToTheAttachedSheet) {
  grid();
  auto sheet = std::make_shared<Window>(Size{100, 50});
  auto sheetOK = Button::pushButton("OK", makeRect(10, 10, 80, 20));
  int sheetClicks = 0;
  sheetOK->setAction("ok:", [&](platform::ui::Object*) { ++sheetClicks; });
  sheet->contentView()->addSubview(sheetOK);
  sheet->setDefaultButton(sheetOK.get());
  ASSERT_TRUE(beginSheet(sheet, window, [](long) {}));
  window.sendEvent(key(FunctionKey::Return, KeyCode::Return));
  EXPECT_EQ(sheetClicks, 1);
  window.sendEvent(key(FunctionKey::Tab, KeyCode::Tab));
  EXPECT_EQ(focus(), "window") << "the parent's focus stays";
  EXPECT_EQ(sheet->firstResponder(), sheetOK.get());
  endSheet(window, 0);
}

}  // namespace
