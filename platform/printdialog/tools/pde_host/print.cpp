// pde-host's Print button: the dialog's Print path, then the report of what
// came up, how it was answered and where the job went.
#include <cstdio>

#include "harness.h"
#include "platform/printing/print_session.h"
#include "platform/ui/application.h"

namespace pdehost {

namespace {

// Writes one block per modal to standard output, in the order of the presenter's history.
void reportModals(const AnswersPresenter& answers) {
  for (const auto& shown : answers.history()) {
    std::printf("%s: %s\n",
                shown.kind == platform::ui::Presentation::Kind::Alert ? "alert" : "window",
                shown.name.c_str());
    std::printf("  message: %s\n", shown.message.c_str());
    std::printf("  informative: %s\n", shown.informative.c_str());
    // The line is left open for the buttons; the newline that ends it leads the suppression box's
    // format below.
    std::printf("  buttons:");
    for (const auto& button : shown.buttons) std::printf(" [%s]", button.c_str());
    std::printf("\n  suppression box: %s\n", shown.showsSuppression ? "shown" : "none");
    if (shown.showsHelp) std::printf("  help: %s\n", shown.helpAnchor.c_str());
    if (!shown.picture.empty()) std::printf("  picture: %s\n", shown.picture.c_str());
    std::printf("  answer: %ld\n", shown.result);
  }
}

}  // namespace

// Prints first and reports afterwards, so the modals listed are those recorded by the time print
// returns.
int pressPrint(platform::PrintDialog& dialog, const Request& request) {
  std::optional<std::filesystem::path> document;
  if (request.submit) document = *request.submit;
  const auto outcome = dialog.print(document);
  // With another presenter installed the cast gives null and the modal report is left out; run
  // installs an AnswersPresenter whenever --print is given.
  if (auto* answers =
          dynamic_cast<AnswersPresenter*>(&platform::ui::Application::shared().presenter()))
    reportModals(*answers);
  using Status = platform::PrintDialog::PrintOutcome::Status;
  if (outcome.status == Status::KeptOpen) {
    std::printf("result: kept open by %s\n", outcome.keptOpenBy.c_str());
    return kUnanswered;
  }
  if (outcome.status == Status::Refused) {
    std::printf("result: refused\n");
    // Flushed before writing to standard error, so the report comes ahead of the message when both
    // go to one place.
    std::fflush(stdout);
    std::fprintf(stderr, "pde-host: %s\n", outcome.message.c_str());
    return kNotHandedOff;
  }
  std::printf("result: %s\n", outcome.status == Status::Printed ? "printed" : "not handed off");
  // The blank belongs to the location: destination 5 with one prints "5 LOCATION", without one
  // just "5".
  std::printf("destination: %d%s%s\n", outcome.destinationType,
              outcome.destinationLocation ? " " : "",
              outcome.destinationLocation.value_or("").c_str());
  std::printf("options: %s\n", optionsLine(outcome.options).c_str());
  if (outcome.jobID) std::printf("job: %d\n", *outcome.jobID);
  std::fflush(stdout);
  // Unlike a refusal, a failed job still has its destination and options reported before the
  // message; both end in the same exit status.
  if (outcome.status == Status::Failed) {
    std::fprintf(stderr, "pde-host: %s\n", outcome.message.c_str());
    return kNotHandedOff;
  }
  return kDone;
}

}  // namespace pdehost
