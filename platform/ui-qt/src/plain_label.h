// A label's widget: the model's text shown as it stands (no rich text),
// wrapped only when the label's frame holds more than one line, and
// elided where it does not fit, so an overlong text ends in "…" instead of
// being cut mid-letter or pushing past the frame.
#pragma once

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

namespace platform::uiqt {

class PlainLabel : public QLabel {
 public:
  explicit PlainLabel(QWidget* parent);

  // The whole text; the label shows as much of it as its size holds.
  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Lays the text out again for the current size and font.
  void refresh();

  QString full_;
  // What the shown text was laid out for: a refresh for the same text,
  // size and font changes nothing.
  QString laidOutText_;
  QSize laidOutSize_;
  QFont laidOutFont_;
};

}  // namespace platform::uiqt
