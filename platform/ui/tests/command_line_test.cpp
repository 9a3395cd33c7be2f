// The command line's parser and the shared scripting options, as the
// programs use them: handlers called in the order of the arguments, fixed
// words before free values, the usage errors each program's conventions
// word, where operands stand, and the help text's layout.
#include "platform/ui/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/scripting_options.h"

namespace {

using namespace platform::ui;
using platform::Status;
using Kind = CommandLine::Outcome::Kind;

// A command line like the applications': fixed words and free values of
// one name, a flag, an option of two values, a validated count; every
// handler notes what it got in the log.
struct LoggingLine {
  // The handlers added below capture this object's address, so a LoggingLine has to stay where it
  // was built: the handlers in a copy would still write to the first one's log.
  explicit LoggingLine(CommandLineConventions conventions = {}) : line("tool", std::move(conventions)) {
    // Makes a handler that logs its value behind a prefix, so "act:" given "printing" logs
    // "act:printing". The prefix is captured by copy because the handler is called long after the
    // constructor has returned.
    const auto note = [this](std::string what) {
      return [this, what](const std::string& value) {
        log.push_back(what + value);
        return Status::success();
      };
    };
    // Both "--do" options share one name. The word "print" is logged bare, while any other value
    // goes to the free-value option and gets "act:" before it, so the log shows which of the two
    // was chosen.
    line.addOption(wordOption("--do", "print", "prints", [this] { log.push_back("print"); }));
    line.addOption(scripting::doOption(note("act:"), ""));
    // "--dump" has fixed words and no free value to fall back on, which is why "--dump pages" and
    // a bare "--dump" are both reported as an unknown argument rather than a missing value.
    line.addOption(wordOption("--dump", "jobs", "jobs", [this] { log.push_back("dump jobs"); }));
    line.addOption(wordOption("--dump", "layout", "layout", [this] { log.push_back("dump layout"); }));
    // These two options write straight into json and jobs, which are declared after line but are
    // already initialised when the constructor's body runs. They add nothing to the log, so tests
    // check the fields instead.
    line.addOption(scripting::jsonOption(json, ""));
    line.addOption(scripting::jobsOption(jobs, ""));
    line.addOption({"--pair", {"URI", "CODE"}, false, "two values",
                    [this](std::span<const std::string> values) {
                      log.push_back("pair:" + values[0] + "," + values[1]);
                      return Status::success();
                    }});
    // The operand handler is installed under all conventions, yet the conventions decide whether
    // it is reached: with the default ones "a.pdf" is a usage error.
    line.takeOperands(note("operand:"));
  }
  CommandLine::Outcome parse(const std::vector<std::string>& arguments) { return line.parse(arguments); }

  CommandLine line;
  std::vector<std::string> log;
  bool json = false;
  // Starts at 0, a count the option itself refuses, so 0 can only mean that no count was taken.
  long jobs = 0;
};

TEST(CommandLine, HandlersAreCalledInTheOrderOfTheArgumentsAndFixedWordsComeFirst) {
  // With operands allowed anywhere and the prefix left at its default, "-" and "-b.pdf" are
  // operands too; the "-" prefix cases in the next test turn such words into options.
  LoggingLine tool({.operands = Operands::Anywhere});
  const auto outcome = tool.parse({"a.pdf", "--do", "print", "--do", "click okButton", "--dump", "layout",
                                   "--json", "-", "--pair", "usb://x", "UATR", "--do", "printing",
                                   "--jobs", "3", "-b.pdf"});
  EXPECT_EQ(outcome.kind, Kind::Run) << outcome.message;
  EXPECT_EQ(tool.log, (std::vector<std::string>{"operand:a.pdf", "print", "act:click okButton",
                                                "dump layout", "operand:-", "pair:usb://x,UATR",
                                                "act:printing", "operand:-b.pdf"}));
  EXPECT_TRUE(tool.json);
  EXPECT_EQ(tool.jobs, 3);
}

TEST(CommandLine, UsageErrorsAreWordedByTheProgramsConventions) {
  const auto unknownOption = [](const std::string& argument) { return "unknown option " + argument; };
  const struct {
    const char* what;
    CommandLineConventions conventions;
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {"an unknown option", {}, {"--frobnicate"}, "unknown argument \"--frobnicate\""},
      {"a word no option of that name takes", {}, {"--dump", "pages"}, "unknown argument \"--dump\""},
      {"a word missing after a name of fixed words", {}, {"--dump"}, "unknown argument \"--dump\""},
      {"a value missing", {}, {"--do"}, "--do needs a value"},
      {"the second of two values missing", {}, {"--pair", "usb://x"}, "--pair needs a value"},
      {"a handler's refusal", {}, {"--jobs", "0"}, "--jobs takes a count of 1 or more"},
      {"an operand where none is taken", {}, {"a.pdf"}, "unknown argument \"a.pdf\""},
      {"a missing value worded as unknown",
       {.missingValueMessage = unknownArgumentMessage},
       {"--jobs"},
       "unknown argument \"--jobs\""},
      {"an empty value counted as missing", {.emptyValueIsMissing = true}, {"--do", ""}, "--do needs a value"},
      {"a single dash option under the prefix \"-\"",
       {.operands = Operands::Anywhere, .optionPrefix = "-", .unknownMessage = unknownOption},
       {"-x"},
       "unknown option -x"},
      {"a lone dash as an option",
       {.operands = Operands::Anywhere, .optionPrefix = "-", .loneDashIsOperand = false},
       {"-"},
       "unknown argument \"-\""},
      {"\"-h\" without the short help", {.operands = Operands::None}, {"-h"}, "unknown argument \"-h\""},
  };
  for (const auto& c : cases) {
    // A fresh line for each case, since both the conventions and the recorded values belong to the
    // object.
    LoggingLine tool(c.conventions);
    const auto outcome = tool.parse(c.arguments);
    EXPECT_EQ(outcome.kind, Kind::UsageError) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
  }
  // An empty value is a value unless the program says otherwise.
  LoggingLine tool;
  // The same arguments fail above under emptyValueIsMissing; here the empty string reaches the
  // handler and leaves just the prefix, "act:".
  EXPECT_EQ(tool.parse({"--do", ""}).kind, Kind::Run);
  EXPECT_EQ(tool.log, std::vector<std::string>{"act:"});
}

TEST(CommandLine, OperandsStandWhereTheProgramTakesThem) {
  LoggingLine endOptions({.operands = Operands::EndOptions});
  // The first "--json" is still read as a flag. "program" then ends the options, so the second
  // "--json", "--help" and the unknown "--frobnicate" are all logged as operands, with neither
  // help nor an error.
  EXPECT_EQ(endOptions.parse({"--json", "program", "--json", "--help", "--frobnicate"}).kind, Kind::Run);
  EXPECT_EQ(endOptions.log, (std::vector<std::string>{"operand:program", "operand:--json",
                                                      "operand:--help", "operand:--frobnicate"}));

  LoggingLine doubleDash({.operands = Operands::Anywhere, .optionPrefix = "-", .doubleDashEndsOptions = true});
  // The "--" itself is not handed on as an operand. After it "-x" passes, though the "-" prefix
  // would otherwise make it an unknown option, and json stays false.
  EXPECT_EQ(doubleDash.parse({"a", "--", "--json", "-x"}).kind, Kind::Run);
  EXPECT_EQ(doubleDash.log, (std::vector<std::string>{"operand:a", "operand:--json", "operand:-x"}));
  EXPECT_FALSE(doubleDash.json);

  // Without the convention "--" is an unknown option like any other.
  LoggingLine plain({.operands = Operands::Anywhere});
  EXPECT_EQ(plain.parse({"--"}).message, "unknown argument \"--\"");
}

TEST(CommandLine, HelpEndsTheReadingWhereItStands) {
  // Position decides between help and an error: an unknown argument counts if it stands before
  // "--help" and is not reached if it stands after. With helpAfterReadingAll the rest is read
  // first, so a later error wins over help.
  const struct {
    CommandLineConventions conventions;
    std::vector<std::string> arguments;
    Kind kind;
  } cases[] = {
      {{}, {"--json", "--help", "--frobnicate"}, Kind::Help},
      {{}, {"--frobnicate", "--help"}, Kind::UsageError},
      {{}, {"--do", "--help"}, Kind::Run},  // the act "--help"
      {{.shortHelp = true}, {"-h"}, Kind::Help},
      {{.helpAfterReadingAll = true}, {"--help", "--json"}, Kind::Help},
      {{.helpAfterReadingAll = true}, {"--help", "--frobnicate"}, Kind::UsageError},
  };
  for (const auto& c : cases) {
    LoggingLine tool(c.conventions);
    EXPECT_EQ(tool.parse(c.arguments).kind, c.kind) << c.arguments.front();
  }
}

TEST(CommandLine, TheHelpListsEachOptionAtTheColumnAndHelpAfterTheLast) {
  std::vector<std::string> acts;
  // At column 16, "  --do ACT" is 10 characters and gets 6 spaces before its text. "
  // --a-long-flag-name" is 20, past the column, so its text moves to the next line, indented by
  // 16.
  CommandLine line("tool", {.helpColumn = 16});
  line.addText("usage: tool [--do ACT]...\n\n");
  line.addOption(valueOption("--do", "ACT", "one act\nrepeated", appendTo(acts)));
  line.addOption(flagOption("--a-long-flag-name", "beneath its name", [] {}));
  // An option with an empty description is accepted but left out of the expected help.
  line.addOption(flagOption("--undocumented", "", [] {}));
  // Added after the last option, this text must come out below the "--help" line, which the parser
  // supplies itself.
  line.addText("\nExit status: 0 done, 2 usage.\n");
  EXPECT_EQ(line.helpText(),
            "usage: tool [--do ACT]...\n"
            "\n"
            "  --do ACT      one act\n"
            "                repeated\n"
            "  --a-long-flag-name\n"
            "                beneath its name\n"
            "  --help        this text\n"
            "\n"
            "Exit status: 0 done, 2 usage.\n");
}

TEST(ScriptingOptions, CountsAndAnswerListsAreRefusedWithTheSharedMessages) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--jobs", "0"}, "--jobs takes a count of 1 or more"},
      {{"--jobs", "2x"}, "--jobs takes a count of 1 or more"},
      {{"--jobs", ""}, "--jobs takes a count of 1 or more"},
      {{"--answers", "OK"}, "--answers takes button codes such as 1000,1001"},
      {{"--answers", "1000,,1001"}, "--answers takes button codes such as 1000,1001"},
      {{"--jobs", "2", "--answers", "1001,1000"}, ""},
  };
  for (const auto& c : cases) {
    // The options write into these two variables, so they are declared before the line and outlive
    // it.
    long jobs = 0;
    std::vector<long> answers;
    CommandLine line("tool");
    line.addOption(scripting::jobsOption(jobs, ""));
    line.addOption(scripting::answerListOption(answers));
    const auto outcome = line.parse(c.arguments);
    // The failure note reads the second argument, so each row needs at least two.
    EXPECT_EQ(outcome.message, c.message) << c.arguments[1];
    if (c.message.empty()) {
      EXPECT_EQ(jobs, 2);
      // The codes keep the order they were typed in: "1001,1000" is not sorted.
      EXPECT_EQ(answers, (std::vector<long>{1001, 1000}));
    }
  }
}

}  // namespace
