// A program's command line (command_line.h).
#include "platform/ui/command_line.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace platform::ui {

namespace {

// Matches a program's arguments against the options it registered and prints its help. parse goes
// from left to right and calls each option's handler as soon as its values are complete, so what
// earlier options did stands even if a later argument is an error. Other arguments go to the
// operand handler, as far as the conventions allow. addText and addOption also fill blocks_, whose
// order becomes the order of the help. parseOrExit turns the outcome into output and an exit
// status.
constexpr const char kHelpOption[] = "--help";
constexpr const char kHelpLine[] = "this text";

}  // namespace

CommandLineOption flagOption(std::string name, std::string help, std::function<void()> set) {
  return {std::move(name), {}, false, std::move(help),
          [set = std::move(set)](std::span<const std::string>) {
            set();
            return Status::success();
          }};
}

// values[0] needs no check: the option declares one argument, and parse makes sure every declared
// argument is there before it calls the handler.
CommandLineOption valueOption(std::string name, std::string argument, std::string help,
                              ValueHandler take) {
  return {std::move(name), {std::move(argument)}, false, std::move(help),
          [take = std::move(take)](std::span<const std::string> values) { return take(values[0]); }};
}

// The word is stored as the option's argument, so it serves both for matching in findOption and as
// the label in the help. Several options can share a name and differ in their words.
CommandLineOption wordOption(std::string name, std::string word, std::string help,
                             std::function<void()> set) {
  return {std::move(name), {std::move(word)}, true, std::move(help),
          [set = std::move(set)](std::span<const std::string>) {
            set();
            return Status::success();
          }};
}

CommandLineOption wordOption(std::string name, std::string word, std::string help, bool& set) {
  // Holds a reference, so the flag must live as long as the option can still be called; the list
  // in appendTo likewise.
  return wordOption(std::move(name), std::move(word), std::move(help), [&set] { set = true; });
}

ValueHandler appendTo(std::vector<std::string>& list) {
  return [&list](const std::string& value) {
    list.push_back(value);
    return Status::success();
  };
}

std::string unknownArgumentMessage(const std::string& argument) {
  return "unknown argument \"" + argument + "\"";
}

std::string needsAValueMessage(const std::string& option) { return option + " needs a value"; }

CommandLine::CommandLine(std::string program, CommandLineConventions conventions)
    : program_(std::move(program)), conventions_(std::move(conventions)) {}

void CommandLine::addText(std::string text) { blocks_.push_back({std::move(text), std::nullopt}); }

// The block refers to its option by index, which stays right while options_ grows.
void CommandLine::addOption(CommandLineOption option) {
  options_.push_back(std::move(option));
  blocks_.push_back({{}, options_.size() - 1});
}

void CommandLine::takeOperands(ValueHandler take) { takeOperand_ = std::move(take); }

// next is null for the last argument, where no fixed word can match. Among options that match
// equally well, the one added first wins.
const CommandLineOption* CommandLine::findOption(const std::string& name,
                                                 const std::string* next) const {
  // A fixed word is looked for before a free value: "--do print" is not
  // the act "print".
  if (next != nullptr)
    for (const CommandLineOption& option : options_)
      if (option.fixedWord && option.name == name && option.arguments.front() == *next)
        return &option;
  for (const CommandLineOption& option : options_)
    if (!option.fixedWord && option.name == name) return &option;
  return nullptr;
}

CommandLine::Outcome CommandLine::parse(std::span<const std::string> arguments) {
  using Kind = Outcome::Kind;
  const auto usageError = [](std::string message) { return Outcome{Kind::UsageError, std::move(message)}; };
  bool optionsEnded = false;
  bool helpAsked = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded) {
      if (argument == kHelpOption || (conventions_.shortHelp && argument == "-h")) {
        // Help normally ends the parsing here. With helpAfterReadingAll the rest is still read and
        // its handlers run, and an error further on is reported in place of the help.
        if (!conventions_.helpAfterReadingAll) return {Kind::Help, {}};
        helpAsked = true;
        continue;
      }
      // Only the first "--" is dropped; what follows goes to the operand handler, even "--help" or
      // another "--".
      if (conventions_.doubleDashEndsOptions && argument == "--") {
        optionsEnded = true;
        continue;
      }
      const std::string* next = i + 1 < arguments.size() ? &arguments[i + 1] : nullptr;
      if (const CommandLineOption* option = findOption(argument, next)) {
        const std::size_t count = option->arguments.size();
        // k starts at 1 because arguments[i] is the option's name. The range test has to come
        // before the test for emptiness, which reads the element. A value may look like an option:
        // after an option with one free value, "--help" is taken as that value.
        for (std::size_t k = 1; k <= count; ++k)
          if (i + k >= arguments.size() ||
              (conventions_.emptyValueIsMissing && arguments[i + k].empty()))
            return usageError(conventions_.missingValueMessage(argument));
        if (Status taken = option->take(arguments.subspan(i + 1, count)); !taken)
          return usageError(taken.message());
        // Steps over the values; the loop's own increment steps over the name. An option at index
        // 2 with one value continues at index 4.
        i += count;
        continue;
      }
      const bool looksLikeOption =
          std::string_view(argument).starts_with(conventions_.optionPrefix) &&
          (argument != "-" || !conventions_.loneDashIsOperand);
      if (looksLikeOption || conventions_.operands == Operands::None || !takeOperand_)
        return usageError(conventions_.unknownMessage(argument));
      // From the first operand on, later arguments are operands too, even those that start with
      // the option prefix.
      if (conventions_.operands == Operands::EndOptions) optionsEnded = true;
    }
    // Needed for arguments after "--", which skip the checks above: without an operand handler
    // they are refused as unknown.
    if (!takeOperand_) return usageError(conventions_.unknownMessage(argument));
    if (Status taken = takeOperand_(argument); !taken) return usageError(taken.message());
  }
  return {helpAsked ? Kind::Help : Kind::Run, {}};
}

// Does not exit itself: a value is the status the caller should end with, 0 after help and 2 after
// a usage error, and an empty result means the program goes on.
std::optional<int> CommandLine::parseOrExit(int argc, char** argv) {
  // Leaves out the program's name in argv[0]. With argc 0 the range is empty rather than starting
  // beyond its end.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Outcome outcome = parse(arguments);
  switch (outcome.kind) {
    case Outcome::Kind::Help:
      std::fputs(helpText().c_str(), stdout);
      return 0;
    case Outcome::Kind::UsageError:
      return reportUsageError(outcome.message);
    case Outcome::Kind::Run:
      break;
  }
  return std::nullopt;
}

int CommandLine::reportUsageError(const std::string& message) const {
  std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), message.c_str(), helpText().c_str());
  return 2;
}

std::string CommandLine::optionEntry(const CommandLineOption& option) const {
  std::string label = "  " + option.name;
  for (const std::string& argument : option.arguments) label += " " + argument;
  const std::string indent(conventions_.helpColumn, ' ');
  // The first help line beside the name when two spaces still fit, else
  // under it.
  std::string entry = label;
  // With a help column of 20, the label "  --out FILE" has 12 characters and is padded with 8
  // spaces; a label of 19 or more puts the help on the next line.
  if (label.size() + 2 <= conventions_.helpColumn)
    entry += std::string(conventions_.helpColumn - label.size(), ' ');
  else
    entry += "\n" + indent;
  std::string_view help = option.help;
  // first makes the loop run once even for an empty help text, so the entry still ends its line.
  // Empty lines further down get no indent, which avoids trailing spaces.
  for (bool first = true; !help.empty() || first; first = false) {
    const std::size_t end = help.find('\n');
    const std::string_view line = help.substr(0, end);
    if (!first && !line.empty()) entry += indent;
    entry.append(line);
    entry += "\n";
    help = end == std::string_view::npos ? std::string_view{} : help.substr(end + 1);
  }
  return entry;
}

std::string CommandLine::helpText() const {
  // --help is listed after the last option.
  std::size_t lastOption = blocks_.size();
  for (std::size_t b = 0; b < blocks_.size(); ++b)
    if (blocks_[b].option) lastOption = b;
  // Exists only to be formatted like the others; it has no handler, since parse recognises the
  // help option by itself.
  const CommandLineOption help{kHelpOption, {}, false, kHelpLine, {}};
  std::string text;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    // An option with an empty help text is not listed, though parse accepts it. It still counts
    // when the last option's place is looked for.
    const Block& block = blocks_[b];
    if (!block.option)
      text += block.text;
    else if (!options_[*block.option].help.empty())
      text += optionEntry(options_[*block.option]);
    if (b == lastOption) text += optionEntry(help);
  }
  // Without any option no block matched lastOption in the loop, so --help comes after all the
  // text.
  if (lastOption == blocks_.size()) text += optionEntry(help);
  return text;
}

}  // namespace platform::ui
