// A label that shows plain text in the lines its size holds, eliding the
// rest.
#include "plain_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace platform::uiqt {
namespace {

// The line breaks a person wrote, as a text layout takes them.
QString withLineSeparators(QString text) {
  text.replace("\r\n", "\n").replace('\r', '\n').replace('\n', QChar::LineSeparator);
  return text;
}

// The text in at most maxLines lines of width, wrapped at word boundaries:
// the text itself when it fits, else the lines that fit with the last one
// elided.
QString fitToLines(const QString& text, const QFont& font, double width, int maxLines) {
  const QFontMetricsF metrics(font);
  // Most labels hold one line that fits: one measure, no layout.
  const bool oneLine = !text.contains('\n') && !text.contains('\r') &&
                       !text.contains(QChar::LineSeparator);
  if (oneLine && metrics.horizontalAdvance(text) <= width) return text;
  if (maxLines <= 1) {
    const QString firstLine = withLineSeparators(text).section(QChar::LineSeparator, 0, 0);
    return metrics.elidedText(firstLine, Qt::ElideRight, width);
  }
  const QString laidOut = withLineSeparators(text);
  QTextLayout layout(laidOut, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int lines = 0;
  int lastStart = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (++lines == maxLines) lastStart = line.textStart();
  }
  layout.endLayout();
  if (lines <= maxLines) return text;
  QString last = laidOut.mid(lastStart);
  last.replace(QChar::LineSeparator, ' ');
  return laidOut.left(lastStart) + metrics.elidedText(last, Qt::ElideRight, width);
}

}  // namespace

PlainLabel::PlainLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void PlainLabel::setFullText(const QString& text) {
  full_ = text;
  refresh();
}

void PlainLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  refresh();
}

void PlainLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) refresh();
}

void PlainLabel::refresh() {
  if (full_ == laidOutText_ && size() == laidOutSize_ && font() == laidOutFont_ &&
      !text().isNull())
    return;
  laidOutText_ = full_;
  laidOutSize_ = size();
  laidOutFont_ = font();
  // The model's line height (QtTextMeasurer): a frame shorter than two
  // lines shows one, unwrapped.
  const double lineHeight = std::ceil(QFontMetricsF(font()).height());
  const int lines = std::max(1, static_cast<int>(height() / lineHeight));
  setWordWrap(lines > 1);
  const QString shown = fitToLines(full_, font(), width(), lines);
  if (shown != text()) setText(shown);
}

}  // namespace platform::uiqt
