// Pages drawn in a child process, so that a drawing's time and memory are
// bounded whatever the page makes Poppler do: Poppler's C++ interface can
// neither be asked to stop nor be held to a memory limit, and its core
// interface's abort check is asked only between operators, never inside one
// (one image of a gigapixel, one tiling fill of a hundredth of a point).
//
// The process (kelvo-pdf-draw, beside the library) opens the document's
// bytes once, from a memory file, with the document's limits, and then
// draws the pages it is asked for. It keeps itself to the drawing memory
// (RLIMIT_AS) and, as a second bound, to the budget in processor time
// (RLIMIT_CPU); the library ends it when a drawing outlasts the budget in
// wall-clock time or is cancelled, and starts a fresh one for the next
// drawing. It ends with its document, or once the library's process has
// ended (its socket closes; a drawing under way first ends within its
// processor time).
#pragma once

#include <sys/types.h>

#include <memory>

#include "platform/core/result.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pdf_document.h"

namespace platform::graphics_detail {

class DrawingProcess {
 public:
  DrawingProcess(PdfDocument::Bytes bytes, GraphicsLimits limits);
  ~DrawingProcess();
  DrawingProcess(const DrawingProcess&) = delete;
  DrawingProcess& operator=(const DrawingProcess&) = delete;

  // Draws a page (counted from 0) as the request asks; a failure names the
  // limit or the budget the page passed.
  Result<Bitmap> draw(int pageIndex, const RenderRequest& request);

 private:
  Status start();
  void end();

  PdfDocument::Bytes bytes_;
  GraphicsLimits limits_;
  // The memory file of the bytes, made once.
  int bytesFd_ = -1;
  pid_t pid_ = -1;
  int socket_ = -1;
};

}  // namespace platform::graphics_detail
