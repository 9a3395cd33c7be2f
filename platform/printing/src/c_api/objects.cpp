// The C interface's reference counting and the objects libraries hand out:
// file URLs and string arrays.
#include <cstring>

#include "platform/printing/pm_objects.h"

namespace {

// A handle is the address of the object; every object's only base is
// PMObjectBase, so the base is the object's first part.
platform::PMObjectBase* objectOf(PMObject object) {
  return static_cast<platform::PMObjectBase*>(const_cast<void*>(object));
}

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

extern "C" {

void PMRetain(PMObject object) {
  if (object != nullptr) objectOf(object)->retain();
}

void PMRelease(PMObject object) {
  if (object != nullptr) objectOf(object)->release();
}

const char* PMFileURLGetString(PMFileURL url) { return url != nullptr ? url->url.c_str() : nullptr; }

const char* PMFileURLGetPath(PMFileURL url) { return url != nullptr ? url->path.c_str() : nullptr; }

size_t PMStringArrayGetCount(PMStringArray array) {
  return array != nullptr ? array->strings.size() : 0;
}

const char* PMStringArrayGetStringAtIndex(PMStringArray array, size_t index) {
  if (array == nullptr || index >= array->strings.size()) return nullptr;
  return array->strings[index].c_str();
}

}  // extern "C"

namespace platform {

PMFileURL PMFileURLCreateWithPath(std::string_view path) {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
    return nullptr;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto* url = new OpaquePMFileURL();
  url->path = std::string(path);
  url->url = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (isUnreserved(byte)) {
      url->url += c;
    } else {
      url->url += '%';
      url->url += kHex[byte >> 4];
      url->url += kHex[byte & 0xF];
    }
  }
  return url;
}

PMStringArray PMStringArrayCreate(std::vector<std::string> strings) {
  auto* array = new OpaquePMStringArray();
  array->strings = std::move(strings);
  return array;
}

}  // namespace platform
