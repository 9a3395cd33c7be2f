// The preview application's PDF-workflow item: run by the print dialog as
//   "Kelvo lumaTRAVE Preview" --arguments-on-stdin
// with TITLE OPTIONS PDF PRINTER-ID on its standard input (or, by hand,
// with them as arguments), it keeps the job in the user's preview spool,
// hands it over to the print preview (preview_handover.h) and prints the
// job's folder.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ipc/arguments_on_stdin.h"
#include "preview_handover.h"
#include "preview_spool.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: \"Kelvo lumaTRAVE Preview\" TITLE OPTIONS PDF PRINTER-ID\n"
      "       \"Kelvo lumaTRAVE Preview\" --arguments-on-stdin\n"
      "Keeps a print job routed to the print preview (a copy of the PDF, the job's options,\n"
      "the printer ID and the document's name) in the user's preview spool and hands it\n"
      "over to the print preview, Proofsheet, starting it when none runs. From system\n"
      "version 11.0 on (KELVO_OS_VERSION, 11.0.0 unless set) by the notification\n"
      "\"tQXPreviewNewJobNotification\", before it by the event 'GURL' or by starting\n"
      "Proofsheet with the job on its standard input.\n"
      "With --arguments-on-stdin the four values come on standard input, each\n"
      "ended by a NUL byte, as the print dialog hands them over: a command line\n"
      "is any local user's to read.\n"
      "Exit status: 0 handed over, 1 not kept or not handed over (a kept job stays in\n"
      "the spool), 2 usage.\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  auto values = platform::handedArguments(argc, argv, 4);
  if (!values.ok()) {
    std::fprintf(stderr, "%s: %s\n%s", "preview item", values.message().c_str(), usage);
    return 2;
  }
  previewitem::useItemDefaultOSVersion();
  const previewitem::Job job{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
  auto kept = previewitem::keepJob(job);
  if (!kept.ok()) {
    std::fprintf(stderr, "preview item: %s\n", kept.message().c_str());
    return 1;
  }
  std::printf("%s\n", kept->c_str());
  std::fflush(stdout);
  const previewitem::HandOver handOver{*kept, previewitem::oneLineName(job.title),
                                       previewitem::handedOverOptions(job.options, job.printerID),
                                       *kept / previewitem::kSpooledPdfName};
  if (auto handed = previewitem::handOver(handOver); !handed.ok()) {
    std::fprintf(stderr, "preview item: the job stays in the spool: %s\n", handed.message().c_str());
    return 1;
  }
  return 0;
}
