#include "image_conversion.h"

#include <QPainter>
#include <cmath>

#include "platform/ui/graphics_context.h"
#include "platform/ui_qt/draw_list_painter.h"

namespace platform::uiqt {

QImage qtImage(const ui::Image& image) {
  if (image.isDrawn()) {
    // Drawn now, at one pixel a point, y up as the drawing counts.
    const int width = static_cast<int>(std::ceil(image.size().width));
    const int height = static_cast<int>(std::ceil(image.size().height));
    QImage drawn(width, height, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    ui::DrawListRecorder recorder;
    image.drawInRect(recorder, ui::Rect{ui::Point{}, image.size()});
    QPainter painter(&drawn);
    paintDrawList(painter, recorder.drawList(), QTransform(1, 0, 0, -1, 0, height));
    return drawn;
  }
  // A copy of its own (the widget keeps it after the image's pixels may
  // have gone), in the format Qt paints and makes pixmaps from, so that a
  // pixmap made of it takes the pixels as they are.
  const QImage wrapped = qtImage(image.pixels());
  if (wrapped.format() == QImage::Format_ARGB32_Premultiplied) return wrapped.copy();
  return wrapped.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace platform::uiqt
