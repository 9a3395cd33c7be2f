// Views, their tree and windows.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/ui/application.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

const char* attributeName(LayoutAttribute attribute) {
  switch (attribute) {
    case LayoutAttribute::Left: return "left";
    case LayoutAttribute::Right: return "right";
    case LayoutAttribute::Top: return "top";
    case LayoutAttribute::Bottom: return "bottom";
    case LayoutAttribute::Leading: return "leading";
    case LayoutAttribute::Trailing: return "trailing";
    case LayoutAttribute::Width: return "width";
    case LayoutAttribute::Height: return "height";
    case LayoutAttribute::CenterX: return "centerX";
    case LayoutAttribute::CenterY: return "centerY";
    case LayoutAttribute::NotAnAttribute: break;
  }
  return "none";
}

// A view's identifier, or its class name when it has none.
std::string nameOf(const View* view) {
  // A constraint without a first view therefore prints with nothing before the dot.
  if (view == nullptr) return "";
  return view->identifier().empty() ? "<" + view->className() + ">" : view->identifier();
}

}  // namespace

// For example, a multiplier of 2 and a constant of -8 give "a.left == b.right * 2 - 8". A
// multiplier of 1 and a constant of 0 are left out.
std::string describe(const LayoutConstraint& c) {
  std::ostringstream out;
  out << nameOf(c.first) << "." << attributeName(c.firstAttribute)
      << (c.relation == LayoutRelation::Equal            ? " == "
          : c.relation == LayoutRelation::LessThanOrEqual ? " <= "
                                                          : " >= ");
  if (c.second != nullptr && c.secondAttribute != LayoutAttribute::NotAnAttribute) {
    out << nameOf(c.second) << "." << attributeName(c.secondAttribute);
    if (c.multiplier != 1) out << " * " << c.multiplier;
    if (c.constant != 0) out << (c.constant > 0 ? " + " : " - ") << std::abs(c.constant);
  } else {
    // Without a second view the constant is the whole right side, so it is printed even when it is
    // 0.
    out << c.constant;
  }
  if (c.priority < kLayoutPriorityRequired) out << " @" << c.priority;
  return out.str();
}

// Views must be owned by a shared_ptr: removeFromSuperview calls shared_from_this, which throws
// without one.
std::shared_ptr<View> View::make(Rect frame) { return std::make_shared<View>(frame); }

View::~View() {
  // A subview held elsewhere can outlive this view, and its plain back pointer would dangle.
  for (auto& subview : subviews_) subview->superview_ = nullptr;
}

void View::setFrame(Rect frame) {
  if (frame == frame_) return;
  // Bounds are computed from the frame, so the old size has to be read before the frame changes.
  const Size oldBoundsSize = bounds().size;
  frame_ = frame;
  ViewObserver::notify(*this, Change::Frame);
  // Autoresizing: the subviews follow a new size; a clip view its document.
  if (autoresizesSubviews_ && bounds().size != oldBoundsSize) resizeSubviewsWithOldSize(oldBoundsSize);
  // The superview hears last, once this view's own subviews have been resized.
  if (superview_ != nullptr) superview_->subviewFrameDidChange(*this);
}

LayoutDirection View::userInterfaceLayoutDirection() const {
  return layoutDirection_.value_or(Application::shared().userInterfaceLayoutDirection());
}

void View::setHidden(bool hidden) {
  // Sets this view's own flag only; descendants keep theirs and learn of it through
  // isHiddenOrHasHiddenAncestor.
  hidden_ = hidden;
  ViewObserver::notify(*this, Change::Hidden);
}

bool View::isHiddenOrHasHiddenAncestor() const {
  for (const View* view = this; view != nullptr; view = view->superview_)
    if (view->hidden_) return true;
  return false;
}

Window* View::window() const {
  const View* view = this;
  while (view->superview_ != nullptr) view = view->superview_;
  // Only the root's window pointer is consulted, so a subtree can change windows without its views
  // being updated.
  return view->window_;
}

void View::addSubview(std::shared_ptr<View> view) {
  if (view == nullptr || view.get() == this) return;
  // Leaving the old parent first keeps a view in one list at a time. Adding a view again to the
  // same parent moves it to the end, which is drawn on top.
  view->removeFromSuperview();
  view->superview_ = this;
  subviews_.push_back(std::move(view));
  ViewObserver::notify(*this, Change::Subviews);
}

void View::removeFromSuperview() {
  View* parent = superview_;
  if (parent == nullptr) return;
  // Keeps this view alive while it leaves the vector.
  auto self = shared_from_this();
  // A first responder leaving the window leaves the focus to the window.
  if (Window* window = parent->window()) {
    // Walks up from the focused view, so the focus is also dropped when it sits deep inside the
    // subtree being removed. A responder that is not a view casts to null and is left alone.
    for (auto* focus = dynamic_cast<View*>(window->firstResponder_); focus != nullptr; focus = focus->superview_) {
      if (focus == this) {
        window->firstResponder_ = nullptr;
        break;
      }
    }
  }
  auto& siblings = parent->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  superview_ = nullptr;
  // The parent is the one notified, since its list of subviews is what changed.
  ViewObserver::notify(*parent, Change::Subviews);
}

// Searches depth first, this view before its subviews, so the first match in that order wins.
View* View::viewWithTag(long tag) {
  if (tag_ == tag) return this;
  for (auto& subview : subviews_)
    if (View* found = subview->viewWithTag(tag)) return found;
  return nullptr;
}

View* View::viewWithIdentifier(std::string_view identifier) {
  // Without this, an empty identifier would match the first view that has none.
  if (identifier.empty()) return nullptr;
  if (this->identifier() == identifier) return this;
  for (auto& subview : subviews_)
    if (View* found = subview->viewWithIdentifier(identifier)) return found;
  return nullptr;
}

void View::addConstraint(LayoutConstraint constraint) {
  constraints_.push_back(std::move(constraint));
}

void View::addConstraints(const std::vector<LayoutConstraint>& constraints) {
  constraints_.insert(constraints_.end(), constraints.begin(), constraints.end());
}

void View::removeAllConstraints() { constraints_.clear(); }

// --- Window ------------------------------------------------------------------

Window::Window(Size contentSize) : contentView_(View::make(Rect{Point{}, contentSize})) {
  // A plain pointer back to this window, which the destructor and setContentView clear because the
  // view may be held elsewhere.
  contentView_->setWindow(this);
}

Window::~Window() {
  if (contentView_ != nullptr) contentView_->setWindow(nullptr);
  // A toolbar shown elsewhere later runs its sheet on no window of ours.
  if (toolbar_ != nullptr) toolbar_->setWindow(nullptr);
}

void Window::setContentView(std::shared_ptr<View> view) {
  // Ignoring null keeps a content view in place, which setContentSize uses without a test.
  if (view == nullptr) return;
  if (contentView_ != nullptr) contentView_->setWindow(nullptr);
  // The focus may lie in the old content, which the next assignment can destroy.
  firstResponder_ = nullptr;
  contentView_ = std::move(view);
  contentView_->setWindow(this);
}

void Window::setContentSize(Size size) {
  contentView_->setFrameSize(size);
  // Layout runs after the resize, so it works from the new size.
  contentView_->layoutSubtreeIfNeeded();
}

}  // namespace platform::ui
