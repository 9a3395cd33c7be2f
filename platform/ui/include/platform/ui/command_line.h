// A program's command line, read by one parser: its options (a name, the
// arguments that follow it, its help lines and what it does), its operands
// and the text of --help. The scripting options that the application
// programs share (--do, --dump, --screenshot, --answers, ...) are made with
// their one help text by scripting_options.h; each program adds its own.
//
//   CommandLine line("Relayconfig", {.helpColumn = 13});
//   line.addText("usage: Relayconfig [--do ACT]... [--help]\n\n...\n\n");
//   line.addOption(scripting::doOption(appendTo(acts), "..."));
//   line.addText("\nExit status: 0 done, 2 usage.\n");
//   if (const auto exit = line.parseOrExit(argc, argv)) return *exit;
//
// --help is always taken: it ends the reading at once (unless the
// program reads the whole line first), and the help text lists it after the
// last option. The programs differ in a few long-kept
// habits (how an unknown argument is worded, whether "-h" asks for help,
// where operands stand): CommandLineConventions holds them, so that each
// program keeps the messages its users and scripts know.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace platform::ui {

// Takes an option's value or an operand; a failure is a usage error whose
// message is shown after the program's name.
using ValueHandler = std::function<Status(const std::string& value)>;

struct CommandLineOption {
  std::string name;  // "--jobs"
  // What follows the name, as the help shows it ("N", "URI CODE" as two);
  // none for a flag.
  std::vector<std::string> arguments;
  // The one argument is a fixed word ("--dump" "layout"): only that word
  // selects this option.
  bool fixedWord = false;
  // The help lines after the name, '\n' between them; empty: the option is
  // not listed (the program's own text describes it).
  std::string help;
  // Called with the values, one for each argument (none for a flag).
  std::function<Status(std::span<const std::string> values)> take;
};

// A flag: an option without a value.
CommandLineOption flagOption(std::string name, std::string help, std::function<void()> set);
// An option with one value.
CommandLineOption valueOption(std::string name, std::string argument, std::string help,
                              ValueHandler take);
// An option followed by a fixed word ("--dump" "jobs"); another word after
// the name is no value of it.
CommandLineOption wordOption(std::string name, std::string word, std::string help,
                             std::function<void()> set);
// The same, setting a flag of the request.
CommandLineOption wordOption(std::string name, std::string word, std::string help, bool& set);

// Handlers that keep the value: into a string, a path, an optional one...
template <class T>
ValueHandler storeIn(T& into) {
  return [&into](const std::string& value) {
    into = T(value);
    return Status::success();
  };
}
// ...or at the end of a list (a repeated option, the operands).
ValueHandler appendTo(std::vector<std::string>& list);

// "unknown argument \"ARG\"": the usual message for an argument the program
// does not take.
std::string unknownArgumentMessage(const std::string& argument);
// "OPTION needs a value".
std::string needsAValueMessage(const std::string& option);

// Where operands (the arguments that are no option) may stand.
enum class Operands {
  None,          // an operand is an unknown argument
  Anywhere,      // between the options
  EndOptions,    // the first operand ends the options: it and all after it are operands
};

struct CommandLineConventions {
  // The column at which the options' help lines start.
  std::size_t helpColumn = 20;
  Operands operands = Operands::None;
  // What an option starts with; an argument that starts so and is no
  // option of the program is unknown.
  std::string optionPrefix = "--";
  // "-" alone is an operand (standard input, by custom) even where options
  // start with "-".
  bool loneDashIsOperand = true;
  // "--" ends the options: the arguments after it are operands.
  bool doubleDashEndsOptions = false;
  // "-h" asks for the help as "--help" does.
  bool shortHelp = false;
  // --help answers only once every argument has been read: a usage error
  // anywhere on the line wins over it.
  bool helpAfterReadingAll = false;
  // An empty value counts as missing.
  bool emptyValueIsMissing = false;
  std::function<std::string(const std::string& argument)> unknownMessage = unknownArgumentMessage;
  // For an option whose value is missing.
  std::function<std::string(const std::string& option)> missingValueMessage = needsAValueMessage;
};

class CommandLine {
 public:
  explicit CommandLine(std::string program, CommandLineConventions conventions = {});

  // Text of the help, verbatim, at this place among the options (the
  // synopsis and the description before them, the exit statuses after).
  void addText(std::string text);
  void addOption(CommandLineOption option);
  // What takes the operands; without it there are none.
  void takeOperands(ValueHandler take);

  struct Outcome {
    enum class Kind { Run, Help, UsageError };
    Kind kind = Kind::Run;
    std::string message;  // of a usage error
  };
  // Reads the arguments after the program's name, calling the handlers in
  // the order the arguments come.
  Outcome parse(std::span<const std::string> arguments);
  // Reads argv: on --help prints the help on standard output and answers 0,
  // on a usage error reports it (reportUsageError) and answers 2; nothing
  // when the program goes on.
  std::optional<int> parseOrExit(int argc, char** argv);

  std::string helpText() const;
  // "PROGRAM: MESSAGE" and the help on standard error; answers the usage
  // exit status, 2.
  int reportUsageError(const std::string& message) const;

 private:
  struct Block {
    std::string text;                  // verbatim text, or
    std::optional<std::size_t> option; // the help entry of options_[*option]
  };
  const CommandLineOption* findOption(const std::string& name, const std::string* next) const;
  std::string optionEntry(const CommandLineOption& option) const;

  std::string program_;
  CommandLineConventions conventions_;
  std::vector<CommandLineOption> options_;
  std::vector<Block> blocks_;
  ValueHandler takeOperand_;
};

}  // namespace platform::ui
