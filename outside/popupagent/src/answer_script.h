// The answers a stand-in agent gives to questions: lines of a script file,
// used one per question, then the command line's answer.
//
//   answer TEXT    Dialog Result 1, Response Value TEXT
//   result N       Dialog Result N, no Response Value
//   timeout        Did Timeout 1, Dialog Result 0
//   # ...          a comment; blank lines are skipped
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace popupagent {

struct Answer {
  bool timedOut = false;
  int dialogResult = 1;
  std::optional<std::string> text;
};

class AnswerScript {
 public:
  static platform::Result<AnswerScript> parse(const std::string& text);
  void setFallback(Answer answer) { fallback_ = std::move(answer); }
  Answer next();

  // The reply dictionary for a request: the request with the answer added.
  static platform::Dictionary reply(const platform::Dictionary& request, const Answer& answer);

  AnswerScript() = default;
  AnswerScript(AnswerScript&& other) noexcept
      : answers_(std::move(other.answers_)), fallback_(other.fallback_) {}
  AnswerScript& operator=(AnswerScript&& other) noexcept {
    answers_ = std::move(other.answers_);
    fallback_ = other.fallback_;
    return *this;
  }

 private:
  std::mutex lock_;
  std::deque<Answer> answers_;
  Answer fallback_;
};

}  // namespace popupagent
