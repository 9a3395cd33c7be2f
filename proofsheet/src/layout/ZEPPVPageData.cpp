/*
 * Puts one page of a document in its place on a paper and draws it there. The place is a drawing
 * rectangle with an angle and mirror flags, kept here; the picture and its content rectangle
 * belong to a preview image, to which other setters pass their value. Changing the rectangle or
 * angle asks the attached document for a redraw, and drawing turns both into a transform for the
 * image. A record made without a PDF has no image and draws nothing.
 */
#include "proofsheet/layout/ZEPPVPageData.h"

#include "proofsheet/spot_colour_data.h"

namespace proofsheet {

ZEPPVPageData::ZEPPVPageData() = default;
ZEPPVPageData::~ZEPPVPageData() = default;

std::unique_ptr<ZEPPVPageData> ZEPPVPageData::initWithPDFRep(PdfRepresentation rep,
                                                             std::int64_t page) {
  auto record = std::make_unique<ZEPPVPageData>();
  if (!rep) return record;
  record->previewImage_ = ZEPPVImageData::initWithPDFRep(std::move(rep), page);
  // The size is asked of the image because rep was moved into it.
  record->drawRect_ = Rect{Point{0, 0}, record->previewImage_->paperRect().size};
  return record;
}

std::unique_ptr<ZEPPVPageData> ZEPPVPageData::initPreviewDataWithPDFRep(
    PdfRepresentation rep, std::int64_t page, Size size, Rect pageRect, ZEPPVCupsOption* options) {
  auto record = std::make_unique<ZEPPVPageData>();
  if (!rep) return record;
  record->previewImage_ =
      ZEPPVImageData::initPreviewImageWithPDFRep(std::move(rep), page, size, pageRect, options);
  record->drawRect_ = Rect{Point{0, 0}, record->previewImage_->paperRect().size};
  return record;
}

std::unique_ptr<ZEPPVPageData> ZEPPVPageData::copy() const {
  auto record = std::make_unique<ZEPPVPageData>();
  record->copyPlacementFrom(*this);
  record->document_ = document_;
  // The image is copied, while the document pointer is shared by both records.
  if (previewImage_) record->previewImage_ = previewImage_->copy();
  return record;
}

Rect ZEPPVPageData::paperRect() const { return previewImage_ ? previewImage_->paperRect() : Rect{}; }
Rect ZEPPVPageData::pageRect() const { return previewImage_ ? previewImage_->pageRect() : Rect{}; }

Rect ZEPPVPageData::contentRect() const {
  if (!previewImage_) return {};
  return mirroredInside(previewImage_->contentRect(), previewImage_->paperRect(),
                        leftRightReversal_, topBottomReversal_);
}

void ZEPPVPageData::initializeFromDocument(PreviewPageDocument* document) {
  document_ = document;
  if (!previewImage_) return;
  // The callback holds the document and not this record, so the document has to outlive the image.
  previewImage_->setWhenContentDetected([document] {
    if (document) document->contentDetected();
  });
}

Rect ZEPPVPageData::contentRectWithSize(Size size, const Transform& transform) {
  if (!previewImage_) return {};
  return previewImage_->calculationContentRectWithSize(size, transform);
}

void ZEPPVPageData::setDrawRect(const Rect& rect) {
  drawRect_ = rect;
  askForRedraw();
}

void ZEPPVPageData::setAngle(std::int64_t code) {
  // The rectangle is turned when the page goes between upright or half turn and a quarter turn;
  // upright to half turn leaves its shape alone. This is compared before the new code overwrites
  // angle_.
  if (isQuarterTurn(code) != isQuarterTurn(angle_)) rotateDrawRect();
  setAngleForUndo(code);
  askForRedraw();
}

// Leaves drawRect_ as it is, unlike setAngle, so the caller has to supply a matching rectangle.
void ZEPPVPageData::setAngleForUndo(std::int64_t code) {
  angle_ = code;
  askForRedraw();
}

void ZEPPVPageData::askForRedraw() const {
  if (document_) document_->updateView();
}

void ZEPPVPageData::setPrintingPDFRep(PdfRepresentation rep) {
  if (previewImage_) previewImage_->setPrintingRep(std::move(rep));
}
void ZEPPVPageData::setSpotColorData(std::shared_ptr<const ZEPPVSpotColorData> data) {
  if (previewImage_) previewImage_->setSpotColorData(std::move(data));
}
std::shared_ptr<const ZEPPVSpotColorData> ZEPPVPageData::spotColorData() const {
  return previewImage_ ? previewImage_->spotColorData() : nullptr;
}
void ZEPPVPageData::setSpotColorAreaDisplayMode(std::uint16_t mode) {
  if (previewImage_) previewImage_->setSpotColorAreaDisplayMode(mode);
}
void ZEPPVPageData::setPageImageMode(std::int64_t mode) {
  if (previewImage_) previewImage_->setPageImageMode(mode);
}
void ZEPPVPageData::setAdjust(bool adjust) {
  if (previewImage_) previewImage_->setAdjust(adjust);
}
void ZEPPVPageData::setAffineTransform(const Transform& transform) {
  if (previewImage_) previewImage_->setTransformToZEPPVBaseView(transform);
}

Transform ZEPPVPageData::getAffineTransform() {
  const double rate = rate_;
  // The rate is used up by one call: a rate of 2 scales this transform, and the next one is back
  // at 1. Calling this a second time for the same drawing would lose it.
  rate_ = 1.0f;
  Transform transform =
      pageIntoDrawRect(drawRect_, angle_, rate, topBottomReversal_, leftRightReversal_);
  // Mirrored and fitted to the roll, the page is shown on the printable width:
  // the margins the mirror moved to the other side come off again.
  if (leftRightReversal_ && rollFit_ == 2 && document_) {
    const PMRect margins = document_->hwMarginSize();
    if (angle_ == kQuarterClockwise) {
      transform.ty += margins.top + margins.bottom;
    } else {
      transform.tx -= margins.left + margins.right;
    }
  }
  return transform;
}

void ZEPPVPageData::drawPageWithView(platform::ui::GraphicsContext* context, const Rect& dirty,
                                     bool clip, const PageViewState* view) {
  if (!context || !previewImage_) return;
  context->save();
  // One call serves both the image and the context, because getAffineTransform resets the rate.
  const Transform transform = getAffineTransform();
  previewImage_->setTransformToZEPPVPageView(transform);
  context->concatCTM(transform);
  const Rect upright = getRotatedRect();

  bool keep = true;
  if (document_) {
    if (const ZEPPVProofImage* image = document_->imageProperty()) {
      previewImage_->setRequestImage(image);
      previewImage_->setCupsOption(document_->jobOptions());
    }
    // No answer from the document leaves keep true; an answer other than YES turns it off and
    // variable resolution on.
    if (auto answer = document_->isKeepImage()) keep = *answer == "YES";
    // A page drawn in the background is shown once it arrives.
    previewImage_->setWhenDrawn([document = document_] { document->updateView(); });
  }
  previewImage_->setIsKeepImage(keep);
  previewImage_->setVariableResolution(!keep);

  if (intersects(drawRect_, dirty)) {
    if (clip) {
      previewImage_->drawPageClipPreviewWithView(*context, upright, view);
    } else {
      previewImage_->drawPreviewWithView(*context, upright, view);
    }
  } else {
    // A page outside the dirty area is not drawn and is told to release its image instead.
    previewImage_->releaseImageWithView(*context, upright, view);
  }
  context->restore();
}

}  // namespace proofsheet
