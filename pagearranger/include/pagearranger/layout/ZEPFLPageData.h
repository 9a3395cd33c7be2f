// One placed page of the layout: a page of a job's PDF with the rectangle
// it occupies on its layout page (points, y upwards), a rotation code, two
// mirror flags and the preview image data it draws from.
//
// Rotation codes: 0 upright, 1 a quarter turn clockwise, 2 a quarter turn
// anticlockwise (for 1 and 2 the draw rectangle's width and height are the
// page's height and width), 3 a half turn. Every geometry change registers
// its inverse with the document's undo manager and asks for a redraw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pagearranger/layout/ZEPFLPreviewImageData.h"
#include "pagekit/page_placement.h"
#include "platform/ui/affine_transform.h"
#include "platform/ui/graphics_context.h"

namespace pagearranger {

class LayoutHost;

class ZEPFLPageData : public pagekit::PagePlacement {
 public:
  // Rotation code 0, draw rectangle (0, 0, paper width, paper height), no
  // document, no mirroring.
  // A page without a usable media box takes the stand-in rectangle's size.
  static std::shared_ptr<ZEPFLPageData> initWithPDFRep(PdfRepresentation rep, std::int64_t page,
                                                       std::optional<Rect> standIn = std::nullopt);
  void initializeFromDocument(LayoutHost* document) { document_ = document; }
  LayoutHost* document() const { return document_; }
  // A new object with the same draw rectangle, rotation, mirroring and
  // document and a copy of the image data.
  std::shared_ptr<ZEPFLPageData> copy() const;

  // Geometry with undo.
  void setDrawOrigin(Point origin);
  void setDrawSize(Size size);
  void setDrawRect(const Rect& rect);
  // Turns the draw rectangle about its centre when the new code and the old
  // differ in being a quarter turn, then setAngleForUndo.
  void setAngle(std::int64_t code);
  // Stores the code; undo goes through setAngle with the old one.
  void setAngleForUndo(std::int64_t code);
  void rotateDrawRect();
  void setTopBottomReversal(bool reversal);
  void setLeftRightReversal(bool reversal);
  void setPageImageMode(std::int64_t mode);

  // drawRect(), angle() and the mirrors come with the placement.
  Point drawOrigin() const { return drawRect_.origin; }
  Size drawSize() const { return drawRect_.size; }
  float drawWidth() const { return static_cast<float>(drawRect_.size.width); }
  float drawHeight() const { return static_cast<float>(drawRect_.size.height); }
  float left() const { return static_cast<float>(drawRect_.origin.x); }
  float right() const { return static_cast<float>(drawRect_.maxX()); }
  float bottom() const { return static_cast<float>(drawRect_.origin.y); }
  float top() const { return static_cast<float>(drawRect_.maxY()); }
  std::int64_t pageImageMode() const;

  // The PDF page's paper size, width and height exchanged for every code
  // but 0; (0, 0) without image data.
  Size pageSize() const;
  Rect paperRect() const;
  Rect pageRect() const;
  void setPageRect(const Rect& rect);
  // (0, 0, width, height) of the draw rectangle, exchanged for codes 1 and 2.
  Rect getRotatedRect() const;
  // From the page's own upright space into layout page coordinates.
  platform::ui::AffineTransform getAffineTransform() const;
  // From layout page coordinates into those of the view the page is drawn
  // in next (the identity for a sheet's page view, the sheet's flip for the
  // container): the preview finds the part of the page the scroll view
  // shows through it. Set before every drawing.
  void setAffineTransform(const platform::ui::AffineTransform& toView) const;

  // Draws the page on screen for `view` (null: one showing it at one pixel
  // a point) under its transform when its draw rectangle meets the dirty
  // rectangle: the preview image data's picture with the document's colour
  // settings (clipped to the page rectangle with `clip`) and, unless the
  // document's frame type is -1, its frame (solid for 0, dotted 1 or dashed
  // 2 in screen-sized steps). Off the dirty rectangle the picture's
  // rendering is let go.
  void drawPageWithView(platform::ui::GraphicsContext& context, const platform::ui::View* view,
                        const Rect& dirty, bool clip = false) const;
  // The printed frame's dash pattern: type 1 one on, one off; type 2 three
  // on, three off (points); none for other types.
  static std::optional<std::vector<double>> setLineDashForPrint(std::int64_t frameType);

  const ZEPFLPreviewImageData* previewImage() const { return previewImage_.get(); }

 private:
  void registerUndo(std::function<void()> call);
  void updateView();

  std::unique_ptr<ZEPFLPreviewImageData> previewImage_;
  LayoutHost* document_ = nullptr;
};

using PageRef = std::shared_ptr<ZEPFLPageData>;
using PageList = std::vector<PageRef>;

}  // namespace pagearranger
