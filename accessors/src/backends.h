// The back ends' makers, one per back end, each in its back end's folder:
// a new accessor that has not been initialised, or null when that back end is
// not part of this build.
#pragma once

#include <memory>

#include "accessors/common_accessor.h"
#include "accessors/media_database.h"

namespace accessors {

// An Initialize from a PPD reads the database given (when not null).
std::unique_ptr<CommonAccessor> newMediaDatabaseAccessor(
    SharedMediaDatabase database = nullptr);                // src/mediadb
std::unique_ptr<CommonAccessor> newCommandTableAccessor();  // src/comcom

}  // namespace accessors
