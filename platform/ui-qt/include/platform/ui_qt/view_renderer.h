// Shows a tree of the widget model as Qt widgets and keeps them in step
// with it.
//
// Each model view gets one widget (binding.h says which), a child of its
// superview's widget, placed at the model's frame: frames are y-up, so a
// view's top in Qt is its superview's height minus its frame's maxY, unless
// the superview is flipped; the bounds of every superview above (scroll
// positions, zooms nested at any depth) move and scale it as the model's
// conversions do, so a view draws and takes clicks where the model's
// hitTest finds it. There is no Qt layout: the model's constraint solver
// stays the only source of geometry.
//
// The renderer observes the model (ui::ViewObserver). A change schedules one
// pass at the next turn of Qt's event loop over the views the model
// reported changed in this renderer's tree, and only those: it writes their
// frames, hidden, enabled, tool tips, layout direction and each class's own
// state; a view whose subviews changed has its subtree walked again (widgets
// made for new views, those of views that left dropped), and one whose
// frame or bounds changed has the views below it placed again (their tops
// depend on its height, their places and sizes on its zoom), and one only enabled or disabled has just that written. A
// change to a menu, menu item or image goes to the views that show it. Changes to views of other trees (another window) cost this
// renderer nothing. Several changes in one turn cost one pass. syncNow
// walks the whole tree. A user's act on a widget goes to the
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
  // Makes the scheduled pass (the changed views only) now, when one is
  // due; benchmarks time it apart from the paints it causes.
  void syncScheduledNow() {
    if (syncPending_) syncChanged();
  }
  // Passes made so far (tests wait for the next one).
  int syncCount() const { return syncCount_; }
  // The views whose widgets were written so far, each pass counting each
  // view once (benchmarks and tests compare it with the changes made).
  long syncedViewCount() const { return syncedViewCount_; }
  bool syncPending() const { return syncPending_; }
  // Called after each pass (a window follows its panel's size).
  void setAfterSync(std::function<void()> afterSync) { afterSync_ = std::move(afterSync); }

  // The rectangle, in Qt coordinates of its superview's widget, of a view's
  // frame: where the bounds of all its superviews (scroll positions and
  // zooms, at any depth) put it, in whole pixels.
  static QRect qtGeometry(const ui::View& view);

 private:
  void changed(const ui::Object& object, ui::Change change) override;
  void scheduleSync();
  // The scheduled pass: only the views reported changed.
  void syncChanged();
  void syncTree(ui::View& view, QWidget* parent, std::map<const ui::View*, bool>& seen);
  // Writes one view's widget (making its binding when it has none or no
  // longer fits); false when the view has no widget.
  bool syncView(ui::View& view, QWidget* parent);
  // Drops the bindings of views that left the tree or were destroyed.
  void dropBindingsOutside(const std::map<const ui::View*, bool>& seen);
  QWidget* parentWidgetFor(const ui::View& view) const;
  // Places the widgets of every view below view again (after its frame or
  // bounds changed).
  void placeSubviews(const ui::View& view);
  static bool isEnabled(const ui::View& view);

  std::shared_ptr<ui::View> root_;
  QPointer<QWidget> parent_;
  struct Entry {
    std::weak_ptr<ui::View> view;
    std::unique_ptr<Binding> binding;
  };
  std::map<const ui::View*, Entry> bindings_;
  // What changed since the last pass, per view: the view itself, its
  // subviews (the subtree is walked again), its frame (the subviews are
  // placed again) or only its enabling (nothing else is written).
  enum Work : unsigned { Itself = 1, Subviews = 2, Frame = 4, Enabling = 8 };
  // The work a kind of change of a view of the tree asks for.
  static unsigned workFor(ui::Change change);
  std::map<const ui::View*, unsigned> changes_;
  long syncedViewCount_ = 0;
  bool syncPending_ = false;
  bool syncing_ = false;
  int syncCount_ = 0;
  std::function<void()> afterSync_;
};

}  // namespace platform::uiqt
