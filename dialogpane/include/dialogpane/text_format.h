// The one filler of the panels' numbered texts.
//
// A numbered text used as a format comes from a strings table or from a
// queue's PPD (which a shared queue brings from another computer), so it is
// outside input: it is never handed to printf. fillTextFormat replaces only
// the object placeholders "%@" (the next value) and "%n$@" (value n,
// counted from 1), in order; "%%" gives "%"; any other "%" sequence stays as
// it is; a value that is not there fills in as empty text; an inserted value
// is never read as a format itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dialogpane {

std::string fillTextFormat(std::string_view format, const std::vector<std::string>& values);

// An option's title as the label before its control: the title and a
// colon. A title the texts cannot name (none, or empty) gives an empty
// label, never a lone colon.
std::string titleLabel(const std::optional<std::string>& title);

}  // namespace dialogpane
