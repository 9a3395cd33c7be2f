// The layout's print panel completion: refusals, the preview's item, the
// sheet path's settings and the print view made ready.
#include "pagearranger/print/print_completion.h"

#include "platform/printing/job_submission.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings_values.h"

namespace pagearranger {

// Gives the message key of a refusal, or nothing when printing may go on. The printer check comes
// first, so an unsupported printer is reported as such even when the path would be refused too.
std::optional<std::string> printRefusal(bool printerSupported,
                                        const std::optional<std::string>& savePath) {
  if (!printerSupported) return std::string("AL_MSG_UNSUPPORTED");
  if (!savePath || *savePath == kOwnWorkflowItemPath) return std::string("AL_MSG_DISABLEFUNCTION");
  return std::nullopt;
}

// Only the last path component is compared, so the folder of the item does not matter; no
// destination counts as not going to the preview.
bool goesToPreview(const std::optional<std::string>& destinationLocation) {
  if (!destinationLocation) return false;
  return platform::lastPathComponentOfURL(*destinationLocation) == kPreviewWorkflowItemName;
}

// A missing key and a value that is no number, string or boolean both give 0, so a caller cannot
// tell them from a stored 0.
long printSettingsInteger(const platform::PrintSettings& settings, const std::string& key) {
  platform::Value value;
  if (platform::PMPrintSettingsGetValue(settings, key, &value) != platform::kPMNoError) return 0;
  if (!value.isNumber() && !value.isString() && !value.isBool()) return 0;
  return static_cast<long>(value.intValue());
}

void writeSheetPathSettings(platform::PrintSettings& settings, const CutPaper& cut,
                            double documentHeight) {
  using platform::PMPrintSettingsSetValue;
  using platform::Value;
  // Points become hundredths of a millimetre here: a bottom margin of 18 points is written as 635.
  // documentHeight below is written as given, so the caller passes it in the unit the setting
  // needs.
  PMPrintSettingsSetValue(settings, "KLVQDocumentMgnBtm",
                          Value(fixedText(cut.margins.bottom * 2540.0 / 72.0)));
  PMPrintSettingsSetValue(settings, "KLVQDocumentHeight", Value(fixedText(documentHeight)));
  // Built by the same function and from the same sizes as the name cutPaperFor gives the paper, so
  // the two texts agree.
  PMPrintSettingsSetValue(settings, platform::kPMPageToPaperMappingMediaNameKey,
                          Value(cutPaperName(cut.width, cut.length)));
  // A cut shorter than it is wide is marked as turned; equal sides are not.
  if (cut.width > cut.length) {
    PMPrintSettingsSetValue(settings, "KLVQRotatePage90Deg", Value("1"));
    PMPrintSettingsSetValue(settings, "KLVQRotatePage90DegExecution", Value("1"));
  }
}

LayoutPrintOperation makeLayoutPrintOperation(std::shared_ptr<platform::PrintInfo> printInfo,
                                              const ZEPFLLayoutData* layout, std::string jobTitle) {
  // As wide as the imageable area of the sheet as printed (turned in
  // landscape), one such area tall.
  const platform::ui::Rect area = platform::printedSheet(*printInfo).imageableArea();
  LayoutPrintOperation made;
  made.view = std::make_shared<ZEPFLPrintView>(
      platform::ui::makeRect(0, 0, area.width(), area.height()), layout);
  // printInfo is moved away here, so the imageable area has to be read before this line. The view
  // is shared between the operation and the returned struct.
  made.operation =
      platform::PrintOperation::printOperationWithView(made.view, std::move(printInfo));
  made.operation->setJobTitle(std::move(jobTitle));
  return made;
}

void preparePrintView(platform::PrintInfo& printInfo, ZEPFLPrintView& view, long layoutPages,
                      const platform::Dictionary& panelValues) {
  setMarginsFromImageableBounds(printInfo);
  const platform::ui::Rect area = platform::printedSheet(printInfo).imageableArea();
  double height = area.height();
  // The view is one imageable area tall for each page: an area 700 points high with 3 pages gives
  // a frame of 2100. A count of 0 or 1 leaves one area.
  if (layoutPages >= 2) height *= static_cast<double>(layoutPages);
  view.setFrame(platform::ui::makeRect(0, 0, area.width(), height));
  printInfo.setHorizontalPagination(platform::PrintInfo::Pagination::Automatic);
  // Only a stored 0 means that a page range was chosen; without the key the view keeps its next
  // page.
  const platform::Value* all = panelValues.find("NSPrintAllPages");
  if (all != nullptr && all->intValue() == 0) {
    const platform::Value* first = panelValues.find("NSFirstPage");
    view.setNextPage(first != nullptr ? first->intValue() : 0);
  }
}

}  // namespace pagearranger
