// The application's style with its item texts (a button's, a label's, a
// pop-up's title) drawn from laid-out text kept between paints: Qt's own
// drawItemText shapes the text anew on every paint, which is most of the
// cost of repainting a changed control. Anything but a plain single line
// (mnemonics, tabs, line breaks, wrapping, justification) is drawn by the
// style underneath, as before.
#pragma once

#include <QProxyStyle>

#include <memory>

namespace platform::uiqt {

class TextCachingStyle : public QProxyStyle {
 public:
  // Over a new instance of the application's current style.
  TextCachingStyle();
  ~TextCachingStyle() override;

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                    bool enabled, const QString& text,
                    QPalette::ColorRole textRole = QPalette::NoRole) const override;

 private:
  struct Cache;
  bool baseIsFusion_;
  std::unique_ptr<Cache> cache_;
};

// Makes the application's style a TextCachingStyle, once.
void installTextCachingStyle();

}  // namespace platform::uiqt
