// The one filler of texts used as formats.
//
// A text used as a format comes from a strings table, a localisation list or
// a queue's PPD (which a shared queue brings from another computer), so it is
// outside input: it is never handed to printf. fillTextFormat replaces only
// the object placeholders "%@" (the next value) and "%n$@" (value n, counted
// from 1), in order; "%%" gives "%"; any other "%" sequence stays as it is; a
// value that is not there fills in as empty text; an inserted value is never
// read as a format itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string fillTextFormat(std::string_view format, const std::vector<std::string>& values);

// The text as a sentence a person reads on its own, in an alert or on a
// line of its own: its first letter a capital. The messages of the lower
// layers start in lower case, as they are also built into longer ones.
std::string capitalized(std::string text);

}  // namespace platform
