// The limits of the graphics layer, a setting of every document: what is
// larger is refused with a clear failure instead of exhausting memory.
#pragma once

#include <cstddef>

namespace platform {

struct GraphicsLimits {
  // The largest PDF opened.
  std::size_t maxDocumentBytes = std::size_t{1} << 30;
  // The largest bitmap a render may make, in bytes and in pixels a side.
  std::size_t maxRenderBytes = std::size_t{1} << 30;
  int maxRenderSide = 1 << 20;
  // The highest object number Poppler is given to read as the file numbers
  // it. Poppler keeps a table entry for every number up to the highest, so a
  // few hundred bytes naming object 8,000,000 would cost it most of a
  // gigabyte; a file numbering higher is drawn from qpdf's copy of it, whose
  // objects are numbered from 1 up.
  int maxObjectNumber = 1 << 20;
};

}  // namespace platform
