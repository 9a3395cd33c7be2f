// The print file's plan, worked out from the job's numbers alone. At the
// job's own size the page keeps its printing rectangle. In the two roll-fit
// modes the output length is worked out (the page fitted to the roll's
// printable width, kept between the roll's minimum and maximum length,
// lengthened past any regular paper size the printer would take it for),
// then the one transform that puts every page on that output.
//
// Words used below: "across" is along the roll's width, "along" down its
// length; the paper and page extents are taken that way, so a page turned
// a quarter on its paper swaps its width and height first.
#include "proofsheet/layout/print_file_plan.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace proofsheet {
namespace {

// One point in hundredths of a millimetre.
constexpr double kOnePointInHundredths = 35.27777777777778;
// More regular-size extensions than this mean a tolerance that never lets go.
constexpr int kMostExtensions = 1000;
constexpr std::int64_t kReversePortrait = 3;

double pointsToHundredths(double points) { return points * 2540 / 72; }
bool allFinite(std::initializer_list<double> values) {
  for (double value : values)
    if (!std::isfinite(value)) return false;
  return true;
}
bool isLandscapeRect(const platform::PdfRect& rect) { return rect.width() > rect.height(); }

// The job's own size: its printing rectangle, mirrored as the preview.
std::optional<PrintFilePlan> planAtJobSize(const PrintFileInput& input) {
  PrintFilePlan plan;
  plan.mode = input.mode;
  const platform::PdfRect& printing = input.printingRect;
  plan.mediaBox = printing;
  if (!printing.isUsable()) return std::nullopt;
  if (input.mirrored) {
    const bool sameOrientation = isLandscapeRect(input.paperRect) == isLandscapeRect(printing);
    plan.pageTransform =
        sameOrientation
            ? Transform{-1,
                        0,
                        0,
                        1,
                        roundedToFloat(printing.maxX()),
                        roundedToFloat(printing.minY())}
            : Transform{
                  1, 0, 0, -1, roundedToFloat(printing.minX()), roundedToFloat(printing.maxY())};
  }
  return plan;
}

// The quantities both roll-fit modes start from.
struct RollFit {
  double rollWidth = 0;
  PMRect margins{0, 0, 0, 0};
  bool quarterTurn = false;
  // The paper's and the page's extents across and along the roll.
  double paperAcross = 0, paperAlong = 0;
  double pageAcross = 0, pageAlong = 0;
  // The scale that fits the paper's width into the roll's printable width,
  // and the paper's length at that scale with the margins.
  double widthScale = 0;
  double fittedPaperLength = 0;
  double minLength = 0, maxLength = 0;
  bool reversePortrait = false;
};

std::optional<RollFit> rollFitOf(const PrintFileInput& input) {
  RollFit roll;
  roll.rollWidth = input.rollWidth;
  roll.margins = input.hardwareMargins;
  roll.quarterTurn = isQuarterTurn(input.angle);
  const platform::PdfRect& paper = input.paperRect;
  const platform::PdfRect& page = input.pageRect;
  roll.paperAcross = roll.quarterTurn ? paper.height() : paper.width();
  roll.paperAlong = roll.quarterTurn ? paper.width() : paper.height();
  roll.pageAlong = roll.quarterTurn ? page.width() : page.height();
  roll.pageAcross = roll.quarterTurn ? page.height() : page.width();
  const PMRect& m = roll.margins;
  roll.widthScale = (roll.rollWidth - m.left - m.right) / roll.paperAcross;
  roll.fittedPaperLength = m.top + roll.paperAlong * roll.widthScale + m.bottom;
  roll.minLength = input.minLength;
  roll.maxLength = input.maxLength;
  roll.reversePortrait = input.orientation == kReversePortrait;
  if (!allFinite({roll.widthScale, roll.fittedPaperLength}) || roll.widthScale <= 0 ||
      roll.pageAlong <= 0 || roll.pageAcross <= 0)
    return std::nullopt;
  return roll;
}

// Borderless fit: the page scaled past the roll's printable width by the
// overhangs; the length that gives, capped at the maximum with the scaling
// the cap leaves. Answers the length and sets the plan's settings.
double borderlessLength(const PrintFileInput& input, const RollFit& roll, PrintFilePlan& plan) {
  const PMRect& m = roll.margins;
  const double overhangAcross =
      hundredthsOfMmToPoints(input.overhangs.left + input.overhangs.right);
  const double overhangAlong = hundredthsOfMmToPoints(input.overhangs.top + input.overhangs.bottom);
  const double printableWidth = roll.rollWidth - m.left - m.right;
  double factor = (roll.rollWidth + overhangAcross) / printableWidth;
  BorderlessScaling scaling;
  scaling.destinationMargins = m;
  scaling.documentWidth = pointsToHundredths(roll.paperAcross);
  scaling.documentHeight = pointsToHundredths(roll.paperAlong);
  scaling.borderlessScalingFactor = factor;
  scaling.expandRatio = printableWidth / roll.paperAcross;
  double length =
      std::max(factor * roll.widthScale * roll.pageAlong - overhangAlong, roll.fittedPaperLength);
  if (length > roll.maxLength) {
    // The factors for the capped length: the smaller of the width's and
    // the length's.
    const double lengthLimited =
        (roll.maxLength + overhangAlong) / (roll.widthScale * roll.pageAlong);
    const bool lengthGoverns = lengthLimited < factor;
    factor = std::min(factor, lengthLimited);
    scaling.expandRatioDecision = lengthGoverns ? 1 : 2;
    scaling.scalingFactorDecision = lengthGoverns ? 2 : 1;
    scaling.borderlessScalingFactor = factor;
    scaling.expandRatio = std::min(printableWidth / roll.paperAcross,
                                   (roll.maxLength - m.top - m.bottom) / roll.paperAlong);
    length = roll.maxLength;
    plan.capped = true;
  }
  plan.jobSettings.borderless = scaling;
  return length;
}

struct FitWidthLength {
  double length = 0;
  // The page's printed length (without the margins).
  double printedPageLength = 0;
};

// Fit to the roll width: the factor that makes the document's printable
// area fill the roll's printable width, and the length that gives, capped
// at the maximum.
FitWidthLength fitWidthLength(const PrintFileInput& input, const RollFit& roll,
                              PrintFilePlan& plan) {
  const PMRect& m = roll.margins;
  const PMRect& document = input.documentMarginSettings;
  const double documentMarginsAcross =
      roll.quarterTurn ? document.top + document.bottom : document.right + document.left;
  const double paperAcrossHundredths = pointsToHundredths(roll.paperAcross);
  double factor = paperAcrossHundredths / (paperAcrossHundredths - documentMarginsAcross);
  FitWidthLength fit;
  fit.printedPageLength = factor * roll.widthScale * roll.pageAlong;
  fit.length = std::max(m.top + fit.printedPageLength + m.bottom, roll.fittedPaperLength);
  if (fit.length > roll.maxLength) {
    factor =
        std::min(factor, (roll.maxLength - m.top - m.bottom) / (roll.widthScale * roll.pageAlong));
    fit.printedPageLength = factor * roll.widthScale * roll.pageAlong;
    fit.length = std::min(
        std::max(m.top + fit.printedPageLength + m.bottom, roll.fittedPaperLength), roll.maxLength);
    plan.capped = true;
  }
  return fit;
}

// Kept between the minimum and the maximum; the plan notes whether the
// minimum raised it. Nothing when no finite positive length is left.
std::optional<double> boundedLength(const RollFit& roll, double length, PrintFilePlan& plan) {
  const double minH = roll.minLength, maxH = roll.maxLength;
  plan.raised = minH > std::min(length, maxH);
  length = std::clamp(length, std::min(minH, maxH), std::max(maxH, minH));
  if (plan.mode == PrintFileMode::fitToRollWidth && minH > length) length = minH;
  if (!allFinite({length}) || length <= 0) return std::nullopt;
  return length;
}

// Never a regular paper size: the printer would take the roll for it. The
// extension goes into the destination margin at the page's foot (its head
// in reverse portrait). Answers the length lengthened.
double lengthenedPastRegularSizes(const PrintFileInput& input, const RollFit& roll, double length,
                                  PrintFilePlan& plan) {
  PMRect destination = roll.margins;
  for (int i = 0; i < kMostExtensions && length <= roll.maxLength; ++i) {
    const auto addSize = extensionPastRegularSize(input, roll.rollWidth, length);
    if (!addSize) break;
    length += *addSize;
    plan.extension += *addSize;
    (roll.reversePortrait ? destination.top : destination.bottom) += *addSize;
  }
  if (plan.mode == PrintFileMode::fitToRollWidth || plan.extension != 0)
    plan.jobSettings.destinationMargins = destination;
  // Whole points, unless that would pass the maximum or the cap set it.
  if (!plan.capped && length != std::floor(length) && std::ceil(length) < roll.maxLength)
    length = std::ceil(length);
  return length;
}

// How the page is scaled onto the output, and the extent (with margins) it
// takes there, which the free space around it is centred against.
struct PageScale {
  double x = 0, y = 0;
  double placedExtent = 0;
  // Fit to the roll width: half the length the page leaves free.
  double halfSpareLength = 0;
};

PageScale borderlessPageScale(const RollFit& roll, const PrintFilePlan& plan) {
  const PMRect& m = roll.margins;
  PageScale scale;
  if (!plan.capped) {
    scale.x = scale.y = roundedToFloat(roll.widthScale);
    scale.placedExtent = roll.fittedPaperLength;
  } else {
    scale.x = roundedToFloat((plan.length - m.left - m.right) / roll.paperAlong);
    scale.y = roundedToFloat((plan.length - m.top - m.bottom) / roll.paperAlong);
    scale.placedExtent = m.left + roll.paperAcross * scale.x + m.right;
  }
  return scale;
}

PageScale fitWidthPageScale(const RollFit& roll, const FitWidthLength& fit,
                            const PrintFilePlan& plan) {
  const PMRect& m = roll.margins;
  const double neededLength = m.top + fit.printedPageLength + m.bottom;
  PageScale scale;
  if (plan.raised) {
    scale.x = scale.y = fit.printedPageLength / roll.pageAlong;
    scale.placedExtent = neededLength;
  } else if (plan.capped) {
    scale.x = scale.y = (roll.maxLength - m.left - m.right) / roll.pageAlong;
    scale.placedExtent = m.left + roll.pageAcross * scale.x + m.right;
  } else {
    scale.x = scale.y = (roll.rollWidth - m.left - m.right) / roll.pageAcross;
    scale.placedExtent = std::max(neededLength, roll.fittedPaperLength);
  }
  scale.halfSpareLength = (plan.length - neededLength) / 2;
  return scale;
}

// Everything the page transform's cases turn on.
struct Placement {
  PrintFileMode mode = PrintFileMode::jobSize;
  PMRect margins{0, 0, 0, 0};
  double rollWidth = 0;
  double length = 0;
  double mediaWidth = 0;
  bool mirrored = false;
  bool quarterClockwise = false;
  bool notTurnedForRoll = false;
  bool paperLandscape = false;
  bool landscapeOnPortrait = false;
  bool portraitOnLandscape = false;
  bool raised = false, capped = false;
  // The extension, its half, and the half signed towards the page's head.
  double extension = 0, halfExtension = 0, headwardHalfExtension = 0;
  // The extension where it lies below the page (none in reverse portrait).
  double extensionBelow = 0;
  // The signed scales of the matrix and the media edges a flipped axis
  // runs from.
  double xScale = 0, yScale = 0;
  double originX = 0, originY = 0;
  PageScale scale;

  Transform straight(double tx, double ty) const { return Transform{xScale, 0, 0, yScale, tx, ty}; }
  Transform turned(double tx, double ty) const { return Transform{0, yScale, xScale, 0, tx, ty}; }
};

Placement placementOf(const PrintFileInput& input, const PrintFilePlan& plan,
                      const PageScale& scale) {
  const platform::PdfRect& paper = input.paperRect;
  const bool printingLandscape = isLandscapeRect(input.printingRect);
  const bool paperPortrait = paper.height() > paper.width();
  const bool paperLandscape = paper.width() > paper.height();
  Placement p;
  p.mode = plan.mode;
  p.margins = input.hardwareMargins;
  p.rollWidth = input.rollWidth;
  p.length = plan.length;
  p.mediaWidth = plan.mediaBox.width();
  p.mirrored = input.mirrored;
  p.quarterClockwise = input.angle == kQuarterClockwise;
  p.notTurnedForRoll = input.rotateState == 1;
  p.paperLandscape = paperLandscape;
  p.landscapeOnPortrait = printingLandscape && paperPortrait;
  p.portraitOnLandscape = !printingLandscape && paperLandscape;
  p.raised = plan.raised;
  p.capped = plan.capped;
  const bool reversePortrait = input.orientation == kReversePortrait;
  p.extension = plan.extension;
  p.halfExtension = p.extension / 2;
  p.headwardHalfExtension = reversePortrait ? -p.halfExtension : p.halfExtension;
  p.extensionBelow = reversePortrait ? 0 : p.extension;
  p.scale = scale;

  // The matrix's scales: mirrored, turned a quarter clockwise, and turned
  // again where the printing rectangle lies across the paper.
  double x = p.mirrored ? -scale.x : scale.x, y = scale.y;
  if (p.quarterClockwise) {
    const double unturnedX = x;
    x = scale.y;
    y = -unturnedX;
  }
  if (p.landscapeOnPortrait) {
    if (p.mirrored) {
      x = -scale.y;
      y = p.notTurnedForRoll ? -scale.x : scale.x;
    } else {
      x = p.notTurnedForRoll ? -scale.y : scale.y;
      y = scale.x;
    }
  } else if (p.portraitOnLandscape && p.mirrored) {
    x = -x;
    y = -y;
  }
  p.xScale = x;
  p.yScale = y;
  p.originX = x > 0 ? 0 : plan.mediaBox.width();
  p.originY = y > 0 ? 0 : plan.mediaBox.height();
  return p;
}

Transform borderlessPageTransform(const Placement& p, const RollFit& roll) {
  const double T = p.margins.top, L = p.margins.left;
  const double K = p.scale.placedExtent, length = p.length, W = p.rollWidth;
  const double e = p.halfExtension, headwardE = p.headwardHalfExtension;
  const double centredAlong = (length - roll.paperAlong * roll.widthScale) / 2;
  const double ox = roundedToFloat(p.originX), oy = roundedToFloat(p.originY);
  const bool m = p.mirrored;
  if (p.landscapeOnPortrait && p.notTurnedForRoll) {
    if (m && p.raised) return p.turned(L, (length - K) / 2 + T);
    if (m && p.capped) return p.turned(ox - T, oy - L - (W - K) / 2);
    if (m) return p.turned(ox - L - (length - K) / 2 - e, oy - T);
    if (p.capped) return p.turned(ox - T, (W - K) / 2 + L);
    return p.turned(ox - T - (length - K) / 2 - e, L);
  }
  if (p.landscapeOnPortrait) {
    if (m) return p.straight(ox - L - (length - K) / 2 - (p.raised ? 0 : e), oy + T);
    if (p.raised) return p.straight((length - K) / 2 + L, T);
    return p.straight(L + e, T);
  }
  if (p.portraitOnLandscape && m) return p.straight(ox + L + (length - K) / 2, oy - T);
  if (p.quarterClockwise) {
    if (m) return p.turned(L, (length - K) / 2 + T + (p.raised ? 0 : headwardE));
    return p.turned(L, oy - T - (length - K) / 2 + headwardE);
  }
  if (m)
    return p.capped ? p.straight(ox - L - (p.mediaWidth - K) / 2, T)
                    : p.straight(ox - L, centredAlong + headwardE);
  return p.capped ? p.straight((p.mediaWidth - K) / 2 + L, T)
                  : p.straight(L, centredAlong + headwardE);
}

Transform fitWidthPageTransform(const Placement& p, const FitWidthLength& fit) {
  const double T = p.margins.top, L = p.margins.left, B = p.margins.bottom;
  const double K = p.scale.placedExtent, length = p.length, W = p.rollWidth;
  const double halfSpare = p.scale.halfSpareLength;
  const double E = p.extension, e = p.halfExtension, headwardE = p.headwardHalfExtension;
  const double ox = p.originX, oy = p.originY;
  const bool m = p.mirrored;
  const double neededLength = T + fit.printedPageLength + B;
  // The page's offset from the output's foot, straight and (less the top
  // margin) turned, where neither the minimum nor the maximum set the length.
  double footOffset = 0, turnedFootOffset = 0;
  if (!p.raised && !p.capped) {
    if (p.paperLandscape) {
      footOffset = T + halfSpare;
    } else if (K == neededLength) {
      footOffset = T + p.extensionBelow;
    } else if (E != 0) {
      footOffset = T + (K - neededLength) / 2 + p.extensionBelow;
    } else {
      footOffset = T + halfSpare;
    }
    if (K == neededLength)
      turnedFootOffset = E;
    else if (E != 0)
      turnedFootOffset = E + (K - neededLength) / 2;
    else
      turnedFootOffset = halfSpare;
  }
  if (p.landscapeOnPortrait && p.notTurnedForRoll) {
    if (m && p.raised) return p.turned(L, (length - K) / 2 + T);
    if (m && p.capped) return p.turned(ox - T, oy - L - (W - K) / 2);
    if (m) return p.turned(ox - L - turnedFootOffset, oy - T);
    if (p.capped) return p.turned(ox - T, (W - K) / 2 + L);
    return p.turned(ox - T - turnedFootOffset, L);
  }
  if (p.landscapeOnPortrait)
    return m ? p.straight(ox - L - halfSpare - e, oy + T) : p.straight(L + halfSpare - e, T);
  if (p.portraitOnLandscape)
    return m ? p.straight(ox + L + halfSpare, oy - T) : p.straight(L + halfSpare, T);
  if (p.quarterClockwise)
    return m ? p.turned(L, T + halfSpare + headwardE) : p.turned(L, oy - T - halfSpare + headwardE);
  if (p.raised)
    return m ? p.straight(ox - L, (length - K) / 2 + T) : p.straight(L, (length - K) / 2 + T);
  if (p.capped)
    return m ? p.straight(ox - L - (p.mediaWidth - K) / 2, T)
             : p.straight((p.mediaWidth - K) / 2 + L, T);
  return m ? p.straight(ox - L, footOffset) : p.straight(L, footOffset);
}

// Fit to the roll width: the page moved back inside its white rectangle
// when the document has margins of its own.
Point fitWidthContentShift(const PrintFileInput& input) {
  const PMRect& hw = input.hardwareMargins;
  const PMRect& document = input.documentMargins;
  const double dL = document.left, dR = document.right, dT = document.top, dB = document.bottom;
  if (dL > hw.left || dR > hw.right || dT > hw.top || dB > hw.bottom) {
    const double sideMargin = input.mirrorMode == 2 ? dR : dL;
    const bool portraitOnLandscape =
        !isLandscapeRect(input.printingRect) && isLandscapeRect(input.paperRect);
    return portraitOnLandscape ? Point{-dB, -dL} : Point{-sideMargin, -dB};
  }
  if (dL != 0 || dR != 0 || dT != 0 || dB != 0) return Point{-hw.left, -hw.top};
  return Point{};
}

std::optional<PrintFilePlan> planRollFit(const PrintFileInput& input) {
  const auto roll = rollFitOf(input);
  if (!roll) return std::nullopt;
  PrintFilePlan plan;
  plan.mode = input.mode;
  const bool borderless = plan.mode == PrintFileMode::borderlessFitToRollWidth;
  FitWidthLength fit;
  double unbounded = 0;
  if (borderless) {
    unbounded = borderlessLength(input, *roll, plan);
  } else {
    fit = fitWidthLength(input, *roll, plan);
    unbounded = fit.length;
  }
  const auto bounded = boundedLength(*roll, unbounded, plan);
  if (!bounded) return std::nullopt;
  plan.length = lengthenedPastRegularSizes(input, *roll, *bounded, plan);

  const platform::PdfRect& paper = input.paperRect;
  const bool square = paper.width() == paper.height();
  const bool alongTheRoll = square || isLandscapeRect(paper) == isLandscapeRect(input.printingRect);
  plan.mediaBox = alongTheRoll ? platform::geometry::makeRect(0, 0, roll->rollWidth, plan.length)
                               : platform::geometry::makeRect(0, 0, plan.length, roll->rollWidth);
  plan.fromPreviewCopy = paper.height() >= paper.width() && input.orientation != kReversePortrait;

  const PageScale scale =
      borderless ? borderlessPageScale(*roll, plan) : fitWidthPageScale(*roll, fit, plan);
  const Placement placement = placementOf(input, plan, scale);
  const Transform transform = borderless ? borderlessPageTransform(placement, *roll)
                                         : fitWidthPageTransform(placement, fit);
  if (!borderless) plan.contentShift = fitWidthContentShift(input);
  if (!transform.isFinite()) return std::nullopt;
  plan.pageTransform = transform;

  const double mediaW = plan.mediaBox.width(), mediaH = plan.mediaBox.height();
  plan.outputPaper = Size{roll->rollWidth, plan.length};
  if (roll->quarterTurn)
    plan.outputPaper =
        isLandscapeRect(input.printingRect) ? Size{mediaH, mediaW} : Size{mediaW, mediaH};
  return plan;
}

}  // namespace

PrintFileMode printFileModeOfRollFit(std::int64_t rollFit) {
  if (rollFit == 2) return PrintFileMode::fitToRollWidth;
  if (rollFit == 3) return PrintFileMode::borderlessFitToRollWidth;
  return PrintFileMode::jobSize;
}

std::optional<PrintFilePlan> planPrintFile(const PrintFileInput& input) {
  if (input.mode == PrintFileMode::jobSize) return planAtJobSize(input);
  return planRollFit(input);
}

std::optional<double> extensionPastRegularSize(const PrintFileInput& input, double width,
                                               double length) {
  const bool turned = input.rotateState == 2;
  double across = pointsToHundredths(width), along = pointsToHundredths(length);
  if (turned) std::swap(across, along);
  for (const RegularPaperSize& size : input.regularSizes) {
    if (std::fabs(size.width - across) < input.regularSizeThreshold &&
        std::fabs(size.height - along) < input.regularSizeThreshold) {
      const double difference = turned ? size.width - across : size.height - along;
      const double extension = std::max(input.safeMargin + difference, kOnePointInHundredths);
      return hundredthsOfMmToPoints(extension);
    }
  }
  return std::nullopt;
}

}  // namespace proofsheet
