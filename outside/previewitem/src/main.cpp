// The preview application's PDF-workflow item: run by the print dialog as
//   "Kelvo lumaTRAVE Preview" TITLE OPTIONS PDF PRINTER-ID
// it keeps the job in the user's preview spool, hands it over to the print
// preview (preview_handover.h) and prints the job's folder.
#include <cstdio>
#include <string_view>

#include "preview_handover.h"
#include "preview_spool.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: \"Kelvo lumaTRAVE Preview\" TITLE OPTIONS PDF PRINTER-ID\n"
      "Keeps a print job routed to the print preview (a copy of the PDF, the job's options,\n"
      "the printer ID and the document's name) in the user's preview spool and hands it\n"
      "over to the print preview, Proofsheet, starting it when none runs. From system\n"
      "version 11.0 on (KELVO_OS_VERSION, 11.0.0 unless set) by the notification\n"
      "\"tQXPreviewNewJobNotification\", before it by the event 'GURL' or Proofsheet's\n"
      "arguments.\n"
      "Exit status: 0 handed over, 1 not kept or not handed over (a kept job stays in\n"
      "the spool), 2 usage.\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != 5) {
    std::fputs(usage, stderr);
    return 2;
  }
  previewitem::useItemDefaultOSVersion();
  const previewitem::Job job{argv[1], argv[2], argv[3], argv[4]};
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
