/*
 * Turns a CUPS option string into print settings, with no result for a missing string.
 */
#include "pagearranger/document/ZEPFLPrintSettings.h"

#include <cups/cups.h>

namespace pagearranger {

std::optional<ZEPFLPrintSettings> ZEPFLPrintSettings::initWithCupsOptions(
    const std::optional<std::string>& options) {
  if (!options) return std::nullopt;
  ZEPFLPrintSettings settings;
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(options->c_str(), 0, &parsed);
  if (count > 0) {
    // Made only when at least one option was parsed.
    settings.printSettings_ = std::make_shared<platform::PrintSettings>();
    for (int i = 0; i < count; ++i) {
      // A key the print settings cannot hold (a control character) is left out.
      (void)settings.printSettings_->setValue(parsed[i].name,
                                              platform::Value(std::string(parsed[i].value)));
    }
  }
  // CUPS allocated the array, so it is freed here, after the loop has copied the values into
  // strings.
  cupsFreeOptions(count, parsed);
  return settings;
}

}  // namespace pagearranger
