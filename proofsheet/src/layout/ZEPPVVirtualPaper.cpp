/*
 * Works out how one page lies on one paper, and draws it there. setPageData first derives a
 * requested paper size and a transform from the expansion mode, then centres the transform and
 * limits the size, and finally stores the drawing rectangle in the page. Later steps build on the
 * results of earlier ones, so sizes, margins, modes and the page's angle have to be set
 * beforehand. A result that is not finite leaves the page without a place. Drawing uses the stored
 * rectangles in a coordinate system flipped top to bottom.
 */
#include "proofsheet/layout/ZEPPVVirtualPaper.h"

#include <algorithm>
#include <cmath>

#include "job_values.h"
#include "proofsheet/job_settings/cups_option.h"

namespace proofsheet {

using job_values::integerOf;

namespace {

bool finiteSize(const Size& size) { return std::isfinite(size.width) && std::isfinite(size.height); }

// The value raised to `low`, then lowered to `high`.
double clamped(double value, double low, double high) { return std::min(std::max(value, low), high); }

}  // namespace

// --- quantities of the job --------------------------------------------------------------

ZEPPVVirtualPaper::Margins ZEPPVVirtualPaper::hardwareMargins() const {
  if (!cupsOption_) return {};
  const PMRect& hw = cupsOption_->hwMarginSize();
  return {hw.top, hw.left, hw.bottom, hw.right};
}

ZEPPVVirtualPaper::Margins ZEPPVVirtualPaper::overhangs() const {
  // Zero unless the job is borderless, so the formulas below can add overhangs without asking.
  if (noMargin_ != 1 || !cupsOption_) return {};
  const auto point = [](double hundredths) {
    return static_cast<double>(static_cast<float>(hundredthsOfMmToPoints(hundredths)));
  };
  return {point(cupsOption_->getHamidashiryouTop()), point(cupsOption_->getHamidashiryouLeft()),
          point(cupsOption_->getHamidashiryouBtm()), point(cupsOption_->getHamidashiryouRight())};
}

double ZEPPVVirtualPaper::minHeight() const {
  return cupsOption_ ? cupsOption_->minCustomPaperHeight() : 0;
}
double ZEPPVVirtualPaper::maxHeight() const {
  return cupsOption_ ? cupsOption_->maxCustomPaperHeight() : 0;
}

Rect ZEPPVVirtualPaper::sourceRect() const {
  if (!pageData_) return {};
  return pageDataAdjust_ == 1 ? pageData_->pageRect() : pageData_->paperRect();
}

Size ZEPPVVirtualPaper::sourceObjectSize() const {
  if (!pageData_) return {};
  // Width and height change places for a quarter turn, so the calculations work with the size as
  // seen on the paper.
  return sizeTurnedBy(sourceRect().size, pageData_->angle());
}

Size ZEPPVVirtualPaper::destinationOutputSize() const {
  return sizeTurnedBy(outputPaperSize_, pageData_ ? pageData_->angle() : kUpright);
}

bool ZEPPVVirtualPaper::isBannerOfSeveral() const {
  return banner_ == 2 && objectcount_ && objectcount_->size() >= 2;
}

Rect ZEPPVVirtualPaper::contentRect() const {
  return pageData_ ? pageData_->contentRect() : Rect{};
}

// --- placing a page ----------------------------------------------------------------------

ZEPPVPageData* ZEPPVVirtualPaper::setPageData(ZEPPVPageData* record) {
  pageData_ = record;
  if (!rollPaperFlag_ && topMargin_ == 0 && bottomMargin_ == 0 && leftMargin_ == 0 &&
      rightMargin_ == 0) {
    // A borderless sheet: the paper reaches over the device margins.
    const Size grow{static_cast<double>(deviceLeftMargin_) + deviceRightMargin_,
                    static_cast<double>(deviceTopMargin_) + deviceBottomMargin_};
    // Each call adds the device margins again, so a borderless sheet should be placed once. With
    // device margins of 10 all round, 600 x 800 becomes 620 x 820.
    paperRect_.size.width += grow.width;
    paperRect_.size.height += grow.height;
    outputPaperSize_.width += grow.width;
    outputPaperSize_.height += grow.height;
  }
  calculationRequestPaperSize();
  calculationAffineTransform();
  if (!record) return nullptr;
  correctionAffineTransform();
  correctionRequestPaperSize();
  // A page of zero width or height makes the scales infinite or undefined, which on a roll would
  // spread into the positions of the pages after it.
  if (!affineTransform_.isFinite() || !finiteSize(requestDrawSize_) ||
      !finiteSize(requestPaperSize_) || sourceObjectSize().width <= 0 ||
      sourceObjectSize().height <= 0) {
    leaveUnplaced();
    return record;
  }
  if (rollPaperFlag_) {
    correctionDrawRectForRollPaper();
  } else {
    correctionDrawRectForCutPaper();
  }
  if (!isFinite(pageData_->drawRect()) || !std::isfinite(paperRect_.size.height)) leaveUnplaced();
  return record;
}

// The page keeps its record but gets an empty rectangle, and on a roll it takes up no length.
void ZEPPVVirtualPaper::leaveUnplaced() {
  if (pageData_) pageData_->setDrawRect(Rect{});
  if (rollPaperFlag_) paperRect_.size.height = 0;
}

void ZEPPVVirtualPaper::calculationRequestPaperSize() {
  // Fit to the roll width keeps this A4 value until correctionRequestPaperSize replaces it.
  requestPaperSize_ = kA4Size;
  if (!pageData_) return;
  const std::int64_t code = pageData_->angle();
  if (expansionMode_ == kBorderlessEnlargement) {
    requestPaperSize_ = sizeTurnedBy(outputPaperSize_, code);
  } else if (expansionMode_ == kActualSize) {
    requestPaperSize_ = sourceObjectSize();
  }
}

// ax and ay scale across and along the paper, xs and ys shift, and ly gives the requested length,
// which may exceed what ay draws. V is the length that is compared with the shortest roll length.
void ZEPPVVirtualPaper::calculationAffineTransform() {
  affineTransform_ = Transform{};
  requestDrawSize_ = requestDrawSizeToRate_ = requestDrawSizeToFactor_ = kA4Size;
  if (!pageData_) return;
  const std::int64_t code = pageData_->angle();
  const bool quarter = isQuarterTurn(code);
  const bool borderless = noMargin_ == 1;
  const Size source = sourceObjectSize();
  const double w = source.width, h = source.height;
  const Margins O = overhangs();
  const double minH = minHeight(), maxH = maxHeight();
  auto [T, L, B, R] = hardwareMargins();

  double ax = 1, ay = 1, ly = 1, xs = 0, ys = 0, V = 0;
  // Fit to the roll width: the length the page needs at the width's scale.
  double H = 0, N0 = 0, Ph = 0;
  if (expansionMode_ == kBorderlessEnlargement) {
    if (cupsOption_ && cupsOption_->mappingType() == "2") {
      ax = ay = ly = ZEPPVCupsOption::doubleValueFromString(cupsOption_->getScalingFactor());
    } else {
      const Size D = destinationOutputSize();
      // The larger ratio covers the output and its overhangs in both directions: 600 x 800 onto
      // itself with overhangs of 10 gives 620 / 600 = 1.033, not 820 / 800 = 1.025.
      ax = ay = ly = std::max(static_cast<float>((O.left + D.width + O.right) / w),
                              static_cast<float>((O.top + D.height + O.bottom) / h));
    }
  } else if (expansionMode_ == kFitToRollWidth) {
    const double W = rollPaperWidth_;
    const Size page = pageData_->pageRect().size;
    const double Pw = page.width;
    Ph = page.height;
    // The scale that brings the whole source between the side margins: (610 - 5 - 5) / 600 = 1.
    const double s0 = (W - L - R) / w;
    H = T + B + h * s0;
    const PMRect paper = quarter ? PMRect{-T, -L, W - T, H - L} : PMRect{-L, -T, H - L, W - T};
    const double f =
        cupsOption_ ? cupsOption_->calculateBorderlessScalingFactor(paper, PMRect{T, L, B, R}) : 1;
    // Has to follow the lines above: s0, H and f still count the hardware margins, while N0 and N1
    // of a borderless page do not.
    if (borderless) T = L = B = R = 0;
    N0 = f * s0 * (quarter ? Pw : Ph) + T + B;
    const double N1 = f * s0 * (quarter ? Ph : Pw) + L + R;
    // The source is fitted to the scaled printable page plus margins: h = 800 and N0 = 780 + 10
    // give 0.9875.
    ay = static_cast<float>(N0 / h);
    ax = static_cast<float>(N1 / w);
    ly = ay;
    V = N0;
    xs = L;
    ys = T;
    if (code == kQuarterClockwise) {
      if (!borderless && H > N0) {
        ly = H / h;
        ys = T - (H - N0) / 2;
      }
    } else if (N0 > maxH) {
      // Too long for the roll: one scale for both directions brings the length down to the
      // maximum, so h = 2000 with 1000 allowed gives 0.5 for a page with margins.
      ly = borderless ? (maxH + O.top + O.bottom) / h : maxH / h;
      ax = ay = ly;
      V = static_cast<float>(ly * w) - (L + R);
      if (centerPrint_ == 1) xs = (N1 - V) / 2;  // the narrower page centred across the roll
    } else if (H > N0 && fitMode_ == 2) {
      ly = H / h;
      ys = T + (H - N0) / 2;
    }
  }

  const bool fitting = expansionMode_ == kFitToRollWidth;
  // The length a short page is centred on the minimum roll length against.
  const double overhangsAlong = O.top + O.bottom;
  const auto shortOf = [&](bool code1) {
    if (fitMode_ == 2 && (code1 || H > N0)) return H - overhangsAlong;
    return V - overhangsAlong;
  };
  switch (code) {
    // Turning about the origin alone would put the page at negative coordinates, so the offsets
    // bring it back: (w, h) lands on (0, 0) and (0, 0) on (w * ax, h * ax).
    case kHalfTurn: affineTransform_ = {-ax, 0, 0, -ax, w * ax, h * ax}; break;
    case kQuarterAnticlockwise: affineTransform_ = {0, ax, -ax, 0, w * ax, 0}; break;
    case kQuarterClockwise: {
      double e1 = -ys;
      if (!fitting) {
        e1 = h < minH ? minH - h : 0;
      } else if (!topBottomNoBlank_) {
        // Half the missing length centres a short page: 200 against a minimum of 300 gives 50. The
        // next line overrides this where its own test finds the page short.
        if (Ph * ax < minH) e1 = (minH - Ph * ax) / 2;
        if (V > 0 && minH > shortOf(true)) e1 = (minH + overhangsAlong - V) / 2 - T;
      }
      affineTransform_ = {0, -ay, ax, 0, xs, ay * h + e1};
      break;
    }
    default: {
      affineTransform_ = {ax, 0, 0, ay, xs, ys};
      if (fitting && !topBottomNoBlank_ && V > 0 && minH > shortOf(false))
        affineTransform_.ty = (minH + overhangsAlong - V) / 2 + T;
      break;
    }
  }
  requestDrawSize_ = Size{w * ax, h * ly};
  requestDrawSizeToRate_ = requestDrawSizeToFactor_ = requestDrawSize_;
  // Fit 3 keeps two sizes, with and without the overhangs; correctionAffineTransform shifts the
  // page by half their difference.
  if (fitMode_ == 3) {
    requestDrawSizeToFactor_.width -= O.left + O.right;
    requestDrawSizeToFactor_.height -= O.top + O.bottom;
  }
}

void ZEPPVVirtualPaper::correctionAffineTransform() {
  if (expansionMode_ != kBorderlessEnlargement && fitMode_ != 3) return;
  Size difference;
  if (fitMode_ == 3) {
    difference = {requestDrawSizeToFactor_.width - requestDrawSizeToRate_.width,
                  requestDrawSizeToFactor_.height - requestDrawSizeToRate_.height};
  } else {
    const Size D = destinationOutputSize();
    // If the page is drawn 620 wide for an output of 600, the difference is -20 and the page moves
    // by -10, so the excess spreads over both sides.
    difference = {D.width - requestDrawSize_.width, D.height - requestDrawSize_.height};
  }
  affineTransform_.tx += static_cast<float>(difference.width / 2);
  affineTransform_.ty += static_cast<float>(difference.height / 2);
}

void ZEPPVVirtualPaper::correctionRequestPaperSize() {
  Size& size = requestPaperSize_;
  if (expansionMode_ == kBorderlessEnlargement) {
    size.width = clamped(size.width, minSize_.width, maxSize_.width);
    size.height = clamped(size.height, minSize_.height, maxSize_.height);
    // The clamped size is dropped here: fit 3 takes the paper's width and the drawn length with
    // overhangs.
    if (fitMode_ == 3) size = {paperRect_.size.width, requestDrawSizeToRate_.height};
  } else if (expansionMode_ == kFitToRollWidth) {
    const double height =
        fitMode_ == 3 ? requestDrawSizeToFactor_.height : requestDrawSize_.height;
    size = {paperRect_.size.width, clamped(height, minSize_.height, maxSize_.height)};
  } else if (expansionMode_ == kActualSize) {
    size.height = clamped(size.height, minSize_.height, maxSize_.height);
  }
}

// --- rectangles in paper coordinates ---------------------------------------------------

Rect ZEPPVVirtualPaper::calculationContentRect() const {
  if (!pageData_) return Rect{Point{}, requestDrawSize_};
  const Rect source = sourceRect();
  const auto content = intersection(pageData_->contentRect(), source);
  if (!content) return {};
  const Transform& t = affineTransform_;
  const Point origin = t.apply({content->origin.x - source.origin.x,
                                content->origin.y - source.origin.y});
  const Size size{t.a * content->size.width + t.c * content->size.height,
                  t.b * content->size.width + t.d * content->size.height};
  // A turn can make the transformed width or height negative; standardizing gives the same area
  // with positive sizes.
  return standardized(Rect{origin, size});
}

Rect ZEPPVVirtualPaper::drawRectFromPoint(Point point) const {
  if (!pageData_) return {};
  Rect source = sourceRect();
  // The printable rectangle's own offset is dropped, so the drawing starts from the transform's
  // offset alone.
  if (pageDataAdjust_ == 1) source.origin = Point{};
  const Transform& t = affineTransform_;
  const Point origin = t.apply(source.origin);
  const Size size{t.a * source.size.width + t.c * source.size.height,
                  t.b * source.size.width + t.d * source.size.height};
  Rect drawn = standardized(Rect{origin, size});
  drawn.origin.x += point.x;
  drawn.origin.y += point.y;
  return drawn;
}

Point ZEPPVVirtualPaper::leftTopDrawPoint() const {
  Point point{0, paperRect_.size.height};
  if (centerPrint_ == 2) {
    const double drawWidth = static_cast<float>(requestDrawSize_.width);
    // Half the free width: 100 for a drawing of 400 on a paper 600 wide at x = 0. A drawing wider
    // than that paper starts at 0.
    point.x = std::max(0.0, paperRect_.origin.x + paperRect_.size.width / 2 - drawWidth / 2);
  }
  return point;
}

void ZEPPVVirtualPaper::correctionDrawRectForCutPaper() {
  // Set first, since the lines below take the paper's size to place the page.
  if (expansionMode_ == kBorderlessEnlargement) paperRect_.size = outputPaperSize_;
  pageData_->setDrawRect(drawRectFromPoint(
      {leftTopDrawPoint().x, paperRect_.size.height - requestDrawSize_.height}));
}

// --- drawing ------------------------------------------------------------------------------

void ZEPPVVirtualPaper::drawPageDataWithView(
    platform::ui::GraphicsContext& context, const Rect& dirty,
    const std::optional<platform::ui::RGBAColour>& overhangColour, const PageViewState* view) {
  const Margins O = overhangs();
  const Rect& paper = paperRect_;
  const bool borderless = noMargin_ == 1;
  const bool tinted = borderless || fitMode_ == 3;

  context.save();
  // The paper's top becomes the origin, y downwards: the page views are
  // flipped.
  const Transform flip{1, 0, 0, -1, 0, paper.origin.y + paper.size.height};
  context.concatCTM(flip);
  if (pageData_) pageData_->setAffineTransform(flip);

  const Rect onPaper = platform::ui::makeRect(0, 0, paper.size.width, paper.size.height);
  const Rect overhang = platform::ui::makeRect(-O.left, -O.bottom,
                                               paper.size.width + O.left + O.right,
                                               paper.size.height + O.top + O.bottom);
  // The overhang stays visible for borderless and fit 3 papers, except in a banner of several
  // pages, which is clipped to the paper itself.
  context.clipToRect(tinted && !isBannerOfSeveral() ? overhang : onPaper);
  if (pageData_) {
    // The dirty area has to be flipped like the context before the page compares it with its
    // rectangle: on a paper of height 800 at 0, y = 100 with height 50 becomes 650.
    const Rect flipped = platform::ui::makeRect(
        dirty.origin.x, paper.origin.y + paper.size.height - (dirty.origin.y + dirty.size.height),
        dirty.size.width, dirty.size.height);
    pageData_->drawPageWithView(&context, flipped, !borderless, view);
  }
  if (overhangColour && tinted) {
    // Even-odd filling leaves the inner rectangle open, so the colour covers the overhang and not
    // the paper.
    platform::ui::BezierPath frame = platform::ui::BezierPath::rect(overhang);
    frame.append(platform::ui::BezierPath::rect(onPaper));
    context.fillPath({frame, platform::ui::WindingRule::EvenOdd, *overhangColour});
  }
  context.restore();
}

}  // namespace proofsheet
