// kelvo-printer-status: opens a printer session on a CUPS device URI (the
// queue's backend run as a child process) and prints the printer's device
// ID and the fields of its latest status packet, as the session reads them.
//
// A backend may wait for its printer without end (the system's usb backend
// waits for the device to be plugged in) and may ignore SIGTERM while it
// waits, so the program gives the printer a bounded time to answer, and
// ends its backend itself when it gives up or is told to stop.
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOFactory.h>
#include <fcntl.h>
#include <printerio/TZEPIOStatusBuffer.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace printerio;

constexpr int kStatusAttempts = 50;
constexpr auto kStatusPause = std::chrono::milliseconds(100);
// How long the printer has to answer the session's open.
constexpr auto kOpenLimit = std::chrono::seconds(20);
// How long a backend has to end after SIGTERM before it is killed.
constexpr auto kBackendEndGrace = std::chrono::seconds(2);
constexpr auto kBackendEndCheck = std::chrono::milliseconds(20);

// The processes this one started and that still run (the backend), from
// the parent field of each /proc/<pid>/stat.
std::vector<pid_t> RunningChildren() {
  std::vector<pid_t> children;
  const pid_t self = ::getpid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (command) state ppid ...": the command may hold spaces and ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) != 2) continue;
    if (parent == self && state != 'Z') children.push_back(static_cast<pid_t>(std::atol(name.c_str())));
  }
  return children;
}

// Ends the backend: SIGTERM, then SIGKILL for one that is still there after
// the grace time; reaps what ended.
void EndBackends() {
  for (pid_t child : RunningChildren()) ::kill(child, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kBackendEndGrace;
  while (!RunningChildren().empty() && std::chrono::steady_clock::now() < deadline) {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::this_thread::sleep_for(kBackendEndCheck);
  }
  for (pid_t child : RunningChildren()) ::kill(child, SIGKILL);
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

// SIGTERM, SIGINT and SIGHUP end the program and its backend: the handler
// only writes the signal's number to a pipe, which a thread of its own
// reads (a handler may not end processes and wait for them).
int gEndSignalPipe = -1;

extern "C" void NoteEndSignal(int signal) {
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] auto written = ::write(gEndSignalPipe, &number, 1);
}

void EndWithBackendOnSignal() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  // Above 4, like the copy of standard output (see main).
  const int reader = ::fcntl(ends[0], F_DUPFD_CLOEXEC, 5);
  gEndSignalPipe = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 5);
  ::close(ends[0]);
  ::close(ends[1]);
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
  std::thread([reader] {
    unsigned char signal = 0;
    while (::read(reader, &signal, 1) < 0 && errno == EINTR) {
    }
    EndBackends();
    std::_Exit(128 + signal);
  }).detach();
}

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: kelvo-printer-status DEVICE-URI\n"
               "Runs the queue backend of DEVICE-URI (from $CUPS_SERVERBIN/backend) through a\n"
               "printer session and prints the printer's device ID and status fields.\n"
               "A printer that does not answer within 20 seconds is given up, and the backend\n"
               "is ended with the program, also when a signal ends it.\n"
               "Exit status: 0 with a status packet, 1 when none came, 2 on a usage error.\n");
}

// Writes "TAG value" lines for the fields of a status packet. A line goes to
// a descriptor of its own: the session holds standard output meanwhile.
void PrintFields(int out, const std::vector<std::uint8_t>& packet) {
  std::uint64_t position = 2;  // after the length word
  const std::uint8_t *field = nullptr, *value = nullptr;
  std::uint64_t valueLength = 0;
  while (TZEPIOStatusBuffer::GetNextTaggedData(packet.data(), packet.size(), &position, &field,
                                               &value, &valueLength)) {
    const std::string line = std::string(reinterpret_cast<const char*>(field), 3) + " " +
                             std::string(reinterpret_cast<const char*>(value), valueLength - 1) +
                             "\n";
    [[maybe_unused]] auto written = ::write(out, line.data(), line.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    PrintUsage(stdout);
    return 0;
  }
  if (argc != 2) {
    PrintUsage(stderr);
    return 2;
  }
  std::fflush(stdout);
  // Above 4: the session's backend takes descriptors 1, 3 and 4.
  const int out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 5);
  EndWithBackendOnSignal();

  ZEPIOFactoryParams params{platform::Value(std::string(argv[1])), nullptr};
  const std::string system = "CUPS", client = "Utility";
  auto transport = TZEPIOFactory().Create(&system, &client, &params);
  auto session = ZEPIOMake<TQKPrinterIO>();
  ZEPIOStatus status =
      session->InitWithParams(0, transport.get(), nullptr, nullptr, nullptr, 0, 1, 1, 0);
  if (status == kZEPIONoErr) status = session->OpenBegin2();
  std::uint8_t done = 0;
  if (status == kZEPIONoErr && !session->WaitForOpenToFinish(kOpenLimit)) {
    std::fprintf(stderr,
                 "kelvo-printer-status: %s did not answer within %lld seconds (its backend may be "
                 "waiting for the printer to be connected)\n",
                 argv[1], static_cast<long long>(kOpenLimit.count()));
    EndBackends();
    session->Terminate();
    return 1;
  }
  if (status == kZEPIONoErr) status = session->OpenEnd2(&done);
  if (status != kZEPIONoErr) {
    std::fprintf(stderr, "kelvo-printer-status: cannot open %s (status %d)\n", argv[1], status);
    session->Terminate();
    return 1;
  }

  std::vector<std::uint8_t> packet(65536);
  std::uint64_t length = 0;
  for (int attempt = 0; attempt < kStatusAttempts && length == 0; ++attempt) {
    length = packet.size();
    session->Read(reinterpret_cast<char*>(packet.data()), &length, nullptr);
    if (length == 0) std::this_thread::sleep_for(kStatusPause);
  }
  packet.resize(length);
  std::vector<std::uint8_t> id(1024);
  std::uint64_t idLength = id.size();
  const bool haveID = session->GetDeviceID(id.data(), &idLength, 1) == kZEPIONoErr && idLength > 2;

  // A backend that sent nothing may be waiting for its printer and not end
  // when its input does: it is ended here rather than waited for.
  if (packet.empty()) EndBackends();
  session->Close2(0);
  session->Terminate();

  if (haveID) {
    const std::string line =
        "device ID: " + std::string(id.begin() + 2, id.begin() + static_cast<long>(idLength)) +
        "\n";
    [[maybe_unused]] auto written = ::write(out, line.data(), line.size());
  }
  if (packet.empty()) {
    std::fprintf(stderr,
                 "kelvo-printer-status: no status came from %s (its backend may be waiting for "
                 "the printer to be connected)\n",
                 argv[1]);
    return 1;
  }
  PrintFields(out, packet);
  return 0;
}
