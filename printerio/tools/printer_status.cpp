// kelvo-printer-status: opens a printer session on a CUPS device URI (the
// queue's backend run as a child process) and prints the printer's device
// ID and the fields of its latest status packet, as the session reads them.
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOFactory.h>
#include <fcntl.h>
#include <printerio/TZEPIOStatusBuffer.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace printerio;

constexpr int kStatusAttempts = 50;
constexpr auto kStatusPause = std::chrono::milliseconds(100);

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: kelvo-printer-status DEVICE-URI\n"
               "Runs the queue backend of DEVICE-URI (from $CUPS_SERVERBIN/backend) through a\n"
               "printer session and prints the printer's device ID and status fields.\n"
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

  ZEPIOFactoryParams params{platform::Value(std::string(argv[1])), nullptr};
  const std::string system = "CUPS", client = "Utility";
  auto transport = TZEPIOFactory().Create(&system, &client, &params);
  auto session = ZEPIOMake<TQKPrinterIO>();
  ZEPIOStatus status =
      session->InitWithParams(0, transport.get(), nullptr, nullptr, nullptr, 0, 1, 1, 0);
  if (status == kZEPIONoErr) status = session->OpenBegin2();
  std::uint8_t done = 0;
  if (status == kZEPIONoErr && !session->WaitForOpenToFinish(std::chrono::minutes(1)))
    status = ETIMEDOUT;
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

  session->Close2(0);
  session->Terminate();

  if (haveID) {
    const std::string line =
        "device ID: " + std::string(id.begin() + 2, id.begin() + static_cast<long>(idLength)) +
        "\n";
    [[maybe_unused]] auto written = ::write(out, line.data(), line.size());
  }
  if (packet.empty()) {
    std::fprintf(stderr, "kelvo-printer-status: no status came from the printer\n");
    return 1;
  }
  PrintFields(out, packet);
  return 0;
}
