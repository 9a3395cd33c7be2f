// Entry points of the XML scanner: set-up, the scan, and handing the
// matches back to the caller.
#include <qkvs/qkvs.h>

#include "ClXmlInternal.h"

using namespace printerio::clxml;

namespace {

// The view points into the caller's bytes and copies nothing, so they must outlive it. A null path
// and a zero length both give an empty view.
std::string_view pathOf(const uint8_t* path, uint64_t length) {
  if (!path || length == 0) return {};
  return std::string_view(reinterpret_cast<const char*>(path), length);
}

// Marks an attribute request: the path's last element ends in an attribute
// written without a value.
void ClXmlChkTargetPathRequestAttValue(Item& item) {
  if (item.path.empty()) return;
  const auto pieces = ClXmlSplitPath(item.path);
  if (pieces.empty()) return;
  const Element last = ClXmlSplit_Element(pieces.back());
  // Only the last attribute of the last element counts; a valueless attribute anywhere else leaves
  // the flag unset.
  if (!last.attributes.empty() && !last.attributes.back().valuePresent) {
    item.attributeRequest = true;
    item.attributeName = std::string(last.attributes.back().name);
  }
}

// Exactly one of request and list, with a document, items, and a first item
// that has a path.
int32_t ClXmlInitializeParserData(ParserData& state, int32_t mode, const ClXmlRequest* request,
                                  const ClXmlRequestList* list) {
  // Both null or both set makes the two comparisons equal, so this one test refuses either case.
  if ((request == nullptr) == (list == nullptr)) return kClXmlErrArguments;
  const uint8_t* document = request ? request->document : list->document;
  const uint64_t length = request ? request->documentLength : list->documentLength;
  const uint32_t count = request ? request->itemCount : list->itemCount;
  if (!document || length == 0 || count == 0) return kClXmlErrArguments;
  if (request ? !request->items : !list->items) return kClXmlErrArguments;

  state.mode = mode;
  state.namespaces = ClXmlInitializeNameSpaceTable();
  state.document = std::string_view(reinterpret_cast<const char*>(document), length);
  for (uint32_t i = 0; i < count; ++i) {
    // The results will overwrite this pointer, so an array left from an earlier scan would leak.
    // The caller must start with null or free the list first.
    if (list && list->items[i].matches) return kClXmlErrArguments;
    const std::string_view path = request
                                      ? pathOf(request->items[i].path, request->items[i].pathLength)
                                      : pathOf(list->items[i].path, list->items[i].pathLength);
    // Only the first path is required. A later empty one still gets its entry, because the results
    // are matched to the caller's items by index.
    if (i == 0 && path.empty()) return kClXmlErrArguments;
    Item item;
    item.path = path;
    ClXmlChkTargetPathRequestAttValue(item);
    state.items.push_back(std::move(item));
  }
  return kClXmlNoErr;
}

// Copies the matches out: the first match of each item for a request, all
// of them for a list. The stop offset is set in every case.
int32_t ClXmlStoreParserData(const ParserData& state, ClXmlRequest* request,
                             ClXmlRequestList* list) {
  if (request) {
    request->stopOffset = state.stopOffset;
    for (uint32_t i = 0; i < request->itemCount; ++i) {
      ClXmlRequestItem& out = request->items[i];
      const Item& item = state.items[i];
      if (item.matches.empty()) {
        out.foundOffset = 0;
        out.foundLength = 0;
        out.status = kClXmlItemNotFound;
      } else {
        out.foundOffset = item.matches.front().offset;
        out.foundLength = item.matches.front().length;
        out.status = item.matches.front().kind;
      }
    }
    return kClXmlNoErr;
  }
  int32_t status = kClXmlNoErr;
  list->stopOffset = state.stopOffset;
  for (uint32_t i = 0; i < list->itemCount; ++i) {
    ClXmlListItem& out = list->items[i];
    const Item& item = state.items[i];
    // An item without matches keeps the null pointer that set-up insisted on.
    out.matchCount = 0;
    if (item.matches.empty()) {
      out.status = kClXmlItemNotFound;
      continue;
    }
    auto* matches =
        static_cast<ClXmlMatch*>(ClXmlMemAlloc(item.matches.size() * sizeof(ClXmlMatch)));
    if (!matches) {
      out.status = kClXmlItemNotFound;
      // The other items are still filled, so even after this error the list can hold arrays that
      // must be freed.
      status = kClXmlErrNoMemory;
      continue;
    }
    out.status = item.matches.front().kind;
    for (std::size_t m = 0; m < item.matches.size(); ++m) {
      matches[m] = ClXmlMatch{item.matches[m].offset, item.matches[m].length};
      // One match with both an offset and a length is enough: after a first match of 0 and 0, a
      // second at offset 40 with length 5 turns the status to found.
      if (item.matches[m].offset != 0 && item.matches[m].length != 0) out.status = kClXmlItemFound;
    }
    out.matches = matches;
    out.matchCount = item.matches.size();
  }
  return status;
}

// Set-up, scan and results for one request or list.
int32_t requestParameter(ClXmlRequest* request, ClXmlRequestList* list, int32_t mode) {
  if (!request && !list) return kClXmlErrArguments;
  ParserData state;
  int32_t status = ClXmlInitializeParserData(state, mode, request, list);
  // A set-up error leaves the caller's results untouched.
  if (status != kClXmlNoErr) return status;
  status = ClXmlParse(state);
  // Results are stored even when the scan failed, so the caller still gets the stop offset and the
  // matches gathered until then. The scan's error wins over one from storing.
  const int32_t stored = ClXmlStoreParserData(state, request, list);
  return status != kClXmlNoErr ? status : stored;
}

}  // namespace

extern "C" {

void* ClXmlMemAlloc(uint64_t size) { return QKVSNewPTRX(size); }

void ClXmlMemFree(void* block) { QKVSDisposePTRX(block); }

int32_t ClXmlRequestParameter(ClXmlRequest* request) {
  return requestParameter(request, nullptr, kClXmlModeStrict);
}

int32_t ClComXmlRequestParameter(ClXmlRequest* request) {
  return requestParameter(request, nullptr, kClXmlModeCommon);
}

int32_t ClXmlRequestParameterList(ClXmlRequestList* list) {
  return requestParameter(nullptr, list, kClXmlModeStrict);
}

// Gives back only the match arrays; the list and its items remain the caller's. Clearing each
// pointer lets the same list pass set-up again.
int32_t ClXmlRequestParameterListFree(ClXmlRequestList* list) {
  if (!list) return kClXmlErrArguments;
  for (uint32_t i = 0; list->items && i < list->itemCount; ++i) {
    ClXmlMemFree(list->items[i].matches);
    list->items[i].matches = nullptr;
    list->items[i].matchCount = 0;
  }
  return kClXmlNoErr;
}

int32_t ClXmlReplaceParameter(ClXmlRequest* request) {
  const int32_t status = ClXmlRequestParameter(request);
  if (status != kClXmlNoErr) return status;
  // An item that was not found shows only in its own status, not in the scan's answer, so the
  // write is reached in that case too.
  return ClXmlWrite(request);
}

}  // extern "C"
