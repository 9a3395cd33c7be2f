// The XML scanner and writer on arbitrary documents: the first bytes choose
// request paths, the rest is the document. Every found offset must lie in
// the document, and a write must stay in its buffer.
#include <printerio/ClXml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The selector byte picks from this table by index, so reordering or adding entries changes which
// paths a saved input asks for.
const char* const kPaths[] = {
    "cmd/tolm:contents/tolm:operation",
    "cmd/tolm:contents/tolm:param_set servicetype=\"print\"/tolm:jobID",
    "cmd/tolm:contents/tolm:param_set servicetype",
    "cmd/tolm:contents/tolm:param_set servicetype=\"device\"/tolm:autopoweroff/tolm:mode",
    "cmd/a",
    "cmd/vkl:vqmode",
    "cmd/x kind=\"ikw:roll\"/y",
    "status/state",
};
constexpr std::size_t kPathCount = sizeof kPaths / sizeof kPaths[0];

// Holds in builds with NDEBUG too, where an assert would vanish.
void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The selector needs one byte; an input of just that byte goes on as an empty document.
  if (size < 1) return 0;
  const std::uint8_t selector = data[0];
  const std::uint8_t* document = data + 1;
  const std::size_t length = size - 1;

  std::vector<ClXmlRequestItem> items(3);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Each item takes three selector bits, overlapping its neighbour by one: 0x1C gives entries 4,
    // 7 and 1. Bit 7 stays free for the choice of request function below.
    const char* path = kPaths[(selector >> (i * 2)) % kPathCount];
    items[i].path = reinterpret_cast<const std::uint8_t*>(path);
    items[i].pathLength = std::char_traits<char>::length(path);
    items[i].newValue = reinterpret_cast<const std::uint8_t*>("value");
    items[i].newValueLength = 5;
  }
  std::vector<std::uint8_t> output(length + 64);
  ClXmlRequest request{document, length, output.data(), output.size(), items.data(), 3, 0};
  const bool common = selector & 0x80;
  const std::int32_t result =
      common ? ClComXmlRequestParameter(&request) : ClXmlRequestParameter(&request);
  for (const auto& item : items) {
    // Checked whatever the result was, so a failed request must leave ranges in bounds too.
    // Testing the offset first keeps the subtraction from wrapping, as a sum of huge values could.
    check(item.foundOffset <= length && item.foundLength <= length - item.foundOffset);
  }
  if (result == kClXmlNoErr) {
    const std::int32_t written = ClXmlWrite(&request);
    if (written == kClXmlNoErr) check(request.outputSize <= output.size());
  }

  ClXmlListItem listItem{items[0].path, items[0].pathLength, nullptr, 0, 0};
  ClXmlRequestList list{document, length, nullptr, 0, &listItem, 1, 0};
  if (ClXmlRequestParameterList(&list) == kClXmlNoErr) {
    for (std::uint64_t m = 0; m < listItem.matchCount; ++m) {
      check(listItem.matches[m].offset <= length &&
            listItem.matches[m].length <= length - listItem.matches[m].offset);
    }
  }
  // Runs after a failed request as well, and only once the matches have been read.
  ClXmlRequestParameterListFree(&list);
  return 0;
}
