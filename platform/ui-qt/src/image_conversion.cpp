#include "image_conversion.h"

#include "platform/ui_qt/draw_list_painter.h"

namespace platform::uiqt {

QImage qtImage(const ui::Image& image) {
  // A copy: the widget keeps it after the image's pixels may have gone.
  return qtImage(image.pixels()).copy();
}

}  // namespace platform::uiqt
