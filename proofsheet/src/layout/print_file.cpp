// The print file: one PDF page for each page of the spooled job, drawn from
// the job's own pages as form XObjects (never rasterised) with the scale,
// mirror and placement the preview shows. In the two roll-fit modes the
// output length is worked out here (the page fitted to the roll's printable
// width, kept between the roll's minimum and maximum length, lengthened
// past any regular paper size the printer would take it for) and written
// into the job's settings with the scaling the printer needs.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "job_values.h"
#include "printercore/paper.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/layout/ZEPPVPageData.h"

namespace proofsheet {

using job_values::integerOf;

namespace {

// One point in hundredths of a millimetre.
constexpr double kOnePointInHundredths = 35.27777777777778;
// More regular-size extensions than this mean a tolerance that never lets go.
constexpr int kMostExtensions = 1000;

double toHundredths(double points) { return points * 2540 / 72; }
double f32(double value) { return static_cast<float>(value); }
bool finite(std::initializer_list<double> values) {
  for (double value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

bool isLandscape(const platform::PdfRect& rect) { return rect.width > rect.height; }

// The job's regular paper sizes (the PageSize choices a printer knows),
// as paper IDs.
std::vector<std::int16_t> regularPaperIDs(const ZEPPVCupsOption& job) {
  std::vector<std::int16_t> ids;
  if (!job.choicesPaperNames()) return ids;
  for (const std::string& name : *job.choicesPaperNames()) {
    const std::string_view n = name;
    if (n.starts_with("DMSIZE_MINUS") || n.ends_with("FullBreed") || n.ends_with("FullBleed") ||
        n.ends_with("Sheet") || n.ends_with("OVERSIZE"))
      continue;
    QKPaper paper{};
    if (QKPaperFindWithPaperName(name.c_str(), &paper, false) != 0) continue;
    ids.push_back(static_cast<std::int16_t>(paper.ID));
  }
  return ids;
}

}  // namespace

bool ZEPPVPageData::isTheSameSizeWithSupportedRegularSize(const ZEPPVCupsOption& job, double width,
                                                          double length, double* addSize) const {
  double across = toHundredths(width), along = toHundredths(length);
  if (rotateFlag_) std::swap(across, along);
  const double threshold = job.thresholdMargin();
  const std::int16_t oversize =
      job.hwMarginSize().bottom == 8.5 ? kQKMarginOversize3mm : kQKMarginOversize5mm;
  for (const std::int16_t id : regularPaperIDs(job)) {
    for (const std::int16_t kind : {kQKMarginStandard, oversize}) {
      QKPaperSize size{};
      if (QKPaperGetPaperSizeAndMargin(id, &size, kind) != 0) continue;
      const double w = static_cast<double>(size.width), h = static_cast<double>(size.height);
      if (std::fabs(w - across) < threshold && std::fabs(h - along) < threshold) {
        const double difference = rotateFlag_ ? w - across : h - along;
        const double extension = std::max(job.safeMargin() + difference, kOnePointInHundredths);
        *addSize = hundredthsOfMmToPoints(extension);
        return true;
      }
    }
  }
  return false;
}

std::optional<PrintFilePlan> ZEPPVPageData::planPrintFile(ZEPPVCupsOption& job) {
  PrintFilePlan plan;
  plan.mode = rollFit_;
  if (centerPrint_ == 2) drawRect_.origin = Point{};
  rotateFlag_ = job.getRotateState() == 2;
  if (previewImage_) previewImage_->setNoMargin(noMargin_);

  const platform::PdfRect& printing = job.printingRect();
  const platform::PdfRect& paper = job.documentPaperRect();
  const platform::PdfRect& page = job.documentPageRect();
  if (plan.mode != 2 && plan.mode != 3) {
    // The job's own size: its printing rectangle, mirrored as the preview.
    plan.mediaBox = printing;
    if (!printing.isUsable()) return std::nullopt;
    if (leftRightReversal_) {
      const bool sameOrientation = isLandscape(paper) == isLandscape(printing);
      plan.pageTransform = sameOrientation
                               ? Transform{-1, 0, 0, 1, f32(printing.maxX()), f32(printing.y)}
                               : Transform{1, 0, 0, -1, f32(printing.x), f32(printing.maxY())};
    }
    return plan;
  }

  const bool quarter = isQuarterTurn(angle_);
  const double W = rollPaperWidth_;
  const PMRect hw = job.hwMarginSize();
  const double T = hw.top, L = hw.left, B = hw.bottom, R = hw.right;
  const double maxH = job.maxCustomPaperHeight(), minH = job.minCustomPaperHeight();
  const double A = quarter ? paper.height : paper.width;
  const double Lp = quarter ? paper.width : paper.height;
  const double PL = quarter ? page.width : page.height;
  const double Pa = quarter ? page.height : page.width;
  const double s = (W - L - R) / A;
  const double H = T + Lp * s + B;
  if (!finite({s, H}) || s <= 0 || PL <= 0 || Pa <= 0) return std::nullopt;
  const bool reverse = job.orientation() == 3;

  double length = 0, P = 0;
  if (plan.mode == 3) {
    const double overhangAcross = hundredthsOfMmToPoints(job.getHamidashiryouLeft() +
                                                         job.getHamidashiryouRight());
    const double overhangAlong = hundredthsOfMmToPoints(job.getHamidashiryouTop() +
                                                        job.getHamidashiryouBtm());
    const double Wp = W - L - R;
    double f = (W + overhangAcross) / Wp;
    job.setDocumentMgn();
    job.setDstSheetMgn(hw);
    job.setDocumentWidth(toHundredths(A));
    job.setDocumentHeight(toHundredths(Lp));
    job.setExpandRatioDesition(2);
    job.setScalingFactorDesition(2);
    job.setCupsBorderlessScalingFactor(f);
    job.setExpandRatio(Wp / A);
    if (!job.getExpansionType()) job.setExpansionType(3);
    length = std::max(f * s * PL - overhangAlong, H);
    if (length > maxH) {
      // The factors for the capped length: the smaller of the width's and
      // the length's.
      const double lengthLimited = (maxH + overhangAlong) / (s * PL);
      const bool lengthGoverns = lengthLimited < f;
      f = std::min(f, lengthLimited);
      job.setExpandRatioDesition(lengthGoverns ? 1 : 2);
      job.setScalingFactorDesition(lengthGoverns ? 2 : 1);
      job.setCupsBorderlessScalingFactor(f);
      job.setExpandRatio(std::min(Wp / A, (maxH - T - B) / Lp));
      length = maxH;
      plan.capped = true;
    }
  } else {
    // The factor that makes the document's printable area fill the roll's
    // printable width.
    const double m = quarter ? job.documentMgnTop() + job.documentMgnBtm()
                             : job.documentMgnRight() + job.documentMgnLeft();
    double f = toHundredths(A) / (toHundredths(A) - m);
    P = f * s * PL;
    length = std::max(T + P + B, H);
    if (length > maxH) {
      f = std::min(f, (maxH - T - B) / (s * PL));
      P = f * s * PL;
      length = std::min(std::max(T + P + B, H), maxH);
      plan.capped = true;
    }
  }
  const double lengthCapped = std::min(length, maxH);
  plan.raised = minH > lengthCapped;
  length = std::clamp(length, std::min(minH, maxH), std::max(maxH, minH));
  if (plan.mode == 2 && minH > length) length = minH;
  if (!finite({length}) || length <= 0) return std::nullopt;

  // Never a regular paper size: the printer would take the roll for it.
  PMRect destination = hw;
  double addSize = 0;
  for (int i = 0; i < kMostExtensions && length <= maxH &&
                  isTheSameSizeWithSupportedRegularSize(job, W, length, &addSize);
       ++i) {
    length += addSize;
    plan.extension += addSize;
    (reverse ? destination.top : destination.bottom) += addSize;
  }
  if (plan.mode == 2 || plan.extension != 0) {
    job.setDstSheetMgn(destination);
    job.setDstSheetOriginalPaperID(256);
  }
  if (!plan.capped && length != std::floor(length) && std::ceil(length) < maxH)
    length = std::ceil(length);
  plan.length = length;

  const bool square = paper.width == paper.height;
  const bool along = square || isLandscape(paper) == isLandscape(printing);
  plan.mediaBox = along ? platform::PdfRect{0, 0, W, length} : platform::PdfRect{0, 0, length, W};
  plan.fromPreviewCopy = paper.height >= paper.width && job.orientation() != 3;

  // --- the page transform, the same for every page -------------------------------------
  const double Lout = length, mediaW = plan.mediaBox.width, mediaH = plan.mediaBox.height;
  const double E = plan.extension, e = E / 2;
  const double signedE = reverse ? -e : e;
  const double unlessReverseE = reverse ? 0 : E;
  const bool m = leftRightReversal_;
  const bool rs1 = job.getRotateState() == 1;
  const bool prLand = isLandscape(printing);
  const bool paperPortrait = paper.height > paper.width;
  const bool paperLand = paper.width > paper.height;
  const bool capped = plan.capped, raised = plan.raised;

  double sx = 0, sy = 0, K = 0, hs = 0;
  if (plan.mode == 3) {
    if (!capped) {
      sx = sy = f32(s);
      K = H;
    } else {
      sx = f32((Lout - L - R) / Lp);
      sy = f32((Lout - T - B) / Lp);
      K = L + A * sx + R;
    }
  } else {
    const double needed = T + P + B;
    if (raised) {
      sx = sy = P / PL;
      K = needed;
    } else if (capped) {
      sx = sy = (maxH - L - R) / PL;
      K = L + Pa * sx + R;
    } else {
      sx = sy = (W - L - R) / Pa;
      K = std::max(needed, H);
    }
    hs = (Lout - needed) / 2;
  }
  double X = m ? -sx : sx, Y = sy;
  if (angle_ == kQuarterClockwise) {
    const double x = X;
    X = sy;
    Y = -x;
  }
  if (prLand && paperPortrait) {
    if (m) {
      X = -sy;
      Y = rs1 ? -sx : sx;
    } else {
      X = rs1 ? -sy : sy;
      Y = sx;
    }
  } else if (!prLand && paperLand && m) {
    X = -X;
    Y = -Y;
  }
  const double ox = X > 0 ? 0 : mediaW;
  const double oy = Y > 0 ? 0 : mediaH;
  const auto straight = [&](double tx, double ty) { return Transform{X, 0, 0, Y, tx, ty}; };
  const auto turned = [&](double tx, double ty) { return Transform{0, Y, X, 0, tx, ty}; };
  const bool landOnPortrait = prLand && paperPortrait;
  const bool portraitOnLand = !prLand && paperLand;
  Transform t;
  if (plan.mode == 3) {
    const double c0 = (Lout - Lp * s) / 2;
    const double oxf = f32(ox), oyf = f32(oy);
    if (landOnPortrait && rs1) {
      if (m && raised) t = turned(L, (Lout - K) / 2 + T);
      else if (m && capped) t = turned(oxf - T, oyf - L - (W - K) / 2);
      else if (m) t = turned(oxf - L - (Lout - K) / 2 - e, oyf - T);
      else if (capped) t = turned(oxf - T, (W - K) / 2 + L);
      else t = turned(oxf - T - (Lout - K) / 2 - e, L);
    } else if (landOnPortrait) {
      if (m) t = straight(oxf - L - (Lout - K) / 2 - (raised ? 0 : e), oyf + T);
      else if (raised) t = straight((Lout - K) / 2 + L, T);
      else t = straight(L + e, T);
    } else if (portraitOnLand && m) {
      t = straight(oxf + L + (Lout - K) / 2, oyf - T);
    } else if (angle_ == kQuarterClockwise) {
      if (m) t = turned(L, (Lout - K) / 2 + T + (raised ? 0 : signedE));
      else t = turned(L, oyf - T - (Lout - K) / 2 + signedE);
    } else if (m) {
      t = capped ? straight(oxf - L - (mediaW - K) / 2, T) : straight(oxf - L, c0 + signedE);
    } else {
      t = capped ? straight((mediaW - K) / 2 + L, T) : straight(L, c0 + signedE);
    }
  } else {
    const double needed = T + P + B;
    double Z = 0, Zt = 0;
    if (!raised && !capped) {
      if (paperLand) {
        Z = T + hs;
      } else if (K == needed) {
        Z = T + unlessReverseE;
      } else if (E != 0) {
        Z = T + (K - needed) / 2 + unlessReverseE;
      } else {
        Z = T + hs;
      }
      if (K == needed) Zt = E;
      else if (E != 0) Zt = E + (K - needed) / 2;
      else Zt = hs;
    }
    if (landOnPortrait && rs1) {
      if (m && raised) t = turned(L, (Lout - K) / 2 + T);
      else if (m && capped) t = turned(ox - T, oy - L - (W - K) / 2);
      else if (m) t = turned(ox - L - Zt, oy - T);
      else if (capped) t = turned(ox - T, (W - K) / 2 + L);
      else t = turned(ox - T - Zt, L);
    } else if (landOnPortrait) {
      t = m ? straight(ox - L - hs - e, oy + T) : straight(L + hs - e, T);
    } else if (portraitOnLand) {
      t = m ? straight(ox + L + hs, oy - T) : straight(L + hs, T);
    } else if (angle_ == kQuarterClockwise) {
      t = m ? turned(L, T + hs + signedE) : turned(L, oy - T - hs + signedE);
    } else if (raised) {
      t = m ? straight(ox - L, (Lout - K) / 2 + T) : straight(L, (Lout - K) / 2 + T);
    } else if (capped) {
      t = m ? straight(ox - L - (mediaW - K) / 2, T) : straight((mediaW - K) / 2 + L, T);
    } else {
      t = m ? straight(ox - L, Z) : straight(L, Z);
    }
    // The page inside its white rectangle.
    const double dL = job.getDocumentMgnLeft(), dR = job.getDocumentMgnRight();
    const double dT = job.getDocumentMgnTop(), dB = job.getDocumentMgnBtm();
    if (dL > L || dR > R || dT > T || dB > B) {
      const double E2 = integerOf(job.mirrorMode()) == 2 ? dR : dL;
      plan.contentShift = (!prLand && paperLand) ? Point{-dB, -dL} : Point{-E2, -dB};
    } else if (dL != 0 || dR != 0 || dT != 0 || dB != 0) {
      plan.contentShift = Point{-L, -T};
    }
  }
  if (!t.isFinite()) return std::nullopt;
  plan.pageTransform = t;
  transform_ = t;

  if (plan.mode == 3) {
    // The output paper, set before drawing.
    Size output{W, length};
    if (quarter) output = prLand ? Size{mediaH, mediaW} : Size{mediaW, mediaH};
    job.setCustomPaper(output.width, output.height);
    job.setCorrectOutputSize(output.width, output.height);
  }
  return plan;
}

platform::Result<std::filesystem::path> ZEPPVPageData::pdfSave(ZEPPVCupsOption& job) {
  if (!previewImage_ || !previewImage_->printingRep())
    return platform::Status::failure("the job has no pages to print");
  auto path = job.printFilePath();
  if (!path.ok()) return path;
  const auto plan = planPrintFile(job);
  if (!plan) return platform::Status::failure("the job's sizes give no page to print");

  const platform::PdfDocument& printing = *previewImage_->printingRep();
  const bool rollFit = plan->mode == 2 || plan->mode == 3;
  const platform::PdfDocument& source =
      rollFit && plan->fromPreviewCopy && previewImage_->pdfRep() ? *previewImage_->pdfRep()
                                                                   : printing;
  platform::PdfWriter writer;
  for (int index = 0; index < printing.pageCount(); ++index) {
    if (index >= source.pageCount() || !source.page(index).mediaBox) continue;
    writer.beginPage(plan->mediaBox);
    writer.concat(plan->pageTransform);
    writer.saveState();
    writer.fillRect(plan->mediaBox, platform::PdfColour::grey(1));
    if (plan->mode == 2) {
      writer.concat(platform::AffineTransform::translation(plan->contentShift.x,
                                                           plan->contentShift.y));
      writer.clipRect(*source.page(index).mediaBox);
    }
    (void)writer.drawPage(source, index);
    writer.restoreState();
    writer.endPage();
  }
  if (auto written = writer.finish(*path); !written.ok()) return written;

  if (plan->mode == 2) {
    Size output{rollPaperWidth_, plan->length};
    if (isQuarterTurn(angle_)) {
      output = isLandscape(job.printingRect()) ? Size{plan->mediaBox.height, plan->mediaBox.width}
                                               : Size{plan->mediaBox.width, plan->mediaBox.height};
    }
    job.setCustomPaper(output.width, output.height);
    job.setCorrectOutputSize(output.width, output.height);
    job.setCupsBorderlessScalingFactor(1.0);
    if (!job.getExpansionType()) job.setExpansionType(2);
  } else if (plan->mode == 3) {
    PMRect unadjusted{};
    QKPaper found{};
    const bool known = job.getUnadjustedPaperRect(&unadjusted, plan->mediaBox) &&
                       QKPaperFindBaseSizeWithPaperRect2(&unadjusted, &found) == 0;
    job.setDocumentPaperSizeId(known ? static_cast<int>(found.ID) : 256);
  }
  return path;
}

}  // namespace proofsheet
