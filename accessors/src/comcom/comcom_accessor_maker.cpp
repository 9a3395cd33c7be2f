// The command-table back end is being built: its branch answers "no accessor"
// until it is.
#include "../backends.h"

namespace accessors {

std::unique_ptr<CommonAccessor> newCommandTableAccessor() { return nullptr; }

}  // namespace accessors
