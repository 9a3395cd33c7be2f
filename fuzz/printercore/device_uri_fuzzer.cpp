// Device URIs and printer-address data: malformed input is "unknown", never
// a crash; an address made from a URI always reads back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "printercore/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto address = VQUtilsCreatePrinterAddressWithURI(text.c_str())) {
    const QKPrinterAddress parsed = QKPrinterAddressCreate(*address);
    const std::string* uri = QKPrinterAddressGetPrinterURI(parsed.get());
    if (uri == nullptr || *uri != text.c_str()) std::abort();
  }
  VQUtilsCreatePrinterAddressWithURIAndProduct(text.c_str(), text.c_str());
  QKPrinterAddressCreate(std::span<const std::uint8_t>(data, size));
  VQUtilsGetModleIDFromProduct(text.c_str());
  return 0;
}
