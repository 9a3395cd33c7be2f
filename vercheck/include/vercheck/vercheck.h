// Version comparison for installation scripts: `Vercheck first second`
// prints -1, 0 or 1.
//
// A version is split at every "." into parts (strings, not numbers), padded
// with "0" to three parts. Versions with different part counts compare as -1
// whichever is longer: installation scripts rely on that answer. Parts are
// compared as text whose runs of digits compare by numeric value (1.10 is
// after 1.9); parts equal that way but of different length (01 and 1) are
// ordered by length, the longer one greater.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vercheck {

// The program's argument check: -1 unless argc is 3 (program name and two
// arguments), -2 when one of the two arguments is missing (null), else 0.
std::int32_t InputCheck(int argc, const char* const* argv);

// The parts of `version` split at ".", with "0" appended up to three parts;
// nothing for no version.
std::optional<std::vector<std::string>> CreateVersionAry(std::optional<std::string_view> version);

// -1 when first is older, 0 when equal, 1 when newer (UTF-8 text); 0 when
// either is missing; -1 when the part counts differ.
int Vercheck(std::optional<std::string_view> first, std::optional<std::string_view> second);

// One part against another: runs of ASCII digits by numeric value, other
// characters by code point; -1, 0 or 1. Length is not considered here.
int compareNumerically(std::string_view a, std::string_view b);

}  // namespace vercheck
