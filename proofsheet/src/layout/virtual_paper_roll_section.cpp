// The length of a roll section and where its page hangs in it: blank space
// above and below the content trimmed when the job asks, banner pages
// joined, the safety margin added.
#include <algorithm>
#include <cmath>
#include <utility>

#include "job_values.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/layout/ZEPPVVirtualPaper.h"

namespace proofsheet {

using job_values::integerOf;

void ZEPPVVirtualPaper::correctionDrawRectForRollPaper() {
  if (!pageData_) return;
  ZEPPVPageData& record = *pageData_;
  // Read before any step changes the paper or the record.
  const Point leftTop = leftTopDrawPoint();
  RollSection section;
  section.drawHeight = requestDrawSize_.height;
  section.hardware = hardwareMargins();
  section.overhangs = overhangs();
  section.minHeight = minHeight();
  section.angle = record.angle();
  section.length = requestPaperSize_.height;

  const bool bannerOfSeveral = isBannerOfSeveral();
  if (topBottomNoBlank_ || bannerOfSeveral) section.content = calculationContentRect();
  if (topBottomNoBlank_ && !isEmpty(section.content)) trimBlankSpace(record, section);
  const bool safetyMargin = bannerOfSeveral ? joinBannerPage(record, section) : true;
  if (safetyMargin) addSafetyMargin(section);

  paperRect_.size.height = section.length;
  record.setDrawRect(drawRectFromPoint({leftTop.x, section.offset}));
}

Rect ZEPPVVirtualPaper::contentAsDrawn(ZEPPVPageData& record) const {
  Transform transform = affineTransform_;
  if (pageDataAdjust_ == 1) {
    transform.tx += paperRect_.origin.x - record.pageRect().origin.x;
    transform.ty += paperRect_.origin.y - record.pageRect().origin.y;
  }
  const Rect content = record.contentRectWithSize(requestDrawSize_, transform);
  return isEmpty(content) ? calculationContentRect() : content;
}

void ZEPPVVirtualPaper::trimBlankSpace(ZEPPVPageData& record, RollSection& section) {
  const double drawHeight = section.drawHeight;
  Rect& content = section.content;
  content = contentAsDrawn(record);
  section.gapTop = drawHeight - (content.origin.y + content.size.height);
  double keepTop = roundedToFloat(std::min(section.gapTop, section.hardware.top));
  section.keepBottom = roundedToFloat(std::min(content.origin.y, section.hardware.bottom));

  if (sourceObjectSize().height < section.minHeight && expansionMode_ != kFitToRollWidth) {
    // A page shorter than the roll's minimum keeps its own margins.
    content = calculationContentRect();
    const auto [top, bottom] = marginsKeptByShortPage(section);
    keepTop = top;
    section.keepBottom = bottom;
  }

  if (noMargin_ != 1) {
    section.length = keepTop + section.keepBottom + content.size.height;
    section.offset = section.keepBottom - content.origin.y;
  } else {
    trimBorderless(record, section);
  }
}

std::pair<double, double> ZEPPVVirtualPaper::marginsKeptByShortPage(
    const RollSection& section) const {
  // The document's own margins along the page, those of the destination
  // paper where the job maps onto one.
  double ownTop = 0, ownBottom = 0;
  if (cupsOption_) {
    const ZEPPVCupsOption& job = *cupsOption_;
    const double SF = ZEPPVCupsOption::doubleValueFromString(job.getScalingFactor());
    const bool destination = integerOf(job.mappingType()) == 2 && !job.isPaperInfoSuggested() &&
                             !(SF == 1.0 && job.isTheSameSizeDocumentAndDestination());
    if (section.angle == kQuarterClockwise) {
      ownTop = destination ? job.getDocumentDstMgnLeft() : job.documentMgnLeft();
      ownBottom = destination ? job.getDocumentDstMgnRight() : job.documentMgnRight();
    } else {
      ownTop = destination ? job.getDocumentDstMgnTop() : job.documentMgnTop();
      ownBottom = destination ? job.getDocumentDstMgnBtm() : job.documentMgnBtm();
    }
    ownTop = hundredthsOfMmToPoints(ownTop);
    ownBottom = hundredthsOfMmToPoints(ownBottom);
  }
  // The page's own margin where it is smaller than the hardware's and the
  // page is just its content and those margins; none where the page has no
  // blank space; else the hardware's.
  const double drawHeight = section.drawHeight;
  const Rect& content = section.content;
  const auto keep = [&](double mine, double hardware) {
    if (mine != 0 && mine < hardware &&
        std::fabs(drawHeight - (content.size.height + ownTop + ownBottom)) < 0.1)
      return mine;
    if (mine == 0 && drawHeight == content.size.height) return 0.0;
    return hardware;
  };
  return {keep(ownTop, section.hardware.top), keep(ownBottom, section.hardware.bottom)};
}

void ZEPPVVirtualPaper::trimBorderless(ZEPPVPageData& record, RollSection& section) {
  const double drawHeight = section.drawHeight;
  const Margins& overhang = section.overhangs;
  Rect& content = section.content;
  double& length = section.length;
  double& offset = section.offset;
  content.size.height -= overhang.top + overhang.bottom;
  length = content.size.height;
  if (content.origin.y == 0) {
    // The content reaches the foot: the requested length, or the content's
    // with the top overhang.
    content = calculationContentRect();
    section.keepBottom = 0;
    const double requested = requestPaperSize_.height;
    if (content.size.height == drawHeight) {
      if (requested > section.minHeight) length = requested;
    } else if (overhang.top != 0 && overhang.bottom != 0) {
      if (content.size.height > drawHeight) {
        length = requested;
      } else if (fitMode_ != 3) {
        length += overhang.top;
        if (std::fabs(requested - length) < overhang.top) length = requested;
      }
    }
    offset = 0;
    return;
  }
  offset = -content.origin.y;
  section.keepBottom = 0;
  if (fitMode_ == 3) return;
  offset = -content.origin.y - overhang.top;
  if (fitMode_ == 1 && content.origin.y > 0 && !(cupsOption_ && cupsOption_->mappingType() == "2") &&
      section.angle != kQuarterClockwise) {
    // Rendered again as the printer adjusts it.
    record.setAdjust(true);
    content = record.contentRectWithSize(requestDrawSize_, affineTransform_);
    const double tY = affineTransform_.ty;
    length = content.size.height - (overhang.top - tY);
    offset = -content.origin.y - (overhang.top + tY);
  }
}

bool ZEPPVVirtualPaper::joinBannerPage(const ZEPPVPageData& record, RollSection& section) {
  const double drawHeight = section.drawHeight;
  const double top = section.hardware.top, bottom = section.hardware.bottom;
  const Rect& content = section.content;
  double& length = section.length;
  double& offset = section.offset;
  const bool first = objectcount_->front() == &record;
  const bool last = objectcount_->back() == &record;
  const bool only = cupsOption_ && cupsOption_->isOnlyDataObject();
  const bool cutEmpty = cupsOption_ && cupsOption_->isCutEmptyRect();
  const bool lastData = cupsOption_ && cupsOption_->isLastDataObject();
  // The first page keeps its top and loses its foot, the last the other
  // way round, a middle one loses both; blank space past the hardware
  // margin is trimmed with them.
  const auto asFirst = [&] {
    if (section.gapTop - 0.1 > top) {
      length = drawHeight - section.gapTop, offset = -top;
    } else {
      length = drawHeight - bottom, offset = -bottom;
    }
  };
  const auto asLast = [&] {
    if (content.origin.y - 0.1 > bottom) {
      length = drawHeight - content.origin.y, offset = section.keepBottom - content.origin.y;
    } else {
      length = drawHeight - top, offset = 0;
    }
  };
  const auto asMiddle = [&] { length = drawHeight - top - bottom, offset = -top; };
  if (first) {
    if (!topBottomNoBlank_) {
      length = drawHeight - bottom, offset = -bottom;
    } else if (isEmpty(content)) {
      if (cupsOption_) cupsOption_->setCutEmptyRect(true);
      length = 0, offset = 0;
    } else if (!only) {
      asFirst();
    }
    return true;
  }
  if (last) {
    if (!topBottomNoBlank_) {
      length = drawHeight - top, offset = 0;
    } else if (isEmpty(content)) {
      length = 0, offset = 0;
    } else if (!only) {
      asLast();
    }
  } else if (!topBottomNoBlank_) {
    asMiddle();
  } else if (isEmpty(content)) {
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
  return false;
}

void ZEPPVVirtualPaper::addSafetyMargin(RollSection& section) {
  if (advancedMargin_ > section.hardware.top) {
    section.length += advancedMargin_ - section.hardware.top;
    topMargin_ = advancedMargin_;
  }
}

}  // namespace proofsheet
