// The printer manager of the command-filter job type behind the filter's
// requests.
#pragma once

#include <devicelink/VQPrinterManager.h>

#include <memory>
#include <string>

#include "command_filter.h"

namespace orderpress2 {

class PrinterManagerTarget final : public RequestTarget {
 public:
  explicit PrinterManagerTarget(std::shared_ptr<devicelink::VQPrinterManager> manager)
      : manager_(std::move(manager)) {}
  // A roller cleaning run more often than any model takes, or settings
  // saved with values their settings do not take.
  std::optional<std::string> refusal(const ManagerRequest& request) override;
  bool run(const ManagerRequest& request) override;

 private:
  std::shared_ptr<devicelink::VQPrinterManager> manager_;
};

// The model ID from the queue's PPD (*cupsModelNumber of the file named by
// PPD); 0 when it cannot be read.
std::int16_t queueModelID();
// "job-originating-host-name" of the job's options; empty when absent.
std::string originatingHost(const std::string& options);

}  // namespace orderpress2
