// The layout's print panel has ended: the paper the job is printed on, the
// vendor settings the dialog extension, the driver and the preview read,
// and the print view made ready for the print operation.
//
// The accessory and the roll-paper computations are reached through small
// interfaces: the panel's accessory controller implements the first; the
// roll fit, the borderless scaling and the paper queries over the
// destination queue the second (DestinationRollComputations, unless the
// caller gives its own).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "pagearranger/views/ZEPFLPrintView.h"
#include "platform/printdialog/print_info.h"
#include "platform/printing/page_format.h"

namespace pagearranger {

// What the completion asks of the panel's accessory.
class PrintAccessoryState {
 public:
  virtual ~PrintAccessoryState() = default;
  virtual bool enabled() const = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool noPrint() const = 0;
  virtual void closePDE() = 0;
  virtual void removeObserver() = 0;
};

// The roll paper's computations (roll fit, borderless scaling, paper kind
// queries) as the completion calls them.
class RollPrintComputations {
 public:
  virtual ~RollPrintComputations() = default;
  // calculateRollFitcustomPaperSize:fitRoll:customPaperWidth:customPaperHeight:outputMargins:
  virtual void calculateRollFitCustomPaperSize(platform::PrintInfo& printInfo, long fitRoll,
                                               double& width, double& height,
                                               ::PMRect& margins) = 0;
  // createRollFitcustomPaper:customPaperHeight:outputMargins:printInfo:
  virtual void createRollFitCustomPaper(double width, double height, const ::PMRect& margins,
                                        platform::PrintInfo& printInfo) = 0;
  // paperWidthEqualToRollWidth:rollWidthID:rotate90State: of the print settings.
  virtual bool paperWidthEqualToRollWidth(platform::PrintInfo& printInfo) = 0;
  // calculateBorderlessScalingFactor:margin:doWriteTicketType:isCalculating:
  // with a zero paper rectangle and margins.
  virtual void calculateBorderlessScalingFactor(platform::PrintInfo& printInfo, int ticketType) = 0;
  // "KLVQDstSheetMarginType": the oversize margin type of an oversize
  // paper, else 1 for a cut sheet paper, else 0.
  virtual long destinationSheetMarginType(platform::PrintInfo& printInfo) = 0;
  // The page format height ("KLVQDocumentHeight") of the cut paper.
  virtual double pageFormatHeight(platform::PrintInfo& printInfo) = 0;
};

struct PanelCompletionRequest {
  long returnCode = 0;
  PrintAccessoryState* accessory = nullptr;  // none: answers NO to everything
  platform::PrintInfo* panelInfo = nullptr;  // the panel's print info (Q)
  platform::PrintInfo* printInfo = nullptr;  // the print operation's (I)
  ZEPFLLayoutData* layout = nullptr;
  ZEPFLPrintView* printView = nullptr;
  std::shared_ptr<platform::PageFormat>* cutSize = nullptr;
  std::shared_ptr<platform::PageFormat>* fullSize = nullptr;
  // none: the destination queue's (DestinationRollComputations)
  RollPrintComputations* roll = nullptr;
};

struct PanelCompletion {
  // The print operation is to run now.
  bool print = false;
  // The alert shown instead ("AL_MSG_UNSUPPORTED", "AL_MSG_DISABLEFUNCTION").
  std::optional<std::string> refusal;
  bool cancelled = false;
  bool toPreview = false;
};

// Runs the completion up to the print operation's run (which the caller
// starts when print is true): refusals, the no-print option, the cut or
// full sheet, the roll or sheet path's settings and the print view.
PanelCompletion completePrintPanel(const PanelCompletionRequest& request);

// Rebuilds the cut-size page format for the print info's paper, the
// layout's used size and the printer type's hardware bottom margin.
std::shared_ptr<platform::PageFormat> makeNoPrintCutSizePageFormat(platform::PrintInfo& printInfo,
                                                                   const ZEPFLLayoutData* layout,
                                                                   const std::string& printerType);

}  // namespace pagearranger
