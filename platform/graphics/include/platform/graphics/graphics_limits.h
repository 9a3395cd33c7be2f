// The limits of the graphics layer, a setting of every document: what is
// larger is refused with a clear failure naming the limit, instead of
// exhausting memory or drawing for ever. The defaults are far above any real
// job's (a page 44 inches wide drawn at 1440 dpi, with its photographs at
// 300 dpi, is well inside them) and far below what a few hostile bytes can
// declare.
#pragma once

#include <cstddef>
#include <cstdint>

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
  // The most pages a document may have. Every page is a few hundred bytes
  // of the file, but tens of thousands of them cost seconds and hundreds of
  // megabytes in every reader and every page list.
  int maxPages = 10'000;
  // The most image pixels a page may declare, all its images together (as
  // their /Width × /Height say, checked before drawing). Poppler reads every
  // declared pixel however small the picture is drawn and however little
  // data the image holds: 2,000,000 × 2,000,000 pixels in 800 bytes would
  // draw for hours. A gigapixel takes Poppler about five seconds.
  std::uint64_t maxImagePixels = std::uint64_t{1} << 30;
  // The most bytes a page's streams (content, images, forms, fonts) may
  // inflate to, all together, checked before drawing: a deflated stream
  // inflates a thousandfold, a stream deflated twice a millionfold.
  std::uint64_t maxInflatedBytesPerPage = std::uint64_t{1} << 30;
};

}  // namespace platform
