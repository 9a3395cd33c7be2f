// The roll path's computations over the destination queue's PPD and
// capability accessor.
#include "pagearranger/print/destination_roll_computations.h"

#include "accessors/common_accessor.h"
#include "accessors/common_accessor_factory.h"
#include "pagearranger/ZEPFLPrinterList.h"
#include "platform/printing/printers.h"

namespace pagearranger {

namespace {

// The print info's print settings, shared with the queries without being
// owned by them: the print info outlives one completion.
std::shared_ptr<platform::PrintSettings> settingsOf(platform::PrintInfo& printInfo) {
  // The aliasing constructor over an empty shared_ptr gives a pointer to the settings with no
  // owner behind it, so letting go of the last copy deletes nothing.
  return std::shared_ptr<platform::PrintSettings>(std::shared_ptr<void>(),
                                                  &printInfo.printSettings());
}

}  // namespace

// Nothing is looked up here: the print info is kept by reference and must outlive this object, and
// the printer is first asked for in destination().
DestinationRollComputations::DestinationRollComputations(
    platform::PrintInfo& printInfo, std::shared_ptr<platform::PageFormat> cutSize)
    : printInfo_(printInfo), cutSize_(std::move(cutSize)) {}

DestinationRollComputations::~DestinationRollComputations() = default;

// Builds the queries on the first call and hands back the same ones afterwards, so the printer,
// PPD and accessor stay those found then, even if the print info changes printer later.
const ZEPFLPrintJobQueries& DestinationRollComputations::destination() {
  if (queries_) return *queries_;
  ZEPFLPrintSources sources;
  sources.printSettings = settingsOf(printInfo_);
  sources.session = &printInfo_.printSession();
  sources.cutSizePageFormat = cutSize_;
  if (cutSize_) sources.documentSizePageFormat = std::make_shared<platform::PageFormat>(*cutSize_);
  sources.printerType = printInfo_.printerMakeAndModel();
  if (const auto id = printInfo_.printerID()) {
    const auto printer = platform::lookupPrinter(*id);
    sources.printerName = printer.ok() ? ZEPFLPrinterList::printerName(printer.value()) : *id;
    // A PPD that cannot be found or opened leaves the queries their
    // defaults.
    if (const auto path = platform::copyPrinterPPDPath(*id); path.ok())
      ppd_ = platform::ppd::open(path.value().c_str());
  }
  // The sources hold a bare pointer; ppd_ keeps the file open for as long as the queries use it,
  // and it is null when no PPD was opened.
  sources.ppd = ppd_.get();
  if (ppd_) {
    // The accessor depends on the model, and the model is itself a query. Short-lived queries over
    // the sources gathered so far read it, and a model that is not found counts as 0; the accessor
    // then joins the sources of the lasting queries.
    const auto model = ZEPFLPrintJobQueries(sources).modelID();
    base_ = CommonAccessorFactory::newInstance(static_cast<std::int16_t>(model.value_or(0)),
                                               ppd_.get());
    sources.accessor = base_.get();
  }
  queries_.emplace(std::move(sources));
  return *queries_;
}

void DestinationRollComputations::calculateRollFitCustomPaperSize(platform::PrintInfo&,
                                                                  long fitRoll, double& width,
                                                                  double& height,
                                                                  ::PMRect& margins) {
  // A fit that fails leaves the size and margins as they were.
  destination().calculateRollFitcustomPaperSize(static_cast<std::int32_t>(fitRoll), &width, &height,
                                                &margins);
}

void DestinationRollComputations::createRollFitCustomPaper(double width, double height,
                                                           const ::PMRect& margins,
                                                           platform::PrintInfo&) {
  destination().createRollFitcustomPaper(width, height, margins);
}

bool DestinationRollComputations::paperWidthEqualToRollWidth(platform::PrintInfo&) {
  const ZEPFLPrintJobQueries& queries = destination();
  return queries.paperWidthEqualToRollWidth(
      queries.paperID(), queries.getPrintSettingsValue("KLVQRollPaperWidth"),
      queries.getPrintSettingsValue("KLVQRotatePage90DegExecution"));
}

void DestinationRollComputations::calculateBorderlessScalingFactor(platform::PrintInfo&,
                                                                   int ticketType) {
  const ZEPFLPrintJobQueries& queries = destination();
  PMRect paper{0, 0, 0, 0}, margins{0, 0, 0, 0};
  // A rectangle whose query fails goes on as all zeros, whatever the query left in it.
  if (!queries.paperRect(&paper)) paper = {0, 0, 0, 0};
  if (!queries.destinationPaperMargins(&margins)) margins = {0, 0, 0, 0};
  queries.calculateBorderlessScalingFactor(paper, margins, static_cast<std::int16_t>(ticketType),
                                           false);
}

long DestinationRollComputations::destinationSheetMarginType(platform::PrintInfo&) {
  const ZEPFLPrintJobQueries& queries = destination();
  // Oversize is asked first, so a paper that counts as both oversize and cut sheet takes the
  // oversize margin type.
  if (queries.isOverSizePaperSize()) return queries.getOverSizeMarginType();
  return queries.isCutSheetPaperSize() ? 1 : 0;
}

double DestinationRollComputations::pageFormatHeight(platform::PrintInfo&) {
  // The cut paper's own height: no destination needed.
  ZEPFLPrintSources sources;
  // With only the cut paper in the sources, these queries are separate from queries_, and asking
  // for the height opens no PPD.
  sources.cutSizePageFormat = cutSize_;
  return ZEPFLPrintJobQueries(std::move(sources)).pageFormatHeight();
}

}  // namespace pagearranger
