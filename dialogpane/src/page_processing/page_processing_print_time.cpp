// PageProcessingPDE at print time. shouldPrint settles the job when the
// panel was never shown; on roll printers without a hard disk it routes the
// job and writes its settings (RollJobWriter). It never stops a print.
#include "dialogpane/page_processing_pde.h"
#include "page_processing_values.h"
#include "roll_job_writer.h"

using platform::Value;
using namespace page_processing;

void PageProcessingPDE::settleBeforePrint() {
  ZEPPrintCapabilities2& model = *printCapabilities_;
  dialogpane::synchronizeMarginType(*ticket_, *currentSettings_, model);
  if (model.isOutputTypeRollSupported()) {
    if (ticket_->paperID().intValue() != kCustomID) {
      dialogpane::reconcileMediaSupply(*ticket_, *currentSettings_, model);
    } else {
      // A custom size takes the default supply when it is borderless, and
      // when free layout leaves out the bottom margin on a cut-sheet supply.
      const Value defaultSupply = model.defValueForKey("KLVQMediaSupply");
      if (!isPageToPaperScaleToFit() && stored("KLVQMarginType") == 1)
        currentSettings_->setValue(defaultSupply, "KLVQMediaSupply");
      if (ticket_->vqSettingForKey("KLVQNotPrintBtmMgnForFL").intValue() == 2 &&
          model.isCurrentMediaSupplyCutPaperSupported())
        currentSettings_->setValue(defaultSupply, "KLVQMediaSupply");
    }
  }
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
}

bool PageProcessingPDE::shouldPrint() {
  if (!controlsIsInited_) settleBeforePrint();
  ticket_->updateFromCurrentSettings();
  const ZEPPrintCapabilities2& model = *printCapabilities_;
  if (!model.isHDDSupported() && model.isOutputTypeRollSupported())
    dialogpane::RollJobWriter(*ticket_, *currentSettings_, *printCapabilities_,
                              pdePluginCallbackObject_.get())
        .write();
  shouldPrintFinished_ = true;
  return true;
}
