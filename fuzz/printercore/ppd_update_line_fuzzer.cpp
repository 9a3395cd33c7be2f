// "PPD:" update lines: whatever keyword and value come in, an accepted line
// reads back through cupsParseOptions (as the scheduler reads it) as exactly
// that one keyword and value.
#include <cups/cups.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "printercore/ppd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('=');
  const std::string keyword = input.substr(0, split);
  const std::string value = split == std::string::npos ? std::string() : input.substr(split + 1);

  auto line = printercore::formatPPDUpdateLine(keyword, value);
  if (!line) return 0;
  if (line->size() > printercore::kMaxPPDUpdateLineLength + 1 || line->back() != '\n') std::abort();
  const std::string message = line->substr(4, line->size() - 5);  // after "PPD:", without "\n"
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(message.c_str(), 0, &options);
  if (count != 1 || keyword != options[0].name || value != options[0].value) std::abort();
  cupsFreeOptions(count, options);
  return 0;
}
