// The print file: one PDF page for each page of the spooled job, drawn from
// the job's own pages as form XObjects (never rasterised) with the scale,
// mirror and placement the preview shows. The layout is planned from the
// job's numbers (print_file_plan.cpp); here the numbers are gathered, the
// plan's settings written into the job and the file drawn.
#include <string_view>

#include "job_values.h"
#include "printercore/paper.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/layout/ZEPPVPageData.h"

namespace proofsheet {

using job_values::integerOf;

namespace {

// The job's regular paper sizes (the PageSize choices a printer knows,
// standard margins then oversize), in hundredths of a millimetre.
std::vector<RegularPaperSize> regularPaperSizes(const ZEPPVCupsOption& job) {
  std::vector<RegularPaperSize> sizes;
  // With no paper names the list stays empty, so the plan finds no regular size to lengthen the
  // output past.
  if (!job.choicesPaperNames()) return sizes;
  // The test is for exactly 8.5, which floating point holds without rounding; any other bottom
  // margin takes the 5 mm kind.
  const std::int16_t oversize =
      job.hwMarginSize().bottom == 8.5 ? kQKMarginOversize3mm : kQKMarginOversize5mm;
  for (const std::string& name : *job.choicesPaperNames()) {
    const std::string_view n = name;
    if (n.starts_with("DMSIZE_MINUS") || n.ends_with("FullBreed") || n.ends_with("FullBleed") ||
        n.ends_with("Sheet") || n.ends_with("OVERSIZE"))
      continue;
    QKPaper paper{};
    if (QKPaperFindWithPaperName(name.c_str(), &paper, false) != 0) continue;
    const auto id = static_cast<std::int16_t>(paper.ID);
    // One name can add two sizes, one or none, since a kind the lookup refuses is passed over. The
    // plan uses the first size within its threshold, so the order here can decide which one it
    // measures against.
    for (const std::int16_t kind : {kQKMarginStandard, oversize}) {
      QKPaperSize size{};
      if (QKPaperGetPaperSizeAndMargin(id, &size, kind) != 0) continue;
      sizes.push_back({static_cast<double>(size.width), static_cast<double>(size.height)});
    }
  }
  return sizes;
}

// Needs a roll-fit plan: a plan at the job's own size leaves outputPaper unset.
void writeOutputPaper(const PrintFilePlan& plan, ZEPPVCupsOption& job) {
  job.setCustomPaper(plan.outputPaper.width, plan.outputPaper.height);
  job.setCorrectOutputSize(plan.outputPaper.width, plan.outputPaper.height);
}

}  // namespace

// Gathered before applyPrintFilePlan changes the job, so the plan is worked out from the job's
// settings as they stood before it.
PrintFileInput ZEPPVPageData::printFileInput(const ZEPPVCupsOption& job) const {
  PrintFileInput input;
  input.mode = printFileModeOfRollFit(rollFit_);
  input.rollWidth = rollPaperWidth_;
  input.angle = angle_;
  input.mirrored = leftRightReversal_;
  input.rotateState = job.getRotateState();
  input.orientation = job.orientation();
  input.printingRect = job.printingRect();
  input.paperRect = job.documentPaperRect();
  input.pageRect = job.documentPageRect();
  input.hardwareMargins = job.hwMarginSize();
  // Two sets of document margins are passed on, both in the order top, left, bottom, right. These
  // settings enter the fit-to-width scale; the set below decides only how far the content is
  // shifted.
  input.documentMarginSettings = PMRect{job.documentMgnTop(), job.documentMgnLeft(),
                                        job.documentMgnBtm(), job.documentMgnRight()};
  input.documentMargins = PMRect{job.getDocumentMgnTop(), job.getDocumentMgnLeft(),
                                 job.getDocumentMgnBtm(), job.getDocumentMgnRight()};
  input.overhangs = PMRect{job.getHamidashiryouTop(), job.getHamidashiryouLeft(),
                           job.getHamidashiryouBtm(), job.getHamidashiryouRight()};
  input.mirrorMode = integerOf(job.mirrorMode());
  input.minLength = job.minCustomPaperHeight();
  input.maxLength = job.maxCustomPaperHeight();
  // Planning at the job's own size never looks at regular sizes, so the paper lookups are spared
  // there.
  if (input.mode != PrintFileMode::jobSize) input.regularSizes = regularPaperSizes(job);
  input.regularSizeThreshold = job.thresholdMargin();
  input.safeMargin = job.safeMargin();
  return input;
}

void ZEPPVPageData::prepareForPrintFile(const ZEPPVCupsOption& job) {
  if (centerPrint_ == 2) drawRect_.origin = Point{};
  rotateFlag_ = job.getRotateState() == 2;
  if (previewImage_) previewImage_->setNoMargin(noMargin_);
}

void ZEPPVPageData::applyPrintFilePlan(const PrintFilePlan& plan, ZEPPVCupsOption& job) {
  const PrintFileJobSettings& settings = plan.jobSettings;
  if (settings.borderless) {
    const BorderlessScaling& scaling = *settings.borderless;
    job.setDocumentMgn();
    job.setDstSheetMgn(scaling.destinationMargins);
    job.setDocumentWidth(scaling.documentWidth);
    job.setDocumentHeight(scaling.documentHeight);
    job.setExpandRatioDesition(scaling.expandRatioDecision);
    job.setScalingFactorDesition(scaling.scalingFactorDecision);
    job.setCupsBorderlessScalingFactor(scaling.borderlessScalingFactor);
    job.setExpandRatio(scaling.expandRatio);
    if (!job.getExpansionType()) job.setExpansionType(3);
  }
  // This must follow the borderless block, whose margins it replaces when the output was
  // lengthened. With a bottom margin of 10 and an extension of 4, outside reverse portrait, the
  // job ends up with 14.
  if (settings.destinationMargins) {
    job.setDstSheetMgn(*settings.destinationMargins);
    job.setDstSheetOriginalPaperID(256);
  }
  // At the job's own size transform_ keeps its value, even when the plan carries a mirroring
  // transform for the file.
  if (plan.mode != PrintFileMode::jobSize) transform_ = plan.pageTransform;
  if (plan.mode == PrintFileMode::borderlessFitToRollWidth) writeOutputPaper(plan, job);
}

// Checks, plans, updates the job, then draws. A return before applyPrintFilePlan leaves none of
// the plan's settings in the job.
platform::Result<std::filesystem::path> ZEPPVPageData::pdfSave(ZEPPVCupsOption& job) {
  if (!previewImage_ || !previewImage_->printingRep())
    return platform::Status::failure("the job has no pages to print");
  auto path = job.printFilePath();
  if (!path.ok()) return path;
  prepareForPrintFile(job);
  const auto plan = planPrintFile(printFileInput(job));
  if (!plan) return platform::Status::failure("the job's sizes give no page to print");
  applyPrintFilePlan(*plan, job);

  const platform::PdfDocument& printing = *previewImage_->printingRep();
  const bool rollFit = plan->mode != PrintFileMode::jobSize;
  // The preview copy is drawn only when a roll-fit plan asks for it and the copy exists; otherwise
  // the printing pages are the source.
  const platform::PdfDocument& source =
      rollFit && plan->fromPreviewCopy && previewImage_->pdfRep() ? *previewImage_->pdfRep()
                                                                   : printing;
  platform::PdfWriter writer;
  for (int index = 0; index < printing.pageCount(); ++index) {
    // The count comes from the printing pages, but the source may be the other document. An index
    // it lacks, or a page without a media box, adds no page to the file.
    if (index >= source.pageCount() || !source.page(index).mediaBox) continue;
    writer.beginPage(plan->mediaBox);
    writer.concat(plan->pageTransform);
    writer.saveState();
    // The white goes down before the content shift, so it stays in place while the page moves over
    // it.
    writer.fillRect(plan->mediaBox, platform::PdfColour::grey(1));
    if (plan->mode == PrintFileMode::fitToRollWidth) {
      writer.concat(platform::AffineTransform::translation(plan->contentShift.x,
                                                           plan->contentShift.y));
      // Clipping comes after the shift, so the clip moves with the page. With a shift of -10, -20,
      // a box from 0, 0 to 600, 800 clips from -10, -20 to 590, 780.
      writer.clipRect(*source.page(index).mediaBox);
    }
    (void)writer.drawPage(source, index);
    writer.restoreState();
    writer.endPage();
  }
  if (auto written = writer.finish(*path); !written.ok()) return written;

  // Fit to roll width records its paper only once the file is written; the borderless mode did so
  // in applyPrintFilePlan.
  if (plan->mode == PrintFileMode::fitToRollWidth) {
    writeOutputPaper(*plan, job);
    job.setCupsBorderlessScalingFactor(1.0);
    if (!job.getExpansionType()) job.setExpansionType(2);
  } else if (plan->mode == PrintFileMode::borderlessFitToRollWidth) {
    PMRect unadjusted{};
    QKPaper found{};
    // The second lookup needs the rectangle the first fills in, so it runs only if that succeeds.
    // If either fails, the size ID becomes 256.
    const bool known = job.getUnadjustedPaperRect(&unadjusted, plan->mediaBox) &&
                       QKPaperFindBaseSizeWithPaperRect2(&unadjusted, &found) == 0;
    job.setDocumentPaperSizeId(known ? static_cast<int>(found.ID) : 256);
  }
  return path;
}

}  // namespace proofsheet
