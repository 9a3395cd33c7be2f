// The limits of the graphics layer, a setting of every document: what is
// larger is refused with a clear failure naming the limit, instead of
// exhausting memory or drawing for ever. The defaults are far above any real
// job's (a page 44 inches wide drawn at 1440 dpi, with its photographs at
// 300 dpi, is well inside them) and far below what a few hostile bytes can
// declare.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/core/address_sanitizer.h"

namespace platform {

struct GraphicsLimits {
  // The largest PDF opened.
  std::size_t maxDocumentBytes = std::size_t{1} << 30;
  // The largest bitmap a render may make, in bytes and in pixels a side.
  std::size_t maxRenderBytes = std::size_t{1} << 30;
  int maxRenderSide = 1 << 20;
  // The most objects a document may hold, and the most entries its
  // cross-reference table may have (one above its highest object number),
  // both counted from the file's text before any object is parsed: qpdf
  // and Poppler make an entry for every object and every table slot first,
  // so a few hundred bytes naming object 8,000,000 would cost most of a
  // gigabyte, and a million small objects seconds and hundreds of
  // megabytes. A job of 10,000 pages of fifty objects each is inside both.
  std::uint64_t maxObjects = 500'000;
  std::uint64_t maxCrossReferenceSize = std::uint64_t{1} << 20;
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
  // The time one drawing of a page may take, and the memory it may use. A
  // page can stay inside every limit above and still draw for hours (a
  // gigapixel image drawn a thousand times, a tiling pattern of a
  // hundredth of a point): pages are drawn in a child process that is
  // ended when the budget has passed, so the time is bounded whatever
  // Poppler does, and the memory too for inputs no limit foresaw. The
  // budget is processor time (wall-clock time only bounds a process that
  // gets none, at three times the budget). Ten seconds is ample for any
  // real page at screen resolution; a zero
  // budget draws in the calling process without a bound (the drawing
  // process itself does, and tests that compare the two). A build with
  // AddressSanitizer draws several times slower, and its tests run beside
  // fuzzing: there the budget is three times as long, so that the same pages
  // fit in it.
  std::chrono::milliseconds drawingBudget{kUnderAddressSanitizer ? 30'000 : 10'000};
  std::uint64_t maxDrawingMemoryBytes = std::uint64_t{4} << 30;
};

}  // namespace platform
