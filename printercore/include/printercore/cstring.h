// Ownership of the zero-terminated strings that some exported C functions
// hand to their caller ("caller frees"): they are allocated with malloc, so
// C callers release them with free(); C++ callers wrap them in OwnedCString.
#pragma once

#include <cstdlib>
#include <memory>

namespace printercore {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using OwnedCString = std::unique_ptr<char, FreeDeleter>;

}  // namespace printercore
