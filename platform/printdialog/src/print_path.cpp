// The dialog's Print path: the panels' shouldPrint in order, their saves
// and closing, the job's options and its hand-off (the printer's queue, or
// the PDF-workflow item the session names).
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/core/paths.h"
#include "platform/printdialog/print_dialog.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings_values.h"

extern char** environ;

namespace platform {

namespace {

bool needsQuotes(const std::string& value) {
  if (value.empty()) return true;
  for (const char c : value)
    if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\\' || c == ',' || c == '{' ||
        c == '}')
      return true;
  return false;
}

// Runs the workflow item with the job and waits for it: a failure names why
// it could not be run or how it ended.
Status runWorkflowItem(const std::filesystem::path& item, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = item.string();
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
      error != 0)
    return Status::failure("the workflow item " + program +
                           " could not be run: " + std::strerror(error));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return Status::failure("the workflow item " + program + " was lost");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Status::success();
  return Status::failure("the workflow item " + program + " failed (status " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
}

}  // namespace

std::string jobOptionsLine(const JobOptions& options) {
  std::string line;
  for (const auto& [name, value] : options) {
    if (!line.empty()) line += ' ';
    line += name + "=";
    if (!needsQuotes(value)) {
      line += value;
      continue;
    }
    line += '"';
    for (const char c : value) {
      if (c == '"' || c == '\\') line += '\\';
      line += c;
    }
    line += '"';
  }
  return line;
}

PrintDialog::PrintOutcome PrintDialog::print(const std::optional<std::filesystem::path>& document) {
  PrintOutcome outcome;
  // A value typed but not yet taken over is taken over (and clamped) first.
  endCurrentEditing();
  // Every panel may keep the dialog open; the first that does ends the
  // press (the dialog stays as it is).
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    tag(i, "shouldPrint");
    if (!panels_[i].panel->shouldPrint()) {
      outcome.status = PrintOutcome::Status::KeptOpen;
      outcome.keptOpenBy = panels_[i].kind;
      return outcome;
    }
  }
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    tag(i, "saveValuesAndReturnError");
    panels_[i].panel->saveValuesAndReturnError();
  }
  closed_ = true;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    tag(i, "printWindowWillClose");
    panels_[i].panel->printWindowWillClose(true);
  }
  outcome.options = jobOptions();
  auto session = host_->printSession();
  if (session != nullptr) {
    outcome.destinationType = session->destinationType();
    outcome.destinationLocation = session->destinationLocation();
  }
  auto printer = host_->PMPrinter();
  const auto printerID = printer != nullptr ? printer->printerID() : std::nullopt;
  if (!document) {
    outcome.status = PrintOutcome::Status::Printed;
    return outcome;
  }
  auto settings = host_->printSettings();
  if (outcome.destinationType == kPMDestinationProcessPDF) {
    const auto path =
        outcome.destinationLocation ? pathOfFileURL(*outcome.destinationLocation) : std::nullopt;
    const auto item = path ? resolvePath(*path) : std::filesystem::path();
    if (item.empty()) {
      outcome.status = PrintOutcome::Status::Failed;
      outcome.message = "the job's PDF-workflow item has no usable location";
      return outcome;
    }
    std::string title;
    if (settings == nullptr || PMPrintSettingsGetJobName(*settings, &title) != kPMNoError ||
        title.empty())
      title = document->filename().string();
    const Status ran = runWorkflowItem(
        item, {title, jobOptionsLine(outcome.options), document->string(), printerID.value_or("")});
    outcome.status = ran ? PrintOutcome::Status::Printed : PrintOutcome::Status::Failed;
    if (!ran) outcome.message = ran.message();
    return outcome;
  }
  if (!printerID || settings == nullptr) {
    outcome.status = PrintOutcome::Status::Failed;
    outcome.message = "the printer is no queue of the scheduler: nothing can be submitted";
    return outcome;
  }
  auto pageFormat = host_->pageFormat();
  auto job =
      PMPrinterSubmitJob(*printerID, *settings, pageFormat.get(), *document, "application/pdf");
  if (!job.ok()) {
    outcome.status = PrintOutcome::Status::Failed;
    outcome.message = job.message();
    return outcome;
  }
  outcome.status = PrintOutcome::Status::Printed;
  outcome.jobID = *job;
  return outcome;
}

}  // namespace platform
