#include "queue_model.h"

#include <printercore/model.h>
#include <unistd.h>

#include <string>

#include "platform/printing/cups_ppd.h"

namespace servicekit::tools {

platform::Result<std::int16_t> queueModelID(const std::string& queue) {
  using R = platform::Result<std::int16_t>;
  // A temporary copy (libcups makes it in TMPDIR): the program may run as a
  // user without a home of their own.
  char path[1024] = "";
  time_t modified = 0;
  const http_status_t fetched =
      platform::ppd::fetchPrinterPPD(queue.c_str(), &modified, path, sizeof path);
  if (fetched != HTTP_STATUS_OK)
    return R::failure("the scheduler gives no PPD for the queue (HTTP status " +
                      std::to_string(static_cast<int>(fetched)) + ")");
  const platform::ppd::File ppd = platform::ppd::open(path);
  ::unlink(path);
  if (!ppd) return R::failure("the queue's PPD cannot be read");
  const std::int16_t modelID = VQUtilsGetModleIDFromProduct(ppd->product);
  if (modelID == 0)
    return R::failure("the queue's PPD names no model of this suite (Product " +
                      std::string(ppd->product != nullptr ? ppd->product : "missing") + ")");
  return modelID;
}

}  // namespace servicekit::tools
