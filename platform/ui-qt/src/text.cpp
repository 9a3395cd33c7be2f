// Text: labels (PlainLabel: plain text, wrapped only in a frame of more
// than one line, elided where it does not fit; the disabled colour when the
// model says so),
// editable fields (QLineEdit whose validator asks the model: typing at the
// end goes through TextField::insertText, any other edit through
// TextField::replaceText, both through the field's formatter, a refusal
// beeps and keeps the text, a formatter's rewrite replaces the typed text
// with the formatter's caret; an input method's composition is the model's
// marked text) and the text view (a read-only QPlainTextEdit,
// which scrolls itself, inside the scroll view's frame). A secure field's
// text is shown as bullets, also when it is not editable. A field that takes
// the Roman input sources only asks the input methods for Latin text
// (Qt::ImhLatinOnly). Return in a field
// is the model's pressReturn (its edit ends, its action is sent); the focus
// leaving it ends its edit (leaveField), so whoever keeps the value takes
// the typed text over.
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <algorithm>

#include "binding.h"
#include "plain_label.h"
#include "platform/ui/acts.h"
#include "platform/ui/application.h"
#include "platform/ui/event.h"
#include "platform/ui/formatter.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/secure_text_field.h"
#include "platform/ui/stepper.h"
#include "platform/ui/text_field.h"
#include "platform/ui_qt/qt_text_measurer.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

class LabelBinding : public Binding {
 public:
  LabelBinding(ui::TextField& model, PlainLabel* label)
      : Binding(model, label), model_(model), label_(label) {}

  bool stillFits() const override { return !model_.isEditable(); }

  void sync() override {
    setFontIfChanged(*label_, qtFont(model_.font()));
    label_->setFullText(QString::fromStdString(model_.stringValue()));
    label_->setAlignment(horizontalAlignment(model_.alignment()) | Qt::AlignTop);
    // The model's disabled colour is the palette's disabled text. Both
    // colours come from the application's palette for labels: the label's
    // own palette holds the colour written last (the grey, once dimmed).
    const bool dimmed = model_.textColor() == ui::Color::disabledControlTextColor();
    // Written only when it changed: a pass over dozens of labels whose
    // colour stayed would otherwise resolve each one's palette again.
    if (colourWritten_ && dimmed == dimmedWritten_) return;
    // A new label shows the palette's normal colour already: most labels
    // are never dimmed and need no palette of their own.
    if (!colourWritten_ && !dimmed) return;
    const QPalette standard = QApplication::palette(label_);
    QPalette palette = label_->palette();
    palette.setColor(
        QPalette::Active, QPalette::WindowText,
        standard.color(dimmed ? QPalette::Disabled : QPalette::Normal, QPalette::WindowText));
    palette.setColor(QPalette::Inactive, QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::WindowText));
    label_->setPalette(palette);
    colourWritten_ = true;
    dimmedWritten_ = dimmed;
  }

 private:
  ui::TextField& model_;
  PlainLabel* label_;
  bool colourWritten_ = false;  // the label's colour, as last written
  bool dimmedWritten_ = false;
};

// The edit that turns current into proposed: the stretch of current
// between their common beginning and common end, and what replaces it.
// Measured in whole characters (UTF-16 units of Qt, then UTF-8 bytes of the
// model), so a character is never cut.
struct Edit {
  ui::TextRange range;
  std::string text;
};

Edit editBetween(const QString& current, const QString& proposed) {
  qsizetype start = 0;
  while (start < current.size() && start < proposed.size() && current[start] == proposed[start])
    ++start;
  qsizetype end = 0;
  while (end < current.size() - start && end < proposed.size() - start &&
         current[current.size() - 1 - end] == proposed[proposed.size() - 1 - end])
    ++end;
  // Never between the halves of a surrogate pair.
  if (start > 0 && current[start - 1].isHighSurrogate()) --start;
  if (end > 0 && current[current.size() - end].isLowSurrogate()) --end;
  const auto bytes = [](const QString& text, qsizetype from, qsizetype count) {
    return static_cast<std::size_t>(text.mid(from, count).toUtf8().size());
  };
  return Edit{{bytes(current, 0, start), bytes(current, start, current.size() - start - end)},
              proposed.mid(start, proposed.size() - start - end).toStdString()};
}

// Asks the model about every edit: text added at the end is typed into the
// model (insertText); any other edit (a deletion, a paste, typing over a
// selection) is the model's replaceText. Both go through the formatter and
// the field's delegate. What the model keeps is what the field shows: a
// formatter's rewritten text replaces the typed one, with the caret where
// the formatter put it.
class ModelValidator : public QValidator {
 public:
  ModelValidator(ui::TextField& model, QObject* parent) : QValidator(parent), model_(model) {}

  State validate(QString& input, int& pos) const override {
    const QString current = QString::fromStdString(model_.stringValue());
    if (input == current) return Acceptable;
    bool taken = false;
    runUserAct(kKeyDownEvent, [&] {
      if (input.size() > current.size() && input.startsWith(current)) {
        taken = model_.insertText(input.mid(current.size()).toStdString());
      } else {
        const Edit edit = editBetween(current, input);
        taken = model_.replaceText(edit.range, edit.text);
      }
    });
    if (!taken) return Invalid;
    const std::string kept = model_.stringValue();
    const QString shown = QString::fromStdString(kept);
    if (shown != input) {
      // The caret's byte offset in the model, as UTF-16 units of Qt.
      const std::size_t caret = std::min(model_.selectedRange().location, kept.size());
      input = shown;
      pos = static_cast<int>(QString::fromUtf8(kept.data(), static_cast<qsizetype>(caret)).size());
    }
    return Acceptable;
  }

 private:
  ui::TextField& model_;
};

// The focus leaving a field ends its edit in the model; an input method's
// composition (preedit) is the model's marked text until it is committed
// (the committed text then comes through the validator as typed text).
class FocusOutFilter : public QObject {
 public:
  FocusOutFilter(ui::TextField& model, QObject* parent) : QObject(parent), model_(model) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::InputMethod) {
      const QString preedit = static_cast<QInputMethodEvent*>(event)->preeditString();
      runUserAct(kKeyDownEvent, [&] { model_.setMarkedText(preedit.toStdString()); });
      return false;
    }
    if (event->type() == QEvent::FocusOut && model_.isBeingEdited()) {
      // Tab and Shift-Tab out of the field end its editing with their
      // text movement, anything else (a click elsewhere) with none.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      const int movement = reason == Qt::TabFocusReason       ? ui::TextMovement::Tab
                           : reason == Qt::BacktabFocusReason ? ui::TextMovement::Backtab
                                                              : ui::TextMovement::Other;
      runUserAct(kKeyDownEvent, [this, movement] { model_.endEditingWithMovement(movement); });
    }
    return false;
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
    QObject::connect(edit, &QLineEdit::returnPressed, edit,
                     [this] { act(kKeyDownEvent, [this] { ui::pressReturn(model_); }); });
    edit->installEventFilter(new FocusOutFilter(model, edit));
  }

  // A secret is never put into a label.
  bool stillFits() const override { return model_.isEditable() || secure(); }

  void sync() override {
    const QString text = QString::fromStdString(model_.stringValue());
    if (edit_->text() != text) edit_->setText(text);
    // QLineEdit repaints on every alignment or frame set, even an unchanged
    // one: only a change is passed on.
    setFontIfChanged(*edit_, qtFont(model_.font()));
    const Qt::Alignment alignment = horizontalAlignment(model_.alignment()) | Qt::AlignVCenter;
    if (edit_->alignment() != alignment) edit_->setAlignment(alignment);
    if (edit_->hasFrame() != model_.isBezeled()) edit_->setFrame(model_.isBezeled());
    if (edit_->isReadOnly() == model_.isEditable()) edit_->setReadOnly(!model_.isEditable());
    // Only the Latin hint is the model's: a secure field's echo mode sets
    // hints of its own (hidden, sensitive text), which stay.
    const bool romanOnly = model_.allowedInputSources() == ui::InputSources::RomanOnly;
    const Qt::InputMethodHints hints = edit_->inputMethodHints();
    if (hints.testFlag(Qt::ImhLatinOnly) != romanOnly)
      edit_->setInputMethodHints(hints ^ Qt::ImhLatinOnly);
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
    setFontIfChanged(*edit_, qtFont(model_.font()));
  }

 private:
  ui::TextView& model_;
  QPlainTextEdit* edit_;
};

}  // namespace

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

QValidator* makeModelValidator(ui::TextField& model, QObject* parent) {
  return new ModelValidator(model, parent);
}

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
