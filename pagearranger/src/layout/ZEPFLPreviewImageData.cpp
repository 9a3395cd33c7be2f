#include "pagearranger/layout/ZEPFLPreviewImageData.h"

namespace pagearranger {

std::unique_ptr<ZEPFLPreviewImageData> ZEPFLPreviewImageData::initWithPDFRep(
    PdfRepresentation rep, std::int64_t page, std::optional<Rect> standIn) {
  auto data = std::make_unique<ZEPFLPreviewImageData>();
  if (rep && page >= 0 && page < rep->pageCount()) {
    const auto& boxes = rep->page(static_cast<int>(page));
    if (boxes.mediaBox && boxes.mediaBox->isUsable()) {
      data->paperRect_ = data->pageRect_ = *boxes.mediaBox;
    } else if (standIn) {
      data->paperRect_ = data->pageRect_ = *standIn;
    }
  }
  // Moved only now, because the checks above still read rep.
  data->pdfRep_ = std::move(rep);
  data->drawPage_ = page;
  return data;
}

std::unique_ptr<ZEPFLPreviewImageData> ZEPFLPreviewImageData::copy() const {
  auto data = std::make_unique<ZEPFLPreviewImageData>();
  data->copyPageFrom(*this);
  return data;
}

}  // namespace pagearranger
