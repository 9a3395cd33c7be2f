#include "job_outcome.h"

#include <printerio/TQKStatusNotification.h>
#include <suite/vendor.h>

#include <string>

namespace orderpress2 {

void markJobFailed(std::int32_t jobID) {
  // The status writer of the printer manager, so that the keyword is the
  // one a printer's cancel gives.
  printerio::TQKStatusNotification writer;
  writer.ClearPrinterStateReason(0, std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.cancel.");
  writer.NotifyReasonJobCanceled(jobID);
}

}  // namespace orderpress2
