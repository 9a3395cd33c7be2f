// The length of a roll section and where its page hangs in it: blank space
// above and below the content trimmed when the job asks, banner pages
// joined, the safety margin added.
#include <algorithm>
#include <cmath>

#include "job_values.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/layout/ZEPPVVirtualPaper.h"

namespace proofsheet {

using job_values::integerOf;


void ZEPPVVirtualPaper::correctionDrawRectForRollPaper() {
  if (!pageData_) return;
  ZEPPVPageData& record = *pageData_;
  const double Dh = requestDrawSize_.height;
  const Point P = leftTopDrawPoint();
  const auto [T, L, B, R] = hardwareMargins();
  const Margins O = overhangs();
  const double minH = minHeight();
  const bool borderless = noMargin_ == 1;
  const bool bannerOfSeveral = isBannerOfSeveral();
  const std::int64_t code = record.angle();

  Rect C;
  if (topBottomNoBlank_ || bannerOfSeveral) C = calculationContentRect();
  double length = requestPaperSize_.height, offset = 0;
  double gapTop = 0, keepBottom = 0;

  if (topBottomNoBlank_ && !isEmpty(C)) {
    Transform transform = affineTransform_;
    if (pageDataAdjust_ == 1) {
      transform.tx += paperRect_.origin.x - record.pageRect().origin.x;
      transform.ty += paperRect_.origin.y - record.pageRect().origin.y;
    }
    C = record.contentRectWithSize(requestDrawSize_, transform);
    if (isEmpty(C)) C = calculationContentRect();
    gapTop = Dh - (C.origin.y + C.size.height);
    double keepTop = roundedToFloat(std::min(gapTop, T));
    keepBottom = roundedToFloat(std::min(C.origin.y, B));

    if (sourceObjectSize().height < minH && expansionMode_ != kFitToRollWidth) {
      // A page shorter than the roll's minimum keeps its own margins.
      C = calculationContentRect();
      double m1 = 0, m2 = 0;
      if (cupsOption_) {
        const ZEPPVCupsOption& job = *cupsOption_;
        const double SF = ZEPPVCupsOption::doubleValueFromString(job.getScalingFactor());
        const bool destination = integerOf(job.mappingType()) == 2 && !job.isPaperInfoSuggested() &&
                                 !(SF == 1.0 && job.isTheSameSizeDocumentAndDestination());
        if (code == kQuarterClockwise) {
          m1 = destination ? job.getDocumentDstMgnLeft() : job.documentMgnLeft();
          m2 = destination ? job.getDocumentDstMgnRight() : job.documentMgnRight();
        } else {
          m1 = destination ? job.getDocumentDstMgnTop() : job.documentMgnTop();
          m2 = destination ? job.getDocumentDstMgnBtm() : job.documentMgnBtm();
        }
        m1 = hundredthsOfMmToPoints(m1);
        m2 = hundredthsOfMmToPoints(m2);
      }
      const auto keep = [&](double mine, double hardware) {
        if (mine != 0 && mine < hardware &&
            std::fabs(Dh - (C.size.height + m1 + m2)) < 0.1)
          return mine;
        if (mine == 0 && Dh == C.size.height) return 0.0;
        return hardware;
      };
      keepTop = keep(m1, T);
      keepBottom = keep(m2, B);
    }

    if (!borderless) {
      length = keepTop + keepBottom + C.size.height;
      offset = keepBottom - C.origin.y;
    } else {
      C.size.height -= O.top + O.bottom;
      length = C.size.height;
      if (C.origin.y == 0) {
        C = calculationContentRect();
        keepBottom = 0;
        const double requested = requestPaperSize_.height;
        if (C.size.height == Dh) {
          if (requested > minH) length = requested;
        } else if (O.top != 0 && O.bottom != 0) {
          if (C.size.height > Dh) {
            length = requested;
          } else if (fitMode_ != 3) {
            length += O.top;
            if (std::fabs(requested - length) < O.top) length = requested;
          }
        }
        offset = 0;
      } else {
        offset = -C.origin.y;
        keepBottom = 0;
        if (fitMode_ != 3) {
          offset = -C.origin.y - O.top;
          if (fitMode_ == 1 && C.origin.y > 0 && !(cupsOption_ && cupsOption_->mappingType() == "2") &&
              code != kQuarterClockwise) {
            // Rendered again as the printer adjusts it.
            record.setAdjust(true);
            C = record.contentRectWithSize(requestDrawSize_, affineTransform_);
            const double tY = affineTransform_.ty;
            length = C.size.height - (O.top - tY);
            offset = -C.origin.y - (O.top + tY);
          }
        }
      }
    }
  }

  bool safetyMargin = !bannerOfSeveral;
  if (bannerOfSeveral) {
    const double Tm = T, Bm = B;
    const bool first = objectcount_->front() == &record;
    const bool last = objectcount_->back() == &record;
    const bool only = cupsOption_ && cupsOption_->isOnlyDataObject();
    const bool cutEmpty = cupsOption_ && cupsOption_->isCutEmptyRect();
    const bool lastData = cupsOption_ && cupsOption_->isLastDataObject();
    const auto asFirst = [&] {
      if (gapTop - 0.1 > Tm) {
        length = Dh - gapTop, offset = -Tm;
      } else {
        length = Dh - Bm, offset = -Bm;
      }
    };
    const auto asLast = [&] {
      if (C.origin.y - 0.1 > Bm) {
        length = Dh - C.origin.y, offset = keepBottom - C.origin.y;
      } else {
        length = Dh - Tm, offset = 0;
      }
    };
    const auto asMiddle = [&] { length = Dh - Tm - Bm, offset = -Tm; };
    if (first) {
      safetyMargin = true;
      if (!topBottomNoBlank_) {
        length = Dh - Bm, offset = -Bm;
      } else if (isEmpty(C)) {
        if (cupsOption_) cupsOption_->setCutEmptyRect(true);
        length = 0, offset = 0;
      } else if (!only) {
        asFirst();
      }
    } else if (last) {
      if (!topBottomNoBlank_) {
        length = Dh - Tm, offset = 0;
      } else if (isEmpty(C)) {
        length = 0, offset = 0;
      } else if (!only) {
        asLast();
      }
    } else if (!topBottomNoBlank_) {
      asMiddle();
    } else if (isEmpty(C)) {
      if (cutEmpty) {
        length = 0, offset = 0;
      } else {
        asMiddle();
      }
    } else if (!only) {
      if (cutEmpty) {
        asFirst();
      } else if (lastData) {
        asLast();
      } else {
        asMiddle();
      }
    }
  }

  if (safetyMargin && advancedMargin_ > T) {
    length += advancedMargin_ - T;
    topMargin_ = advancedMargin_;
  }
  paperRect_.size.height = length;
  record.setDrawRect(drawRectFromPoint({P.x, offset}));
}

}  // namespace proofsheet
