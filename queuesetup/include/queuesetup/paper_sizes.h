// The oversize margin kind of the page-size block, computed by the entry.
#pragma once

#include <cstdint>
#include <string>

#include "queuesetup/context.h"

namespace queuesetup {

// 3 when the minimum custom size's bottom margin is exactly 3 mm (or the
// custom size cannot be had), else 4.
std::int32_t AutoSetupOversizeMarginKind(AutoSetupContext* context);

// A custom-size limit (hundredths of a millimetre) in points as the custom
// page size lines give it: a minimum cut to hundredths of a point, a
// maximum rounded up to them, so that the range never excludes a size the
// printer takes.
std::string AutoSetupCustomSizeLimitText(std::int64_t hundredths, bool maximum);

}  // namespace queuesetup
