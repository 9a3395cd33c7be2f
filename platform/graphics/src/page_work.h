// What drawing a page costs, as far as the page declares it: the pixels of
// its images and the bytes its streams inflate to. Measured through qpdf
// before Poppler is given the page, so that a page over the limits is
// refused instead of drawn for ever.
#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>

#include "platform/core/result.h"
#include "platform/graphics/graphics_limits.h"

namespace platform::graphics_detail {

struct PageWork {
  std::uint64_t inflatedBytes = 0;
  std::uint64_t imagePixels = 0;
};

// What each stream measured so far inflates to, and the pixels its inline
// images declare; shared by the pages of a document (fonts, images and
// forms are often used on every page).
struct StreamWork {
  std::uint64_t inflatedBytes = 0;
  double inlineImagePixels = 0;
  // qpdf could not inflate it to its end.
  bool undecodable = false;
};
using InflatedSizes = std::map<QPDFObjGen, StreamWork>;

// The work of drawing the page (pages counted from 0 in the messages' page
// numbers from 1): everything its content, resources and annotations' faces
// reach. Fails, naming the limit, once the page declares more image pixels
// or inflates to more bytes than the limits allow; inflating stops there.
Result<PageWork> measurePageWork(QPDFObjectHandle page, int pageIndex,
                                 const GraphicsLimits& limits, InflatedSizes& sizes);

}  // namespace platform::graphics_detail
