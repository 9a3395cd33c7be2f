// Measuring with QFontMetricsF. Lines break as the fixed measurer breaks
// them (at spaces, explicit line ends; a word longer than the line between
// characters), only the widths are the font's.
#include "platform/ui_qt/qt_text_measurer.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace platform::uiqt {
namespace {

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// One model point is one logical pixel: the layouts assume 13-pixel text
// in 17-point lines, and a font sized in points would grow with the
// screen's resolution (13 points are 17 pixels at 96 dpi).
QFont qtFont(const ui::Font& font) {
  QFont qt =
      font.family == "system" ? QApplication::font() : QFont(QString::fromStdString(font.family));
  qt.setPixelSize(
      static_cast<int>(std::lround(font.size > 0 ? font.size : kSystemFontPixelSize)));
  qt.setBold(font.bold);
  return qt;
}

double QtTextMeasurer::lineWidth(std::string_view line, const ui::Font& font) const {
  return QFontMetricsF(qtFont(font)).horizontalAdvance(toQString(line));
}

double QtTextMeasurer::lineHeight(const ui::Font& font) const {
  return std::ceil(QFontMetricsF(qtFont(font)).height());
}

std::vector<std::string> QtTextMeasurer::lines(std::string_view text, const ui::Font& font,
                                               double maxWidth) const {
  const QFontMetricsF metrics(qtFont(font));
  std::vector<std::string> result;
  QString all = toQString(text);
  all.replace("\r\n", "\n").replace('\r', '\n').replace(QChar(0x2028), '\n');
  for (const QString& paragraph : all.split('\n')) {
    if (maxWidth <= 0) {
      result.push_back(paragraph.toStdString());
      continue;
    }
    QString line;
    for (const QString& word : paragraph.split(' ')) {
      const QString candidate = line.isEmpty() ? word : line + ' ' + word;
      if (metrics.horizontalAdvance(candidate) <= maxWidth) {
        line = candidate;
        continue;
      }
      if (!line.isEmpty()) result.push_back(line.toStdString());
      // A word wider than the line breaks between characters.
      line.clear();
      for (const QChar c : word) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > maxWidth) {
          result.push_back(line.toStdString());
          line.clear();
        }
        line += c;
      }
    }
    result.push_back(line.toStdString());
  }
  return result;
}

}  // namespace platform::uiqt
