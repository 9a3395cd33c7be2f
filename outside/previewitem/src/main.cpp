// The preview application's PDF-workflow item: run by the print dialog as
//   "Kelvo lumaTRAVE Preview" TITLE OPTIONS PDF PRINTER-ID
// it keeps the job in the user's preview spool and prints the job's folder.
#include <cstdio>
#include <string_view>

#include "preview_spool.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: \"Kelvo lumaTRAVE Preview\" TITLE OPTIONS PDF PRINTER-ID\n"
      "Keeps a print job routed to the print preview (a copy of the PDF, the job's options,\n"
      "the printer ID and the document's name) in the user's preview spool.\n"
      "Exit status: 0 kept, 1 it could not be kept, 2 usage.\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != 5) {
    std::fputs(usage, stderr);
    return 2;
  }
  const previewitem::Job job{argv[1], argv[2], argv[3], argv[4]};
  auto kept = previewitem::keepJob(job);
  if (!kept.ok()) {
    std::fprintf(stderr, "preview item: %s\n", kept.message().c_str());
    return 1;
  }
  std::printf("%s\n", kept->c_str());
  return 0;
}
