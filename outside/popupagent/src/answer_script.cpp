/*
 * Turns script text into a queue of answers, hands them out front to back, and merges the chosen
 * answer into a reply. Parsing stops at the first unknown word and reports its line number. Only
 * taking an answer locks the queue, so the script and its fallback must be in place before
 * questions arrive.
 */
#include "answer_script.h"

#include <sstream>

namespace popupagent {

platform::Result<AnswerScript> AnswerScript::parse(const std::string& text) {
  AnswerScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    // Only the first space splits, so "answer 12 34" gives the text "12 34". A bare "answer" gives
    // an empty text, which still counts as a text in the reply.
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    Answer answer;
    if (word == "answer") {
      answer.text = rest;
    } else if (word == "result") {
      answer.dialogResult = std::atoi(rest.c_str());
    } else if (word == "timeout") {
      answer.timedOut = true;
      answer.dialogResult = 0;
    } else {
      return platform::Result<AnswerScript>::failure("line " + std::to_string(number) +
                                                     ": unknown word " + word);
    }
    script.answers_.push_back(std::move(answer));
  }
  return script;
}

Answer AnswerScript::next() {
  std::lock_guard lock(lock_);
  // The fallback is copied, not used up, so it serves every further question.
  if (answers_.empty()) return fallback_;
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

platform::Dictionary AnswerScript::reply(const platform::Dictionary& request,
                                         const Answer& answer) {
  platform::Dictionary reply = request;
  reply.set("Response Wanted", true);
  reply.set("Did Timeout", answer.timedOut ? 1 : 0);
  reply.set("Dialog Result", answer.dialogResult);
  if (answer.text) reply.set("Response Value", *answer.text);
  return reply;
}

}  // namespace popupagent
