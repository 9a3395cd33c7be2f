// Scans the content streams of a document's pages for the XObjects they
// draw (each "Do" operator) and what their colour spaces say.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace platform {

class PdfDocument;

struct PdfDrawnObject {
  // The operand of "Do" (without the slash).
  std::string name;
  // Whether the page's resources hold an XObject of that name.
  bool found = false;
  // Whether that XObject is a stream whose dictionary has a ColorSpace array.
  bool hasColourSpaceArray = false;
  // The names of that array (ICCBased, Separation, DeviceN, Indexed, ...),
  // in order, without the slash.
  std::vector<std::string> colourSpaceNames;
  // For [/ICCBased stream]: the stream's decoded bytes.
  std::optional<std::vector<std::uint8_t>> iccProfile;
  // For [/Separation /Name ...]: the colourant's name.
  std::optional<std::string> separationName;
};

struct PdfPageScan {
  std::vector<PdfDrawnObject> drawnObjects;
};

class PdfScanner {
 public:
  // Every page, first to last. A content stream that cannot be read or
  // parsed, or a page beyond the document's limits (GraphicsLimits), ends
  // the whole scan with a failure (nothing of it is answered).
  static Result<std::vector<PdfPageScan>> scan(const PdfDocument& document);
};

}  // namespace platform
