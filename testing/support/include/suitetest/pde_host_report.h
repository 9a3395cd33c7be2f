// Reading what `pde-host --print` writes on standard output: each modal
// that came up (its texts, buttons, suppression box and a picture guide's
// image), then "result: ...", "destination: ...", "options: ..." and,
// for a submitted job, "job: ...".
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace suitetest {

// The value after "<head>: " on its own line of the report; empty when
// there is no such line.
std::string reported(const std::string& report, const std::string& head);

// The line of a controls dump (`--dump controls`) that describes the control
// with `head` ("Button #fSFF00FFCheckbox "), without its indentation; empty
// when there is none.
std::string controlLine(const std::string& report, const std::string& head);

// One modal of the report.
struct ReportedModal {
  std::string message;
  std::string informative;  // may run over several lines
  std::string buttons;      // as reported: "[OK] [Cancel]"
  bool suppressionBox = false;
  std::string picture = {};  // a picture guide's image name
  friend bool operator==(const ReportedModal&, const ReportedModal&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ReportedModal& m) {
    return out << "{" << m.message << " | " << m.informative << " | " << m.buttons << " | box "
               << m.suppressionBox << " | " << m.picture << "}";
  }
};

// The modals of the report, in the order they came up.
std::vector<ReportedModal> reportedModals(const std::string& report);

}  // namespace suitetest
