// Item texts drawn from kept layouts (text_caching_style.h). The layout and
// its place in the item's rectangle are those QPainter::drawText(rect,
// flags, text) computes: one unwrapped line laid out with its trailing
// spaces, or lines wrapped at the rectangle's width one below the other on
// whole pixels; placed by their extent (down to the first line that reaches
// the rectangle's bottom) and clipped to the rectangle when they overflow it.
#include "text_caching_style.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStyleFactory>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::uiqt {
namespace text_caching {

struct LayoutKey {
  QString text;
  QFont font;
  bool rightToLeft = false;
  // The width lines wrap at, or -1 for one unwrapped line.
  int wrapWidth = -1;
  // The painter's fonts are its device's: equal fonts on devices of
  // another resolution are other glyphs.
  int dpi = 0;
  bool operator==(const LayoutKey& other) const {
    return rightToLeft == other.rightToLeft && wrapWidth == other.wrapWidth &&
           dpi == other.dpi && text == other.text && font == other.font;
  }
};

size_t qHash(const LayoutKey& key, size_t seed = 0) {
  return ::qHash(key.text, seed) ^ ::qHash(key.font, seed) ^ size_t(key.rightToLeft) ^
         (size_t(key.wrapWidth) << 1);
}

}  // namespace text_caching

namespace {

// Flags whose text QPainter rewrites or lays out its own way (word
// wrapping is laid out here; expanding tabs changes nothing in a text
// without tabs, which are left to Qt).
constexpr int kLaidOutByQt = Qt::TextWrapAnywhere |
                             Qt::TextJustificationForced | Qt::AlignJustify | Qt::TextShowMnemonic |
                             Qt::TextSingleLine | Qt::TextHideMnemonic | Qt::TextDontPrint;

// Plain text: no tabs, and line breaks only as the line separators a
// wrapped label's text holds.
bool isPlainText(const QString& text, int flags) {
  if ((flags & kLaidOutByQt) != 0) return false;
  for (const QChar c : text) {
    if (c == '\n' || c == '\r' || c == '\t' || c == QChar::ParagraphSeparator) return false;
    if (c == QChar::LineSeparator && (flags & Qt::TextWordWrap) == 0) return false;
  }
  return true;
}

// A mnemonic marker changes nothing in a text without '&'.
int withoutIdleMnemonics(const QString& text, int flags) {
  if (!text.contains('&')) flags &= ~(Qt::TextShowMnemonic | Qt::TextHideMnemonic);
  return flags;
}

}  // namespace

struct TextCachingStyle::Cache {
  // Kept small: the texts of the controls on screen.
  static constexpr int kMostLayouts = 512;
  QHash<text_caching::LayoutKey, std::shared_ptr<QTextLayout>> layouts;

  std::shared_ptr<QTextLayout> layoutFor(const text_caching::LayoutKey& key) {
    if (const auto found = layouts.constFind(key); found != layouts.constEnd()) return *found;
    if (layouts.size() >= kMostLayouts) layouts.clear();
    auto layout = std::make_shared<QTextLayout>(key.text, key.font);
    QTextOption option;
    option.setTextDirection(key.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    if (key.wrapWidth < 0) option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    // Lines one below the other, each at a whole pixel, the font's leading
    // between them.
    const qreal leading = QFontMetricsF(key.font).leading();
    qreal top = -leading;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(key.wrapWidth < 0 ? 0x01000000 : std::max(0, key.wrapWidth));
      top = std::ceil(top + leading);
      line.setPosition(QPointF(0, top));
      top += line.ascent() + line.descent();
      if (key.wrapWidth < 0) break;
    }
    layout->endLayout();
    layouts.insert(key, layout);
    return layout;
  }
};

TextCachingStyle::TextCachingStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
      baseIsFusion_(baseStyle()->name().compare("fusion", Qt::CaseInsensitive) == 0),
      cache_(std::make_unique<Cache>()) {}

TextCachingStyle::~TextCachingStyle() = default;

void TextCachingStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                    const QPalette& palette, bool enabled, const QString& text,
                                    QPalette::ColorRole textRole) const {
  flags = withoutIdleMnemonics(text, flags);
  const bool rightToLeft = (flags & Qt::TextForceRightToLeft) != 0 ||
                           ((flags & Qt::TextForceLeftToRight) == 0 &&
                            painter->layoutDirection() == Qt::RightToLeft);
  // Fusion (the style under Qt's own platforms without a desktop theme)
  // draws item texts in the painter's pen or the role's colour, enabled or
  // not; other styles keep their own way.
  if (!baseIsFusion_ || text.isEmpty() || !isPlainText(text, flags) || rightToLeft) {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    return;
  }
  // Leading and trailing stay where the painter's direction puts them.
  const Qt::Alignment alignment = QStyle::visualAlignment(
      Qt::LeftToRight,
      Qt::Alignment(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
  const bool wrapped = (flags & Qt::TextWordWrap) != 0;
  // Wrapped lines are placed here only at the left: Qt moves each one
  // right or to the centre by its own measure.
  if (wrapped && (alignment & (Qt::AlignRight | Qt::AlignHCenter)) != 0) {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    return;
  }
  const std::shared_ptr<QTextLayout> layout = cache_->layoutFor(
      text_caching::LayoutKey{text, painter->font(), rightToLeft, wrapped ? rect.width() : -1,
                              painter->device() != nullptr ? painter->device()->logicalDpiY() : 0});
  // The lines down to the first that reaches the rectangle's bottom, as Qt
  // lays them out; their extent places and clips them.
  int lines = 0;
  qreal height = 0;
  qreal width = 0;
  while (lines < layout->lineCount()) {
    const QTextLine line = layout->lineAt(lines++);
    height = line.y() + line.ascent() + line.descent();
    width = std::max(width, line.naturalTextWidth());
    if ((flags & Qt::TextDontClip) == 0 && height >= rect.height()) break;
  }
  if (lines == 0) return;
  qreal yOffset = 0;
  if (alignment & Qt::AlignBottom)
    yOffset = rect.height() - height;
  else if (alignment & Qt::AlignVCenter)
    yOffset = (rect.height() - height) / 2;
  qreal xOffset = 0;
  if (!wrapped) {
    const qreal advance = layout->lineAt(0).horizontalAdvance();
    if (alignment & Qt::AlignRight)
      xOffset = rect.width() - advance;
    else if (alignment & Qt::AlignHCenter)
      xOffset = (rect.width() - advance) / 2;
  }
  const QRectF bounds(rect.x() + xOffset, rect.y() + yOffset, width, height);
  const QPen savedPen = painter->pen();
  if (textRole != QPalette::NoRole)
    painter->setPen(QPen(palette.brush(textRole), savedPen.widthF()));
  const bool clip = (flags & Qt::TextDontClip) == 0 && !QRectF(rect).contains(bounds);
  if (clip) {
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
  }
  for (int i = 0; i < lines; ++i)
    layout->lineAt(i).draw(painter, QPointF(rect.x() + xOffset, rect.y() + yOffset));
  if (clip) painter->restore();
  painter->setPen(savedPen);
}

void installTextCachingStyle() {
  if (dynamic_cast<TextCachingStyle*>(QApplication::style()) != nullptr) return;
  QApplication::setStyle(new TextCachingStyle);
}

}  // namespace platform::uiqt
