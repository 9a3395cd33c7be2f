// The back ends' makers, one per back end, each in its back end's folder:
// a new accessor that has not been initialised, or null when that back end is
// not part of this build.
#pragma once

#include <memory>

#include "accessors/common_accessor.h"

namespace accessors {

std::unique_ptr<CommonAccessor> newMediaDatabaseAccessor();  // src/mediadb
std::unique_ptr<CommonAccessor> newCommandTableAccessor();   // src/comcom

}  // namespace accessors
