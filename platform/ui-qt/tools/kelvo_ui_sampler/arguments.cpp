// kelvo-ui-sampler's command line.
#include "arguments.h"

namespace kelvosampler {

const char* usageText() {
  return "usage: kelvo-ui-sampler [--do ACT]... [--dump] [--screenshot FILE.png] [FILE]...\n"
         "       kelvo-ui-sampler --help\n"
         "\n"
         "A small document application of the widget model: a window per FILE (or one\n"
         "untitled window) showing every draw command on a zoomable page with rulers in\n"
         "millimetres, the file's name and size, a toolbar, a main menu and undo.\n"
         "\n"
         "  --do ACT      acts on the front window as a user would, in order: every act\n"
         "                of the widget model (\"menu TAG\", \"toolbar ID\", \"click ID\",\n"
         "                \"key ID NAME [MODS]\", \"drag ID X,Y X,Y\", ...). Menu tags: Quit 101,\n"
         "                Close 201, Undo 301, Redo 302, Zoom In 401, Zoom Out 402, Actual\n"
         "                Size 403, Hide/Show Toolbar 404. Toolbar items: ZoomOut, ZoomIn,\n"
         "                ActualSize, Undo, Redo. Views: sampleView (a click places a\n"
         "                marker), pageScrollView\n"
         "  --dump        prints every window's model after the acts\n"
         "  --screenshot FILE.png\n"
         "                shows the front window (after the acts), writes its picture\n"
         "                and quits\n"
         "  --help        this text\n"
         "\n"
         "Without --do, --dump and --screenshot one sampler runs per user: a second\n"
         "start hands its FILEs to the running one (which opens a window for each)\n"
         "and exits. With them the sampler runs alone, headless unless --screenshot.\n"
         "Exit status: 0 done or handed over, 1 an act was refused, the picture not\n"
         "written or the running sampler not reached, 2 bad arguments or a FILE that\n"
         "cannot be opened, 3 no display.\n";
}

std::variant<Request, HelpRequested, std::string> parseArguments(
    const std::vector<std::string>& arguments) {
  Request request;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (optionsEnded || argument.empty() || argument[0] != '-') {
      request.files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help") {
      return HelpRequested{};
    } else if (argument == "--dump") {
      request.dump = true;
    } else if (argument == "--do" || argument == "--screenshot") {
      if (!hasValue) return argument + " needs a value";
      if (argument == "--do") {
        request.acts.push_back(arguments[++i]);
      } else {
        if (request.screenshot) return "--screenshot is given twice";
        request.screenshot = arguments[++i];
      }
    } else {
      return "unknown option \"" + argument + "\"";
    }
  }
  return request;
}

}  // namespace kelvosampler
