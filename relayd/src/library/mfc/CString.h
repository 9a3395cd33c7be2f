// CString: a text (kept as UTF-8) with a cached 8-bit copy in Windows
// Latin-1 (code page 1252).
//
// Text read from the wire is 8-bit Windows Latin-1; its five undefined bytes
// stand for the C1 controls, so reading never fails. Text that has no 8-bit
// form (a character outside code page 1252) cannot be held: assigning it
// throws STException, which ends only the connection that brought it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace relayd {

class CString {
 public:
  CString() = default;
  // From 8-bit text, read as Windows Latin-1.
  explicit CString(std::string_view latin1);
  CString(const char* latin1) : CString(std::string_view(latin1 ? latin1 : "")) {}  // NOLINT
  static CString FromUtf8(std::string_view utf8);

  CString& operator=(std::string_view latin1);
  CString& operator=(const char* latin1) { return *this = std::string_view(latin1 ? latin1 : ""); }

  // printf-style formatting; the result is read as 8-bit text.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Number of UTF-16 units.
  std::size_t GetLength() const;
  bool IsEmpty() const { return utf8_.empty(); }

  const std::string& Utf8() const { return utf8_; }
  // The cached 8-bit copy.
  const char* Latin1() const { return latin1_.c_str(); }
  operator const char*() const { return Latin1(); }  // NOLINT: as the original class

  bool operator==(const CString& other) const { return utf8_ == other.utf8_; }

 private:
  void SetUtf8(std::string utf8);
  std::string utf8_;
  std::string latin1_;
};

}  // namespace relayd
