// The I/O-module stand-in's readers of what a printer and a caller hand it:
// the status stream cut into whole packets, the names record, device URIs
// and printer addresses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "iomodule_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      // Stream in two pieces; every read gives whole packets within its capacity.
      iomodules::UnitQueue queue;
      const std::size_t cut = bytes.size() / 2;
      queue.feed(bytes.substr(0, cut));
      queue.feed(bytes.substr(cut));
      const std::size_t capacity = 1 + data[0];
      for (int i = 0; i < 64 && !queue.empty(); ++i) {
        const std::string out = queue.take(capacity);
        if (out.size() > capacity) std::abort();
        std::size_t at = 0;
        while (at < out.size()) {
          if (out.size() - at < 2) std::abort();
          const std::size_t length =
              (static_cast<unsigned char>(out[at]) << 8) | static_cast<unsigned char>(out[at + 1]);
          if (length < 2 || at + length > out.size()) std::abort();
          at += length;
        }
      }
      break;
    }
    case 1:
      (void)iomodules::documentInfoOfRecord(bytes);
      break;
    case 2:
      (void)iomodules::busTargetOfURI(bytes);
      break;
    default:
      (void)iomodules::deviceURIOfAddress(
          platform::Value(platform::Data(bytes.begin(), bytes.end())));
      break;
  }
  return 0;
}
