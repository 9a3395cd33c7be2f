// Queuesetup: prints the PPD of a print queue on standard output.
//
//   Queuesetup <device-uri> <current PPD> [<queue>]   queue mode
//   Queuesetup -ppdgen|-ppdci6 <model name> [CDR]      from the model alone
//
// The PPD is written only when the whole run succeeds; the exit status is
// the run's status modulo 256 (0 on success). A failed run says why in one
// line on standard error.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "failure_report.h"
#include "queuesetup/run.h"

namespace {

constexpr const char* kHelp =
    "usage: Queuesetup DEVICE-URI CURRENT-PPD [QUEUE]\n"
    "       Queuesetup -ppdgen|-ppdci6 MODEL [CDR]\n"
    "       Queuesetup --help\n"
    "Writes the PPD of a print queue on standard output: in queue mode from the\n"
    "queue's device URI and its current PPD, else from the model name alone.\n"
    "The suite's data is read from the folder KELVO_INSTALL_DIR names (default\n"
    "/usr/share/kelvo). A failed run writes no PPD, says why in one line on\n"
    "standard error and exits with a status other than 0.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // Descriptors 0 to 4 must be open before anything is written: a closed
  // one would be taken by the next file the run opens.
  for (int fd = 0; fd <= 4; ++fd)
    if (::fcntl(fd, F_GETFD) == -1) ::open("/dev/null", O_RDWR);

  // The run reads and decodes every language's strings table in turn, each
  // a few hundred kilobytes. By default the C library gives blocks that large
  // their own fresh pages and hands them back when freed, so every table
  // faulted its buffers in again (a third of the run's processor time on a
  // virtual machine). The run is short: freed memory stays with the process
  // and the next table reuses it.
  constexpr int kKeepFreedBytes = 64 << 20;
  ::mallopt(M_MMAP_THRESHOLD, kKeepFreedBytes);
  ::mallopt(M_TRIM_THRESHOLD, kKeepFreedBytes);

  std::string ppd;
  const int status = queuesetup::AutoSetupRun(argc, argv, &ppd);
  if (status == 0) {
    errno = 0;
    if (std::fwrite(ppd.data(), 1, ppd.size(), stdout) != ppd.size() || std::fflush(stdout) != 0) {
      const int error = errno;
      std::fprintf(stderr, "%sthe PPD could not be written to standard output: %s\n",
                   queuesetup::kFailurePrefix, error != 0 ? std::strerror(error) : "short write");
      return 1;
    }
  }
  return status & 0xff;
}
