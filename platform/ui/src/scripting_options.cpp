// The scripting options the application programs share (scripting_options.h).
#include "platform/ui/scripting_options.h"

#include <cstdlib>

#include "platform/ui/answer_list_presenter.h"

namespace platform::ui::scripting {

namespace {

// The one help text of each shared option; a program's lines follow it.
constexpr const char kDoHelp[] = "one act as a person would do it; repeated, in order";
constexpr const char kDumpHelp[] = "prints the open windows' model after the acts";
constexpr const char kScreenshotHelp[] =
    "writes a picture of the window as the display shows it\n"
    "(needs a display)";
constexpr const char kAnswersHelp[] =
    "answers the alerts in order: comma-separated button\n"
    "codes, 1000 the first button";
constexpr const char kJsonHelp[] = "prints the dumps as JSON";
constexpr const char kHeadlessHelp[] = "shows no window, even with a display (none needed)";
constexpr const char kJobsHelp[] = "ends after the N-th job without asking";

// With nothing to add, the shared text stands alone. Otherwise ";\n" joins the two, so
// answerListOption's help ends "1000 the first button;\nOK once the list is used up".
std::string helpWith(const char* shared, const std::string& more) {
  return more.empty() ? std::string(shared) : std::string(shared) + ";\n" + more;
}

}  // namespace

// An option given without its value is reported through unknownArgumentMessage, the same wording
// as an argument nobody knows. The synopsis is added as the first text, ahead of whatever the
// program adds to the returned line.
CommandLine applicationCommandLine(std::string program, Operands operands, std::string synopsis) {
  CommandLine line(std::move(program), {.helpColumn = 20,
                                        .operands = operands,
                                        .missingValueMessage = unknownArgumentMessage});
  line.addText(std::move(synopsis));
  return line;
}

CommandLineOption doOption(ValueHandler take, const std::string& more) {
  return valueOption("--do", "ACT", helpWith(kDoHelp, more), std::move(take));
}

// The handler keeps a reference to the caller's flag, so the flag must outlive the returned option
// and its parsing. It only ever sets true: the caller starts the flag at false.
CommandLineOption dumpOption(bool& dump, const std::string& more) {
  return flagOption("--dump", helpWith(kDumpHelp, more), [&dump] { dump = true; });
}

CommandLineOption screenshotOption(ValueHandler take, const std::string& more) {
  return valueOption("--screenshot", "FILE.png", helpWith(kScreenshotHelp, more), std::move(take));
}

// Leaves the reading of the list to the handler. answerListOption builds on this form and does the
// parsing itself.
CommandLineOption answersOption(ValueHandler take, const std::string& more) {
  return valueOption("--answers", "LIST", helpWith(kAnswersHelp, more), std::move(take));
}

// The handler writes through the reference, so the vector must live as long as the option is in
// use. Each accepted list replaces the one before instead of adding to it.
CommandLineOption answerListOption(std::vector<long>& answers) {
  return answersOption(
      [&answers](const std::string& list) {
        auto codes = parseAnswerList(list);
        // A list that does not parse returns before the assignment, which leaves answers as it
        // was.
        if (!codes) return Status::failure("--answers takes button codes such as 1000,1001");
        answers = std::move(*codes);
        return Status::success();
      },
      "OK once the list is used up");
}

CommandLineOption jsonOption(bool& json, const std::string& more) {
  return flagOption("--json", helpWith(kJsonHelp, more), [&json] { json = true; });
}

CommandLineOption headlessOption(bool& headless) {
  return flagOption("--headless", kHeadlessHelp, [&headless] { headless = true; });
}

CommandLineOption jobsOption(long& jobs, const std::string& more) {
  return valueOption("--jobs", "N", helpWith(kJobsHelp, more),
                     [&jobs](const std::string& count) {
                       // strtol leaves end at the first character it could not use. "3" ends at
                       // the terminator and is taken, while "3x" stops at the x and is refused. An
                       // empty argument also ends at the terminator, but it reads as 0 and falls
                       // to the lower bound.
                       char* end = nullptr;
                       jobs = std::strtol(count.c_str(), &end, 10);
                       if (*end != '\0' || jobs < 1)
                         return Status::failure("--jobs takes a count of 1 or more");
                       return Status::success();
                     });
}

}  // namespace platform::ui::scripting
