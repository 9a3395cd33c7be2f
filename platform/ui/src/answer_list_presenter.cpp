// The presenter of a headless application program (answer_list_presenter.h).
#include "platform/ui/answer_list_presenter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/alert.h"
#include "platform/ui/dump.h"

namespace platform::ui {

// Answers alerts from a fixed list of codes and prints each alert with its answer, so that a
// program can run with nobody at the screen. Each alert uses up one code; when the list is
// exhausted, or the code is not one of the alert's buttons, the first button answers. Modal
// windows end at once with the first button's code and use up none. parseAnswerList turns
// comma-separated text into such a list.
long AnswerListPresenter::runAlert(Alert& alert) {
  long answer = used_ < answers_.size() ? answers_[used_++] : Alert::FirstButton;
  // An alert without buttons counts as having one, so FirstButton is always in range; with two
  // buttons FirstButton and FirstButton + 1 are accepted.
  const long buttons = std::max(static_cast<long>(alert.buttons().size()), 1L);
  if (answer < Alert::FirstButton || answer >= Alert::FirstButton + buttons) answer = Alert::FirstButton;
  if (json_) {
    std::printf("%s\n", toJSON(platform::Value(platform::Dictionary{
                                   {"alert", platform::Value(alert.informativeText())},
                                   {"answer", platform::Value(answer)}}))
                            .c_str());
  } else {
    std::printf("alert: %s -> %ld\n", alert.informativeText().c_str(), answer);
  }
  std::fflush(stdout);
  return answer;
}

long AnswerListPresenter::runModalWindow(Window&) { return Alert::FirstButton; }

std::optional<std::vector<long>> parseAnswerList(std::string_view list) {
  std::vector<long> answers;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string item(list.substr(0, comma));
    char* end = nullptr;
    const long code = std::strtol(item.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "10x" leaves end on the x. One bad or
    // empty item refuses the whole list.
    if (item.empty() || *end != '\0') return std::nullopt;
    answers.push_back(code);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return answers;
}

}  // namespace platform::ui
