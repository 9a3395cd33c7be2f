// A binding joins one model view to the Qt widget that shows it: it makes
// the widget, connects the widget's user signals to the model's methods and
// writes the model's state into the widget on each pass of the renderer.
#pragma once

#include <QFont>
#include <QPointer>
#include <QValidator>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

namespace platform::uiqt {

class Binding {
 public:
  Binding(ui::View& view, QWidget* widget) : view_(view), widget_(widget) {}
  virtual ~Binding();
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  ui::View& view() const { return view_; }
  QWidget* widget() const { return widget_; }
  // Writes the class's own state (titles, items, values). Called with the
  // widget's signals blocked, after the common state (frame, hidden,
  // enabled, tool tip, direction) was written.
  virtual void sync() {}
  // False when the view changed so that another binding shows it now (a
  // pop-up whose items gained submenus); the renderer then makes a new one.
  virtual bool stillFits() const { return true; }
  // Whether the widget shows object, a model object that is not a view (a
  // pop-up's menu or one of its items, an image view's image): a change to
  // it is a change to this binding's view.
  virtual bool shows(const ui::Object&) const { return false; }
  // Whether the view is shown when not hidden (a stopped progress
  // indicator may hide itself).
  virtual bool visibleWhenNotHidden() const { return true; }
  // Asks the renderer for a pass after a user's act.
  void setAfterAct(std::function<void()> afterAct) { afterAct_ = std::move(afterAct); }

 protected:
  // Runs a user's act on the model (user_events.h), then asks for a pass.
  void act(int eventType, const std::function<void()>& modelCall);
  // The same with the modifiers the input event carried.
  void act(int eventType, Qt::KeyboardModifiers modifiers, const std::function<void()>& modelCall);

 private:
  ui::View& view_;
  QPointer<QWidget> widget_;
  std::function<void()> afterAct_;
};

// Gives widget font unless it shows that font already. Qt sends a
// font-change event for an equal font set anew, and a combo box answers it
// by building its whole list popup.
inline void setFontIfChanged(QWidget& widget, const QFont& font) {
  if (widget.font() != font) widget.setFont(font);
}

// The binding for view's class, its widget a child of parent.
std::unique_ptr<Binding> makeBinding(ui::View& view, QWidget* parent);

// Per family of classes (buttons.cpp, popups.cpp, text.cpp, misc.cpp,
// custom_views.cpp, table_view.cpp); null
// when view is not of the family.
std::unique_ptr<Binding> makeButtonBinding(ui::View& view, QWidget* parent);
std::unique_ptr<Binding> makePopUpBinding(ui::View& view, QWidget* parent);
std::unique_ptr<Binding> makeTextBinding(ui::View& view, QWidget* parent);
std::unique_ptr<Binding> makeMiscBinding(ui::View& view, QWidget* parent);
std::unique_ptr<Binding> makeStepperBinding(ui::View& view, QWidget* parent);
std::unique_ptr<Binding> makeCustomViewBinding(ui::View& view, QWidget* parent);
std::unique_ptr<Binding> makeTableBinding(ui::View& view, QWidget* parent);
// Combo boxes, boxes and time pickers (application_controls.cpp): before
// the text family, which would take a combo box for a plain field.
std::unique_ptr<Binding> makeApplicationControlBinding(ui::View& view, QWidget* parent);
// A text alignment of the model as Qt's (text.cpp): Left and Right stay
// where they are in a right-to-left widget, Natural follows its direction.
Qt::Alignment horizontalAlignment(ui::TextAlignment alignment);
// The validator of text.cpp: every edit of a line edit goes to field's
// model (insertText or replaceText) and what the model keeps is shown.
QValidator* makeModelValidator(ui::TextField& field, QObject* parent);
// Any view: a widget that replays the view's drawRect (custom_views.cpp).
std::unique_ptr<Binding> makeDrawingViewBinding(ui::View& view, QWidget* parent);
// geometry: scroll views and their scrollers (scroll_views.cpp).
std::unique_ptr<Binding> makeScrollBinding(ui::View& view, QWidget* parent);

}  // namespace platform::uiqt
