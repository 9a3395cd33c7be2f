// Small helpers for driving the XML scanner from tests.
#pragma once

#include <printerio/ClXml.h>
#include <suite/vendor.h>

#include <string>
#include <vector>

namespace printerio::test {

// The XML declaration the printers' documents open with.
inline const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

inline std::string commonNamespace() {
  return std::string("http://") + SUITE_VENDOR_XML_HOST + "/ns/cmd/2008/07/common/";
}
inline std::string vendorNamespace() {
  return std::string("http://") + SUITE_VENDOR_XML_HOST + "/ns/cmd/2008/07/kelvo/";
}
inline std::string laterVendorNamespace() {
  return std::string("http://") + SUITE_VENDOR_XML_HOST + "/ns/cmd/2010/05/kelvo/";
}

inline const std::uint8_t* bytesOf(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

struct Found {
  std::int32_t result = 0;  // of the entry point
  std::int32_t status = 0;  // of the item
  std::string text;         // the bytes at the found offset
  std::uint64_t offset = 0;
  std::uint64_t stopOffset = 0;
};

// Looks one path up in strict (or common) mode.
inline Found lookUp(const std::string& document, const std::string& path, bool common = false) {
  ClXmlRequestItem item{};
  item.path = bytesOf(path);
  item.pathLength = path.size();
  ClXmlRequest request{};
  request.document = bytesOf(document);
  request.documentLength = document.size();
  request.items = &item;
  request.itemCount = 1;
  Found found;
  found.result = common ? ClComXmlRequestParameter(&request) : ClXmlRequestParameter(&request);
  found.status = item.status;
  found.offset = item.foundOffset;
  found.stopOffset = request.stopOffset;
  if (item.foundOffset <= document.size() &&
      item.foundLength <= document.size() - item.foundOffset) {
    found.text = document.substr(item.foundOffset, item.foundLength);
  }
  return found;
}

// Every match of a path, as texts.
inline std::vector<std::string> lookUpAll(const std::string& document, const std::string& path) {
  ClXmlListItem item{};
  item.path = bytesOf(path);
  item.pathLength = path.size();
  ClXmlRequestList list{};
  list.document = bytesOf(document);
  list.documentLength = document.size();
  list.items = &item;
  list.itemCount = 1;
  std::vector<std::string> texts;
  if (ClXmlRequestParameterList(&list) == kClXmlNoErr) {
    for (std::uint64_t i = 0; i < item.matchCount; ++i) {
      texts.push_back(document.substr(item.matches[i].offset, item.matches[i].length));
    }
  }
  ClXmlRequestParameterListFree(&list);
  return texts;
}

}  // namespace printerio::test
