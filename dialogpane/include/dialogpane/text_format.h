// The panels' numbered texts: filled with the platform's one filler of texts
// used as formats (platform/core/text_format.h: "%@", "%n$@" and "%%" only,
// never printf), and the labels made from option titles.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/text_format.h"

namespace dialogpane {

using platform::fillTextFormat;

// An option's title as the label before its control: the title and a
// colon. A title the texts cannot name (none, or empty) gives an empty
// label, never a lone colon.
std::string titleLabel(const std::optional<std::string>& title);

}  // namespace dialogpane
