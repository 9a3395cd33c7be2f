// A new job description: a random UUID as 36 upper-case characters
// (8-4-4-4-12 hexadecimal digits joined by hyphens).
#pragma once

#include <string>

namespace devicelink {

std::string newJobUUID();

}  // namespace devicelink
