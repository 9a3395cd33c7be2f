// The idle act (idle_act.h).
#include "caretaker/app/idle_act.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <string>

#include "caretaker/VQUtilityDirector.h"
#include "caretaker/WindowLinks.h"
#include "caretaker/request_wait.h"

namespace caretaker {
namespace {

// Recognises and performs the act that waits on the main loop until the window's maintenance
// request has ended. The act's text is trimmed and split into verb and argument, and both are
// checked before the window's director is looked up, so a malformed act fails whatever the window
// is. The wait's outcome then becomes success or a failure that quotes the act as it was given.
constexpr std::string_view kVerb = "idle";

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The time the act allows: the default without an argument; none for
// anything but one number of seconds, 0 or more.
std::optional<double> secondsOf(std::string_view argument) {
  if (argument.empty()) return kIdleActDefaultSeconds;
  double seconds = 0;
  const auto [end, error] =
      std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
  // The whole argument must be consumed, so "5s" fails although 5 was read. The negated comparison
  // also refuses NaN, which from_chars can produce; infinity fails the limit of 86400 seconds.
  if (error != std::errc() || end != argument.data() + argument.size() || !(seconds >= 0) ||
      seconds > 24 * 3600.0)
    return std::nullopt;
  return seconds;
}

std::string quoted(std::string_view act) { return "\"" + std::string(act) + "\""; }

}  // namespace

bool isIdleAct(std::string_view act) {
  const std::string_view text = trimmed(act);
  // Without a space, find gives npos and substr keeps the whole text, so "idle" and "idle 5" match
  // but "idles" does not.
  return text.substr(0, text.find(' ')) == kVerb;
}

platform::Status performIdleAct(platform::ui::Window& window, std::string_view act,
                                platform::MainLoop& loop) {
  const std::string_view text = trimmed(act);
  const std::string_view argument =
      text.size() > kVerb.size() ? trimmed(text.substr(kVerb.size())) : std::string_view();
  const auto seconds = secondsOf(argument);
  if (!isIdleAct(text) || !seconds)
    return platform::Status::failure("malformed act " + quoted(act) + " (idle [SECONDS])");
  auto* director = dynamic_cast<VQUtilityDirector*>(directorOfWindow(&window));
  if (director == nullptr)
    return platform::Status::failure("the front window is no print queue's main window, " +
                                     quoted(act) + " waits for its maintenance requests");
  const auto timeout = std::chrono::duration_cast<platform::Clock::Duration>(
      std::chrono::duration<double>(*seconds));
  // The director goes in as a weak reference because the window may close during the wait, which
  // then counts as success.
  switch (waitUntilNoRequestRuns(director->weak_from_this(), timeout, loop)) {
    case RequestWait::NothingRuns:
    case RequestWait::WindowClosed:
      return platform::Status::success();
    case RequestWait::TimedOut:
      return platform::Status::failure(
          "the maintenance request still runs after " +
          (argument.empty() ? std::to_string(static_cast<int>(kIdleActDefaultSeconds))
                            : std::string(argument)) +
          " seconds (" + quoted(act) + ")");
    case RequestWait::Stopped:
      break;
  }
  return platform::Status::failure("the program was stopped while the maintenance request ran (" +
                                   quoted(act) + ")");
}

}  // namespace caretaker
