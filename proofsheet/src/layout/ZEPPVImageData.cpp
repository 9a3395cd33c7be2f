/*
 * Holds what is needed to draw one page of a shared document: the page index and the rectangles of
 * its paper and printable area. Both factories start from the page's media box; the preview one
 * then substitutes the job's paper and measures the content. The destructor stops outstanding
 * background work.
 */
#include "platform/graphics/background_drawing.h"
#include "proofsheet/layout/ZEPPVImageData.h"

#include "proofsheet/proof_image.h"
#include "proofsheet/spot_colour_data.h"

namespace proofsheet {

namespace {

// The page's media box; zero for a page that does not exist or has none.
Rect mediaBoxOf(const PdfRepresentation& rep, std::int64_t page) {
  if (!rep || page < 0 || page >= rep->pageCount()) return {};
  const auto& boxes = rep->page(static_cast<int>(page));
  if (!boxes.mediaBox || !boxes.mediaBox->isUsable()) return {};
  return *boxes.mediaBox;
}

}  // namespace

ZEPPVImageData::ZEPPVImageData() = default;
ZEPPVImageData::~ZEPPVImageData() {
  cancelDrawing();
  for (auto& drawing : detecting_) drawing.second->cancel();
}

std::unique_ptr<ZEPPVImageData> ZEPPVImageData::initWithPDFRep(PdfRepresentation rep,
                                                               std::int64_t page) {
  auto data = std::make_unique<ZEPPVImageData>();
  // Read before the next line moves rep away.
  data->paperRect_ = data->pageRect_ = mediaBoxOf(rep, page);
  data->pdfRep_ = std::move(rep);
  data->drawPage_ = page;
  return data;
}

std::unique_ptr<ZEPPVImageData> ZEPPVImageData::initPreviewImageWithPDFRep(
    PdfRepresentation rep, std::int64_t page, Size size, Rect pageRect, ZEPPVCupsOption* options) {
  auto data = initWithPDFRep(std::move(rep), page);
  data->paperRect_ = Rect{Point{0, 0}, size};
  data->pageRect_ = pageRect;
  data->cupsOption_ = options;
  // Measured last, once the job's rectangles and options are in place; without a document there is
  // nothing to measure.
  if (data->pdfRep_) data->calculationContentRect();
  return data;
}

std::unique_ptr<ZEPPVImageData> ZEPPVImageData::copy() const {
  auto data = std::make_unique<ZEPPVImageData>();
  data->copyPageFrom(*this);
  data->printingRep_ = printingRep_;
  data->updateImage_ = updateImage_;
  return data;
}

void ZEPPVImageData::setSpotColorData(std::shared_ptr<const ZEPPVSpotColorData> data) {
  spotColorData_ = std::move(data);
}

void ZEPPVImageData::setRequestImage(const ZEPPVProofImage* image) {
  // A copy of its own is kept, so the caller's image may go away afterwards; null clears the
  // request.
  requestImage_ = image ? image->copy() : nullptr;
}

}  // namespace proofsheet
