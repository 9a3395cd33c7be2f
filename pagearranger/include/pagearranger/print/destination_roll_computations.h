// The roll path's computations for the print panel's completion, over the
// destination queue: its PPD opened when the roll path first needs it, the
// capability accessor made for the PPD's model, the print info's print
// settings (read and written in place) and the cut-size page format with
// its copy for the document size. Both are let go with the object, the end
// of one completion.
#pragma once

#include <memory>
#include <optional>

#include "pagearranger/print/panel_completion.h"
#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "platform/printing/cups_ppd.h"

class CommonAccessor;

namespace pagearranger {

class DestinationRollComputations : public RollPrintComputations {
 public:
  // printInfo is the print operation's; cutSize its cut-size page format,
  // which the roll fit turns upright.
  DestinationRollComputations(platform::PrintInfo& printInfo,
                              std::shared_ptr<platform::PageFormat> cutSize);
  ~DestinationRollComputations() override;

  void calculateRollFitCustomPaperSize(platform::PrintInfo& printInfo, long fitRoll, double& width,
                                       double& height, ::PMRect& margins) override;
  void createRollFitCustomPaper(double width, double height, const ::PMRect& margins,
                                platform::PrintInfo& printInfo) override;
  bool paperWidthEqualToRollWidth(platform::PrintInfo& printInfo) override;
  void calculateBorderlessScalingFactor(platform::PrintInfo& printInfo, int ticketType) override;
  long destinationSheetMarginType(platform::PrintInfo& printInfo) override;
  double pageFormatHeight(platform::PrintInfo& printInfo) override;

 private:
  // The queries over the destination, made on first use.
  const ZEPFLPrintJobQueries& destination();

  platform::PrintInfo& printInfo_;
  std::shared_ptr<platform::PageFormat> cutSize_;
  platform::ppd::File ppd_;
  std::unique_ptr<CommonAccessor> base_;
  std::optional<ZEPFLPrintJobQueries> queries_;
};

}  // namespace pagearranger
