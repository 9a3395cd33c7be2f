// The model's decoded images as Qt images: Qt reads no image file itself.
#pragma once

#include <QImage>
#include <QPixmap>

#include "platform/ui/image.h"

namespace platform::uiqt {

// The image's pixels as a QImage of its own, a drawn image drawn into one;
// a null image for a named image without pixels.
QImage qtImage(const ui::Image& image);

}  // namespace platform::uiqt
