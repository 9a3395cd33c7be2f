// A CUPS backend for tests of the backend child-process transport. It
// records what it was started with into the folder named by
// KELVO_TEST_BACKEND_DIR ("args": one argument a line; "device_uri"; "fds":
// the descriptors it inherited), writes one status packet to the back
// channel, answers side-channel requests through libcups as a backend does
// (recording each request's command number as a line of "sidechannel"), and
// copies its input to "data" until the end of input.
//
// With KELVO_TEST_BACKEND_MODE=stubborn it ignores SIGTERM and never reads
// its input, like a backend stuck on an unreachable printer; with "gone" it
// ends at once, like a backend that gave up on its printer.
#include <cups/sidechannel.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string folder() {
  const char* dir = std::getenv("KELVO_TEST_BACKEND_DIR");
  return dir ? dir : "/tmp";
}

void recordStart(int argc, char** argv) {
  // The inherited descriptors are listed before any file of ours is open.
  std::string inherited;
  if (DIR* dir = opendir("/proc/self/fd")) {
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) continue;
      inherited += std::string(entry->d_name) + '\n';
    }
    closedir(dir);
  }
  std::ofstream(folder() + "/fds") << inherited;
  std::ofstream args(folder() + "/args");
  for (int i = 0; i < argc; ++i) args << argv[i] << '\n';
  const char* uri = std::getenv("DEVICE_URI");
  std::ofstream(folder() + "/device_uri") << (uri ? uri : "");
}

void answerSideChannel() {
  cups_sc_command_t command;
  cups_sc_status_t status;
  char data[2048];
  int length = sizeof data;
  if (cupsSideChannelRead(&command, &status, data, &length, 1.0) != 0) return;
  std::ofstream(folder() + "/sidechannel", std::ios::app) << static_cast<int>(command) << '\n';
  switch (command) {
    case CUPS_SC_CMD_GET_DEVICE_ID: {
      const char id[] = "MFG:Kelvo;MDL:Test Backend;";
      cupsSideChannelWrite(command, CUPS_SC_STATUS_OK, id, sizeof id - 1, 1.0);
      break;
    }
    case CUPS_SC_CMD_SOFT_RESET:
    case CUPS_SC_CMD_DRAIN_OUTPUT:
      cupsSideChannelWrite(command, CUPS_SC_STATUS_OK, nullptr, 0, 1.0);
      break;
    default:
      cupsSideChannelWrite(command, CUPS_SC_STATUS_NOT_IMPLEMENTED, nullptr, 0, 1.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: printerio_test_backend job-id user title copies options [file]\n"
        "A test backend: records how cupsd started it and what it was sent in the\n"
        "folder KELVO_TEST_BACKEND_DIR names; KELVO_TEST_BACKEND_MODE picks its manner.\n");
    return 0;
  }
  recordStart(argc, argv);
  const char* mode = std::getenv("KELVO_TEST_BACKEND_MODE");
  if (mode && std::strcmp(mode, "gone") == 0) return 1;
  if (mode && std::strcmp(mode, "stubborn") == 0) {
    signal(SIGTERM, SIG_IGN);
    std::ofstream(folder() + "/ready") << "stubborn";
    for (;;) pause();
  }

  const char packet[] = "\0\x08STS:0;";
  cupsBackChannelWrite(packet, sizeof packet - 1, 1.0);
  std::ofstream(folder() + "/ready") << "ready";

  const int out = open((folder() + "/data").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pollfd fds[2] = {{0, POLLIN, 0}, {CUPS_SC_FD, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & POLLIN) answerSideChannel();
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buffer[65536];
      const ssize_t n = read(0, buffer, sizeof buffer);
      if (n <= 0) break;
      if (write(out, buffer, static_cast<std::size_t>(n)) != n) return 1;
    }
  }
  close(out);
  std::ofstream(folder() + "/done") << "done";
  return 0;
}
