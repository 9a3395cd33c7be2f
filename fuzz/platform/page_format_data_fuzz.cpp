// A page format's data representation read from untrusted bytes. A page
// format that reads has a printable page and can be written again.
#include <cstddef>
#include <cstdint>

#include "platform/printing/page_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<platform::PageFormat> pageFormat;
  if (platform::PMPageFormatCreateWithDataRepresentation(platform::Data(data, data + size),
                                                         &pageFormat) != platform::kPMNoError) {
    return 0;
  }
  platform::Data written;
  if (platform::PMPageFormatCreateDataRepresentation(*pageFormat, platform::kPMDataFormatXMLMinimal,
                                                     &written) != platform::kPMNoError) {
    __builtin_trap();
  }
  PMRect page{};
  if (pageFormat->paper &&
      (platform::PMGetUnadjustedPageRect(*pageFormat, &page) != platform::kPMNoError ||
       !(page.bottom > 0) || !(page.right > 0))) {
    __builtin_trap();
  }
  return 0;
}
