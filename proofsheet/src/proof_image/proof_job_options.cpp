// The job's settings as the proof image's placement reads them.
#include "proofsheet/proof_job_options.h"

#include "job_values.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/proof_image.h"

namespace proofsheet {

// Flattens the job into plain values, so that placePageInRect and whiteBands need no access to the
// job. The units differ by group: placement converts the destination and document sizes from
// hundredths of a millimetre (2540 becomes 72 points), but uses the margin and hardware values
// unconverted.
ProofJobOptions proofJobOptionsOf(const ZEPPVCupsOption& job) {
  using job_values::integerOf;
  ProofJobOptions o;
  o.scalingFactor = ZEPPVCupsOption::doubleValueFromString(job.getScalingFactor());
  o.expandRatio = job.getExpandRatio();
  o.marginTop = job.getDocumentMgnTop();
  o.marginBottom = job.getDocumentMgnBtm();
  o.marginLeft = job.getDocumentMgnLeft();
  o.marginRight = job.getDocumentMgnRight();
  o.destinationTop = job.getDocumentDstMgnTop();
  o.destinationBottom = job.getDocumentDstMgnBtm();
  o.destinationLeft = job.getDocumentDstMgnLeft();
  o.destinationRight = job.getDocumentDstMgnRight();
  // Exactly 1 means borderless; other numbers leave the margins to the rollFit rule.
  o.borderless = integerOf(job.getNoMarginPrint()) == 1;
  o.rollFit = integerOf(job.getRollFit());
  o.rollPaper = job.checkRollPaper();
  // Expand decision 2 shifts the page by the destination's top margin when the vertical correction
  // finds no room to centre. Scaling decision 1 fits a destination sheet by height, other values
  // by width.
  o.expandDecision = job.getExpandRatioDesition();
  o.scalingDecision = job.getScalingFactorDesition();
  o.mappingType = job.mappingType().value_or("");
  o.customPaper = job.isCustom();
  o.documentWidth = job.getDocumentWidth();
  o.documentHeight = job.getDocumentHeight();
  // Read through different accessors from marginTop and its siblings above; these four serve only
  // the destination-sheet fit.
  o.documentTop = job.documentMgnTop();
  o.documentBottom = job.documentMgnBtm();
  o.documentLeft = job.documentMgnLeft();
  o.documentRight = job.documentMgnRight();
  const PMRect& hardware = job.hwMarginSize();
  o.hardwareTop = hardware.top;
  o.hardwareLeft = hardware.left;
  o.hardwareBottom = hardware.bottom;
  o.hardwareRight = hardware.right;
  // Compared with the destination's bottom margin after that is converted to points, so it has to
  // be in points too.
  o.cutPaperBottom = job.cutPaperMargins().bottom;
  return o;
}

// Fills in colour settings only; a page still has to be rendered into the image.
std::unique_ptr<ZEPPVProofImage> proofTemplateOfJob(const ZEPPVCupsOption& job) {
  auto image = std::make_unique<ZEPPVProofImage>();
  image->setOutputProfile(job.getProfilePath());
  image->setMatchingMode(job.getColorSync().value_or(""));
  const auto set = [](const Text& text, void (ZEPPVProofImage::*setter)(std::int64_t),
                      ZEPPVProofImage& target) {
    // An absent option leaves its value unset instead of storing zero, and the curve steps for
    // contrast, brightness and balance skip unset values.
    if (text) (target.*setter)(job_values::integerOf(text));
  };
  set(job.getMonochrome(), &ZEPPVProofImage::setMonochrome, *image);
  set(job.getMonochromeType(), &ZEPPVProofImage::setMonochromeType, *image);
  set(job.getMonochromeToneX(), &ZEPPVProofImage::setMonochromeToneX, *image);
  set(job.getMonochromeToneY(), &ZEPPVProofImage::setMonochromeToneY, *image);
  set(job.getCyan(), &ZEPPVProofImage::setCyanBalance, *image);
  set(job.getMagenta(), &ZEPPVProofImage::setMagentaBalance, *image);
  set(job.getYellow(), &ZEPPVProofImage::setYellowBalance, *image);
  set(job.getContrast(), &ZEPPVProofImage::setContrast, *image);
  set(job.getBrightness(), &ZEPPVProofImage::setBrightness, *image);
  return image;
}

}  // namespace proofsheet
