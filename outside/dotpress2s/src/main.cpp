// Dotpress2S: the print queue's raster filter (a stand-in for the printer
// maker's own). cupsd runs it as
//
//   Dotpress2S job-id user title copies options [file]
//
// with the job's CUPS raster in the file or on standard input, and hands
// what it writes on standard output to the backend. See raster_job.h.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include "raster_job.h"

namespace {

std::atomic<bool> cancelled{false};

extern "C" void onTerminate(int) { cancelled = true; }

void installSignalHandlers() {
  // No SA_RESTART: a blocked read or write returns, and the job ends.
  struct sigaction action {};
  action.sa_handler = onTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  // A backend that goes away makes the write fail instead of killing us.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << "usage: Dotpress2S job-id user title copies options [file]\n"
                 "A CUPS filter: reads CUPS raster from the file or standard input and writes\n"
                 "it, inside the printer's XML print job (StartJob ... EndJob), to standard\n"
                 "output.\n";
    return 0;
  }
  if (argc < 6 || argc > 7) {
    std::cerr << "ERROR: usage: Dotpress2S job-id user title copies options [file]\n";
    return 1;
  }
  installSignalHandlers();

  // Every page is held to the queue's largest paper; a queue whose PPD
  // does not tell it prints nothing.
  const auto limits = dotpress2s::pageLimitsFromPPD(std::getenv("PPD"));
  if (!limits) {
    std::cerr << "ERROR: The queue's PPD names no paper size or resolution, so no page can be "
                 "checked against it.\n";
    return 1;
  }

  int inputFd = STDIN_FILENO;
  if (argc == 7) {
    inputFd = ::open(argv[6], O_RDONLY | O_CLOEXEC);
    if (inputFd < 0) {
      std::cerr << "ERROR: Cannot open the print file \"" << argv[6]
                << "\": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  dotpress2s::FileDescriptorSource input(inputFd, cancelled);
  dotpress2s::FileDescriptorSink output(STDOUT_FILENO, cancelled);
  const auto report = dotpress2s::wrapRasterJob(
      input, output, dotpress2s::ticketFromArguments(argc, argv), *limits, cancelled, std::cerr);
  if (inputFd != STDIN_FILENO) ::close(inputFd);
  return dotpress2s::exitStatusFor(report.outcome);
}
