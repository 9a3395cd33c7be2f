// A window's events and keyboard focus: which responder each event goes
// to (context menus and key equivalents first), the key-view loop, the default and cancel buttons, and the cursor
// and tool tip at a point.
#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/event.h"
#include "platform/ui/key_view_loop.h"
#include "platform/ui/text_field.h"
#include "platform/ui/user_act.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

bool isClickable(const Control& control) {
  return control.isEnabled() && !control.isHiddenOrHasHiddenAncestor();
}

// The first button of root's tree (depth first) that matches.
Button* findButton(View& root, const std::function<bool(const Button&)>& matches) {
  if (auto* button = dynamic_cast<Button*>(&root); button != nullptr && matches(*button))
    return button;
  for (const auto& sub : root.subviews())
    if (Button* found = findButton(*sub, matches)) return found;
  return nullptr;
}

// A key press's key equivalents. With Command held the main menu's come
// first (a window's own answer only Return and Escape); without it the
// window's default and cancel buttons come before the menu's bare keys.
bool performKeyEquivalents(Window& window, const Event& event) {
  const auto mainMenu = [&] {
    return Application::shared().performKeyEquivalent(event.charactersIgnoringModifiers,
                                                      event.modifierFlags);
  };
  if ((event.modifierFlags & ModifierFlag::Command) != 0)
    return mainMenu() || window.performKeyEquivalent(event);
  return window.performKeyEquivalent(event) || mainMenu();
}

}  // namespace

bool Window::makeFirstResponder(Responder* responder) {
  if (responder == this) responder = nullptr;
  if (auto* view = dynamic_cast<View*>(responder);
      responder != nullptr && (view == nullptr || view->window() != this))
    return false;
  if (responder == firstResponder_) return true;
  // The responder losing the focus may keep it (a field whose editing may
  // not end); one refusing to take it leaves the focus with the window.
  if (firstResponder_ != nullptr && !firstResponder_->resignFirstResponder()) return false;
  firstResponder_ = nullptr;
  const bool taken = responder == nullptr || responder->becomeFirstResponder();
  if (taken) firstResponder_ = responder;
  ViewObserver::notify(*this, Change::FirstResponder);
  return taken;
}

void Window::sendEvent(const Event& event) {
  // Each event the user makes is one act: what it registers for undo is one
  // group, and the windows update (toolbars validate) once it is handled.
  const UserAct act;
  if (isKeyEventType(event.type)) {
    if (Window* sheet = attachedSheet()) return sheet->sendEvent(event);
    // The focus does not stay in a control that was hidden or disabled
    // since it took it: the window takes the keys instead.
    if (auto* control = dynamic_cast<Control*>(firstResponder_);
        control != nullptr && (!control->isEnabled() || control->isHiddenOrHasHiddenAncestor()))
      makeFirstResponder(nullptr);
    const ScopedCurrentEvent current(event);
    if (event.type == EventType::KeyDown && performKeyEquivalents(*this, event)) return;
    dispatchEvent(*firstResponder(), event);
    return;
  }
  if (!isMouseEventType(event.type) || attachedSheet() != nullptr) return;
  const ScopedCurrentEvent current(event);
  // Drags and the release go to the view that took the press, wherever the
  // pointer is now.
  std::weak_ptr<View>* pressed = nullptr;
  if (event.type == EventType::LeftMouseDragged || event.type == EventType::LeftMouseUp)
    pressed = &leftMouseView_;
  else if (event.type == EventType::RightMouseDragged || event.type == EventType::RightMouseUp)
    pressed = &rightMouseView_;
  std::shared_ptr<View> target;
  if (pressed != nullptr) {
    target = pressed->lock();
    if (event.type == EventType::LeftMouseUp || event.type == EventType::RightMouseUp)
      pressed->reset();
  } else if (View* hit = contentView()->hitTest(event.locationInWindow)) {
    target = hit->shared_from_this();
  }
  if (target == nullptr) return;
  // A press that asks for a menu shows the menu instead, when the view or
  // one above it has one.
  if (opensContextMenu(event) &&
      showContextMenuAbove(*target, event) != ContextMenuOutcome::NoMenu)
    return;
  if (event.type == EventType::LeftMouseDown) {
    leftMouseView_ = target;
    if (target.get() != firstResponder_ && target->acceptsFirstResponder())
      makeFirstResponder(target.get());
  } else if (event.type == EventType::RightMouseDown) {
    rightMouseView_ = target;
  }
  dispatchEvent(*target, event);
}

bool Window::performKeyEquivalent(const Event& event) {
  if (event.type != EventType::KeyDown || (event.modifierFlags & ModifierFlag::Command) != 0)
    return false;
  const char32_t key = firstCharacter(event.charactersIgnoringModifiers);
  if (key == FunctionKey::Return || key == FunctionKey::Enter) {
    Button* button = defaultButton();
    if (button == nullptr || !isClickable(*button)) return false;
    // The value typed so far counts: the field's editing ends first, and a
    // field that may not end it keeps the key from clicking.
    if (auto* field = dynamic_cast<TextField*>(firstResponder_);
        field != nullptr && field->isBeingEdited() &&
        !field->endEditingWithMovement(TextMovement::Return))
      return true;
    button->performClick();
    return true;
  }
  if (key == FunctionKey::Escape) {
    Button* button = cancelButton();
    if (button == nullptr || !isClickable(*button)) return false;
    button->performClick();
    return true;
  }
  return false;
}

void Window::keyDown(const Event& event) {
  const char32_t key = firstCharacter(event.charactersIgnoringModifiers);
  const bool shift = (event.modifierFlags & ModifierFlag::Shift) != 0;
  if (key == FunctionKey::Backtab || (key == FunctionKey::Tab && shift)) {
    selectPreviousKeyView();
  } else if (key == FunctionKey::Tab) {
    selectNextKeyView();
  } else {
    Responder::keyDown(event);
  }
}

namespace {

// The view `step` places along the loop from the first responder; the
// first (or last) view when the focus is not on the loop.
View* keyViewFrom(const std::vector<View*>& loop, const Responder* focus, int step) {
  if (loop.empty()) return nullptr;
  const auto size = static_cast<long>(loop.size());
  for (long i = 0; i < size; ++i)
    if (loop[static_cast<std::size_t>(i)] == focus)
      return loop[static_cast<std::size_t>(((i + step) % size + size) % size)];
  return step > 0 ? loop.front() : loop.back();
}

}  // namespace

bool Window::selectNextKeyView() {
  View* next = keyViewFrom(keyViewLoop(*contentView()), firstResponder_, 1);
  return next != nullptr && makeFirstResponder(next);
}

bool Window::selectPreviousKeyView() {
  View* previous = keyViewFrom(keyViewLoop(*contentView()), firstResponder_, -1);
  return previous != nullptr && makeFirstResponder(previous);
}

Button* Window::defaultButton() const {
  return findButton(*contentView(), [](const Button& b) { return b.keyEquivalent() == "\r"; });
}

void Window::setDefaultButton(Button* button) {
  Button* before = defaultButton();
  if (before == button) return;
  if (before != nullptr) before->setKeyEquivalent("");
  if (button != nullptr) button->setKeyEquivalent("\r");
  ViewObserver::notify(*this, Change::DefaultButton);
}

Button* Window::cancelButton() const {
  if (Button* escape = findButton(*contentView(),
                                  [](const Button& b) { return b.keyEquivalent() == "\x1b"; }))
    return escape;
  return findButton(*contentView(), [](const Button& b) { return b.title() == "Cancel"; });
}

std::shared_ptr<Cursor> Window::cursorAt(Point inWindow) const {
  for (View* view = contentView()->hitTest(inWindow); view != nullptr;
       view = view->superview()) {
    const Point p = view->convertPoint(inWindow, nullptr);
    const auto& rects = view->cursorRects();
    // The rectangle added last lies on top.
    for (auto it = rects.rbegin(); it != rects.rend(); ++it)
      if (isPointInRect(p, it->rect)) return it->cursor;
  }
  return nullptr;
}

std::string Window::toolTipAt(Point inWindow) const {
  View* hit = contentView()->hitTest(inWindow);
  for (View* view = hit; view != nullptr; view = view->superview()) {
    const Point p = view->convertPoint(inWindow, nullptr);
    for (const ToolTipRect& r : view->toolTipRects()) {
      if (r.owner == nullptr || !isPointInRect(p, r.rect)) continue;
      std::string tip = r.owner->stringForToolTip(*view, r.tag, p, r.userData);
      if (!tip.empty()) return tip;
    }
  }
  for (View* view = hit; view != nullptr; view = view->superview())
    if (!view->toolTip().empty()) return view->toolTip();
  return "";
}

void Window::invalidateCursorRectsForView(View& view) {
  view.cursorRectsValid_ = false;
  ViewObserver::notify(view, Change::CursorRects);
}

}  // namespace platform::ui
