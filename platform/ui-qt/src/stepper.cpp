// Steppers: two small arrow buttons, one above the other; a click goes to
// the model's arrow (which keeps the value within its bounds and sends the
// action).
#include "platform/ui/stepper.h"

#include <QKeyEvent>
#include <QToolButton>
#include <functional>
#include <QWidget>

#include "binding.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

// Up and Down become the model's key codes 126 and 125.
class ArrowKeys : public QObject {
 public:
  ArrowKeys(ui::Stepper& model, std::function<void(const std::function<void()>&)> act,
            QObject* parent)
      : QObject(parent), model_(model), act_(std::move(act)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    const unsigned short code =
        key == Qt::Key_Up ? ui::Stepper::kUpArrowKeyCode : ui::Stepper::kDownArrowKeyCode;
    act_([this, code] { model_.stepForKey(code); });
    return true;
  }

 private:
  ui::Stepper& model_;
  std::function<void(const std::function<void()>&)> act_;
};

class StepperBinding : public Binding {
 public:
  StepperBinding(ui::Stepper& model, QWidget* box) : Binding(model, box), model_(model) {
    up_ = new QToolButton(box);
    up_->setArrowType(Qt::UpArrow);
    up_->setAutoRepeat(true);
    down_ = new QToolButton(box);
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    QObject::connect(up_, &QToolButton::clicked, box,
                     [this] { act(kLeftMouseUpEvent, [this] { model_.clickUp(); }); });
    QObject::connect(down_, &QToolButton::clicked, box,
                     [this] { act(kLeftMouseUpEvent, [this] { model_.clickDown(); }); });
    // The arrow keys step it too, once it has the focus (a click or Tab).
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(new ArrowKeys(model, [this](const std::function<void()>& call) {
      act(kKeyDownEvent, call);
    }, box));
  }

  void sync() override {
    // The arrows share the stepper's frame, the upper one on top.
    const int width = widget()->width();
    const int half = widget()->height() / 2;
    up_->setGeometry(0, 0, width, half);
    down_->setGeometry(0, half, width, widget()->height() - half);
    // The model decides by its exact value (a fractional maximum included).
    up_->setEnabled(model_.canStepUp());
    down_->setEnabled(model_.canStepDown());
  }

 private:
  ui::Stepper& model_;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

}  // namespace

std::unique_ptr<Binding> makeStepperBinding(ui::View& view, QWidget* parent) {
  auto* stepper = dynamic_cast<ui::Stepper*>(&view);
  if (stepper == nullptr) return nullptr;
  return std::make_unique<StepperBinding>(*stepper, new QWidget(parent));
}

}  // namespace platform::uiqt
