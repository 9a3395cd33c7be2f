// Where the proof image puts a page: the job's scaling factor, expansion
// ratio, borderless enlargement over the document margins, a page fitted to
// a destination sheet, centring, and the white bands a printer cannot print
// on, as the print path places the page on the paper.
//
// The values come from the job's settings (proofJobOptionsOf in the layout
// library reads them from ZEPPVCupsOption); here they are plain numbers so
// that the placement can be followed by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace proofsheet {

struct ProofJobOptions {
  double scalingFactor = 1;  // S, 1 = none
  double expandRatio = 1;    // E
  // The document margins in points.
  double marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
  // The destination sheet's margins, hundredths of a millimetre.
  double destinationTop = 0, destinationBottom = 0, destinationLeft = 0, destinationRight = 0;
  bool borderless = false;
  std::int64_t rollFit = 1;  // 1 = off
  bool rollPaper = false;
  std::int64_t expandDecision = 0;
  std::int64_t scalingDecision = 0;  // 1 = fit to the available height
  std::string mappingType;           // "2": the page fitted to a destination paper size
  bool customPaper = false;
  // The document's size and margins for mapping "2", hundredths of a millimetre.
  double documentWidth = 0, documentHeight = 0;
  double documentTop = 0, documentBottom = 0, documentLeft = 0, documentRight = 0;
  // The printer's hardware margins and the cut paper's bottom margin, points.
  double hardwareTop = 0, hardwareLeft = 0, hardwareBottom = 0, hardwareRight = 0;
  double cutPaperBottom = 0;
};

// The page drawn into a rectangle R: page point p lands at
// (sx (p.x + tx), sy (p.y + ty)) in R's coordinates.
struct PagePlacement {
  double sx = 1, sy = 1, tx = 0, ty = 0;
};

// The placement of a page whose media box is (mediaWidth, mediaHeight) in
// the draw rectangle R.
PagePlacement placePageInRect(const ProofJobOptions& job, const platform::ui::Rect& R,
                              double mediaWidth, double mediaHeight);

// The bands painted white over the placed page, in page units: band point q
// lands at R.origin + q × (R.size / media size).
std::vector<platform::ui::Rect> whiteBands(const ProofJobOptions& job,
                                           const platform::ui::Rect& R, double mediaWidth,
                                           double mediaHeight);

}  // namespace proofsheet
