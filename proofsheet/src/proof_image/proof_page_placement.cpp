// The proof image's page placement: four cases (a plain page, borderless,
// an enlarged page, a page fitted to a destination sheet), the vertical
// correction of cut sheets, and the white bands.
#include "proofsheet/proof_page_placement.h"

namespace proofsheet {

namespace {

double points(double hundredthsOfMm) { return hundredthsOfMm * 72 / 2540; }

// The document margins times the expansion ratio, as the placement uses them.
struct ScaledMargins {
  double left = 0, right = 0, top = 0, bottom = 0;
};

ScaledMargins scaledMargins(const ProofJobOptions& job) {
  const double E = job.expandRatio;
  ScaledMargins m;
  if (!job.borderless && job.rollFit == 1) {
    // Printing at the page's own size: only a cut sheet's top and bottom count.
    if (!job.rollPaper) m.top = E * job.marginTop, m.bottom = E * job.marginBottom;
    return m;
  }
  m.left = E * job.marginLeft;
  m.right = E * job.marginRight;
  m.top = E * job.marginTop;
  m.bottom = E * job.marginBottom;
  return m;
}

// A page fitted to a destination sheet: the document's printable area fills
// the sheet's available height (scaling decision 1) or width, centred
// between the destination margins.
void placeOnDestinationSheet(const ProofJobOptions& job, const platform::ui::Rect& R, double Bw,
                             double Bh, PagePlacement& placed) {
  const double S = job.scalingFactor, E = job.expandRatio;
  const double Dw = points(job.documentWidth), Dh = points(job.documentHeight);
  const double ml = points(job.documentLeft), mr = points(job.documentRight);
  const double mt = points(job.documentTop), mb = points(job.documentBottom);
  const double dL = points(job.destinationLeft), dR = points(job.destinationRight);
  const double dT = points(job.destinationTop), dB = points(job.destinationBottom);
  const double PW = Dw - ml - mr, PH = Dh - mt - mb;
  double AW = 0, AH = 0, oX = 0, oY = 0;
  if (job.scalingDecision == 1) {
    AH = Bh - (dT + dB + E * (mt + mb));
    const double FW = PW * AH / PH;
    const double g = (Bw - FW - (E * (ml + mr) + dL + dR)) / 2;
    AW = Bw - (2 * g + dL + dR + E * (ml + mr));
    oX = g + dL + E * ml;
    oY = dB + E * mb;
  } else {
    AW = Bw - (dL + dR + E * (ml + mr));
    const double FH = PH * AW / PW;
    const double g = (Bh - FH - (dT + dB + E * (mt + mb))) / 2;
    AH = Bh - (2 * g + dT + dB + E * (mt + mb));
    oX = dL + E * ml;
    oY = g + dB + E * mb;
  }
  placed.tx = R.origin.x / placed.sx + ((Bw - S * AW - (dL + dR)) / 2 + dL) / S - oX;
  placed.ty = R.origin.y / placed.sy + ((Bh - S * AH - (dT + dB)) / 2 + dB) / S - oY;
}

}  // namespace

PagePlacement placePageInRect(const ProofJobOptions& job, const platform::ui::Rect& R, double Bw,
                              double Bh) {
  const double S = job.scalingFactor;
  const double Rw = R.size.width, Rh = R.size.height;
  const ScaledMargins m = scaledMargins(job);
  PagePlacement placed;
  auto& [sx, sy, tx, ty] = placed;
  // The height of the enlarged page the vertical correction centres (cases
  // 2 and 3 only).
  double correctedHeight = -1;
  if (job.borderless) {
    sx = Rw / (Bw - m.left - m.right);
    sy = Rh / (Bh - m.bottom - m.top);
    tx = R.origin.x / sx - m.left;
    ty = (R.origin.y - m.bottom * sy) / sy;
    correctedHeight = 0;
  } else if (S <= 1) {
    sx = Rw / Bw;
    sy = Rh / Bh;
    tx = R.origin.x / sx;
    ty = R.origin.y / sy;
  } else if (job.mappingType != "2") {
    // Enlarged around R's centre and cropped equally on both sides.
    sx = S * Rw / Bw;
    sy = S * Rh / Bh;
    tx = (R.origin.x - (S * Rw - Rw) / 2) / sx;
    ty = (R.origin.y - (S * Rh - Rh) / 2) / sy;
    correctedHeight = S * Rh;
  } else {
    sx = S * Rw / Bw;
    sy = S * Rh / Bh;
    placeOnDestinationSheet(job, R, Bw, Bh, placed);
  }
  if (correctedHeight >= 0 && !job.rollPaper) {
    const double tE = points(job.destinationTop), bE = points(job.destinationBottom);
    const double d = (Rh - tE - bE) / 2 - (correctedHeight - (m.bottom + m.top) * sy) / 2;
    if (d > 0) {
      ty = ty - d + m.top * sy;
    } else if (job.expandDecision == 2) {
      ty -= tE;
    }
  }
  return placed;
}

std::vector<platform::ui::Rect> whiteBands(const ProofJobOptions& job,
                                           const platform::ui::Rect& R, double Bw, double Bh) {
  using platform::ui::makeRect;
  // W and H are R's width and height taken as lengths in page units.
  const double W = R.size.width, H = R.size.height;
  const double top = job.hardwareTop, left = job.hardwareLeft, right = job.hardwareRight;
  const auto topBand = makeRect(0, Bh - top, W, top);
  const auto leftBand = makeRect(0, 0, left, H);
  const auto rightBand = makeRect(Bw - right, 0, right, H);
  const auto bottomBand = [W](double height) { return makeRect(0, 0, W, height); };

  if (job.mappingType == "2" && !job.rollPaper) {
    if (job.scalingFactor == 1) return {topBand, leftBand, bottomBand(job.cutPaperBottom), rightBand};
    std::vector<platform::ui::Rect> bands;
    if (job.customPaper) bands = {topBand, leftBand, rightBand};
    if (points(job.destinationBottom) != job.cutPaperBottom)
      bands.push_back(bottomBand(job.cutPaperBottom));
    return bands;
  }
  if (job.rollFit == 1 && job.customPaper)
    return {topBand, leftBand, rightBand,
            bottomBand(job.rollPaper ? job.hardwareBottom : job.cutPaperBottom)};
  return {};
}

}  // namespace proofsheet
