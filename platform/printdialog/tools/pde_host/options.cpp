// pde-host's command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "harness.h"

namespace pdehost {

void printUsage(std::FILE* to) {
  std::fprintf(
      to,
      "usage: pde-host (--ppd FILE | --queue NAME) [--extension BUNDLE] [--lang LL]\n"
      "                [--panel KIND|N] [--set KEY=CHOICE]... [--paper NAME]\n"
      "                [--destination-paper NAME] [--custom-paper WxH] [--pages RANGES]\n"
      "                [--duplex 1|2|3] [--workflow NAME]\n"
      "                [--do ACT]... [--dump KINDS] [--json] [--interactive]\n"
      "                [--preset KEY=VALUE]... [--answers CODE,CODE,...]\n"
      "                [--print [--submit FILE.pdf]]\n"
      "Opens the print dialog for a queue of the scheduler or a bare PPD file, loads the\n"
      "dialog extensions its PPD names (or BUNDLE, below the installed data) and shows a\n"
      "panel (the first unless --panel names one by kind or number).\n"
      "  --set KEY=CHOICE  changes a PPD option as the dialog's generic pane does\n"
      "  --paper NAME      the page format's paper (a PPD paper name)\n"
      "  --destination-paper NAME  the destination sheet the page is scaled to (a PPD\n"
      "                    paper name, e.g. A4.FullBleed for a borderless sheet; \"\" for none)\n"
      "  --custom-paper WxH  the page format's paper, a custom size in points within the\n"
      "                    printer's limits (288x432: 4 x 6 inches)\n"
      "  --pages RANGES    the pages to print, e.g. 1-3,5 (\"\" for all)\n"
      "  --duplex MODE     1 one-sided, 2 long edge, 3 short edge\n"
      "  --workflow NAME   the job goes to the PDF-workflow item NAME of \"/Library/PDF Services\"\n"
      "                    (destination 5 at its location; Print runs it with the PDF)\n"
      "  --do ACT          \"click ID\", \"select ID VALUE\" (a table's VALUE is the number\n"
      "                    of the row clicked, 0 the first), \"type ID TEXT\" (typed at\n"
      "                    the end), \"replace ID TEXT\" (typed over the field's text),\n"
      "                    \"notify paper|duplex|pageformat|colormatching\", \"help\",\n"
      "                    \"show KIND|N\" (brings that panel to the front; later acts and\n"
      "                    the controls dump are on it),\n"
      "                    \"run\" (the main loop until no timer is left, at most 30 s)\n"
      "  --dump KINDS      controls, options, summary, layout, modals or all (comma list)\n"
      "  --json            dumps as one JSON document\n"
      "  --lang LL         the user's language (e.g. de, ar)\n"
      "  --interactive     reads acts, \"set KEY=CHOICE\" and \"dump KINDS\" from standard input\n"
      "  --preset KEY=VALUE  a print setting loaded as a saved preset is (a step)\n"
      "  --answers CODES   the buttons that answer the modals in turn (1000 first, 1001 second)\n"
      "  --print           presses Print: lists each modal and its answer, the result, the\n"
      "                    destination and the options\n"
      "  --submit FILE     with --print, hands FILE (a PDF) to the printer or workflow item\n"
      "Steps run in the order given, then the acts, then the dumps, then Print.\n"
      "Exit status: 0 done, 1 a modal came up that nothing answers or a panel kept the dialog\n"
      "open, 2 usage (also a --submit file that cannot be read or too few --answers), 3 the\n"
      "dialog could not be opened or an extension not loaded, 4 the scheduler or the workflow\n"
      "item refused the job, 5 the dialog refused a --set, --paper, --destination-paper,\n"
      "--custom-paper or --pages\n"
      "(the later steps and the dumps still run; Print is not pressed).\n");
}

platform::Result<std::vector<std::string>> parseDumpKinds(std::string_view kinds) {
  std::vector<std::string> dumps;
  while (!kinds.empty()) {
    const auto comma = kinds.find(',');
    std::string kind(kinds.substr(0, comma));
    kinds = comma == std::string_view::npos ? std::string_view{} : kinds.substr(comma + 1);
    if (kind == "all") {
      for (const char* k : {"controls", "options", "summary", "layout", "modals"})
        dumps.emplace_back(k);
    } else if (kind == "controls" || kind == "options" || kind == "summary" || kind == "layout" ||
               kind == "modals") {
      dumps.push_back(kind);
    } else {
      return platform::Result<std::vector<std::string>>::failure("unknown dump \"" + kind + "\"");
    }
  }
  return dumps;
}

platform::Result<std::vector<long>> parseAnswers(std::string_view list) {
  using R = platform::Result<std::vector<long>>;
  std::vector<long> codes;
  while (!list.empty()) {
    const auto comma = list.find(',');
    const std::string code(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    char* end = nullptr;
    const long value = std::strtol(code.c_str(), &end, 10);
    if (code.empty() || *end != '\0' || value < 1000 || value > 1002)
      return R::failure("--answers takes button codes 1000, 1001 or 1002, not \"" + code + "\"");
    codes.push_back(value);
  }
  return codes;
}

platform::Result<Request> parseArguments(int argc, char** argv) {
  using R = platform::Result<Request>;
  Request request;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      request.help = true;
      continue;
    }
    if (arg == "--json") {
      request.json = true;
      continue;
    }
    if (arg == "--interactive") {
      request.interactive = true;
      continue;
    }
    if (arg == "--print") {
      request.print = true;
      continue;
    }
    static constexpr std::string_view kWithValue[] = {"--ppd",       "--queue",
                                                      "--extension", "--lang",
                                                      "--panel",     "--set",
                                                      "--paper",     "--duplex",
                                                      "--do",        "--dump",
                                                      "--submit",    "--answers",
                                                      "--preset",    "--destination-paper",
                                                      "--custom-paper", "--pages",
                                                      "--workflow"};
    if (std::find(std::begin(kWithValue), std::end(kWithValue), arg) == std::end(kWithValue))
      return R::failure("unknown argument \"" + std::string(arg) + "\"");
    auto given = value(arg);
    if (!given) return R::failure(std::string(arg) + " needs a value");
    if (arg == "--ppd")
      request.ppd = *given;
    else if (arg == "--queue")
      request.queue = *given;
    else if (arg == "--extension")
      request.extension = *given;
    else if (arg == "--lang")
      request.language = *given;
    else if (arg == "--panel")
      request.panel = *given;
    else if (arg == "--set")
      request.steps.push_back({Step::Kind::Set, *given});
    else if (arg == "--paper")
      request.steps.push_back({Step::Kind::Paper, *given});
    else if (arg == "--destination-paper")
      request.steps.push_back({Step::Kind::DestinationPaper, *given});
    else if (arg == "--custom-paper")
      request.steps.push_back({Step::Kind::CustomPaper, *given});
    else if (arg == "--pages")
      request.steps.push_back({Step::Kind::Pages, *given});
    else if (arg == "--duplex")
      request.steps.push_back({Step::Kind::Duplex, *given});
    else if (arg == "--do")
      request.steps.push_back({Step::Kind::Do, *given});
    else if (arg == "--preset")
      request.steps.push_back({Step::Kind::Preset, *given});
    else if (arg == "--workflow")
      request.steps.push_back({Step::Kind::Workflow, *given});
    else if (arg == "--submit")
      request.submit = *given;
    else if (arg == "--answers") {
      auto codes = parseAnswers(*given);
      if (!codes.ok()) return R::failure(codes.message());
      request.answers = *codes;
    } else if (arg == "--dump") {
      auto kinds = parseDumpKinds(*given);
      if (!kinds.ok()) return R::failure(kinds.message());
      request.dumps.insert(request.dumps.end(), kinds->begin(), kinds->end());
    }
  }
  if (request.help) return request;
  if (request.ppd.has_value() == request.queue.has_value())
    return R::failure("give either --ppd or --queue");
  if (request.submit && !request.print) return R::failure("--submit needs --print");
  return request;
}

}  // namespace pdehost
