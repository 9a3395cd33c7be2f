// How many pixels of a picture are the strong red a page that could not be
// drawn writes its reason in (pagekit's drawing-failure text, 75 % red):
// the windows' tests find the reason on the screen by it.
#pragma once

#include <QImage>

namespace uiqttest {

inline int failureRedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      red += qRed(pixel) > 150 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
    }
  return red;
}

}  // namespace uiqttest
