// Alerts as QMessageBox, modal windows as top-level widgets with a nested
// event loop.
#include "platform/ui_qt/qt_presenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <cmath>
#include <vector>

#include "image_conversion.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/menu_bar.h"
#include "platform/ui_qt/view_renderer.h"

namespace platform::uiqt {
namespace {

// A modal window's top-level widget: closing it ends the run.
class ModalWindowWidget : public QWidget {
 public:
  std::function<void()> onClose;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (onClose) onClose();
    event->accept();
  }
};

// Ends a nested loop when the window's modal run gets its code.
class ModalRunWatcher : public ui::ViewObserver {
 public:
  ModalRunWatcher(const ui::Window& window, QEventLoop& loop) : window_(window), loop_(loop) {
    ui::ViewObserver::add(this);
  }
  ~ModalRunWatcher() override { ui::ViewObserver::remove(this); }
  void changed(const ui::Object& object, ui::Change change) override {
    if (&object == &window_ && change == ui::Change::ModalCode) loop_.quit();
  }

 private:
  const ui::Window& window_;
  QEventLoop& loop_;
};

}  // namespace

long QtPresenter::runAlert(ui::Alert& alert) {
  QMessageBox box;
  box.setText(QString::fromStdString(alert.messageText()));
  box.setInformativeText(QString::fromStdString(alert.informativeText()));
  if (alert.icon() != nullptr) {
    const QImage icon = qtImage(*alert.icon());
    if (!icon.isNull())
      box.setIconPixmap(QPixmap::fromImage(icon).scaled(64, 64, Qt::KeepAspectRatio));
  } else {
    box.setIcon(alert.alertStyle() == ui::AlertStyle::Informational ? QMessageBox::Information
                                                                     : QMessageBox::Warning);
  }
  std::vector<QAbstractButton*> buttons;
  const auto& modelButtons = alert.buttons();
  for (std::size_t i = 0; i < modelButtons.size(); ++i) {
    // The first button is the default (Return); the others are plain.
    buttons.push_back(box.addButton(QString::fromStdString(modelButtons[i]->title()),
                                    i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
  }
  if (buttons.empty()) buttons.push_back(box.addButton(QMessageBox::Ok));
  box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
  QAbstractButton* help = alert.showsHelp() ? box.addButton(QMessageBox::Help) : nullptr;
  QCheckBox* suppression = nullptr;
  if (alert.showsSuppressionButton()) {
    suppression = new QCheckBox(QString::fromStdString(alert.suppressionButton().title()));
    suppression->setChecked(alert.suppressionButton().state() == 1);
    box.setCheckBox(suppression);
  }
  box.setObjectName("alert");
  // The help button shows help and the alert stays: QMessageBox closes on
  // every button, so it is shown again until another button answers.
  for (;;) {
    box.exec();
    if (help != nullptr && box.clickedButton() == help) {
      alert.pressHelp();
      continue;
    }
    break;
  }
  if (suppression != nullptr) alert.suppressionButton().setState(suppression->isChecked() ? 1 : 0);
  long code = ui::Alert::FirstButton;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) code = ui::Alert::FirstButton + static_cast<long>(i);
  return code;
}

long QtPresenter::runModalWindow(ui::Window& window) {
  auto& application = ui::Application::shared();
  ModalWindowWidget widget;
  widget.setWindowTitle(QString::fromStdString(window.title()));
  widget.setWindowModality(Qt::ApplicationModal);
  widget.setObjectName(QString::fromStdString(window.identifier()));
  const ui::Size size = window.contentSize();
  widget.setFixedSize(static_cast<int>(std::lround(size.width)),
                      static_cast<int>(std::lround(size.height)));
  std::shared_ptr<ui::View> content =
      window.contentView() != nullptr ? window.contentView()->shared_from_this() : nullptr;
  std::unique_ptr<ViewRenderer> renderer;
  if (content != nullptr) renderer = std::make_unique<ViewRenderer>(content, &widget);
  QEventLoop loop;
  ModalRunWatcher watcher(window, loop);
  widget.onClose = [&] {
    if (!application.pendingModalCode()) application.stopModalWithCode(kWindowClosedCode);
  };
  window.makeKeyAndOrderFront();
  widget.show();
  if (!application.pendingModalCode()) loop.exec();
  widget.onClose = nullptr;
  window.orderOut();
  return application.pendingModalCode().value_or(kWindowClosedCode);
}

// --- context menus ---------------------------------------------------------------------

ui::MenuItem* QtPresenter::popUpContextMenu(ui::Menu& menu, ui::View& /*view*/) {
  QMenu qmenu;
  qmenu.setObjectName("contextMenu");
  // The caller holds the menu while it is shown: a pointer that owns nothing.
  fillMenu(qmenu, std::shared_ptr<ui::Menu>(std::shared_ptr<ui::Menu>(), &menu), false);
  // At the pointer; a menu the keyboard asked for (a press without a
  // click, window_host_keys.cpp) at the focused widget.
  QPoint at = QCursor::pos();
  const ui::Event* asking = ui::Application::shared().currentEvent();
  if (QWidget* focused = QApplication::focusWidget();
      asking != nullptr && asking->clickCount == 0 && focused != nullptr)
    at = focused->mapToGlobal(focused->rect().center());
  QAction* chosen = qmenu.exec(at);
  if (chosen == nullptr) return nullptr;
  return reinterpret_cast<ui::MenuItem*>(chosen->data().value<quintptr>());
}

}  // namespace platform::uiqt
