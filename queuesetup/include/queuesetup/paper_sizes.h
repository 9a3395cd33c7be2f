// The oversize margin kind of the page-size block, computed by the entry.
#pragma once

#include <cstdint>

#include "queuesetup/context.h"

namespace queuesetup {

// 3 when the minimum custom size's bottom margin is exactly 3 mm (or the
// custom size cannot be had), else 4.
std::int32_t AutoSetupOversizeMarginKind(AutoSetupContext* context);

}  // namespace queuesetup
