/*
 * Turns events into numbered logfmt lines. Each line is stored in memory first, then appended to
 * the file if one is open, then passed to the listener, and the stored lines are what a search by
 * sequence number reads.
 */
#include "event_log.h"

namespace printersim {

std::string logfmtValue(std::string_view value) {
  bool quote = value.empty();
  for (char c : value) {
    if (c == ' ' || c == '"' || c == '=' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
      quote = true;
  }
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // A line feed becomes a backslash and n, other control characters a question mark, so an
      // event stays on one line.
      out += c == '\n' ? "\\n" : "?";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

EventLog::EventLog(const std::filesystem::path& file) {
  if (!file.empty()) file_.open(file, std::ios::app);
}

const std::string& EventLog::event(int link, std::string_view name, const LogFields& fields) {
  std::string line = "seq=" + std::to_string(lines_.size() + 1) + " t=" + std::to_string(now_) +
                     " link=" + std::to_string(link) + " ev=" + std::string(name);
  for (const auto& [key, value] : fields) line += " " + key + "=" + logfmtValue(value);
  lines_.push_back(std::move(line));
  if (file_.is_open()) file_ << lines_.back() << '\n' << std::flush;
  if (listener_) listener_(lines_.back());
  return lines_.back();
}

std::uint64_t EventLog::find(std::uint64_t from, std::string_view pattern) const {
  // Line n sits at index n - 1, so a start of 0 is raised to 1; a start past the last line finds
  // nothing.
  for (std::uint64_t seq = from < 1 ? 1 : from; seq <= lines_.size(); ++seq) {
    if (lines_[seq - 1].find(pattern) != std::string::npos) return seq;
  }
  return 0;
}

}  // namespace printersim
