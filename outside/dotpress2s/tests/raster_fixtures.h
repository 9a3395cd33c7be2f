// The filter's tests make and read their raster streams with the shared
// test support of testing/.
#pragma once

#include <suitetest/raster_pages.h>

namespace dotpress2s {
namespace fixtures = suitetest::raster;
}  // namespace dotpress2s
