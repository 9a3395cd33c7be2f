// Text: labels (PlainLabel: plain text, wrapped only in a frame of more
// than one line, elided where it does not fit; the disabled colour when the
// model says so),
// editable fields (QLineEdit whose validator asks the model: typing at the
// end goes through TextField::insertText and so through the field's
// formatter, a refusal beeps and keeps the text) and the text view
// (a read-only QPlainTextEdit, which scrolls itself, inside the scroll
// view's frame). A secure field's text is shown as bullets, also when it is
// not editable. Leaving a field that has an editing delegate (Return, or
// the focus going elsewhere) ends its edit, so the delegate takes the typed
// text over.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

#include "binding.h"
#include "plain_label.h"
#include "platform/ui/application.h"
#include "platform/ui/formatter.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/secure_text_field.h"
#include "platform/ui/stepper.h"
#include "platform/ui/text_field.h"
#include "platform/ui_qt/qt_text_measurer.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

Qt::Alignment horizontalAlignment(ui::TextAlignment alignment) {
  switch (alignment) {
    case ui::TextAlignment::Left:
      return Qt::AlignLeft | Qt::AlignAbsolute;
    case ui::TextAlignment::Right:
      return Qt::AlignRight | Qt::AlignAbsolute;
    case ui::TextAlignment::Center:
      return Qt::AlignHCenter;
    case ui::TextAlignment::Justified:
      return Qt::AlignJustify;
    case ui::TextAlignment::Natural:
      break;
  }
  return Qt::AlignLeading;  // follows the widget's layout direction
}

class LabelBinding : public Binding {
 public:
  LabelBinding(ui::TextField& model, PlainLabel* label)
      : Binding(model, label), model_(model), label_(label) {}

  bool stillFits() const override { return !model_.isEditable(); }

  void sync() override {
    label_->setFont(qtFont(model_.font()));
    label_->setFullText(QString::fromStdString(model_.stringValue()));
    label_->setAlignment(horizontalAlignment(model_.alignment()) | Qt::AlignTop);
    // The model's disabled colour is the palette's disabled text.
    const bool dimmed = model_.textColor() == ui::Color::disabledControlTextColor();
    QPalette palette = label_->palette();
    palette.setColor(
        QPalette::Active, QPalette::WindowText,
        palette.color(dimmed ? QPalette::Disabled : QPalette::Normal, QPalette::WindowText));
    palette.setColor(QPalette::Inactive, QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::WindowText));
    label_->setPalette(palette);
  }

 private:
  ui::TextField& model_;
  PlainLabel* label_;
};

// Asks the model about every edit: text added at the end is typed into the
// model (insertText, through its formatter); any other edit is offered to
// the formatter as a whole. What the model keeps is what the field shows.
class ModelValidator : public QValidator {
 public:
  ModelValidator(ui::TextField& model, QObject* parent) : QValidator(parent), model_(model) {}

  State validate(QString& input, int&) const override {
    const std::string proposed = input.toStdString();
    const std::string& current = model_.stringValue();
    if (proposed == current) return Acceptable;
    bool taken = false;
    runUserAct(kKeyDownEvent, [&] {
      if (proposed.size() > current.size() && proposed.compare(0, current.size(), current) == 0) {
        taken = model_.insertText(std::string_view(proposed).substr(current.size()));
      } else if (model_.isEditable() && model_.isEnabled()) {
        const auto& formatter = model_.formatter();
        taken = formatter == nullptr || formatter->isPartialStringValid(proposed);
        if (taken) model_.setStringValue(proposed);
      }
    });
    return taken && model_.stringValue() == proposed ? Acceptable : Invalid;
  }

 private:
  ui::TextField& model_;
};

class FieldBinding : public Binding {
 public:
  FieldBinding(ui::TextField& model, QLineEdit* edit)
      : Binding(model, edit), model_(model), edit_(edit) {
    edit->setValidator(new ModelValidator(model, edit));
    if (secure()) edit->setEchoMode(QLineEdit::Password);
    if (auto* edited = dynamic_cast<ui::EditedTextField*>(&model)) {
      QObject::connect(edit, &QLineEdit::editingFinished, edit, [edited] {
        if (edited->isBeingEdited()) runUserAct(kKeyDownEvent, [edited] { edited->endEditing(); });
      });
    }
  }

  // A secret is never put into a label.
  bool stillFits() const override { return model_.isEditable() || secure(); }

  void sync() override {
    const QString text = QString::fromStdString(model_.stringValue());
    if (edit_->text() != text) edit_->setText(text);
    edit_->setFont(qtFont(model_.font()));
    edit_->setAlignment(horizontalAlignment(model_.alignment()) | Qt::AlignVCenter);
    edit_->setFrame(model_.isBezeled());
    edit_->setReadOnly(!model_.isEditable());
  }

 private:
  bool secure() const { return dynamic_cast<const ui::SecureTextField*>(&model_) != nullptr; }

  ui::TextField& model_;
  QLineEdit* edit_;
};

class TextViewBinding : public Binding {
 public:
  TextViewBinding(ui::TextView& model, QPlainTextEdit* edit)
      : Binding(model, edit), model_(model), edit_(edit) {}

  void sync() override {
    const QString text = QString::fromStdString(model_.string());
    if (edit_->toPlainText() != text) edit_->setPlainText(text);
    edit_->setReadOnly(!model_.isEditable());
    edit_->setFont(qtFont(model_.font()));
  }

 private:
  ui::TextView& model_;
  QPlainTextEdit* edit_;
};

}  // namespace

std::unique_ptr<Binding> makeTextBinding(ui::View& view, QWidget* parent) {
  if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
    if (field->isEditable() || dynamic_cast<ui::SecureTextField*>(field) != nullptr)
      return std::make_unique<FieldBinding>(*field, new QLineEdit(parent));
    return std::make_unique<LabelBinding>(*field, new PlainLabel(parent));
  }
  if (auto* text = dynamic_cast<ui::TextView*>(&view))
    return std::make_unique<TextViewBinding>(*text, new QPlainTextEdit(parent));
  return nullptr;
}

}  // namespace platform::uiqt
