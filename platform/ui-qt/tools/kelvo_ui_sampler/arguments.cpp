// kelvo-ui-sampler's command line.
#include "arguments.h"

#include "platform/ui/command_line.h"
#include "platform/ui/scripting_options.h"

namespace kelvosampler {

namespace {

// The help text around the options.
constexpr const char kSynopsis[] =
    "usage: kelvo-ui-sampler [--do ACT]... [--dump] [--screenshot FILE.png] [FILE]...\n"
    "       kelvo-ui-sampler --help\n"
    "\n"
    "A small document application of the widget model: a window per FILE (or one\n"
    "untitled window) showing every draw command on a zoomable page with rulers in\n"
    "millimetres, the file's name and size, a toolbar, a main menu and undo.\n"
    "\n";
// The acts --do takes.
constexpr const char kActs[] =
    "on the front window: every act of the widget model\n"
    "(\"menu TAG\", \"toolbar ID\", \"click ID\", \"key ID NAME [MODS]\",\n"
    "\"drag ID X,Y X,Y\", ...). Menu tags: Quit 101, Close 201,\n"
    "Undo 301, Redo 302, Zoom In 401, Zoom Out 402, Actual Size 403,\n"
    "Hide/Show Toolbar 404. Toolbar items: ZoomOut, ZoomIn,\n"
    "ActualSize, Undo, Redo. Views: sampleView (a click places a\n"
    "marker), pageScrollView";
// The statuses mirror kDone, kFailed, kUsage and kNoDisplay in arguments.h, and the three options
// named are those Request::standsAlone() tests; change them together.
constexpr const char kEpilogue[] =
    "\n"
    "Without --do, --dump and --screenshot one sampler runs per user: a second\n"
    "start hands its FILEs to the running one (which opens a window for each)\n"
    "and exits. With them the sampler runs alone, headless unless --screenshot.\n"
    "Exit status: 0 done or handed over, 1 an act was refused, the picture not\n"
    "written or the running sampler not reached, 2 bad arguments or a FILE that\n"
    "cannot be opened, 3 no display.\n";

// Handed to CommandLine below as its unknownMessage, so "-x" is reported as unknown option "-x",
// quotes included.
std::string unknownOption(const std::string& argument) {
  return "unknown option \"" + argument + "\"";
}

// The command line, read into request; "--" ends the options, and a lone
// "-" is an unknown option.
platform::ui::CommandLine commandLine(Request& request) {
  using namespace platform::ui;
  // The options and operands write straight into request through references, so request must
  // outlive the returned line.
  CommandLine line("kelvo-ui-sampler", {.helpColumn = 16,
                                        .operands = Operands::Anywhere,
                                        .optionPrefix = "-",
                                        .loneDashIsOperand = false,
                                        .doubleDashEndsOptions = true,
                                        .unknownMessage = unknownOption});
  line.addText(kSynopsis);
  line.addOption(scripting::doOption(appendTo(request.acts), kActs));
  line.addOption(scripting::dumpOption(request.dump, ""));
  line.addOption(scripting::screenshotOption(
      [&request](const std::string& file) {
        // A second --screenshot is an error instead of replacing the first: with "--screenshot
        // a.png --screenshot b.png" the request holds a.png when the failure is returned.
        if (request.screenshot) return platform::Status::failure("--screenshot is given twice");
        request.screenshot = file;
        return platform::Status::success();
      },
      "of the front window (after the acts), then quits"));
  // The files are kept as typed; main() checks that they open and makes them absolute before a
  // hand-over.
  line.takeOperands(appendTo(request.files));
  line.addText(kEpilogue);
  return line;
}

}  // namespace

// The request here is a throwaway: building the line needs something for its options to write to,
// but nothing is parsed.
std::string usageText() {
  Request request;
  return commandLine(request).helpText();
}

// Parsing fills request as a side effect while outcome tells how it ended. Help and a usage error
// are looked at first, so a request filled only in part is dropped and never reaches the caller.
// The variant's alternative carries the result: main() tests for HelpRequested, then for the
// message string, and only then takes the Request.
std::variant<Request, HelpRequested, std::string> parseArguments(
    const std::vector<std::string>& arguments) {
  Request request;
  const auto outcome = commandLine(request).parse(arguments);
  if (outcome.kind == platform::ui::CommandLine::Outcome::Kind::Help) return HelpRequested{};
  if (outcome.kind == platform::ui::CommandLine::Outcome::Kind::UsageError) return outcome.message;
  return request;
}

}  // namespace kelvosampler
