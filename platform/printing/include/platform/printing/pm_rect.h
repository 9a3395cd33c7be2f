// A rectangle of the printing manager (page and paper rectangles), in points,
// in the order top, left, bottom, right: width = right - left, height =
// bottom - top.
#pragma once

struct PMRect {
  double top;
  double left;
  double bottom;
  double right;
};
