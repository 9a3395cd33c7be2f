// Writes a PDF with qpdf: pages with a media box and a content stream drawn
// through a small graphics state (save and restore, a matrix, clipping,
// rectangles, stroked paths) and pages of other documents placed as form
// XObjects, so they stay vector and are never rasterised.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/result.h"
#include "platform/graphics/geometry.h"

namespace platform {

class PdfDocument;

// A fill or stroke colour: a grey (0 black … 1 white) or an RGB triple.
struct PdfColour {
  static PdfColour grey(double value) { return {true, value, value, value}; }
  static PdfColour rgb(double red, double green, double blue) { return {false, red, green, blue}; }
  bool isGrey = true;
  double red = 0;
  double green = 0;
  double blue = 0;
};

struct StrokeStyle {
  // 0 draws the thinnest line the device can.
  double width = 1;
  PdfColour colour = PdfColour::grey(0);
  // Lengths of dashes and gaps in turn; empty draws a solid line.
  std::vector<double> dash;
  double dashPhase = 0;
};

class PdfWriter {
 public:
  PdfWriter();
  PdfWriter(PdfWriter&&) noexcept;
  PdfWriter& operator=(PdfWriter&&) noexcept;
  ~PdfWriter();

  // Starts a page; a page still open is ended first.
  void beginPage(const PdfRect& mediaBox);
  void endPage();
  int pageCount() const;

  // The drawing calls below apply to the open page (they are ignored when
  // no page is open).
  void saveState();
  void restoreState();
  void concat(const AffineTransform& matrix);
  void clipRect(const PdfRect& rect);
  void fillRect(const PdfRect& rect, const PdfColour& colour);
  // A path through the points, closed back to the first when asked.
  void strokePath(const std::vector<PdfPoint>& points, bool closed, const StrokeStyle& style);
  // Draws the source's page (counted from 0) under the current matrix: its
  // media box as the form's bounding box, its resources kept, its /Rotate
  // not applied. The source may be destroyed afterwards.
  Status drawPage(const PdfDocument& source, int pageIndex);

  // Ends an open page and answers the finished PDF.
  Result<std::vector<std::uint8_t>> finish();
  // The same, written to path atomically (a temporary file renamed over it;
  // a link at path is replaced, never followed).
  Status finish(const std::filesystem::path& path);
  // The same, written straight into the file at path (made empty first),
  // neither replaced atomically nor flushed to the disk: for a scratch file
  // of the caller's own, which nobody reads before this returns and which
  // does not outlive the caller's run.
  Status finishIntoScratchFile(const std::filesystem::path& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
