// The renderer's passes over the model tree.
#include "platform/ui_qt/view_renderer.h"

#include <QSignalBlocker>
#include <QTimer>
#include <cmath>
#include <utility>
#include <vector>

#include "binding.h"
#include "view_pixels.h"
#include "platform/ui/control.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

// Qt keeps Qt::WA_ForceDisabled on a widget disabled by setEnabled(false):
// the widget's own setting, whatever its parent's. A widget whose own
// setting is the model's already is left alone (Qt's setEnabled does its
// bookkeeping for a repeated setting too).
void setEnabledIfChanged(QWidget& widget, bool enabled) {
  if (widget.testAttribute(Qt::WA_ForceDisabled) == enabled) widget.setEnabled(enabled);
}

}  // namespace

ViewRenderer::ViewRenderer(std::shared_ptr<ui::View> root, QWidget* parent)
    : root_(std::move(root)), parent_(parent) {
  ui::ViewObserver::add(this);
  syncNow();
}

ViewRenderer::~ViewRenderer() {
  ui::ViewObserver::remove(this);
  // A binding deletes its widget unless a parent's deletion took it first
  // (the bindings keep guarded pointers).
  bindings_.clear();
}

QWidget* ViewRenderer::rootWidget() const { return widgetFor(*root_); }

QWidget* ViewRenderer::widgetFor(const ui::View& view) const {
  const auto found = bindings_.find(&view);
  return found == bindings_.end() ? nullptr : found->second.binding->widget();
}

QRect ViewRenderer::qtGeometry(const ui::View& view) {
  // Both rectangles in the tree's pixels, edges rounded there: a widget
  // lies where every superview's bounds (scroll position, zoom) put it.
  const QRect frame = pixelFrame(view);
  const ui::View* superview = view.superview();
  return superview == nullptr ? frame : frame.translated(-pixelFrame(*superview).topLeft());
}

void ViewRenderer::placeSubviews(const ui::View& view) {
  for (const auto& subview : view.subviews()) {
    QWidget* widget = widgetFor(*subview);
    if (widget == nullptr) continue;
    widget->setGeometry(qtGeometry(*subview));
    placeSubviews(*subview);
  }
}

unsigned ViewRenderer::workFor(ui::Change change) {
  using ui::Change;
  switch (change) {
    case Change::Subviews:
      return Subviews;
    case Change::Frame:
    case Change::Bounds:
      return Frame | Itself;
    case Change::Enabled:
      return Enabling;
    // Everything else a view's widget shows or follows (its binding writes
    // the class's own state) is written again, that view only.
    case Change::Hidden:
    case Change::LayoutDirection:
    case Change::NeedsDisplay:
    case Change::Title:
    case Change::TitlePosition:
    case Change::Image:
    case Change::String:
    case Change::StringValue:
    case Change::DoubleValue:
    case Change::Value:
    case Change::State:
    case Change::TextColor:
    case Change::BackgroundColor:
    case Change::DrawsBackground:
    case Change::BoxType:
    case Change::Transparent:
    case Change::Animating:
    case Change::ToolTip:
    case Change::RulersVisible:
    case Change::Editable:
    case Change::AllowedInputSources:
    case Change::MinValue:
    case Change::MaxValue:
    case Change::Increment:
    case Change::ValueWraps:
    case Change::Vertical:
    case Change::Cell:
    case Change::CellFrames:
    case Change::SelectedCell:
    case Change::Items:
    case Change::SelectedItem:
    case Change::Selection:
    case Change::Submenu:
    case Change::Label:
    case Change::DisplayMode:
    case Change::Customizing:
    case Change::Columns:
    case Change::Rows:
    case Change::SortDescriptors:
    case Change::AlternatingRows:
    case Change::CursorRects:
    case Change::ToolTipRects:
    // A window's own changes reach views only through a window host.
    case Change::Visible:
    case Change::Key:
    case Change::Miniaturized:
    case Change::Resizable:
    case Change::Level:
    case Change::Toolbar:
    case Change::AttachedSheet:
    case Change::DefaultButton:
    case Change::FirstResponder:
    case Change::ModalCode:
      return Itself;
  }
  return Itself;
}

void ViewRenderer::changed(const ui::Object& object, ui::Change change) {
  if (const auto* view = dynamic_cast<const ui::View*>(&object)) {
    // Views of other trees are not this renderer's concern.
    if (bindings_.count(view) == 0) return;
    changes_[view] |= workFor(change);
    scheduleSync();
    return;
  }
  bool shown = false;
  for (const auto& [view, entry] : bindings_) {
    if (entry.binding->shows(object)) {
      changes_[view] |= Itself;
      shown = true;
    }
  }
  if (shown) scheduleSync();
}

void ViewRenderer::scheduleSync() {
  if (syncPending_ || syncing_) return;
  syncPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (syncPending_) syncChanged();
  });
}

void ViewRenderer::syncNow() {
  syncPending_ = false;
  changes_.clear();
  if (parent_ == nullptr) return;
  syncing_ = true;
  std::map<const ui::View*, bool> seen;
  syncTree(*root_, parent_, seen);
  dropBindingsOutside(seen);
  syncing_ = false;
  ++syncCount_;
  if (afterSync_) afterSync_();
}

void ViewRenderer::syncChanged() {
  syncPending_ = false;
  if (parent_ == nullptr) return;
  syncing_ = true;
  // Taken first: a binding's sync may make the model report again.
  const auto changes = std::exchange(changes_, {});
  bool subviewsChanged = false;
  for (const auto& [key, change] : changes) {
    const auto found = bindings_.find(key);
    if (found == bindings_.end()) continue;
    const std::shared_ptr<ui::View> view = found->second.view.lock();
    if (view == nullptr) continue;
    QWidget* parent = parentWidgetFor(*view);
    if (parent == nullptr) continue;
    if ((change & Subviews) != 0) {
      std::map<const ui::View*, bool> seen;
      syncTree(*view, parent, seen);
      subviewsChanged = true;
      continue;
    }
    if (change == Enabling) {
      // A control enabled or disabled (often dozens at once): only that.
      if (QWidget* widget = widgetFor(*view)) {
        const QSignalBlocker blocker(widget);
        setEnabledIfChanged(*widget, isEnabled(*view));
        ++syncedViewCount_;
      }
      continue;
    }
    if (!syncView(*view, parent)) continue;
    // The subviews' tops are measured from this view's height (y-up), and
    // its bounds (scroll position, zoom) move and scale every view below.
    if ((change & Frame) != 0) placeSubviews(*view);
  }
  if (subviewsChanged) {
    // Views that left some subtree: what the whole tree no longer holds.
    std::map<const ui::View*, bool> seen;
    std::vector<const ui::View*> open{root_.get()};
    while (!open.empty()) {
      const ui::View* view = open.back();
      open.pop_back();
      seen[view] = true;
      for (const auto& subview : view->subviews()) open.push_back(subview.get());
    }
    dropBindingsOutside(seen);
  }
  syncing_ = false;
  ++syncCount_;
  if (afterSync_) afterSync_();
}

bool ViewRenderer::isEnabled(const ui::View& view) {
  const auto* control = dynamic_cast<const ui::Control*>(&view);
  return control == nullptr || control->isEnabled();
}

QWidget* ViewRenderer::parentWidgetFor(const ui::View& view) const {
  if (&view == root_.get()) return parent_;
  return view.superview() != nullptr ? widgetFor(*view.superview()) : nullptr;
}

void ViewRenderer::dropBindingsOutside(const std::map<const ui::View*, bool>& seen) {
  for (auto it = bindings_.begin(); it != bindings_.end();) {
    if (seen.count(it->first) == 0 || it->second.view.expired())
      it = bindings_.erase(it);
    else
      ++it;
  }
}

bool ViewRenderer::syncView(ui::View& view, QWidget* parent) {
  auto found = bindings_.find(&view);
  // A view at a freed view's address is a new view, and a view whose kind
  // of widget changed needs another: both get a new binding.
  if (found != bindings_.end() &&
      (found->second.view.expired() || !found->second.binding->stillFits())) {
    bindings_.erase(found);
    found = bindings_.end();
  }
  if (found == bindings_.end()) {
    auto binding = makeBinding(view, parent);
    binding->setAfterAct([this] { scheduleSync(); });
    found = bindings_.emplace(&view, Entry{view.weak_from_this(), std::move(binding)}).first;
  }
  Binding& binding = *found->second.binding;
  QWidget* widget = binding.widget();
  if (widget == nullptr) return false;
  ++syncedViewCount_;
  const QSignalBlocker blocker(widget);
  widget->setGeometry(qtGeometry(view));
  setEnabledIfChanged(*widget, isEnabled(view));
  // Qt tells the widget of every tool tip set, even an unchanged one.
  if (const QString toolTip = QString::fromStdString(view.toolTip()); widget->toolTip() != toolTip)
    widget->setToolTip(toolTip);
  widget->setLayoutDirection(view.userInterfaceLayoutDirection() ==
                                     ui::LayoutDirection::RightToLeft
                                 ? Qt::RightToLeft
                                 : Qt::LeftToRight);
  binding.sync();
  widget->setVisible(!view.isHidden() && binding.visibleWhenNotHidden());
  return true;
}

void ViewRenderer::syncTree(ui::View& view, QWidget* parent,
                            std::map<const ui::View*, bool>& seen) {
  seen[&view] = true;
  if (!syncView(view, parent)) return;
  QWidget* widget = widgetFor(view);
  for (const auto& subview : view.subviews()) syncTree(*subview, widget, seen);
}

}  // namespace platform::uiqt
