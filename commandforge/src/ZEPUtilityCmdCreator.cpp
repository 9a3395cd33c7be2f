/*
 * Makes the empty base creator with new, as its constructor is protected.
 */
#include "ZEPUtilityCmdCreator.h"

namespace commandforge {

std::shared_ptr<ZEPUtilityCmdCreator> ZEPUtilityCmdCreator::initWithModelID() {
  return std::shared_ptr<ZEPUtilityCmdCreator>(new ZEPUtilityCmdCreator());
}

}  // namespace commandforge
