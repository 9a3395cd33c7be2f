// ZEPPVPDFConverter: a copy of a PDF with every page turned by a quarter to
// the left (mode 1), a quarter to the right (mode 2) or by half a turn
// (mode 3), for the preview of landscape, reverse landscape and reverse
// portrait jobs. Pages are placed whole, as vector forms, never rasterised.
//
// The answer of createRotateDateWithMode is the output buffer; it is filled
// when the output is finished, which releaseToConverter does. Read it after
// that call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/pdf_document.h"
#include "platform/graphics/pdf_writer.h"

namespace proofsheet {

class ZEPPVPDFConverter {
 public:
  using Buffer = std::shared_ptr<std::vector<std::uint8_t>>;

  enum Mode : int { kLeft = 1, kRight = 2, kReverse = 3 };

  // init: no source, nothing opened.
  ZEPPVPDFConverter() = default;
  // The file's contents as the source; no converter when there is no path
  // or the file cannot be read.
  static std::unique_ptr<ZEPPVPDFConverter> initWithURL(const std::filesystem::path& path);
  // A copy of the bytes as the source; no converter without bytes.
  static std::unique_ptr<ZEPPVPDFConverter> initWithData(const std::vector<std::uint8_t>* data);

  // The source document, opened on first use; nothing when it cannot be.
  platform::PdfDocument* currentPDFRef();
  // The output, created on first use into a new empty output buffer.
  platform::PdfWriter* destinationContext();

  Buffer createLeftRotateData() { return createRotateDateWithMode(kLeft); }
  Buffer createRightRotateData() { return createRotateDateWithMode(kRight); }
  Buffer createReverseRotateData() { return createRotateDateWithMode(kReverse); }
  // The turned copy: every page of the source drawn onto an output page of
  // madiaBoxWithMode's box. Answers the output buffer (see above).
  Buffer createRotateDateWithMode(int mode);
  // Finishes the output into its buffer and forgets the source document and
  // the output.
  void releaseToConverter();

  // Modes 1 and 2: the box with width and height exchanged, origin kept;
  // other modes the box unchanged.
  static platform::PdfRect madiaBoxWithMode(int mode, const platform::PdfRect& box);
  // The turn for an output box of size (w, h): mode 1 (0, 1, -1, 0, w, 0),
  // mode 2 (0, -1, 1, 0, 0, h), mode 3 (-1, 0, 0, -1, w, h), other modes the
  // identity. It uses the box's size only.
  static platform::AffineTransform affineTransformWithMode(int mode, const platform::PdfRect& box);
  // Where a source page boxed by sourceBox is drawn: its box moved to (0, 0),
  // turned by affineTransformWithMode, then moved to the output box's
  // origin, so the source box fills the output box also when it does not
  // start at (0, 0).
  static platform::AffineTransform placementWithMode(int mode, const platform::PdfRect& sourceBox);

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> pdfData_;
  std::optional<platform::PdfDocument> pdfRef_;
  Buffer dstData_;
  std::unique_ptr<platform::PdfWriter> pdfContext_;
};

}  // namespace proofsheet
