// A job's print settings as the layout application keeps them: the job's
// CUPS option string, every option stored as a text key and text value.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/printing/print_settings.h"

namespace pagearranger {

class ZEPFLPrintSettings {
 public:
  // Nothing for no string; settings without print settings for a string
  // that holds no option; otherwise one entry per option (CUPS syntax).
  static std::optional<ZEPFLPrintSettings> initWithCupsOptions(
      const std::optional<std::string>& options);

  const std::shared_ptr<platform::PrintSettings>& printSettings() const { return printSettings_; }
  void setPrintSettings(std::shared_ptr<platform::PrintSettings> settings) {
    printSettings_ = std::move(settings);
  }

 private:
  std::shared_ptr<platform::PrintSettings> printSettings_;
};

}  // namespace pagearranger
