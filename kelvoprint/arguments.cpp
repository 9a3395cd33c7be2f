/*
 * Turns the program's arguments into a Request, a help request or the message of a usage error.
 * One table of options, built by commandLine, serves both parsing and the help text, so the two
 * cannot list different options. Its handlers write straight into a Request and an optional file
 * owned by the caller, which must therefore outlive the table. Printer and panel names and acts
 * are only stored here; main checks them against the scheduler and the opened dialog.
 */
#include "arguments.h"

#include "platform/printdialog/dialog_acts.h"
#include "platform/ui/command_line.h"
#include "platform/ui/scripting_options.h"

namespace kelvoprint {

namespace {

// The help text around the options.
constexpr const char kSynopsis[] =
    "usage: kelvo-print [--printer NAME] [--panel KIND|N] [--do ACT]...\n"
    "                   [--screenshot FILE.png] FILE\n"
    "\n"
    "Shows the print dialog for FILE with the scheduler's printers: the printer's\n"
    "dialog panels, a pane of its other options, paper, orientation, two-sided\n"
    "printing and copies; Print submits FILE to the chosen queue. The PDF menu hands\n"
    "FILE to a PDF-workflow item installed in \"/Library/PDF Services\" instead, as\n"
    "Print does for a job with the printer's preview box ticked; the dialog then\n"
    "ends and the item (the print preview) takes it from there.\n"
    "\n";
// Written by hand, not derived from the constants in arguments.h: a changed exit status has to be
// changed here too.
constexpr const char kEpilogue[] =
    "\n"
    "Exit status: 0 printed (or handed to an item) or screenshot written, 1 cancelled,\n"
    "2 bad arguments or input, an unknown printer or panel, an act the dialog cannot\n"
    "take, or a print scheduler that cannot be reached (CUPS_SERVER or client.conf\n"
    "names it), 3 no display (DISPLAY is not set).\n";

std::string unknownOption(const std::string& argument) { return "unknown option " + argument; }

// The command line, read into request and file; "-" is a FILE (standard
// input), an empty value a missing one.
platform::ui::CommandLine commandLine(Request& request, std::optional<std::filesystem::path>& file) {
  using namespace platform::ui;
  CommandLine line("kelvo-print", {.helpColumn = 24,
                                   .operands = Operands::Anywhere,
                                   .optionPrefix = "-",
                                   .shortHelp = true,
                                   .emptyValueIsMissing = true,
                                   .unknownMessage = unknownOption});
  line.addText(kSynopsis);
  line.addOption(valueOption("--printer", "NAME",
                             "choose this queue first (default: the default queue)",
                             storeIn(request.printer)));
  // Kept as text, since a kind or number can be matched only once the printer's panels exist; main
  // does that through findPanel.
  line.addOption(valueOption("--panel", "KIND|N",
                             "show this panel of the printer's first (its kind, or\n"
                             "its number counted from 1; default: the first)",
                             storeIn(request.panel)));
  line.addOption(scripting::doOption(
      [&request](const std::string& act) {
        // Appending keeps repeated --do acts in command-line order, the order main performs them
        // in. Success says nothing about the act itself, which is tried later on the open dialog.
        request.acts.push_back(act);
        return platform::Status::success();
      },
      std::string("on the printer's dialog before its window shows (so\n"
                  "the window and its screenshot show a job's settings),\n"
                  "as pde-host does it:\n") +
          platform::kDialogActsHelp));
  line.addOption(scripting::screenshotOption(storeIn(request.screenshot),
                                             "after its first frame, then exits"));
  // Called for each operand. With "a.pdf b.pdf" the first call fills file and the second fails,
  // naming b.pdf as the second.
  line.takeOperands([&file](const std::string& argument) {
    if (file)
      return platform::Status::failure("only one FILE can be printed (" + argument +
                                       " is a second)");
    file = argument;
    return platform::Status::success();
  });
  line.addText(kEpilogue);
  return line;
}

}  // namespace

std::string usageText() {
  // Throwaway targets: the table needs something to bind to, but nothing is parsed into them.
  Request request;
  std::optional<std::filesystem::path> file;
  return commandLine(request, file).helpText();
}

std::variant<Request, HelpRequested, std::string> parseArguments(
    const std::vector<std::string>& arguments) {
  Request request;
  std::optional<std::filesystem::path> file;
  const auto outcome = commandLine(request, file).parse(arguments);
  if (outcome.kind == platform::ui::CommandLine::Outcome::Kind::Help) return HelpRequested{};
  if (outcome.kind == platform::ui::CommandLine::Outcome::Kind::UsageError) return outcome.message;
  // Tested only after help and usage errors, so --help works without a FILE.
  if (!file) return std::string("no FILE to print");
  request.file = *file;
  return request;
}

}  // namespace kelvoprint
