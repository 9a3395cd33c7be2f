// The tool's whole run, as its program calls it.
#pragma once

#include <string>

namespace queuesetup {

// Runs the tool: the PPD goes to *ppdText when the run succeeds (status 0);
// a failed run has said why on standard error. The process exit code is
// the status modulo 256.
int AutoSetupRun(int argc, const char* const* argv, std::string* ppdText);

}  // namespace queuesetup
