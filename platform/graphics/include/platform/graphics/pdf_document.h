// A PDF document: its pages' boxes and rotation, and pictures of its pages.
//
// The bytes are opened twice without being copied: Poppler draws the pages,
// qpdf reads the structure (boxes, for the writer and the scanner). Several
// documents may share one copy of a job's bytes. Poppler's objects belong to
// the thread that uses them: a thread renders with its own PdfDocument over
// the shared bytes. A page's Poppler object and boxes are made when the page
// is first asked for, not at open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/pixel_buffer.h"
#include "platform/core/result.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics_limits.h"

namespace platform {

// The boxes of a page in its own coordinates. A page whose media box is
// missing, empty, negative or not finite has no boxes and is not rendered.
// The crop box falls back to the media box (and is cut to it), the art box
// to the crop box.
struct PdfPageBoxes {
  std::optional<PdfRect> mediaBox;
  std::optional<PdfRect> cropBox;
  std::optional<PdfRect> artBox;
  // The page's /Rotate: 0, 90, 180 or 270 (clockwise, as PDF counts).
  int rotate = 0;

  bool hasBox() const { return mediaBox.has_value(); }
};

// How a page is drawn into a bitmap. The transform maps the page's own
// coordinates (its /Rotate not applied) onto the bitmap's coordinates: y up,
// from the bitmap's bottom-left corner, one unit a pixel. It must be axis
// aligned (a scale per axis, a translation, quarter turns and mirrors);
// anything else is refused. What lies outside the page's crop box or the
// clip stays white.
struct RenderRequest {
  int width = 0;
  int height = 0;
  AffineTransform transform;
  // In the page's own coordinates.
  std::optional<PdfRect> clip;
  bool antialias = true;
  // With antialias, whether glyphs are smoothed too. Smoothed glyphs of a
  // few pixels are drawn at several sub-pixel positions, each rasterised
  // anew for every render: at low resolutions that doubles a text page's
  // time. Unsmoothed glyphs mark the pixels their outlines cover.
  bool textAntialias = true;
  PixelFormat format = PixelFormat::RGBX8;
  // Asked now and then while the page is drawn (on the drawing's thread):
  // true ends the drawing, which then fails. A window's drawing that is no
  // longer wanted stops this way.
  std::function<bool()> cancelled;

  // The whole crop box at a resolution (dots per inch per axis), upright as
  // the page's coordinates stand (its /Rotate not applied).
  static RenderRequest wholePage(const PdfPageBoxes& page, double xDpi, double yDpi,
                                 PixelFormat format = PixelFormat::RGBX8);
};

class PdfDocument {
 public:
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

  // Opens a file. Fails, with a message naming the file, when it is larger
  // than the limit, holds more objects or a larger cross-reference table
  // than the limits (counted before any object is read), has more pages
  // than the limit, is no PDF, is damaged
  // beyond repair or is encrypted with a user password (one encrypted with
  // only an owner password opens, as in every viewer).
  static Result<PdfDocument> open(const std::filesystem::path& path,
                                  const GraphicsLimits& limits = {});
  // Opens bytes, shared and never changed.
  static Result<PdfDocument> open(Bytes bytes, const GraphicsLimits& limits = {});

  PdfDocument(PdfDocument&&) noexcept;
  PdfDocument& operator=(PdfDocument&&) noexcept;
  ~PdfDocument();

  int pageCount() const;
  // Pages are counted from 0. Throws std::out_of_range for another index.
  const PdfPageBoxes& page(int index) const;
  const Bytes& bytes() const;
  const GraphicsLimits& limits() const;

  // A picture of the page. Fails for a page without boxes, a transform that
  // is not axis aligned, a bitmap larger than the limits, a format other
  // than RGBX8 or Gray8, a page declaring more image pixels or inflating to
  // more bytes than the limits (measured before drawing, once a page; the
  // message names the limit), a drawing that outlasts the drawing budget or
  // passes the drawing memory (the page is drawn in a child process, see
  // GraphicsLimits), a cancelled one, or when Poppler draws nothing.
  Result<Bitmap> render(int pageIndex, const RenderRequest& request) const;

  struct Impl;
  // For the writer and the scanner of this library.
  Impl& impl() const { return *impl_; }

 private:
  explicit PdfDocument(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
