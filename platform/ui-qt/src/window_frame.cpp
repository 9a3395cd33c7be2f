// A model window's frame, resizing and menu bar on its Qt window.
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/toolbar.h"
#include "platform/ui_qt/menu_bar.h"
#include "platform/ui_qt/tool_bar.h"
#include "platform/ui_qt/window_host.h"

namespace platform::uiqt {

namespace {

// The model's screen becomes Qt's primary screen (y-up: the visible area's
// bottom measured from the screen's bottom).
void adoptPrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect whole = screen->geometry();
  const QRect available = screen->availableGeometry();
  ui::Screen::setMain(
      ui::makeRect(0, 0, whole.width(), whole.height()),
      ui::makeRect(available.x(), whole.height() - available.y() - available.height(), available.width(),
                   available.height()));
}

}  // namespace

QWidget* WindowHost::contentParent() {
  adoptPrimaryScreen();
  std::shared_ptr<ui::Menu> mainMenu = ui::Application::shared().mainMenu();
  const std::shared_ptr<ui::Toolbar>& toolbar = window_->toolbar();
  if (mainMenu == nullptr && toolbar == nullptr) return this;
  if (mainMenu != nullptr) menuBar_ = makeMenuBar(mainMenu, this);
  if (toolbar != nullptr) toolBar_ = makeToolBar(toolbar, this, [this] { applyModelFrame(); });
  contentArea_ = new QWidget(this);
  contentArea_->setObjectName("contentArea");
  return contentArea_;
}

int WindowHost::barsHeight() const {
  int height = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
  if (toolBar_ != nullptr && window_->toolbar() != nullptr && window_->toolbar()->isVisible())
    height += toolBar_->sizeHint().height();
  return height;
}

void WindowHost::applyModelFrame() {
  // As a window manager keeps a window's title on the screen: a frame whose
  // bars would stand above the visible area's top (a window zoomed to the
  // whole visible area, whose frame is its content's) gives the bars their
  // room from its content, its bottom staying. The model hears the new
  // size as it hears a user's resize.
  if (window_->isFramePlaced() && window_->isResizable() && isWindow()) {
    const ui::Rect frame = window_->frame();
    const ui::Rect visible = ui::Screen::main().visibleFrame();
    const double overflow = frame.maxY() + barsHeight() - visible.maxY();
    if (overflow > 0.5 && frame.size.height > overflow) {
      window_->setFrame(ui::Rect{frame.origin, ui::Size{frame.size.width, frame.size.height - overflow}}, true);
      applyModelFrame();  // once more, now within the screen
      return;
    }
  }
  applyingFrame_ = true;
  const ui::Rect frame = window_->frame();
  const int width = static_cast<int>(frame.size.width);
  const int height = static_cast<int>(frame.size.height);
  const int barHeight = barsHeight();
  if (contentArea_ != nullptr) {
    const int menuHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    if (menuBar_ != nullptr) menuBar_->setGeometry(0, 0, width, menuHeight);
    if (toolBar_ != nullptr) toolBar_->setGeometry(0, menuHeight, width, barHeight - menuHeight);
    contentArea_->setGeometry(0, barHeight, width, height);
  }
  if (window_->isResizable()) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (size() != QSize(width, height + barHeight)) resize(width, height + barHeight);
  } else {
    setFixedSize(width, height + barHeight);
  }
  if (window_->isFramePlaced() && isWindow()) {
    // y-up: the window's top is the screen's height less the frame's top.
    const double screenHeight = ui::Screen::main().frame().size.height;
    move(static_cast<int>(frame.origin.x),
         static_cast<int>(screenHeight - frame.origin.y - frame.size.height) - barHeight);
  }
  applyingFrame_ = false;
}

void WindowHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (applyingFrame_ || !window_->isResizable()) return;
  const int barHeight = barsHeight();
  const ui::Rect old = window_->frame();
  const ui::Size size{static_cast<double>(event->size().width()),
                      static_cast<double>(event->size().height() - barHeight)};
  if (size == old.size) return;
  // The top stays where it was: y-up, the origin moves down as the window grows.
  window_->setFrame(ui::Rect{ui::Point{old.origin.x, old.origin.y + old.size.height - size.height}, size},
                    true);
  applyModelFrame();  // the bars and the content take the new width
}

}  // namespace platform::uiqt
