// Shows a tree of the widget model as Qt widgets and keeps them in step
// with it.
//
// Each model view gets one widget (binding.h says which), a child of its
// superview's widget, placed at the model's frame: frames are y-up, so a
// view's top in Qt is its superview's height minus its frame's maxY, unless
// the superview is flipped. There is no Qt layout: the model's constraint
// solver stays the only source of geometry.
//
// The renderer observes the model (ui::ViewObserver). A change schedules one
// pass over the tree at the next turn of Qt's event loop that makes widgets
// for new views, drops those of views that left, and writes frames, hidden,
// enabled, tool tips, layout direction and each class's own state. Several
// changes in one turn cost one pass. A user's act on a widget goes to the
// model method the headless tests call (performClick, choose, insertText,
// trackTo) and the pass that follows shows what the model made of it (a
// vetoed slider move snaps back).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "platform/ui/view.h"
#include "platform/ui/view_observer.h"

namespace platform::uiqt {

class Binding;

class ViewRenderer : public QObject, private ui::ViewObserver {
 public:
  // Renders root (kept alive by the renderer) into parent at (0, 0).
  ViewRenderer(std::shared_ptr<ui::View> root, QWidget* parent);
  ~ViewRenderer() override;
  ViewRenderer(const ViewRenderer&) = delete;
  ViewRenderer& operator=(const ViewRenderer&) = delete;

  ui::View& root() const { return *root_; }
  QWidget* rootWidget() const;
  // The widget showing view, or null when the view is not (yet) rendered.
  QWidget* widgetFor(const ui::View& view) const;
  // Brings every widget to the model's state now, without waiting for the
  // scheduled pass.
  void syncNow();
  // Passes made so far (tests wait for the next one).
  int syncCount() const { return syncCount_; }
  bool syncPending() const { return syncPending_; }
  // Called after each pass (a window follows its panel's size).
  void setAfterSync(std::function<void()> afterSync) { afterSync_ = std::move(afterSync); }

  // The rectangle, in Qt coordinates of its superview's widget, of a view's
  // frame.
  static QRect qtGeometry(const ui::View& view);

 private:
  void changed(const ui::Object& object, std::string_view property) override;
  void scheduleSync();
  void syncTree(ui::View& view, QWidget* parent, std::map<const ui::View*, bool>& seen);

  std::shared_ptr<ui::View> root_;
  QPointer<QWidget> parent_;
  struct Entry {
    std::weak_ptr<ui::View> view;
    std::unique_ptr<Binding> binding;
  };
  std::map<const ui::View*, Entry> bindings_;
  bool syncPending_ = false;
  bool syncing_ = false;
  int syncCount_ = 0;
  std::function<void()> afterSync_;
};

}  // namespace platform::uiqt
