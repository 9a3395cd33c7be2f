// TZEPIOBase: the reference-counted root of the I/O library's transports,
// buffers and sessions.
//
// The count is observable on purpose: a session holds exactly one extra
// reference on the transport it drives, and callers check that. Objects are
// made only through ZEPIOMake (count 1) and delete themselves when Release
// brings the count to zero; ZEPIORef holds one reference the RAII way so
// that callers never pair Retain and Release by hand.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace printerio {

class TZEPIOBase {
 public:
  TZEPIOBase(const TZEPIOBase&) = delete;
  TZEPIOBase& operator=(const TZEPIOBase&) = delete;

  std::int32_t GetRetainCount() const { return retainCount_.load(); }

  // Adds one reference and returns the object itself.
  TZEPIOBase* Retain() {
    retainCount_.fetch_add(1);
    return this;
  }

  // Gives one reference back. A positive count goes down by one; when it is
  // then zero (or already was zero) the object deletes itself and the call
  // answers 0. A negative count is returned unchanged and deletes nothing.
  std::int32_t Release();

 protected:
  TZEPIOBase() = default;
  // Only Release deletes: the destructor is not public.
  virtual ~TZEPIOBase() = default;

 private:
  // Atomic although every object is retained and released by its owning
  // thread: it costs nothing and keeps a misuse from becoming a double free.
  std::atomic<std::int32_t> retainCount_{1};
};

// Holds one reference on a TZEPIOBase object and gives it back when it goes.
template <class T>
class ZEPIORef {
 public:
  ZEPIORef() = default;
  ZEPIORef(std::nullptr_t) {}
  // Takes over the reference that the caller holds (no Retain).
  static ZEPIORef Adopt(T* object) {
    ZEPIORef r;
    r.object_ = object;
    return r;
  }
  // Adds a reference of its own.
  static ZEPIORef Share(T* object) {
    if (object) object->Retain();
    return Adopt(object);
  }
  ZEPIORef(const ZEPIORef& other) : object_(other.object_) {
    if (object_) object_->Retain();
  }
  ZEPIORef(ZEPIORef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ZEPIORef(ZEPIORef<U>&& other) noexcept : object_(other.Detach()) {}
  ZEPIORef& operator=(ZEPIORef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ZEPIORef() { Reset(); }

  void Reset() {
    if (T* o = std::exchange(object_, nullptr)) o->Release();
  }
  // Hands the reference to the caller, who must Release it.
  T* Detach() { return std::exchange(object_, nullptr); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// Makes a new object with a retain count of 1 and hands that reference over.
template <class T, class... Args>
ZEPIORef<T> ZEPIOMake(Args&&... args) {
  static_assert(std::is_base_of_v<TZEPIOBase, T>);
  return ZEPIORef<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace printerio
