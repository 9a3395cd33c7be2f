#include "queue_model.h"

#include <printercore/model.h>

#include "platform/printing/cups_ppd.h"
#include "platform/printing/printer_ppd_copy.h"

namespace servicekit::tools {

platform::Result<std::int16_t> queueModelID(const std::string& queue) {
  using R = platform::Result<std::int16_t>;
  platform::PrinterPPDCopy copy;
  const auto fetched = copy.refresh(queue);
  if (!fetched) return R::failure("the queue's PPD cannot be read: " + fetched.message());
  const platform::ppd::File ppd = platform::ppd::open(fetched->path.c_str());
  if (!ppd) return R::failure("the queue's PPD cannot be read: " + fetched->path.string());
  const std::int16_t modelID = VQUtilsGetModleIDFromProduct(ppd->product);
  if (modelID == 0)
    return R::failure("the queue's PPD names no model of this suite (Product " +
                      std::string(ppd->product != nullptr ? ppd->product : "missing") + ")");
  return modelID;
}

}  // namespace servicekit::tools
