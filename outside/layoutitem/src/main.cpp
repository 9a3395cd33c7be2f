// The free layout application's PDF-workflow item: run by the print dialog
// as
//   "Kelvo lumaTRAVE Free Layout" --arguments-on-stdin
// with TITLE OPTIONS PDF PRINTER-ID on its standard input (or, by hand,
// with them as arguments), it copies the job's PDF into the user's
// temporary folder and asks Pagearranger to open the copy
// (layout_handover.h).
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "layout_handover.h"
#include "platform/ipc/arguments_on_stdin.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: \"Kelvo lumaTRAVE Free Layout\" TITLE OPTIONS PDF PRINTER-ID\n"
      "       \"Kelvo lumaTRAVE Free Layout\" --arguments-on-stdin\n"
      "Copies a print job's PDF routed to the free layout into a new file of the user's\n"
      "temporary folder (mode 0600) and asks the free layout application, Pagearranger,\n"
      "to open it: a running Pagearranger gets the open-documents event 'odoc', otherwise\n"
      "Pagearranger is started with the copy. The title, options and printer ID are not\n"
      "used: the layout takes the job's pages only. With --arguments-on-stdin the four\n"
      "values come on standard input, each ended by a NUL byte, as the print dialog hands\n"
      "them over: a command line is any local user's to read.\n"
      "Exit status: 0 handed over, 1 not (the PDF could not be read or the hand-over\n"
      "failed; the copy is removed), 2 usage.\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  auto values = platform::handedArguments(argc, argv, 4);
  if (!values.ok()) {
    std::fprintf(stderr, "%s: %s\n%s", "free layout item", values.message().c_str(), usage);
    return 2;
  }
  auto copy = layoutitem::copyIntoUserTemporaryFolder((*values)[2]);
  if (!copy.ok()) {
    std::fprintf(stderr, "free layout item: %s\n", copy.message().c_str());
    return 1;
  }
  if (auto handed = layoutitem::handOver(*copy); !handed.ok()) {
    std::error_code ignored;
    std::filesystem::remove(*copy, ignored);
    std::fprintf(stderr, "free layout item: the job was not handed over: %s\n", handed.message().c_str());
    return 1;
  }
  return 0;
}
