// Two versions separated by a NUL byte. The comparison must answer -1, 0 or
// 1, find every version equal to itself, and be antisymmetric when the part
// counts match (with different counts both directions answer -1).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vercheck/vercheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  std::string_view first = input.substr(0, split);
  std::string_view second =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const int forward = vercheck::Vercheck(first, second);
  const int backward = vercheck::Vercheck(second, first);
  if (forward < -1 || forward > 1) std::abort();
  if (vercheck::Vercheck(first, first) != 0) std::abort();
  const bool samePartCount =
      vercheck::CreateVersionAry(first)->size() == vercheck::CreateVersionAry(second)->size();
  if (samePartCount ? forward != -backward : (forward != -1 || backward != -1)) std::abort();
  return 0;
}
