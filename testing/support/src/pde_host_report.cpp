/*
 * Picks single values, control lines and modals out of a plain text report. The two lookups search
 * the text and give an empty string when nothing matches. The modal reader walks the lines once,
 * and fills the modal opened last.
 */
#include "suitetest/pde_host_report.h"

#include <optional>
#include <sstream>

namespace suitetest {

std::string reported(const std::string& report, const std::string& head) {
  const std::string lines = "\n" + report;
  // The newline added in front lets a head on the first line match, and stops one from matching in
  // mid-line.
  const auto at = lines.find("\n" + head + ": ");
  if (at == std::string::npos) return {};
  // Steps over newline, head, colon and space: for "result" that is 6 + 3 = 9 characters.
  const auto start = at + head.size() + 3;
  return lines.substr(start, lines.find('\n', start) - start);
}

std::string controlLine(const std::string& report, const std::string& head) {
  const auto at = report.find(head);
  if (at == std::string::npos) return {};
  // On a last line without a newline the count is huge, and substr stops at the end of the text.
  return report.substr(at, report.find('\n', at) - at);
}

std::vector<ReportedModal> reportedModals(const std::string& report) {
  std::vector<ReportedModal> modals;
  std::istringstream lines(report);
  // An informative text ends at the buttons line.
  bool inInformative = false;
  for (std::string line; std::getline(lines, line);) {
    auto value = [&](const std::string& head) -> std::optional<std::string> {
      if (!line.starts_with(head)) return std::nullopt;
      return line.substr(head.size());
    };
    if (line.starts_with("alert:") || line.starts_with("window:")) {
      modals.emplace_back();
      inInformative = false;
    } else if (modals.empty()) {
      continue;
    } else if (auto v = value("  message: ")) {
      modals.back().message = *v;
    } else if (auto v = value("  informative: ")) {
      modals.back().informative = *v;
      inInformative = true;
    } else if (auto v = value("  buttons: ")) {
      modals.back().buttons = *v;
      inInformative = false;
    } else if (auto v = value("  suppression box: ")) {
      modals.back().suppressionBox = *v == "shown";
    } else if (auto v = value("  picture: ")) {
      modals.back().picture = *v;
    } else if (inInformative) {
      modals.back().informative += "\n" + line;
    }
  }
  return modals;
}

}  // namespace suitetest
