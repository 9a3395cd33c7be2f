// The popup agent's saved answers: each question's answer with the time it
// was given, kept in a binary property-list file (a dictionary from the question,
// its message, description, answer type and choices, to a dictionary with
// "Dialog Result", "Response Value" when there was a text, and "Time").
// Timed-out questions are not saved. Entries older than the purge interval
// are dropped before each look-up; a missing or damaged file holds nothing.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>

#include "answer_script.h"
#include "platform/core/value.h"

namespace popupagent {

class SavedAnswers {
 public:
  explicit SavedAnswers(std::filesystem::path file) : file_(std::move(file)) {}

  // The saved answer to the request's question, after dropping the entries
  // older than purgeMinutes (0 keeps every entry).
  std::optional<Answer> lookUp(const platform::Dictionary& request, std::int64_t purgeMinutes);
  // Saves the answer (not a timed-out one) with the current time.
  void save(const platform::Dictionary& request, const Answer& answer);

 private:
  platform::Dictionary read() const;
  void write(const platform::Dictionary& entries) const;
  std::filesystem::path file_;
  std::mutex lock_;
};

}  // namespace popupagent
