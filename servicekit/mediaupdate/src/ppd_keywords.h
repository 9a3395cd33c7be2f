// PPD keywords that more than one part of the media update manager edits.
// Internal to the media update manager.
#pragma once

namespace servicekit::keywords {

inline constexpr const char* kConstraints = "*UIConstraints";
// The number of the folder of a queue's fetched profiles.
inline constexpr const char* kMediaUpdateID = "*KLVQMediaUpdateID";

}  // namespace servicekit::keywords
