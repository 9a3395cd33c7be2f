// A sample model as the tests that run the installed Caretaker against
// simulated printers start it: its number, its printer's scenario file and
// the loopback address of its printer (none: the chain's first printer).
#pragma once

#include <ostream>

namespace caretakertest {

struct SampleModel {
  int number;
  const char* scenario;
  const char* address;  // the simulated printer's loopback address
};

inline void PrintTo(const SampleModel& model, std::ostream* out) {
  *out << "model " << model.number;
}

}  // namespace caretakertest
