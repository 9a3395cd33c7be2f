// The print window's keyboard order and its size: Tab through the host's
// controls, the panel's controls in the model's key-view loop, then Help,
// the PDF menu, Cancel and Print; the window grows to show the panel chosen whole.
#include <QComboBox>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>

#include "platform/ui/control.h"
#include "platform/ui/key_view_loop.h"
#include "print_window.h"

namespace kelvoprint {

namespace {

// The widget that takes the focus for a model view's widget: itself, or
// the first of its children that Tab reaches (a stepper's arrows).
QWidget* focusTarget(QWidget* widget) {
  if (widget == nullptr) return nullptr;
  if ((widget->focusPolicy() & Qt::TabFocus) != 0) return widget;
  for (QWidget* child : widget->findChildren<QWidget*>())
    if ((child->focusPolicy() & Qt::TabFocus) != 0) return child;
  return nullptr;
}

// Containers of the model (plain views, boxes, scroll views) take no focus
// in Qt either; their controls do.
void keepContainersOutOfTheLoop(const platform::uiqt::ViewRenderer& renderer,
                                const platform::ui::View& view) {
  if (dynamic_cast<const platform::ui::Control*>(&view) == nullptr) {
    if (QWidget* widget = renderer.widgetFor(view)) widget->setFocusPolicy(Qt::NoFocus);
  }
  for (const auto& sub : view.subviews()) keepContainersOutOfTheLoop(renderer, *sub);
}

}  // namespace

std::vector<QWidget*> PrintWindow::tabOrder() const {
  std::vector<QWidget*> order = {printerBox_, copiesBox_};
  // The page range and the destination paper, where the window has them.
  if (auto* pages = findChild<QWidget*>("pagesField")) order.push_back(pages);
  order.push_back(paperBox_);
  if (auto* destination = findChild<QWidget*>("destinationPaperPopup"))
    order.push_back(destination);
  order.insert(order.end(), {orientationBox_, duplexBox_, panelBox_});
  if (const auto* renderer = currentRenderer()) {
    for (platform::ui::View* view : platform::ui::keyViewLoop(renderer->root())) {
      QWidget* target = focusTarget(renderer->widgetFor(*view));
      if (target != nullptr && std::find(order.begin(), order.end(), target) == order.end())
        order.push_back(target);
    }
  }
  order.insert(order.end(), {helpButton_, pdfButton_, cancelButton_, printButton_});
  return order;
}

void PrintWindow::applyTabOrder() {
  if (const auto* renderer = currentRenderer())
    keepContainersOutOfTheLoop(*renderer, renderer->root());
  const auto order = tabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void PrintWindow::growToShowPanel() {
  QWidget* page = panelArea_->widget();
  if (page == nullptr || layout() == nullptr) return;
  // What the window needs with the panel area as large as the page: the
  // layout's minimum with the area held at that size for a moment.
  const int frame = 2 * panelArea_->frameWidth();
  const QSize wanted = page->sizeHint().expandedTo(page->minimumSize()) + QSize(frame, frame);
  const QSize held = panelArea_->minimumSize();
  panelArea_->setMinimumSize(wanted);
  layout()->activate();
  const QSize needed = layout()->totalMinimumSize();
  panelArea_->setMinimumSize(held);
  layout()->activate();
  // Never larger than the screen's free area less the window's frame.
  QSize room = needed;
  if (const QScreen* display = screen()) {
    const QSize decoration = frameGeometry().size() - geometry().size();
    room = display->availableGeometry().size() - decoration;
  }
  const QSize target = size().expandedTo(needed).boundedTo(room.expandedTo(size()));
  if (target != size()) resize(target);
}

}  // namespace kelvoprint
