// Acts on windows as they come up, for tests whose window or message box
// runs a modal loop of its own: the watch sees each Show event of a widget
// of the given type (that `matches` accepts, when given) and, once the
// event loop runs again (the modal loop) and the window is exposed on the X
// server, hands the widget to the test.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <utility>

namespace uiqttest {

template <typename Widget>
class ShowWatch : public QObject {
 public:
  explicit ShowWatch(std::function<void(Widget&)> onShown,
                     std::function<bool(const Widget&)> matches = {})
      : onShown_(std::move(onShown)), matches_(std::move(matches)) {
    QApplication::instance()->installEventFilter(this);
  }
  ~ShowWatch() override { QApplication::instance()->removeEventFilter(this); }
  ShowWatch(const ShowWatch&) = delete;
  ShowWatch& operator=(const ShowWatch&) = delete;

  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<Widget*>(object);
    if (widget == nullptr || event->type() != QEvent::Show || !widget->isWindow()) return false;
    if (matches_ && !matches_(*widget)) return false;
    // Queued: the Show event comes before the modal loop runs.
    QMetaObject::invokeMethod(
        this,
        [this, shown = QPointer<Widget>(widget)] {
          if (shown != nullptr && QTest::qWaitForWindowExposed(shown.data()) && shown != nullptr)
            onShown_(*shown);
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  std::function<void(Widget&)> onShown_;
  std::function<bool(const Widget&)> matches_;
};

}  // namespace uiqttest
