// Problems of the installed data that a person should be able to find out
// about (a damaged list, a queue the printer list leaves out): each is
// written once per process to standard error, however often the lists are
// read again.
#pragma once

#include <string>

namespace caretaker {

// Writes "<program>: <line>" to standard error the first time this process
// reports that line; later reports of the same line are dropped.
void reportOnce(const std::string& line);

}  // namespace caretaker
