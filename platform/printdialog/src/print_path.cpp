// The dialog's Print path: the panels' shouldPrint in order, their saves
// and closing, the job's options and its hand-off (the printer's queue, or
// the PDF-workflow item the session names).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/paths.h"
#include "platform/ipc/arguments_on_stdin.h"
#include "platform/printdialog/document_type.h"
#include "platform/printdialog/print_dialog.h"
#include "platform/printdialog/workflow_items.h"
#include "platform/printing/local_printers.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings_values.h"

// Carries a press of Print from the first checks to the hand-off of the document. print() tests
// the document, asks the panels, lets them save and close, and then gathers the job's options. The
// document goes either to a workflow program, through runWorkflowItem with the options flattened
// by jobOptionsLine, or to the printer's queue. The result of each stage comes back in one
// PrintOutcome, whose status tells whether the dialog was left open.
extern char** environ;

namespace platform {

namespace {

// An empty value counts as well, so that it is written as a pair of quotes and not as nothing
// after the equals sign.
bool needsQuotes(const std::string& value) {
  if (value.empty()) return true;
  for (const char c : value)
    if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\\' || c == ',' || c == '{' ||
        c == '}')
      return true;
  return false;
}

}  // namespace

// Runs the program to its end and returns what it wrote to standard output, provided it exits with
// 0. The call blocks until then. Standard error is not captured.
Result<std::string> runWorkflowItem(const std::filesystem::path& item,
                                    const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = item.string();
  argv.push_back(program.data());
  // The job's title, options and PDF are the user's: an item of the suite
  // takes them on its standard input, off the command line.
  UniqueFd handedOver;
  // argv needs writable strings, and args is const. The pointers taken below point into these
  // copies, so the vector must not change between then and the spawn.
  std::vector<std::string> copies = args;
  if (isSuiteWorkflowItem(item)) {
    auto file = fileHoldingArguments(args);
    if (!file)
      return Result<std::string>::failure("the workflow item " + program +
                                          " could not be run: " + file.message());
    handedOver = std::move(file).value();
    copies = {kArgumentsOnStandardInput};
  }
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int output[2];
  // Close-on-exec keeps the pipe's ends out of other programs started meanwhile; one holding the
  // write end would delay the end of output. The child's standard output survives because dup2
  // clears the flag on the new descriptor.
  if (pipe2(output, O_CLOEXEC) != 0)
    return Result<std::string>::failure("the workflow item " + program +
                                        " could not be run: " + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  // Without a file to hand over, the program inherits this process's standard input.
  if (handedOver) posix_spawn_file_actions_adddup2(&actions, handedOver.get(), STDIN_FILENO);
  pid_t pid = 0;
  // posix_spawn returns its error number directly, so the message below uses that and not errno.
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to be closed before reading, or read would never report the end of
  // output.
  close(output[1]);
  if (error != 0) {
    close(output[0]);
    return Result<std::string>::failure("the workflow item " + program +
                                        " could not be run: " + std::strerror(error));
  }
  std::string printed;
  char buffer[4096];
  // The output is drained before waitpid, because a program that fills the pipe would block and
  // never exit. An interrupted read is tried again; any other error ends the loop and leaves the
  // verdict to the exit status.
  for (;;) {
    const ssize_t got = read(output[0], buffer, sizeof buffer);
    if (got > 0) {
      printed.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(output[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return Result<std::string>::failure("the workflow item " + program + " was lost");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return printed;
  // A program ended by a signal has no exit status and is reported as -1.
  return Result<std::string>::failure("the workflow item " + program + " failed (status " +
                                      std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                                      ")");
}

// Joins the options as name=value pairs with single spaces between them. Quotes and backslashes
// inside a quoted value get a backslash: the value a "b" of an option note becomes note="a \"b\"".
// Names are written as they are.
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

// Refused and KeptOpen are returned before anything is saved or closed, so the user can go on in
// the dialog. Failed comes only after closing, when the panels have already saved.
PrintDialog::PrintOutcome PrintDialog::print(const std::optional<std::filesystem::path>& document) {
  PrintOutcome outcome;
  // A document the scheduler cannot take is refused before any panel is
  // asked, so the dialog stays as it is.
  std::string format;
  if (document) {
    auto printable = printableDocumentFormat(*document);
    if (!printable) {
      outcome.status = PrintOutcome::Status::Refused;
      outcome.message = printable.message();
      return outcome;
    }
    format = *printable;
    const auto printer = host_->PMPrinter();
    // With no printer, or one without an id, there is no queue to ask and the format check is
    // skipped.
    const auto queue = printer != nullptr ? printer->printerID() : std::nullopt;
    // A process-local printer (a bare PPD) has no queue to ask.
    if (queue && !localPrinterPPDPath(*queue)) {
      if (const Status taken = queueTakesDocumentFormat(*queue, format); !taken) {
        outcome.status = PrintOutcome::Status::Refused;
        outcome.message = taken.message();
        return outcome;
      }
    }
  }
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
  // Saving waits until every panel has agreed, so none saves for a press that a later panel stops.
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    tag(i, "saveValuesAndReturnError");
    panels_[i].panel->saveValuesAndReturnError();
  }
  closed_ = true;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    tag(i, "printWindowWillClose");
    panels_[i].panel->printWindowWillClose(true);
  }
  // The options are collected after the panels have saved, so that they can include what was
  // saved.
  outcome.options = jobOptions();
  auto session = host_->printSession();
  if (session != nullptr) {
    outcome.destinationType = session->destinationType();
    outcome.destinationLocation = session->destinationLocation();
  }
  auto printer = host_->PMPrinter();
  const auto printerID = printer != nullptr ? printer->printerID() : std::nullopt;
  // Without a document nothing is handed off: the caller gets the options and destination with the
  // status Printed, and no job is submitted.
  if (!document) {
    outcome.status = PrintOutcome::Status::Printed;
    return outcome;
  }
  auto settings = host_->printSettings();
  if (outcome.destinationType == kPMDestinationProcessPDF) {
    const auto path =
        outcome.destinationLocation ? pathOfFileURL(*outcome.destinationLocation) : std::nullopt;
    // A missing or unusable location becomes an empty path, which the next test catches.
    const auto item = path ? resolvePath(*path) : std::filesystem::path();
    if (item.empty()) {
      outcome.status = PrintOutcome::Status::Failed;
      outcome.message = "the job's PDF-workflow item has no usable location";
      return outcome;
    }
    // A workflow item takes a PDF only.
    if (format != "application/pdf") {
      outcome.status = PrintOutcome::Status::Failed;
      outcome.message = document->string() + " is " + format + ", not a PDF: only a PDF can go to " +
                        item.filename().string();
      return outcome;
    }
    // The job name from the settings is preferred; without one, /tmp/report.pdf is titled
    // report.pdf.
    std::string title;
    if (settings == nullptr || PMPrintSettingsGetJobName(*settings, &title) != kPMNoError ||
        title.empty())
      title = document->filename().string();
    // The item takes its arguments by position. A missing printer id is passed as an empty last
    // argument, so there are four in either case.
    const auto ran = runWorkflowItem(
        item, {title, jobOptionsLine(outcome.options), document->string(), printerID.value_or("")});
    outcome.status = ran ? PrintOutcome::Status::Printed : PrintOutcome::Status::Failed;
    if (ran) {
      outcome.workflowItemOutput = *ran;
    } else {
      outcome.message = ran.message();
    }
    return outcome;
  }
  // Only submission to a queue needs a printer id and settings; the workflow branch above has
  // already returned without requiring them.
  if (!printerID || settings == nullptr) {
    outcome.status = PrintOutcome::Status::Failed;
    outcome.message = "the printer is no queue of the scheduler: nothing can be submitted";
    return outcome;
  }
  auto pageFormat = host_->pageFormat();
  auto job =
      PMPrinterSubmitJob(*printerID, *settings, pageFormat.get(), *document, format);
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
