// Status and result types of the platform layer.
//
// Failures cross the platform's interfaces as values, never as exceptions: a
// Status says whether an operation worked and, if not, why (the message names
// the file or object involved); a Result<T> carries a value or that message.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace platform {

class Status {
 public:
  Status() = default;  // success
  static Status success() { return {}; }
  static Status failure(std::string message) {
    Status s;
    s.ok_ = false;
    s.message_ = std::move(message);
    return s;
  }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& message() const { return message_; }

 private:
  bool ok_ = true;
  std::string message_;
};

template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}           // NOLINT: implicit on purpose
  Result(Status failure) : state_(std::move(failure)) {}  // NOLINT

  static Result failure(std::string message) { return Result(Status::failure(std::move(message))); }

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  // Only valid when ok().
  T& value() & { return std::get<T>(state_); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // The failure message; empty when ok().
  const std::string& message() const {
    static const std::string empty;
    return ok() ? empty : std::get<Status>(state_).message();
  }
  Status status() const { return ok() ? Status::success() : std::get<Status>(state_); }

 private:
  std::variant<T, Status> state_;
};

}  // namespace platform
