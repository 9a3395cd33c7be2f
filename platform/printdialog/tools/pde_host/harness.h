// pde-host: the print dialog host as a command-line harness. The parts:
// what the command line asks (options.cpp), the steps it takes on the
// dialog (steps.cpp; the user's acts on the panels are the library's,
// platform/printdialog/dialog_acts.h) and what is printed (dumps.cpp).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/printdialog/print_dialog.h"
#include "platform/ui/presenter.h"

namespace pdehost {

// Exit statuses.
inline constexpr int kDone = 0;
inline constexpr int kUnanswered = 1;  // a modal came up that nothing answers
inline constexpr int kUsage = 2;
inline constexpr int kLoadFailure = 3;
inline constexpr int kNotHandedOff = 4;  // the scheduler or the workflow item refused the job
inline constexpr int kRefused = 5;  // the dialog refused a --set, a paper or --pages

// One step of the command line, in the order given.
struct Step {
  enum class Kind { Set, Paper, DestinationPaper, CustomPaper, Pages, Duplex, Do, Preset, Workflow };
  Kind kind;
  std::string text;
};

struct Request {
  std::optional<std::string> ppd;
  std::optional<std::string> queue;
  std::optional<std::string> extension;
  std::optional<std::string> language;
  std::optional<std::string> panel;
  std::vector<Step> steps;
  std::vector<std::string> dumps;  // controls, options, summary, layout, modals
  bool json = false;
  bool interactive = false;
  bool help = false;
  bool print = false;
  std::optional<std::string> submit;  // the PDF to hand off
  std::optional<std::vector<long>> answers;
};

// The dialog's modals answered from --answers in order (1000 first button,
// 1001 second); running out, or an answer the modal has no button for,
// throws MissingAnswer. Each presentation is kept for the report.
class MissingAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class AnswersPresenter : public platform::ui::Presenter {
 public:
  explicit AnswersPresenter(std::vector<long> answers) : answers_(std::move(answers)) {}
  long runAlert(platform::ui::Alert& alert) override;
  long runModalWindow(platform::ui::Window& window) override;
  const std::vector<platform::ui::Presentation>& history() const { return history_; }

 private:
  long next(const std::string& what);
  std::vector<long> answers_;
  std::size_t used_ = 0;
  std::vector<platform::ui::Presentation> history_;
};

// The Print button pressed, reported on standard output: each modal (texts,
// buttons, suppression box, the answer used), the result, the destination
// and the options. Answers the exit status.
int pressPrint(platform::PrintDialog& dialog, const Request& request);

void printUsage(std::FILE* to);
// The dumps a comma list names ("all" for every one); a failure names the
// unknown one.
platform::Result<std::vector<std::string>> parseDumpKinds(std::string_view kinds);
// The codes of an --answers list; a failure names the one that is none.
platform::Result<std::vector<long>> parseAnswers(std::string_view list);
// The request of the command line; a failure names the argument.
platform::Result<Request> parseArguments(int argc, char** argv);

// A step; a failure (a usage error) names what was wrong. An option or
// paper change the dialog refused is reported on standard error as
// "refused" and sets refused; it is no usage error.
platform::Status runStep(platform::PrintDialog& dialog, const Step& step, bool& refused);

// The dumps asked for, as text or one JSON document.
platform::Result<std::string> dump(platform::PrintDialog& dialog,
                                   const std::vector<std::string>& kinds, bool json);
// The job's options as cupsParseOptions reads them, secrets masked.
std::string optionsLine(const platform::JobOptions& options);
// The options with the PIN of PIN printing replaced by "********".
platform::JobOptions withSecretsMasked(platform::JobOptions options);

}  // namespace pdehost
