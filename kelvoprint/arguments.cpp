#include "arguments.h"

namespace kelvoprint {

std::string usageText() {
  return "usage: kelvo-print [--printer NAME] [--panel KIND|N] [--screenshot FILE.png] FILE\n"
         "\n"
         "Shows the print dialog for FILE with the scheduler's printers: the printer's\n"
         "dialog panels, a pane of its other options, paper, orientation, two-sided\n"
         "printing and copies; Print submits FILE to the chosen queue. The PDF menu hands\n"
         "FILE to a PDF-workflow item installed in \"/Library/PDF Services\" instead, as\n"
         "Print does for a job with the printer's preview box ticked; the dialog then\n"
         "ends and the item (the print preview) takes it from there.\n"
         "\n"
         "  --printer NAME        choose this queue first (default: the default queue)\n"
         "  --panel KIND|N        show this panel of the printer's first (its kind, or\n"
         "                        its number counted from 1; default: the first)\n"
         "  --screenshot FILE.png write the window, as the display shows it after its\n"
         "                        first frame, to FILE.png and exit\n"
         "  --help                show this text\n"
         "\n"
         "Exit status: 0 printed (or handed to an item) or screenshot written, 1 cancelled,\n"
         "2 bad arguments or input, an unknown printer or panel, or a print scheduler\n"
         "that cannot be reached (CUPS_SERVER or client.conf names it), 3 no display\n"
         "(DISPLAY is not set).\n";
}

std::variant<Request, HelpRequested, std::string> parseArguments(
    const std::vector<std::string>& arguments) {
  Request request;
  std::optional<std::filesystem::path> file;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return std::nullopt;
      return arguments[++i];
    };
    if (argument == "--help" || argument == "-h") return HelpRequested{};
    if (argument == "--printer" || argument == "--panel" || argument == "--screenshot") {
      auto given = value();
      if (!given) return argument + " needs a value";
      if (argument == "--printer")
        request.printer = *given;
      else if (argument == "--panel")
        request.panel = *given;
      else
        request.screenshot = *given;
    } else if (argument.rfind("-", 0) == 0 && argument != "-") {
      return "unknown option " + argument;
    } else if (file) {
      return "only one FILE can be printed (" + argument + " is a second)";
    } else {
      file = argument;
    }
  }
  if (!file) return std::string("no FILE to print");
  request.file = *file;
  return request;
}

}  // namespace kelvoprint
