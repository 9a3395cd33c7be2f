// Combo boxes (an editable QComboBox: a chosen item goes to the model's
// chooseItem, typing through the field's model validator as in any field),
// boxes (QGroupBox with a title, a framed QFrame without, a line for a
// separator) and time pickers (QTimeEdit showing hours and minutes; a time
// the user sets goes to the model's typeTime).
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include "binding.h"
#include "platform/ui/acts.h"
#include "platform/ui/box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_picker.h"
#include "platform/ui_qt/qt_text_measurer.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

class ComboBoxBinding : public Binding {
 public:
  ComboBoxBinding(ui::ComboBox& model, QComboBox* combo)
      : Binding(model, combo), model_(model), combo_(combo) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // An editable QComboBox completes what is typed from its items ("1"
    // becomes "100"), and Return would commit the completion. The model's
    // combo box takes the text as typed, as its headless typing does.
    combo->setCompleter(nullptr);
    combo->lineEdit()->setValidator(makeModelValidator(model, combo->lineEdit()));
    // A choice from the list (the popup, or the arrow keys on a closed box).
    QObject::connect(combo, &QComboBox::activated, combo, [this](int index) {
      act(kLeftMouseUpEvent, [this, index] { model_.chooseItem(index); });
    });
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo,
                     [this] { act(kKeyDownEvent, [this] { ui::pressReturn(model_); }); });
  }

  void sync() override {
    // Showing the model's state is no edit: QComboBox rewrites the edit text
    // when items or the current index change (an empty box takes its first
    // item, index -1 clears it), and the validator would hand that to the
    // model as typing, wiping a text that is no item.
    QLineEdit* edit = combo_->lineEdit();
    const QValidator* validator = edit->validator();
    edit->setValidator(nullptr);
    QStringList items;
    for (const std::string& item : model_.items()) items << QString::fromStdString(item);
    if (shownItems_ != items) {
      combo_->clear();
      combo_->addItems(items);
      shownItems_ = items;
    }
    combo_->setMaxVisibleItems(static_cast<int>(model_.numberOfVisibleItems()));
    combo_->setCurrentIndex(static_cast<int>(model_.indexOfSelectedItem()));
    const QString text = QString::fromStdString(model_.stringValue());
    if (edit->text() != text) edit->setText(text);
    edit->setValidator(validator);
    combo_->lineEdit()->setReadOnly(!model_.isEditable());
    // QLineEdit repaints on every alignment set: only a change is passed on.
    const Qt::Alignment alignment = horizontalAlignment(model_.alignment()) | Qt::AlignVCenter;
    if (edit->alignment() != alignment) edit->setAlignment(alignment);
    setFontIfChanged(*combo_, qtFont(model_.font()));
  }

 private:
  ui::ComboBox& model_;
  QComboBox* combo_;
  QStringList shownItems_;
};

class BoxBinding : public Binding {
 public:
  BoxBinding(ui::Box& model, QWidget* widget)
      : Binding(model, widget), model_(model), separatorShown_(model.isSeparator()) {}

  // A title that comes or goes, or a box that becomes a separator, needs
  // another widget.
  bool stillFits() const override {
    const bool group = dynamic_cast<QGroupBox*>(widget()) != nullptr;
    return group == model_.showsTitle() && separatorShown_ == model_.isSeparator();
  }

  void sync() override {
    if (auto* group = dynamic_cast<QGroupBox*>(widget())) {
      group->setTitle(QString::fromStdString(model_.title()));
      return;
    }
    auto* frame = static_cast<QFrame*>(widget());
    separatorShown_ = model_.isSeparator();
    if (model_.isSeparator()) {
      frame->setFrameShape(model_.isVerticalSeparator() ? QFrame::VLine : QFrame::HLine);
      frame->setFrameShadow(QFrame::Sunken);
    } else {
      frame->setFrameShape(model_.isTransparent() ? QFrame::NoFrame : QFrame::StyledPanel);
    }
  }

 private:
  ui::Box& model_;
  bool separatorShown_;
};

// Selects the section of a time edit the user clicked in, once the click
// has placed the caret.
class SectionSelector : public QObject {
 public:
  explicit SectionSelector(QTimeEdit* edit) : QObject(edit), edit_(edit) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease)
      QTimer::singleShot(0, edit_, [edit = edit_] { edit->setSelectedSection(edit->currentSection()); });
    return false;
  }

 private:
  QTimeEdit* edit_;  // the parent
};

class DatePickerBinding : public Binding {
 public:
  DatePickerBinding(ui::DatePicker& model, QTimeEdit* edit)
      : Binding(model, edit), model_(model), edit_(edit) {
    edit->setDisplayFormat("HH:mm");
    QObject::connect(edit, &QTimeEdit::timeChanged, edit, [this](QTime time) {
      act(kKeyDownEvent, [this, time] { model_.typeTime(time.hour(), time.minute()); });
    });
    // A click into the time selects the hours or the minutes clicked, so
    // that digits typed replace them: Qt would put a caret there, where a
    // digit makes no time and is dropped.
    if (auto* text = edit->findChild<QLineEdit*>()) text->installEventFilter(new SectionSelector(edit));
  }

  void sync() override {
    const QTime time(model_.hour(), model_.minute());
    if (edit_->time() != time) edit_->setTime(time);
    setFontIfChanged(*edit_, qtFont(model_.font()));
  }

 private:
  ui::DatePicker& model_;
  QTimeEdit* edit_;
};

}  // namespace

std::unique_ptr<Binding> makeApplicationControlBinding(ui::View& view, QWidget* parent) {
  if (auto* combo = dynamic_cast<ui::ComboBox*>(&view))
    return std::make_unique<ComboBoxBinding>(*combo, new QComboBox(parent));
  if (auto* box = dynamic_cast<ui::Box*>(&view)) {
    QWidget* widget = box->showsTitle() ? static_cast<QWidget*>(new QGroupBox(parent))
                                        : static_cast<QWidget*>(new QFrame(parent));
    return std::make_unique<BoxBinding>(*box, widget);
  }
  if (auto* picker = dynamic_cast<ui::DatePicker*>(&view))
    return std::make_unique<DatePickerBinding>(*picker, new QTimeEdit(parent));
  return nullptr;
}

}  // namespace platform::uiqt
