/*
 * Takes the job options over into a snapshot that the layout can compare with an earlier one and
 * alter without changing the job. The roll width is turned from hundredths of a millimetre into
 * points on the way and, besides being stored, is written back to the options.
 */
#include "proofsheet/layout/ZEPPVPreviewSettings.h"

#include "job_values.h"

namespace proofsheet {

using job_values::integerOf;

std::unique_ptr<ZEPPVPreviewSettings> ZEPPVPreviewSettings::initWithCupsOption(
    ZEPPVCupsOption* options) {
  if (!options) return nullptr;
  auto settings = std::make_unique<ZEPPVPreviewSettings>();
  // This first pass supplies the roll width that updateOutPaperPaperInfoFromCupsOption needs. The
  // same pass at the end reads the options again after the auto cut step, so the snapshot ends up
  // with their latest values.
  settings->updateInternalInfoFromCupsOption(*options);
  settings->updatePaperTypeFromCupsOption(*options);
  settings->updateOutPaperPaperInfoFromCupsOption(*options);
  settings->updateAutoCutFromCupsOption(*options);
  settings->updateInternalInfoFromCupsOption(*options);
  return settings;
}

void ZEPPVPreviewSettings::updateInternalInfoFromCupsOption(ZEPPVCupsOption& options) {
  centerPrint_ = options.getCenterPrint();
  noTBSpace_ = options.getNoTBSpace();
  // Not read from the options: a new snapshot starts at 0, whatever was set on the old one.
  spotColorAreaDisplayMode_ = 0;
  rotate_ = options.getRotate();
  noMarginPrint_ = options.getNoMarginPrint();
  expansion_ = options.getExpansion();
  expansionMethod_ = options.getExpansionMethod();
  expansionRate_ = options.getExpansionRate();
  rollFitStr_ = options.getRollFit();
  rollPaperSize_ = options.getRollPaperWidth();
  landscape_ = options.orientation();
  autoCut_ = integerOf(options.getAutoCut());
  advancedMargin_ = options.getAdvacedMargin();
  bannerPrint_ = options.getBanner();
  documentMgnLeft_ = options.getDocumentMgnLeft();
  documentMgnTop_ = options.getDocumentMgnTop();
  documentMgnRight_ = options.getDocumentMgnRight();
  documentMgnBtm_ = options.getDocumentMgnBtm();
  documentDstMgnLeft_ = options.getDocumentDstMgnLeft();
  documentDstMgnTop_ = options.getDocumentDstMgnTop();
  documentDstMgnRight_ = options.getDocumentDstMgnRight();
  documentDstMgnBtm_ = options.getDocumentDstMgnBtm();
  expandRatio_ = options.getExpandRatio();
  documentWidth_ = options.getDocumentWidth();
  documentHeight_ = options.getDocumentHeight();
  documentPaperSize_ = options.getDocumentPaperSize();
  expandRatioDesition_ = static_cast<double>(options.getExpandRatioDesition());
  scalingFactorDesition_ = static_cast<double>(options.getScalingFactorDesition());
  customRollWidth_ = options.customRollWidth();
  reflectedImage_ = integerOf(options.mirrorMedia()) == 2;

  const auto width = ZEPPVCupsOption::rollWidthOfRoll(rollPaperSize_, customRollWidth_);
  // A roll for which no width is found gives 0; 21000 hundredths of a millimetre give 595.28
  // points.
  rollwidth_ = hundredthsOfMmToPoints(width.value_or(0));
  options.setRollPaperWidth(rollwidth_);

  const PaperSpec paper = options.currentPaperSpec();
  outputPaperSize_ = Size{paper.width, paper.height};
  scalingFactor_ = options.getScalingFactor();
  // The overhang offsets are taken over for borderless jobs; others keep the initial values.
  if (integerOf(noMarginPrint_) == 1) {
    hamidashiRyouLeft_ = options.getHamidashiryouLeft();
    hamidashiRyouBottom_ = options.getHamidashiryouBtm();
    transXPoint_ = static_cast<float>(hundredthsOfMmToPoints(hamidashiRyouLeft_));
    transYPoint_ = static_cast<float>(hundredthsOfMmToPoints(hamidashiRyouBottom_));
  }
}

void ZEPPVPreviewSettings::updatePaperTypeFromCupsOption(const ZEPPVCupsOption& options) {
  // The layout tests for 1 as a roll; 2 stands for cut sheets.
  paperType_ = options.checkRollPaper() ? 1 : 2;
}

void ZEPPVPreviewSettings::updateOutPaperPaperInfoFromCupsOption(const ZEPPVCupsOption& options) {
  outPaperSpec_.width = rollwidth_;
  outPaperSpec_.height = options.documentPaperRect().height();
}

void ZEPPVPreviewSettings::updateOutPaperPaperInfoFromPopUpTagNumber(std::int64_t rollID) {
  // Changes the output width alone; rollwidth_ and the options keep the roll of the job.
  const auto width = ZEPPVCupsOption::rollWidthOfRoll(std::to_string(rollID), customRollWidth_);
  outPaperSpec_.width = hundredthsOfMmToPoints(width.value_or(0));
}

std::int64_t ZEPPVPreviewSettings::advancedMargin() const { return integerOf(advancedMargin_); }

}  // namespace proofsheet
