// Management-protocol frames from either side: what the klmpu2 stand-in
// makes of the printer's frames (every read within its buffer), and what the
// simulated printer makes of a client's frames on each service path (whole
// frames back).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "klmpu2_connection.h"
#include "nmmp_session.h"

namespace {

struct Host : printersim::NmmpSession::Host {
  std::string deviceID() override { return "MFG:Kelvo;MDL:KLV-SIM;"; }
  std::vector<std::string> runRequest(const std::string& document) override {
    return {"<cmd><tolm:contents><tolm:operation>GetStatus</tolm:operation></tolm:contents>" +
            document.substr(0, 64) + "</cmd>"};
  }
  void feedData(std::string_view) override {}
  std::vector<std::string> takeQueuedAnswers() override {
    return {"<cmd><tolm:contents>x</tolm:contents></cmd>"};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const unsigned selector = data[0] % 4;
  if (selector == 0) {
    klmpu2::FrameInbox inbox;
    inbox.feed(bytes.substr(0, bytes.size() / 2));
    inbox.feed(bytes.substr(bytes.size() / 2));
    char buffer[64];
    for (int i = 0; i < 4096 && !inbox.empty(); ++i) {
      std::uint64_t length = 1 + data[0] % sizeof buffer;
      const std::uint64_t capacity = length;
      std::int32_t more = 0;
      inbox.read(buffer, &length, &more);
      if (length > capacity) std::abort();
    }
    return 0;
  }
  Host host;
  const auto channel = static_cast<printersim::NmmpSession::Channel>(selector - 1);
  printersim::NmmpSession session(channel, host, 1 + data[0] % 5);
  std::string out = session.take(bytes);
  simwire::FrameReader reader;
  reader.feed(out);
  if (reader.broken() || reader.pending() != 0) std::abort();
  return 0;
}
