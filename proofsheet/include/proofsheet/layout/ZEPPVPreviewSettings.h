// ZEPPVPreviewSettings: the numbers the preview's layout reads instead of
// the job's settings, taken once from them (margins, sizes, roll width,
// extension amounts, flags), converted into numbers and points. The
// preview window changes a few later (centring, top and bottom space,
// rotation, orientation, direction, spot-colour display mode).
//
// kNotSet (the largest 32-bit signed value, in a 64-bit field) marks a
// value the job did not give.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pagekit/page_geometry.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/page_kit.h"

namespace proofsheet {

inline constexpr std::int64_t kNotSet = 2147483647;

class ZEPPVPreviewSettings {
 public:
  // init: the values at creation.
  ZEPPVPreviewSettings() = default;
  // Nothing for no job settings.
  static std::unique_ptr<ZEPPVPreviewSettings> initWithCupsOption(ZEPPVCupsOption* options);

  void updateInternalInfoFromCupsOption(ZEPPVCupsOption& options);
  void updatePaperTypeFromCupsOption(const ZEPPVCupsOption& options);
  void updateOutPaperPaperInfoFromCupsOption(const ZEPPVCupsOption& options);
  void updateAutoCutFromCupsOption(const ZEPPVCupsOption&) {}
  // The roll chosen in the window's roll pop-up (its ID): its width, the
  // custom width kept here for the custom roll.
  void updateOutPaperPaperInfoFromPopUpTagNumber(std::int64_t rollID);

  // 1 roll, 2 cut sheets.
  std::int32_t paperType() const { return paperType_; }
  float rollPaperWidth() const { return static_cast<float>(outPaperSpec_.width); }
  const PaperSpec& outPaperSpec() const { return outPaperSpec_; }
  std::int64_t autoCut() const { return autoCut_; }
  std::int64_t expansion() const { return expansion_; }
  std::int64_t expansionMethod() const { return expansionMethod_; }
  std::int64_t expansionRate() const { return expansionRate_; }
  // The roll width in points.
  double rollPaper() const { return rollwidth_; }
  const Text& rollFit() const { return rollFitStr_; }
  void fitRollPaperWidth(Text mode) { rollFitStr_ = std::move(mode); }
  const Text& noMarginPrint() const { return noMarginPrint_; }
  const Text& bannerPrint() const { return bannerPrint_; }
  const Text& scalingFactor() const { return scalingFactor_; }
  const Size& outputPaperSize() const { return outputPaperSize_; }
  const Rect& outputPageRect() const { return outputPageRect_; }
  std::int64_t centerPrint() const { return centerPrint_; }
  void setCenterPrint(std::int64_t value) { centerPrint_ = value; }
  std::int64_t noTBSpace() const { return noTBSpace_; }
  void setNoTBSpace(std::int64_t value) { noTBSpace_ = value; }
  std::uint16_t spotColorAreaDisplayMode() const { return spotColorAreaDisplayMode_; }
  void setSpotColorAreaDisplayMode(std::uint16_t mode) { spotColorAreaDisplayMode_ = mode; }
  const Text& paperName() const { return paperName_; }
  std::int64_t rotate() const { return rotate_; }
  void setrotate(std::int64_t value) { rotate_ = value; }
  std::int64_t landscape() const { return landscape_; }
  void setLandscape(std::int64_t value) { landscape_ = value; }
  std::int64_t direction() const { return direction_; }
  void setDirection(std::int64_t value) { direction_ = value; }
  std::int64_t advancedMargin() const;
  bool reflectedImage() const { return reflectedImage_; }
  const Text& mappingType() const { return mappingType_; }
  double getDocumentMgnLeft() const { return documentMgnLeft_; }
  double getDocumentMgnTop() const { return documentMgnTop_; }
  double getDocumentMgnBtm() const { return documentMgnBtm_; }
  double getDocumentMgnRight() const { return documentMgnRight_; }
  double getDocumentDstMgnLeft() const { return documentDstMgnLeft_; }
  double getDocumentDstMgnTop() const { return documentDstMgnTop_; }
  double getDocumentDstMgnBtm() const { return documentDstMgnBtm_; }
  double getDocumentDstMgnRight() const { return documentDstMgnRight_; }
  double getDocumentWidth() const { return documentWidth_; }
  double getDocumentHeight() const { return documentHeight_; }
  double getExpandRatio() const { return expandRatio_; }
  double getExpandRatioDesition() const { return expandRatioDesition_; }
  double getScalingFactorDesition() const { return scalingFactorDesition_; }
  double getDocumentPaperSize() const { return documentPaperSize_; }
  double getHamidashiryouLeft() const { return hamidashiRyouLeft_; }
  double getHamidashiryouBottom() const { return hamidashiRyouBottom_; }
  float transXPoint() const { return transXPoint_; }
  float transYPoint() const { return transYPoint_; }
  const Text& customRollWidth() const { return customRollWidth_; }

  // isEqual: every field the same.
  bool operator==(const ZEPPVPreviewSettings&) const = default;

 private:
  std::int32_t paperType_ = 1;
  std::int64_t feedType_ = kNotSet;
  PaperSpec outPaperSpec_;
  std::int64_t autoCut_ = 1;
  std::int64_t expansion_ = kNotSet, expansionMethod_ = kNotSet, expansionRate_ = kNotSet;
  Text noMarginPrint_;
  Text bannerPrint_;
  Size outputPaperSize_;
  Rect outputPageRect_;
  Text rollFitStr_;
  Text rollPaperSize_;
  Text scalingFactor_;
  double hamidashiRyouLeft_ = 0, hamidashiRyouBottom_ = 0;
  Text mappingType_;
  double rollwidth_ = 0;
  std::int64_t centerPrint_ = kNotSet;
  std::int64_t noTBSpace_ = kNotSet;
  std::uint16_t spotColorAreaDisplayMode_ = 0;
  std::int64_t rotate_ = kNotSet;
  std::int64_t direction_ = kNotSet;
  std::int64_t landscape_ = 0;
  Text paperName_;
  Text advancedMargin_;
  bool reflectedImage_ = false;
  float transXPoint_ = 0, transYPoint_ = 0;
  double documentMgnLeft_ = 0, documentMgnTop_ = 0, documentMgnRight_ = 0, documentMgnBtm_ = 0;
  double documentDstMgnLeft_ = 0, documentDstMgnTop_ = 0, documentDstMgnRight_ = 0,
         documentDstMgnBtm_ = 0;
  double expandRatio_ = 0, documentWidth_ = 0, documentHeight_ = 0, documentPaperSize_ = 0;
  double expandRatioDesition_ = 0, scalingFactorDesition_ = 0;
  Text customRollWidth_;
};

}  // namespace proofsheet
