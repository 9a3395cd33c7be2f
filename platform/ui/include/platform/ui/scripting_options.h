// The scripting options the application programs share, each with its one
// help text: acts run as a person would do them (--do), what is printed of
// the windows (--dump, --json), a picture of a window (--screenshot), the
// answers to the alerts (--answers), runs without a window (--headless) and
// their end (--jobs). A program adds those it takes to its CommandLine; the
// lines in `more` follow the shared help and say what the option means for
// that program (which acts, which window, when).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/command_line.h"

namespace platform::ui::scripting {

// The command line of an application program (Pagearranger, Proofsheet),
// its synopsis first: help lines at column 20, and a value missing after an
// option reported as an unknown argument, as these programs always have.
CommandLine applicationCommandLine(std::string program, Operands operands, std::string synopsis);

// What the shared options of an application program's scripted run ask
// for: no window, dumps as JSON, the number of jobs before it ends (0: not
// scripted), the answers to its alerts.
struct ScriptedRun {
  bool headless = false;
  bool json = false;
  long jobs = 0;
  std::vector<long> answers;
};

// --do ACT, repeated; take gets each act in the order given.
CommandLineOption doOption(ValueHandler take, const std::string& more);
// --dump, a flag.
CommandLineOption dumpOption(bool& dump, const std::string& more);
// --screenshot FILE.png.
CommandLineOption screenshotOption(ValueHandler take, const std::string& more);
// --answers LIST with the program's own reading of the list.
CommandLineOption answersOption(ValueHandler take, const std::string& more);
// --answers LIST as the answer-list presenter answers it
// (answer_list_presenter.h): button codes, OK once the list is used up.
CommandLineOption answerListOption(std::vector<long>& answers);
// --json.
CommandLineOption jsonOption(bool& json, const std::string& more);
// --headless.
CommandLineOption headlessOption(bool& headless);
// --jobs N: a count of 1 or more.
CommandLineOption jobsOption(long& jobs, const std::string& more);

}  // namespace platform::ui::scripting
