// The widget model's affine transform: the one of platform/geometry.
#pragma once

#include "platform/geometry/affine_transform.h"
#include "platform/ui/geometry.h"

namespace platform::ui {

using geometry::AffineTransform;

}  // namespace platform::ui
