/*
 * Times two parsers of printer replies: merging status packets into a status buffer, and looking
 * up three paths in an XML document. Inputs are prepared before each loop. The status buffer lives
 * through the whole run, so each update meets the state left by the earlier ones, while the XML
 * request is built anew on every pass.
 */
#include <benchmark/benchmark.h>
#include <printerio/ClXml.h>
#include <printerio/TZEPIOStatusBuffer.h>

#include <string>

namespace {

// Puts a two-byte length, high byte first, before the fields. The length counts itself too: the 30
// bytes of the update below give 32, sent as 0 and 32. Two bytes limit the fields to 65533 bytes.
std::string packet(const std::string& fields) {
  const std::size_t length = fields.size() + 2;
  return std::string{static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} + fields;
}

// A status packet of 40 fields, then updates of 4 changed fields each, as a
// printer sends them while it prints.
void BM_StatusPacketMerge(benchmark::State& state) {
  using namespace printerio;
  auto buffer = ZEPIOMake<TZEPIOStatusBuffer>();
  buffer->Initialize(65536);
  std::string full;
  // The names run from TAA to TAZ and on from TBA to TBN, so the four fields of the later update
  // (numbers 1, 10, 26 and 39) are already present.
  for (int i = 0; i < 40; ++i)
    full += std::string{'T', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)} +
            ":0123456789;";
  const std::string first = packet(full);
  std::uint64_t length = first.size();
  buffer->PutData(reinterpret_cast<const std::uint8_t*>(first.data()), &length);
  const std::string update = packet("TAB:1;TAK:22;TBA:333;TBN:4444;");
  for (auto _ : state) {
    // The length is passed by pointer and must be set before each call. Left over from the first
    // packet it would be 602, far beyond the end of the 32-byte update.
    length = update.size();
    buffer->PutData(reinterpret_cast<const std::uint8_t*>(update.data()), &length);
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_StatusPacketMerge);

void BM_XmlLookUp(benchmark::State& state) {
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd "
      "xmlns:c=\"http://www.kelvo.org/ns/cmd/2008/07/common/\">"
      "<c:contents><c:operation>GetStatus</c:operation><c:response>OK</c:response>"
      "<c:param_set servicetype=\"print\"><c:jobID>00000042</c:jobID><c:state>printing</c:state>"
      "<c:progress>42</c:progress></c:param_set></c:contents></cmd>";
  const std::string paths[] = {"cmd/tolm:contents/tolm:response",
                               "cmd/tolm:contents/tolm:param_set servicetype=\"print\"/tolm:jobID",
                               "cmd/tolm:contents/tolm:param_set servicetype=\"print\"/tolm:state"};
  ClXmlRequestItem items[3]{};
  for (int i = 0; i < 3; ++i) {
    // Each item borrows its path with an explicit length, so the strings must stay alive while the
    // requests run.
    items[i].path = reinterpret_cast<const std::uint8_t*>(paths[i].data());
    items[i].pathLength = paths[i].size();
  }
  for (auto _ : state) {
    ClXmlRequest request{reinterpret_cast<const std::uint8_t*>(document.data()),
                         document.size(),
                         nullptr,
                         0,
                         items,
                         3,
                         0};
    benchmark::DoNotOptimize(ClXmlRequestParameter(&request));
  }
}
BENCHMARK(BM_XmlLookUp);

}  // namespace
