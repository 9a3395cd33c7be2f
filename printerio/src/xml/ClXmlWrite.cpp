// The writer: the document copied with chosen values replaced.
#include <qkvs/qkvs.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "ClXmlInternal.h"

using namespace printerio::clxml;

namespace {

// The name of the empty element whose closing '>' stands just before
// offset, as the document writes it.
std::string_view emptyElementName(std::string_view document, uint64_t offset) {
  if (offset < 2 || offset > document.size()) return {};
  const std::size_t open = document.rfind('<', offset - 1);
  if (open == std::string_view::npos) return {};
  std::size_t end = open + 1;
  while (end < offset && !isWhite(static_cast<std::uint8_t>(document[end])) &&
         document[end] != '/' && document[end] != '>') {
    ++end;
  }
  return document.substr(open + 1, end - open - 1);
}

// The output being built, front to back.
struct Output {
  uint8_t* bytes;
  uint64_t written = 0;
  void Put(const void* data, uint64_t length) {
    QKVSCopyDataX(data, bytes + written, length);
    written += length;
  }
};

// Writes the document from `consumed` up to the empty element whose closing
// '>' stands just before `at`, turned into <name>value</name>: the '/'
// becomes '>', the value follows, then the end tag. Returns where the value
// stands in the output.
uint64_t ClXmlExpandEmptyElement(Output& out, std::string_view document, uint64_t consumed,
                                 uint64_t at, std::string_view name, const uint8_t* value,
                                 uint64_t valueLength) {
  const std::size_t slash = document.rfind('/', at - 1);  // the last one before the '>'
  out.Put(document.data() + consumed, slash - consumed);
  out.Put(">", 1);
  out.Put(document.data() + slash + 1, at - 1 - (slash + 1));
  const uint64_t valueOffset = out.written;
  out.Put(value, valueLength);
  out.Put("</", 2);
  out.Put(name.data(), name.size());
  out.Put(">", 1);
  return valueOffset;
}

}  // namespace

extern "C" int32_t ClXmlWrite(ClXmlRequest* request) {
  if (!request || !request->output || request->outputSize == 0 || !request->items ||
      request->itemCount == 0 || !request->document) {
    return kClXmlErrArguments;
  }
  const std::string_view document(reinterpret_cast<const char*>(request->document),
                                  request->documentLength);
  const uint64_t capacity = request->outputSize;
  QKVSCopyDataX(request->document, request->output, std::min<uint64_t>(capacity, document.size()));

  std::vector<uint32_t> order(request->itemCount);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return request->items[a].foundOffset < request->items[b].foundOffset;
  });

  // Which items take part, and the size the output needs. Offsets come from
  // the caller: one that lies outside the document, or inside a value that
  // an earlier item replaces, takes no part.
  struct Change {
    uint32_t index;
    std::string_view name;  // element name of an empty element
  };
  std::vector<Change> changes;
  uint64_t needed = document.size();
  uint64_t coveredUntil = 0;
  for (uint32_t index : order) {
    const ClXmlRequestItem& item = request->items[index];
    const bool special =
        item.status == kClXmlItemWithoutText || item.status == kClXmlItemEmptyElement;
    if (!item.newValue || item.newValueLength == 0 || item.foundOffset == 0) continue;
    if (item.foundLength == 0 && !special) continue;
    if (item.foundOffset > document.size() || item.foundLength > document.size() - item.foundOffset)
      continue;
    if (item.foundOffset < coveredUntil) continue;
    Change change{index, {}};
    if (item.status == kClXmlItemEmptyElement) {
      change.name = emptyElementName(document, item.foundOffset);
      if (change.name.empty() || item.foundLength != 0) continue;
    }
    const uint64_t grow = item.newValueLength + (change.name.empty() ? 0 : change.name.size() + 2);
    if (grow > UINT64_MAX - needed) return kClXmlErrArguments;
    needed = needed + grow - item.foundLength;
    coveredUntil = item.foundOffset + item.foundLength;
    changes.push_back(change);
  }
  if (needed > capacity) {
    request->outputSize = needed;
    return kClXmlErrOutputTooSmall;
  }

  // Build the output front to back: unchanged stretches, then each value.
  std::vector<uint64_t> outputOffsets(request->itemCount);
  for (uint32_t i = 0; i < request->itemCount; ++i)
    outputOffsets[i] = request->items[i].foundOffset;
  std::vector<int32_t> statuses(request->itemCount);
  for (uint32_t i = 0; i < request->itemCount; ++i) statuses[i] = request->items[i].status;

  Output out{request->output};
  uint64_t consumed = 0;
  int64_t shift = 0;
  for (const Change& change : changes) {
    const ClXmlRequestItem& item = request->items[change.index];
    const uint64_t at = item.foundOffset;
    uint64_t valueOffset;
    if (!change.name.empty()) {
      valueOffset = ClXmlExpandEmptyElement(out, document, consumed, at, change.name, item.newValue,
                                            item.newValueLength);
    } else {
      out.Put(request->document + consumed, at - consumed);
      valueOffset = out.written;
      out.Put(item.newValue, item.newValueLength);
    }
    consumed = at + item.foundLength;
    const int64_t delta =
        static_cast<int64_t>(out.written) - static_cast<int64_t>(consumed) - shift;
    outputOffsets[change.index] = valueOffset;
    statuses[change.index] = kClXmlItemFound;
    // Later items move by the size change.
    for (uint32_t i = 0; i < request->itemCount; ++i) {
      if (request->items[i].foundOffset >= consumed && i != change.index) outputOffsets[i] += delta;
    }
    shift += delta;
  }
  out.Put(request->document + consumed, document.size() - consumed);

  for (uint32_t i = 0; i < request->itemCount; ++i) {
    request->items[i].outputOffset = outputOffsets[i];
    request->items[i].status = statuses[i];
  }
  request->outputSize = out.written;
  return kClXmlNoErr;
}
