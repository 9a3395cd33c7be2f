// What the layout does when its print panel ends with Print: whether the
// destination may have the job at all, whether it goes to the preview
// application, the settings of a cut sheet, and the print view made ready
// for the print operation.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pagearranger/print/print_setup.h"
#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "pagearranger/views/ZEPFLPrintView.h"
#include "platform/core/value.h"
#include "platform/printdialog/print_info.h"
#include "platform/printdialog/print_operation.h"
#include "platform/printing/print_settings.h"

namespace pagearranger {

// The application's own PDF-workflow item, and the preview's item name.
inline constexpr const char* kOwnWorkflowItemPath =
    "/Library/PDF Services/Kelvo lumaTRAVE Free Layout";
inline constexpr const char* kPreviewWorkflowItemName = "Kelvo lumaTRAVE Preview";
// The print info's dictionary key of where the panel sends the job.
inline constexpr const char* kNSSavePath = "NSSavePath";

// Why the panel's Print is refused, if it is: "AL_MSG_UNSUPPORTED" for a
// destination printer the layout does not support, "AL_MSG_DISABLEFUNCTION"
// without a save path or for the application's own workflow item.
std::optional<std::string> printRefusal(bool printerSupported,
                                        const std::optional<std::string>& savePath);

// Whether the destination location (a file URL) is the preview
// application's workflow item.
bool goesToPreview(const std::optional<std::string>& destinationLocation);

// The switches read from the job settings as integers (an absent key, or a
// value of another type, reads 0).
long printSettingsInteger(const platform::PrintSettings& settings, const std::string& key);

// The sheet path: the document's bottom margin in hundredths of a
// millimetre, the document height (documentHeight, the page format height
// the scaling computes), the custom paper's name as the mapped paper, and
// the page turned when the cut paper is wider than long.
void writeSheetPathSettings(platform::PrintSettings& settings, const CutPaper& cut,
                            double documentHeight);

// printOperationWithSettings:error: a new print view of the layout, one
// imageable area of the print info's paper in size (paper less margins),
// and a print operation of it with the job title.
struct LayoutPrintOperation {
  std::shared_ptr<ZEPFLPrintView> view;
  std::shared_ptr<platform::PrintOperation> operation;
};
LayoutPrintOperation makeLayoutPrintOperation(std::shared_ptr<platform::PrintInfo> printInfo,
                                              const ZEPFLLayoutData* layout, std::string jobTitle);

// Gets the print info and view ready to print: the margins from the
// imageable bounds, the view one imageable area wide and layoutPages areas
// tall, automatic horizontal pagination, and the view starting at the
// panel's "NSFirstPage" when the panel's "NSPrintAllPages" is 0.
void preparePrintView(platform::PrintInfo& printInfo, ZEPFLPrintView& view, long layoutPages,
                      const platform::Dictionary& panelValues);

}  // namespace pagearranger
