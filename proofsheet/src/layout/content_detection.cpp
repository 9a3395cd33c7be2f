// The content (ink) rectangle of a page: the page is drawn as the printer
// places it on its paper into a grey bitmap of one pixel per millimetre,
// and the bitmap's non-white pixels give the rectangle. The layout trims
// blank space above and below the content with it. In a window the bitmap
// is drawn in the background: a page that takes long to draw never holds
// up the main thread, and the layout is made again when it arrives.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "job_values.h"
#include "platform/graphics/background_drawing.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/layout/ZEPPVImageData.h"

namespace proofsheet {

namespace {

using job_values::integerOf;

// One pixel per millimetre.
constexpr double kMillimetresPerPoint = 25.4 / 72;

bool usable(double value) { return std::isfinite(value) && value != 0; }

// The page drawn into a rectangle R as the printer places it: p maps to
// (sx (p.x + tx), sy (p.y + ty)).
struct PrinterPlacement {
  double sx = 1, sy = 1, tx = 0, ty = 0;
  Transform transform() const { return {sx, 0, 0, sy, sx * tx, sy * ty}; }
};

// The scale and translation of a page with media box (Pw, Ph) in R, from
// the job's scaling, expansion and margins.
std::optional<PrinterPlacement> printerPlacement(const ZEPPVCupsOption& job, const Rect& R,
                                                 double Pw, double Ph) {
  const double SF = ZEPPVCupsOption::doubleValueFromString(job.getScalingFactor());
  const double ER = job.getExpandRatio();
  const double dT = job.getDocumentMgnTop(), dB = job.getDocumentMgnBtm();
  const double dL = job.getDocumentMgnLeft(), dR = job.getDocumentMgnRight();
  const bool roll = job.checkRollPaper();
  const double sT = roll ? 0 : hundredthsOfMmToPoints(job.getDocumentDstMgnTop());
  const double sB = roll ? 0 : hundredthsOfMmToPoints(job.getDocumentDstMgnBtm());
  const double sL = hundredthsOfMmToPoints(job.getDocumentDstMgnLeft());
  const double sR = hundredthsOfMmToPoints(job.getDocumentDstMgnRight());
  const bool borderless = integerOf(job.getNoMarginPrint()) == 1;
  const std::int64_t rollFit = integerOf(job.getRollFit());

  // The margin pairs G (left, bottom) and M (right, top).
  double Gx = 0, Gy = 0, Mx = 0, My = 0;
  if (borderless) {
    Gx = dL * ER, Gy = dB * ER, Mx = dR * ER, My = dT * ER;
  } else if (!roll) {
    Gy = dB * ER, My = dT * ER;
  }

  PrinterPlacement placed;
  auto& [sx, sy, tx, ty] = placed;
  std::optional<double> correctionO;
  if (borderless) {
    sx = R.width() / (Pw - Gx - Mx);
    sy = R.height() / (Ph - Gy - My);
    tx = (R.minX() - Gx * sx) / sx;
    ty = (R.minY() - Gy * sy) / sy;
    correctionO = 0;
  } else if (SF > 1 && job.mappingType() == "2") {
    sx = SF * R.width() / Pw;
    sy = SF * R.height() / Ph;
    const double dw = hundredthsOfMmToPoints(job.getDocumentWidth() - job.documentMgnLeft() -
                                         job.documentMgnRight());
    const double dh = hundredthsOfMmToPoints(job.getDocumentHeight() - job.documentMgnTop() -
                                         job.documentMgnBtm());
    const double eL = hundredthsOfMmToPoints(job.documentMgnLeft()) * ER;
    const double eR = hundredthsOfMmToPoints(job.documentMgnRight()) * ER;
    const double eT = hundredthsOfMmToPoints(job.documentMgnTop()) * ER;
    const double eB = hundredthsOfMmToPoints(job.documentMgnBtm()) * ER;
    double V = 0, Hw = 0, X0 = 0, Y0 = 0;
    if (job.getScalingFactorDesition() == 1) {  // the height governs
      V = Ph - (sT + eT + sB + eB);
      Hw = dw * V / dh;
      X0 = (Pw - Hw - (eL + eR + sL + sR)) / 2 + sL + eL;
      Y0 = sB + eB;
    } else {  // the width governs
      Hw = Pw - (sL + eL + sR + eR);
      V = dh * Hw / dw;
      X0 = sL + eL;
      Y0 = (Ph - V - (eT + eB + sT + sB)) / 2 + sB + eB;
    }
    tx = R.minX() / sx + ((Pw - Hw * SF - sL - sR) / 2 + sL) / SF - X0;
    ty = R.minY() / sy + ((Ph - V * SF - sB - sT) / 2 + sB) / SF - Y0;
  } else if (SF > 1) {
    // The enlarged page centred on R, cropped equally on both sides.
    sx = SF * R.width() / Pw;
    sy = SF * R.height() / Ph;
    tx = (R.minX() - (SF * R.width() - R.width()) / 2) / sx;
    ty = (R.minY() - (SF * R.height() - R.height()) / 2) / sy;
    correctionO = SF * R.height();
  } else {
    sx = R.width() / Pw;
    sy = R.height() / Ph;
    if (rollFit == 1) tx = R.minX() / sx, ty = R.minY() / sy;
  }
  if (correctionO && !roll) {
    const double d = (R.height() - (sB + sT)) / 2 - (*correctionO - (Gy + My) * sy) / 2;
    if (d > 0) {
      ty = ty - d + My * sy;
    } else if (job.getExpandRatioDesition() == 2) {
      ty -= sT;
    }
  }
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(tx) || !std::isfinite(ty) ||
      sx == 0 || sy == 0)
    return std::nullopt;
  return placed;
}

// The bands a cut sheet cannot print on, white over the page, in the
// coordinates of the page placed in R at media size (Pw, Ph).
std::vector<Rect> unprintableBands(const ZEPPVCupsOption& job, const Rect& R, double Pw,
                                   double Ph) {
  if (job.mappingType() != "2" || job.checkRollPaper()) return {};
  const double SF = ZEPPVCupsOption::doubleValueFromString(job.getScalingFactor());
  const PMRect hw = job.hwMarginSize();
  const double cB = job.cutPaperMargins().bottom;
  const double sB = hundredthsOfMmToPoints(job.getDocumentDstMgnBtm());
  using platform::ui::makeRect;
  const Rect top = makeRect(0, Ph - hw.top, R.width(), hw.top);
  const Rect left = makeRect(0, 0, hw.left, R.height());
  const Rect bottom = makeRect(0, 0, R.width(), cB);
  const Rect right = makeRect(Pw - hw.right, 0, hw.right, R.height());
  if (SF == 1) return {top, left, bottom, right};
  std::vector<Rect> bands;
  if (job.isCustom()) bands.insert(bands.end(), {top, left, right});
  if (cB != sB) bands.push_back(bottom);
  return bands;
}

bool sameRequest(const platform::RenderRequest& a, const platform::RenderRequest& b) {
  return a.width == b.width && a.height == b.height && a.format == b.format &&
         a.antialias == b.antialias && a.textAntialias == b.textAntialias &&
         a.transform == b.transform && a.clip == b.clip;
}

// The bitmaps kept per page: a layout asks for a few sizes at a time.
constexpr std::size_t kDetectionBitmapsKept = 8;

void paintWhite(platform::Bitmap& bitmap, const Rect& pixels) {
  const int width = bitmap.width(), height = bitmap.height();
  const int x0 = std::max(0, static_cast<int>(std::floor(pixels.minX())));
  const int x1 = std::min(width, static_cast<int>(std::ceil(pixels.maxX())));
  const int y0 = std::max(0, static_cast<int>(std::floor(pixels.minY())));
  const int y1 = std::min(height, static_cast<int>(std::ceil(pixels.maxY())));
  for (int y = y0; y < y1; ++y) {
    auto row = bitmap.mutablePixels().mutableRow(height - 1 - y);  // rows top first
    for (int x = x0; x < x1; ++x) row[static_cast<std::size_t>(x)] = 255;
  }
}

}  // namespace

Rect ZEPPVImageData::calculationContentRect() {
  contentRect_ = calculationContentRectWithSize(paperRect_.size, Transform{});
  return contentRect_;
}

Rect ZEPPVImageData::calculationContentRectWithSize(Size size, const Transform& transform) {
  fitToSize_ = size;
  const double widthMm = size.width * kMillimetresPerPoint;
  const double heightMm = size.height * kMillimetresPerPoint;
  if (!std::isfinite(widthMm) || !std::isfinite(heightMm) || widthMm > 1e6 || heightMm > 1e6)
    return {};
  const int n = static_cast<int>(std::lround(widthMm));
  const int m = static_cast<int>(std::lround(heightMm));
  const bool borderless = cupsOption_ && integerOf(cupsOption_->getNoMarginPrint()) == 1;
  // A height rounded up gained a row at the top that holds no page.
  const int C = !borderless && m > static_cast<int>(std::trunc(heightMm)) ? 1 : 0;
  detectionPending_ = false;
  const auto bitmap = createGrayImageForContentRect(n, m, transform);
  // Not drawn yet: the whole paper, until it is.
  if (!bitmap && detectionPending_) return platform::ui::makeRect(0, 0, size.width, size.height);
  if (!bitmap) return {};

  // Each row's first and last ink pixel; a row without ink is passed over
  // by comparing it whole with a white one.
  int x0 = n, x1 = -1, y0 = m, y1 = -1;
  const std::vector<std::uint8_t> white(static_cast<std::size_t>(n), 255);
  const auto isInk = [](std::uint8_t pixel) { return pixel != 255; };
  for (int row = 0; row < m; ++row) {
    const auto pixels = bitmap->pixels().row(row).first(static_cast<std::size_t>(n));
    if (std::memcmp(pixels.data(), white.data(), white.size()) == 0) continue;
    const auto first = std::find_if(pixels.begin(), pixels.end(), isInk);
    const auto last = std::find_if(pixels.rbegin(), pixels.rend(), isInk);
    x0 = std::min(x0, static_cast<int>(first - pixels.begin()));
    x1 = std::max(x1, static_cast<int>(pixels.rend() - last) - 1);
    y0 = std::min(y0, row), y1 = std::max(y1, row);
  }
  if (x1 <= x0) return {};
  const double k = 72 / 25.4;
  const int topCorrection = y0 - C == 3 ? 0 : C;
  const double topGap = roundedToFloat((y0 - topCorrection) * k);
  const double bottomGap = roundedToFloat((m - 1 - y1) * k);
  const double left = roundedToFloat(x0 * k);
  const double rightGap = roundedToFloat((n - 1 - x1) * k);
  return platform::ui::makeRect(left, bottomGap, size.width - left - rightGap,
                                size.height - topGap - bottomGap);
}

std::optional<platform::Bitmap> ZEPPVImageData::createGrayImageForContentRect(
    int columns, int rows, const Transform& transform) const {
  if (static_cast<double>(columns) * rows < 1 || !pdfRep_) return std::nullopt;
  if (drawPage_ < 0 || drawPage_ >= pdfRep_->pageCount()) return std::nullopt;
  const auto& boxes = pdfRep_->page(static_cast<int>(drawPage_));
  if (!boxes.mediaBox || !boxes.mediaBox->isUsable()) return std::nullopt;
  const double Pw = boxes.mediaBox->width(), Ph = boxes.mediaBox->height();
  const Rect R = paperRect_;

  // The paper's placement in the bitmap's paper, and the clip (paper
  // coordinates) when the job prints at its own size.
  Transform placement = transform;
  std::optional<Rect> clip;
  PrinterPlacement printer;
  if (cupsOption_) {
    const ZEPPVCupsOption& job = *cupsOption_;
    const bool borderless = integerOf(job.getNoMarginPrint()) == 1;
    if (integerOf(job.getRollFit()) == 1) {
      if (borderless && job.getRotate() == 1 && adjust_) placement.ty = 0;
      const double minH = job.minCustomPaperHeight();
      const double width = minH > R.width()
                               ? minH - (job.getDocumentMgnLeft() + job.getDocumentMgnRight())
                               : pageRect_.width();
      clip = Rect{pageRect_.origin, Size{width, pageRect_.height()}};
    } else {
      PMRect hw = job.hwMarginSize();
      if (borderless) hw = PMRect{0, 0, 0, 0};
      double E = job.getDocumentMgnLeft(), F = job.getDocumentMgnRight();
      if (integerOf(job.mirrorMode()) == 2) std::swap(E, F);
      const double Dt = job.getDocumentMgnTop(), Db = job.getDocumentMgnBtm();
      const double Wf = fitToSize_.width, Hf = fitToSize_.height;
      if (job.getRotate() == 2) {
        const double k = (Wf - hw.left - hw.right) / pageRect_.height();
        placement = {0, -k, k, 0, hw.bottom - Db * k, (Hf + k * R.width()) / 2 - (F - E) * k / 2};
      } else {
        double k = (Wf - hw.left - hw.right) / pageRect_.width();
        const double maxH = job.maxCustomPaperHeight();
        if (k * R.height() > maxH) k = (maxH - hw.top - hw.bottom) / pageRect_.height();
        const double length = k * R.height();
        placement = {k, 0, 0, k, hw.left - E * k, (Hf - length) / 2 + (Dt - Db) * k / 2};
      }
      if (integerOf(job.mirrorMedia()) == 2)
        placement = Transform{-1, 0, 0, 1, R.width(), 0}.then(placement);
    }
    auto placed = printerPlacement(job, R, Pw, Ph);
    if (!placed) return std::nullopt;
    printer = *placed;
  } else {
    if (!usable(Pw) || !usable(Ph)) return std::nullopt;
    printer = {R.width() / Pw, R.height() / Ph, 0, 0};
  }

  const Transform toPixels =
      placement.then(Transform::scale(kMillimetresPerPoint, kMillimetresPerPoint));
  platform::RenderRequest request;
  request.width = columns;
  request.height = rows;
  request.format = platform::PixelFormat::Gray8;
  // At one pixel per millimetre a line of text is a few pixels high:
  // smoothing its glyphs would take as long as drawing the rest of the page
  // twice over, and the pixels their outlines cover mark the ink's extent.
  request.textAntialias = false;
  request.transform = printer.transform().then(toPixels);
  if (clip) {
    // The clip in the page's own coordinates.
    request.clip = platform::geometry::makeRect(
        clip->minX() / printer.sx - printer.tx, clip->minY() / printer.sy - printer.ty,
        clip->width() / printer.sx, clip->height() / printer.sy);
  }
  auto bitmap = detectionBitmap(request);
  if (!bitmap) return std::nullopt;

  if (cupsOption_) {
    // Page-to-R coordinates: q maps to (R.width / Pw) q + R's origin.
    const Transform bandsToPixels =
        Transform{R.width() / Pw, 0, 0, R.height() / Ph, R.minX(), R.minY()}.then(toPixels);
    for (const Rect& band : unprintableBands(*cupsOption_, R, Pw, Ph))
      paintWhite(*bitmap, mappedBounds(bandsToPixels, band));
  }
  return bitmap;
}

std::optional<platform::Bitmap> ZEPPVImageData::detectionBitmap(
    const platform::RenderRequest& request) const {
  for (const DetectionBitmap& known : detected_)
    if (sameRequest(known.request, request)) return known.bitmap;
  const int page = static_cast<int>(drawPage_);
  if (!platform::BackgroundDrawing::enabled()) {
    auto bitmap = pdfRep_->render(page, request);
    if (!bitmap) return std::nullopt;
    return std::move(bitmap).value();
  }
  detectionPending_ = true;
  for (const auto& drawing : detecting_)
    if (sameRequest(drawing.first, request)) return std::nullopt;
  auto ticket = platform::BackgroundDrawing::start<DetectionBitmap>(
      [request, page, document = pdfRep_](const platform::DrawingTicket& drawing) {
        DetectionBitmap drawn{request, std::nullopt};
        drawn.request.cancelled = [&drawing] { return drawing.cancelled(); };
        if (auto own = platform::BackgroundDrawing::documentForDrawing(document, true)) {
          if (auto bitmap = own->render(page, drawn.request)) drawn.bitmap = std::move(bitmap).value();
        }
        drawn.request.cancelled = nullptr;
        return drawn;
      },
      [self = const_cast<ZEPPVImageData*>(this),
       alive = std::weak_ptr<const bool>(alive_)](DetectionBitmap drawn) {
        if (!alive.expired()) self->detectionDrawn(std::move(drawn));
      });
  detecting_.emplace_back(request, std::move(ticket));
  return std::nullopt;
}

void ZEPPVImageData::detectionDrawn(DetectionBitmap drawn) {
  std::erase_if(detecting_, [&](const auto& drawing) {
    return sameRequest(drawing.first, drawn.request);
  });
  if (detected_.size() >= kDetectionBitmapsKept) detected_.erase(detected_.begin());
  detected_.push_back(std::move(drawn));
  // The stored rectangle was the whole paper while the bitmap was drawn.
  contentRect_ = calculationContentRectWithSize(paperRect_.size, Transform{});
  if (whenContentDetected_) whenContentDetected_();
}

}  // namespace proofsheet
