// A CUPS filter for tests of the pipeline transport: it sends its job's
// bytes through a printer session over the "CUPS" / "PrinterDriver"
// transport (standard output, towards the queue's backend), then reads the
// printer's status from the back channel through the same session. Into
// $KELVO_PROBE_OUTPUT it writes "sent-<job>" (the bytes it sent) and
// "status-<job>" (the status it read).
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOFactory.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void Save(const std::string& name, const std::string& bytes) {
  const char* folder = std::getenv("KELVO_PROBE_OUTPUT");
  if (!folder) return;
  std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace printerio;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: kelvo-pipeline-filter job user title copies options [file]\n"
        "A test filter: sends its input to the printer DEVICE_URI names through the\n"
        "suite's printer connection.\n");
    return 0;
  }
  if (argc < 6) {
    std::fprintf(stderr, "usage: kelvo-pipeline-filter job user title copies options [file]\n");
    return 1;
  }
  std::ifstream file;
  if (argc > 6) file.open(argv[6], std::ios::binary);
  std::istream& in = argc > 6 ? static_cast<std::istream&>(file) : std::cin;
  const std::string job((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  const char* uri = std::getenv("DEVICE_URI");
  ZEPIOFactoryParams params{platform::Value(std::string(uri ? uri : "")), nullptr};
  const std::string system = "CUPS", client = "PrinterDriver";
  auto transport = TZEPIOFactory().Create(&system, &client, &params);
  auto session = ZEPIOMake<TQKPrinterIO>();
  ZEPIOStatus status =
      session->InitWithParams(611, transport.get(), nullptr, nullptr, nullptr, 0, 1, 0, 0);
  if (status == kZEPIONoErr) status = session->OpenBegin2();
  std::uint8_t done = 0;
  if (status == kZEPIONoErr && !session->WaitForOpenToFinish(std::chrono::minutes(1)))
    status = ETIMEDOUT;
  if (status == kZEPIONoErr) status = session->OpenEnd2(&done);
  for (std::size_t at = 0; status == kZEPIONoErr && at < job.size();) {
    std::uint64_t length = job.size() - at;
    status = session->Write(job.data() + at, &length, 0);
    at += length;
  }
  if (status == kZEPIONoErr) status = session->WRFlushBufferSync();
  Save("sent-" + std::string(argv[1]), job);

  // Direct reads of the back channel (each waits up to its time-out).
  std::string packet(65536, '\0');
  std::uint64_t length = 0;
  for (int attempt = 0; status == kZEPIONoErr && attempt < 3 && length == 0; ++attempt) {
    length = packet.size();
    status = session->Read(packet.data(), &length, nullptr);
  }
  packet.resize(length);
  Save("status-" + std::string(argv[1]), packet);

  session->Close2(0);
  session->Terminate();
  std::fprintf(stderr, "INFO: sent %zu bytes, read %zu status bytes (status %d)\n", job.size(),
               packet.size(), status);
  return status == kZEPIONoErr ? 0 : 1;
}
