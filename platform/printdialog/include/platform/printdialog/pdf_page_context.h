// The drawing context of a print view: what its drawRect draws goes onto
// the open page of a PdfWriter, in vector form. Besides the screen
// context's calls it places a page of another PDF (a job's page) as a form
// XObject under the current matrix, which is how printed layouts carry the
// jobs' pages unrasterised.
//
// The page's coordinates are PDF points, y up. The writer has rectangles,
// stroked polylines and form XObjects only, so: a clipping path clips to
// its bounds; curves are stroked as short straight pieces; filled paths,
// images, text and gradients are not drawn (no print view draws them).
#pragma once

#include <vector>

#include "platform/core/result.h"
#include "platform/graphics/pdf_document.h"
#include "platform/graphics/pdf_writer.h"
#include "platform/ui/graphics_context.h"

namespace platform {

class PdfPageGraphicsContext : public ui::GraphicsContext {
 public:
  // Draws onto the writer's open page; the writer must outlive the context.
  explicit PdfPageGraphicsContext(PdfWriter& writer) : writer_(writer) {}

  double deviceScale() const override { return 1.0; }
  void save() override;
  void restore() override;
  void concatCTM(const ui::AffineTransform& transform) override;
  ui::AffineTransform ctm() const override { return ctm_; }
  void clipToRect(ui::Rect rect) override;
  void clipToPath(const ui::BezierPath& path, ui::WindingRule rule) override;
  // A PDF page has no antialiasing switch: the device decides.
  void setShouldAntialias(bool) override {}

  void fillRect(ui::FillRect command) override;
  void fillPath(ui::FillPath) override {}
  void strokePath(ui::StrokePath command) override;
  void drawImage(ui::DrawImage) override {}
  void drawText(ui::DrawText) override {}
  void drawLinearGradient(ui::LinearGradient) override {}

  // Places the source's page (counted from 0) with its media box at the
  // origin of the current coordinates (PdfWriter::drawPage).
  Status drawPage(const PdfDocument& source, int pageIndex);

 private:
  PdfWriter& writer_;
  ui::AffineTransform ctm_;
  std::vector<ui::AffineTransform> saved_;
};

}  // namespace platform
