// The media-database back end is not part of the library yet: its branch of
// the factories answers "no accessor".
#include "../backends.h"

namespace accessors {

std::unique_ptr<CommonAccessor> newMediaDatabaseAccessor() { return nullptr; }

}  // namespace accessors
