// pde-host's command line.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "harness.h"
#include "platform/printdialog/dialog_acts.h"
#include "platform/ui/command_line.h"
#include "platform/ui/scripting_options.h"

namespace pdehost {

namespace {

// The help text around the options.
constexpr const char kSynopsis[] =
    "usage: pde-host (--ppd FILE | --queue NAME) [--extension BUNDLE] [--lang LL]\n"
    "                [--panel KIND|N] [--set KEY=CHOICE]... [--paper NAME]\n"
    "                [--destination-paper NAME] [--custom-paper WxH] [--pages RANGES]\n"
    "                [--duplex 1|2|3] [--workflow NAME]\n"
    "                [--do ACT]... [--dump KINDS] [--json] [--interactive]\n"
    "                [--preset KEY=VALUE]... [--answers CODE,CODE,...]\n"
    "                [--print [--submit FILE.pdf]]\n"
    "Opens the print dialog for a queue of the scheduler or a bare PPD file, loads the\n"
    "dialog extensions its PPD names (or BUNDLE, below the installed data) and shows a\n"
    "panel (the first unless --panel names one by kind or number).\n";
// The numbers here must be kept in step with the k... exit codes that run, main and pressPrint
// return, since nothing ties this text to them.
constexpr const char kEpilogue[] =
    "Steps run in the order given, then the acts, then the dumps, then Print.\n"
    "Exit status: 0 done, 1 a modal came up that nothing answers or a panel kept the dialog\n"
    "open, 2 usage (also a --submit file that cannot be read or too few --answers), 3 the\n"
    "dialog could not be opened or an extension not loaded, 4 the scheduler or the workflow\n"
    "item refused the job, 5 the dialog refused a --set, --paper, --destination-paper,\n"
    "--custom-paper or --pages\n"
    "(the later steps and the dumps still run; Print is not pressed).\n";

// The steps the dialog takes in the order given: the option, its value, its help.
struct StepOption {
  const char* name;
  const char* argument;
  // Stored beside the raw value when the option is read; runStep later picks the dialog call by
  // it.
  Step::Kind kind;
  const char* help;
};
// A new step needs a row here and a case in runStep. Values are not checked while the command line
// is read: "--duplex 4" is accepted here and fails in runStep, after the dialog has opened and the
// earlier steps have been applied.
constexpr StepOption kStepOptions[] = {
    {"--set", "KEY=CHOICE", Step::Kind::Set, "changes a PPD option as the dialog's generic pane does"},
    {"--paper", "NAME", Step::Kind::Paper, "the page format's paper (a PPD paper name)"},
    {"--destination-paper", "NAME", Step::Kind::DestinationPaper,
     "the destination sheet the page is scaled to (a PPD paper\n"
     "name, e.g. A4.FullBleed for a borderless sheet; \"\" for none)"},
    {"--custom-paper", "WxH", Step::Kind::CustomPaper,
     "the page format's paper, a custom size in points within the\n"
     "printer's limits (288x432: 4 x 6 inches)"},
    {"--pages", "RANGES", Step::Kind::Pages, "the pages to print, e.g. 1-3,5 (\"\" for all)"},
    {"--duplex", "MODE", Step::Kind::Duplex, "1 one-sided, 2 long edge, 3 short edge"},
    {"--workflow", "NAME", Step::Kind::Workflow,
     "the job goes to the PDF-workflow item NAME of\n"
     "\"/Library/PDF Services\" (destination 5 at its location;\n"
     "Print runs it with the PDF)"},
    {"--preset", "KEY=VALUE", Step::Kind::Preset, "a print setting loaded as a saved preset is (a step)"},
};

// The command line, read into request. A usage error anywhere on the line
// wins over --help.
platform::ui::CommandLine commandLine(Request& request) {
  using namespace platform::ui;
  CommandLine line("pde-host", {.helpColumn = 20, .shortHelp = true, .helpAfterReadingAll = true});
  line.addText(kSynopsis);
  // The dialog's printer and panel: described by the synopsis' text.
  line.addOption(valueOption("--ppd", "FILE", "", storeIn(request.ppd)));
  line.addOption(valueOption("--queue", "NAME", "", storeIn(request.queue)));
  line.addOption(valueOption("--extension", "BUNDLE", "", storeIn(request.extension)));
  line.addOption(valueOption("--panel", "KIND|N", "", storeIn(request.panel)));
  // Makes the handler that appends one step to request.steps. As the step options share that list,
  // "--paper A4 --set X=Y" yields Paper, then Set. kind is captured by value because the handler
  // runs after this call has returned; request is captured by reference, so it must outlive the
  // returned CommandLine.
  const auto step = [&request](Step::Kind kind) -> ValueHandler {
    return [&request, kind](const std::string& text) {
      request.steps.push_back({kind, text});
      return platform::Status::success();
    };
  };
  for (const StepOption& option : kStepOptions)
    line.addOption(valueOption(option.name, option.argument, option.help, step(option.kind)));
  // An act is queued in request.steps like the options above, and runStep passes it to
  // performDialogAct when its turn comes.
  line.addOption(scripting::doOption(step(Step::Kind::Do), platform::kDialogActsHelp));
  line.addOption(valueOption("--dump", "KINDS",
                             "controls, options, summary, layout, modals or all (comma list)",
                             [&request](const std::string& list) {
                               // Checked while the line is read, so an unknown kind ends the run
                               // before a dialog is opened.
                               auto kinds = parseDumpKinds(list);
                               if (!kinds.ok()) return kinds.status();
                               // Appended, so repeated options add up: "--dump options --dump all"
                               // gives six entries, with options in it twice.
                               request.dumps.insert(request.dumps.end(), kinds->begin(),
                                                    kinds->end());
                               return platform::Status::success();
                             }));
  line.addOption(scripting::jsonOption(request.json, "as one JSON document"));
  line.addOption(valueOption("--lang", "LL", "the user's language (e.g. de, ar)",
                             storeIn(request.language)));
  line.addOption(flagOption("--interactive",
                            "reads acts, \"set KEY=CHOICE\" and \"dump KINDS\" from\n"
                            "standard input",
                            [&request] { request.interactive = true; }));
  line.addOption(scripting::answersOption(
      [&request](const std::string& list) {
        auto codes = parseAnswers(list);
        if (!codes.ok()) return codes.status();
        // Assigned whole, unlike the dumps: a second --answers replaces the first.
        request.answers = *codes;
        return platform::Status::success();
      },
      "of the modals: 1000, 1001 or 1002"));
  line.addOption(flagOption("--print",
                            "presses Print: lists each modal and its answer, the result,\n"
                            "the destination and the options",
                            [&request] { request.print = true; }));
  // That --print is present too is tested in parseArguments once the whole line is read, so the
  // two may come in either order.
  line.addOption(valueOption("--submit", "FILE",
                             "with --print, hands FILE (a PDF) to the printer or workflow\n"
                             "item",
                             storeIn(request.submit)));
  line.addText(kEpilogue);
  return line;
}

}  // namespace

void printUsage(std::FILE* to) {
  // The option table can only be built around a Request, so a throwaway one serves; no arguments
  // are parsed into it.
  Request request;
  std::fputs(commandLine(request).helpText().c_str(), to);
}

// Cuts the list at its commas, keeping order and duplicates. An empty list gives an empty result,
// and a trailing comma is accepted because nothing is left after it, but "options,,layout" fails
// on the empty word. The interactive "dump" verb uses this as well.
platform::Result<std::vector<std::string>> parseDumpKinds(std::string_view kinds) {
  std::vector<std::string> dumps;
  while (!kinds.empty()) {
    const auto comma = kinds.find(',');
    std::string kind(kinds.substr(0, comma));
    // Without the npos test the last word would never be consumed: npos + 1 wraps to 0, and
    // substr(0) is the same text again.
    kinds = comma == std::string_view::npos ? std::string_view{} : kinds.substr(comma + 1);
    if (kind == "all") {
      // A new kind has to be added to this list and to the comparison below, or "all" would leave
      // it out.
      for (const char* k : {"controls", "options", "summary", "layout", "modals"})
        dumps.emplace_back(k);
    } else if (kind == "controls" || kind == "options" || kind == "summary" || kind == "layout" ||
               kind == "modals") {
      dumps.push_back(kind);
    } else {
      // One unknown word fails the whole list; the kinds collected before it are dropped.
      return platform::Result<std::vector<std::string>>::failure("unknown dump \"" + kind + "\"");
    }
  }
  return dumps;
}

// Cuts at commas as parseDumpKinds does and keeps the order: "1000,1002" gives 1000, then 1002. An
// empty list gives no codes and is no failure.
platform::Result<std::vector<long>> parseAnswers(std::string_view list) {
  using R = platform::Result<std::vector<long>>;
  std::vector<long> codes;
  while (!list.empty()) {
    const auto comma = list.find(',');
    // A copy, because strtol needs a terminated string and a string_view into the list has no
    // terminator at the comma.
    const std::string code(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    char* end = nullptr;
    const long value = std::strtol(code.c_str(), &end, 10);
    // "1001x" fails because end stops at the x. A number too large for long is clamped by strtol
    // to its limit, which the range test turns down, so errno need not be read. Leading blanks and
    // a plus sign pass, as strtol skips them.
    if (code.empty() || *end != '\0' || value < 1000 || value > 1002)
      return R::failure("--answers takes button codes 1000, 1001 or 1002, not \"" + code + "\"");
    codes.push_back(value);
  }
  return codes;
}

platform::Result<Request> parseArguments(int argc, char** argv) {
  using R = platform::Result<Request>;
  Request request;
  // Leaves out the program name, so argc must be at least 1.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto outcome = commandLine(request).parse(arguments);
  if (outcome.kind == platform::ui::CommandLine::Outcome::Kind::UsageError)
    return R::failure(outcome.message);
  request.help = outcome.kind == platform::ui::CommandLine::Outcome::Kind::Help;
  // Returned before the checks below, so "--help" works without a printer.
  if (request.help) return request;
  // Equal means both or neither. run relies on exactly one being set: without a queue it
  // dereferences ppd untested.
  if (request.ppd.has_value() == request.queue.has_value())
    return R::failure("give either --ppd or --queue");
  if (request.submit && !request.print) return R::failure("--submit needs --print");
  return request;
}

}  // namespace pdehost
