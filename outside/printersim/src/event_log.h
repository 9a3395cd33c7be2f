// The simulated printer's event log, "sim.log" in its work folder: one line
// per event in logfmt, "seq=<n> t=<ms> link=<n> ev=<name> key=value ...".
// Values with spaces, quotes or "=" are quoted. The lines are also kept in
// memory so that the control channel can hand them out and wait for them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace printersim {

using LogFields = std::vector<std::pair<std::string, std::string>>;

class EventLog {
 public:
  // An empty path keeps the log in memory only.
  explicit EventLog(const std::filesystem::path& file);

  void setTime(std::int64_t milliseconds) { now_ = milliseconds; }
  // Writes one event and returns its line.
  const std::string& event(int link, std::string_view name, const LogFields& fields = {});

  const std::vector<std::string>& lines() const { return lines_; }
  // Called with every new line (the scenario's rules watch the log).
  void setListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }
  std::uint64_t nextSequence() const { return lines_.size() + 1; }
  // The sequence number of the first line at or after `from` that holds
  // `pattern`, or 0.
  std::uint64_t find(std::uint64_t from, std::string_view pattern) const;

 private:
  std::ofstream file_;
  std::vector<std::string> lines_;
  std::int64_t now_ = 0;
  std::function<void(const std::string&)> listener_;
};

std::string logfmtValue(std::string_view value);

}  // namespace printersim
