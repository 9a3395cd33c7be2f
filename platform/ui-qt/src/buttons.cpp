// Buttons and matrices: push buttons, check boxes, radio buttons,
// disclosure triangles, help and image buttons; a matrix of radio cells as
// radio buttons in one exclusive button group, each at the frame the
// model gives its cell.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "binding.h"
#include "image_conversion.h"
#include "platform/ui/button.h"
#include "platform/ui/matrix.h"
#include "platform/ui_qt/qt_text_measurer.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

// Shows button and matrix models as Qt buttons. The factory picks a look from the model once,
// makes the widget for it and hands both to a binding that keeps that look. A click runs the
// model's method through act, and sync then writes the model's state over whatever Qt toggled on
// its own. Qt's exclusivity is switched off for the radio buttons, so that it does not compete
// with the model.
enum class Look { Push, CheckBox, Radio, Disclosure, Help, Image };

// The metric kind wins over the button type: a Disclosure button of type Switch becomes a
// triangle, not a check box.
Look lookOf(const ui::Button& button) {
  switch (button.metricKind()) {
    case ui::ControlKind::Disclosure:
      return Look::Disclosure;
    case ui::ControlKind::HelpButton:
      return Look::Help;
    case ui::ControlKind::ImageButton:
      return Look::Image;
    default:
      break;
  }
  if (button.buttonType() == ui::ButtonType::Switch) return Look::CheckBox;
  if (button.buttonType() == ui::ButtonType::Radio) return Look::Radio;
  return Look::Push;
}

QAbstractButton* makeButtonWidget(Look look, QWidget* parent) {
  switch (look) {
    case Look::CheckBox:
      return new QCheckBox(parent);
    case Look::Radio: {
      // The model decides which radio button is on.
      auto* radio = new QRadioButton(parent);
      // An auto-exclusive radio button that is on refuses setChecked(false), so sync could not
      // turn it off.
      radio->setAutoExclusive(false);
      return radio;
    }
    case Look::Disclosure: {
      auto* triangle = new QToolButton(parent);
      triangle->setAutoRaise(true);
      triangle->setCheckable(true);
      return triangle;
    }
    case Look::Help: {
      auto* help = new QToolButton(parent);
      help->setText("?");
      return help;
    }
    case Look::Image: {
      auto* image = new QToolButton(parent);
      image->setAutoRaise(true);
      return image;
    }
    case Look::Push:
      break;
  }
  return new QPushButton(parent);
}

class ButtonBinding : public Binding {
 public:
  ButtonBinding(ui::Button& model, Look look, QAbstractButton* widget)
      : Binding(model, widget), model_(model), look_(look), button_(widget) {
    // Qt emits clicked for a click but not for setChecked, so sync cannot set off a click. The
    // base destructor deletes the widget and the connection with it, so this lambda does not
    // outlive the binding.
    QObject::connect(widget, &QAbstractButton::clicked, widget,
                     [this] { act(kLeftMouseUpEvent, [this] { model_.performClick(); }); });
  }

  void sync() override {
    // A help button keeps the "?" it was made with.
    if (look_ != Look::Help && look_ != Look::Image && look_ != Look::Disclosure) {
      button_->setText(QString::fromStdString(model_.title()));
      QFont font = qtFont(model_.font());
      font.setBold(model_.attributedTitle().bold && !model_.attributedTitle().text.empty());
      setFontIfChanged(*button_, font);
    }
    if (look_ == Look::Disclosure)
      static_cast<QToolButton*>(button_)->setArrowType(model_.state() == 1 ? Qt::DownArrow
                                                                           : Qt::RightArrow);
    if (const auto& image = model_.image(); image != nullptr && look_ == Look::Image) {
      button_->setIcon(QIcon(QPixmap::fromImage(qtImage(*image))));
      // The picture at its own size (not Qt's small icon size), made
      // smaller only where the button's frame is.
      const ui::Size frame = model_.frame().size;
      // A 32 by 32 picture in a frame 20 wide and 40 high gets an icon size of 20 by 32.
      button_->setIconSize(QSize(static_cast<int>(std::min(image->size().width, frame.width)),
                                 static_cast<int>(std::min(image->size().height, frame.height))));
    }
    if (auto* box = qobject_cast<QCheckBox*>(button_)) {
      // Three states are allowed only while the model is mixed; otherwise a user's click could
      // step Qt's box into the partial state.
      box->setTristate(model_.state() == -1);
      box->setCheckState(model_.state() == 1    ? Qt::Checked
                         : model_.state() == -1 ? Qt::PartiallyChecked
                                                : Qt::Unchecked);
    } else if (button_->isCheckable() || look_ == Look::Radio) {
      // Radio buttons and triangles get here; the other looks are not checkable and show no state.
      // Mixed (-1) counts as off.
      button_->setCheckable(true);
      button_->setChecked(model_.state() == 1);
    }
  }

 private:
  ui::Button& model_;
  Look look_;
  QAbstractButton* button_;
};

// The radio buttons are made once, from the rows and columns the matrix has at construction. Their
// ids give the right cell only while the number of columns stays the same.
class MatrixBinding : public Binding {
 public:
  MatrixBinding(ui::Matrix& model, QWidget* widget)
      : Binding(model, widget), model_(model), group_(new QButtonGroup(widget)) {
    group_->setExclusive(false);  // the model keeps one cell on
    for (int row = 0; row < model.numberOfRows(); ++row) {
      for (int column = 0; column < model.numberOfColumns(); ++column) {
        auto* radio = new QRadioButton(widget);
        radio->setAutoExclusive(false);
        // Ids run row by row: with 3 columns, row 2, column 1 gets 2 * 3 + 1 = 7, and a click
        // turns 7 back into 7 / 3 = 2 and 7 % 3 = 1.
        group_->addButton(radio, row * model.numberOfColumns() + column);
      }
    }
    QObject::connect(group_, &QButtonGroup::idClicked, widget, [this](int id) {
      // At least 1, as the id is divided by it.
      const int columns = std::max(1, model_.numberOfColumns());
      act(kLeftMouseUpEvent, [&] { model_.clickCell(id / columns, id % columns); });
    });
  }

  void sync() override {
    const int columns = std::max(1, model_.numberOfColumns());
    for (QAbstractButton* button : group_->buttons()) {
      const int id = group_->id(button);
      const int row = id / columns;
      const int column = id % columns;
      const ui::Cell* cell = model_.cellAtRow(row, column);
      if (cell == nullptr) continue;
      // Where the model puts the cell (from the matrix's top left), its
      // edges rounded as views' are, so neighbours that touch still touch.
      const ui::Rect frame = model_.cellFrameAtRow(row, column);
      const int left = static_cast<int>(std::lround(frame.minX()));
      const int top = static_cast<int>(std::lround(frame.minY()));
      // Cells from 0 to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21: the widths differ (10
      // and 11), but no gap opens.
      button->setGeometry(left, top, static_cast<int>(std::lround(frame.maxX())) - left,
                          static_cast<int>(std::lround(frame.maxY())) - top);
      button->setText(QString::fromStdString(cell->title()));
      setFontIfChanged(*button, qtFont(cell->font()));
      button->setEnabled(cell->isEnabled());
      button->setChecked(cell->state() == 1);
    }
  }

 private:
  ui::Matrix& model_;
  QButtonGroup* group_;
};

}  // namespace

// Null tells makeBinding to try the next family. The new widget belongs to the binding as well as
// to its Qt parent; the base holds it in a QPointer, so either may delete it first.
std::unique_ptr<Binding> makeButtonBinding(ui::View& view, QWidget* parent) {
  if (auto* button = dynamic_cast<ui::Button*>(&view)) {
    const Look look = lookOf(*button);
    return std::make_unique<ButtonBinding>(*button, look, makeButtonWidget(look, parent));
  }
  if (auto* matrix = dynamic_cast<ui::Matrix*>(&view))
    return std::make_unique<MatrixBinding>(*matrix, new QWidget(parent));
  return nullptr;
}

}  // namespace platform::uiqt
