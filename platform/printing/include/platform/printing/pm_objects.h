// The C interface's objects (pm_c_api.h) as this system's C++ code sees them.
//
// Every object derives from PMObjectBase, which keeps the reference count;
// a handle of the C interface is the address of the object, so a library
// that receives a program's session or settings reaches the same object.
// Session, page format and print settings share their content through
// std::shared_ptr, so C++ code (the job ticket, the printer information)
// can hold the content apart from the handle.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printing/page_format.h"
#include "platform/printing/pm_c_api.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings.h"

namespace platform {

class PMObjectBase {
 public:
  PMObjectBase() = default;
  PMObjectBase(const PMObjectBase&) = delete;
  PMObjectBase& operator=(const PMObjectBase&) = delete;
  void retain() { references_.fetch_add(1, std::memory_order_relaxed); }
  // Deletes the object with its last reference.
  void release() {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  long referenceCount() const { return references_.load(std::memory_order_relaxed); }

 protected:
  virtual ~PMObjectBase() = default;

 private:
  std::atomic<long> references_{1};
};

}  // namespace platform

struct OpaquePMPrintSession final : platform::PMObjectBase {
  std::shared_ptr<platform::PrintSession> session = std::make_shared<platform::PrintSession>();
};
struct OpaquePMPageFormat final : platform::PMObjectBase {
  std::shared_ptr<platform::PageFormat> pageFormat = std::make_shared<platform::PageFormat>();
};
struct OpaquePMPrintSettings final : platform::PMObjectBase {
  std::shared_ptr<platform::PrintSettings> settings = std::make_shared<platform::PrintSettings>();
};
struct OpaquePMFileURL final : platform::PMObjectBase {
  std::string url;
  std::string path;
};
struct OpaquePMStringArray final : platform::PMObjectBase {
  std::vector<std::string> strings;
};

namespace platform {

// A file URL of an absolute path ("file://" and the path with every byte
// other than unreserved characters and "/" percent-encoded), one reference
// for the caller; null for a path that is not absolute or holds a NUL.
PMFileURL PMFileURLCreateWithPath(std::string_view path);
// An array of the strings, one reference for the caller.
PMStringArray PMStringArrayCreate(std::vector<std::string> strings);

// Holds one reference to an object of the C interface and drops it when it
// goes; a copy holds one more.
template <class Handle>
class PMReference {
 public:
  PMReference() = default;
  // Takes over the reference the caller holds (from a Create function).
  static PMReference adopt(Handle handle) {
    PMReference r;
    r.handle_ = handle;
    return r;
  }
  // Adds a reference of its own.
  static PMReference retain(Handle handle) {
    if (handle != nullptr) PMRetain(handle);
    return adopt(handle);
  }
  PMReference(const PMReference& other) : handle_(other.handle_) {
    if (handle_ != nullptr) PMRetain(handle_);
  }
  PMReference(PMReference&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  PMReference& operator=(PMReference other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~PMReference() {
    if (handle_ != nullptr) PMRelease(handle_);
  }
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  Handle operator->() const { return handle_; }

 private:
  Handle handle_ = nullptr;
};

}  // namespace platform
