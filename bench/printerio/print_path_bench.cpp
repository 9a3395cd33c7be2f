// Print data to the simulated printer through the printer session: its
// write buffer and the backend child-process transport, which runs CUPS's
// own socket backend against the printer's raw port. For comparison, the
// same bytes go in the same run straight to that port over a plain
// loopback socket. Target: the session reaches at least half the plain
// socket's throughput.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOBackendUT.h>
#include <suitetest/sim_printer.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kBytesPerIteration = 4 << 20;
constexpr std::size_t kSocketWrite = 64 << 10;

suitetest::SimPrinter* Printer() {
  static std::unique_ptr<suitetest::SimPrinter> printer = [] {
    auto started = suitetest::SimPrinter::start(PRINTERIO_BENCH_SCENARIO);
    return started.ok() ? std::move(*started) : nullptr;
  }();
  return printer.get();
}

// Print data as a raster job carries it: bytes that start no command unit.
const std::string& PrintData() {
  static const std::string data = [] {
    std::string bytes(kBytesPerIteration, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
  }();
  return data;
}

void BM_PlainLoopbackSocket(benchmark::State& state) {
  suitetest::SimPrinter* printer = Printer();
  if (!printer) return state.SkipWithError("the simulated printer did not start");
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(printer->rawPort()));
  ::inet_pton(AF_INET, printer->address().c_str(), &address.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return state.SkipWithError("cannot connect to the raw port");
  }
  const std::string& data = PrintData();
  for (auto _ : state) {
    for (std::size_t at = 0; at < data.size();) {
      const ssize_t n = ::write(fd, data.data() + at, std::min(kSocketWrite, data.size() - at));
      if (n <= 0) return state.SkipWithError("write to the raw port failed");
      at += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_SessionThroughBackendChild(benchmark::State& state) {
  using namespace printerio;
  suitetest::SimPrinter* printer = Printer();
  if (!printer) return state.SkipWithError("the simulated printer did not start");
  std::string backend;
  TZEPIOBackendUT::GetBackendPathFromDeviceURI("socket://x", &backend, 256);
  if (::access(backend.c_str(), X_OK) != 0) return state.SkipWithError("no CUPS socket backend");

  // The transport takes over standard output while it lives.
  std::cout.flush();
  std::fflush(stdout);
  auto transport =
      ZEPIOMake<TZEPIOBackendUT>(platform::Value(printer->deviceURI("socket") + "/?waiteof=false"));
  auto session = ZEPIOMake<TQKPrinterIO>();
  // Read mode 0: the utility reads status itself; no status thread waits on
  // the back channel.
  if (session->InitWithParams(611, transport.get(), nullptr, nullptr, nullptr, 0, 1, 0, 0) != 0 ||
      session->OpenBegin2() != 0) {
    session->Terminate();
    return state.SkipWithError("the session did not start");
  }
  std::uint8_t done = 0;
  ZEPIOStatus status = 0;
  while (status == 0 && !done) status = session->OpenEnd2(&done);

  const std::string& data = PrintData();
  for (auto _ : state) {
    for (std::size_t at = 0; status == 0 && at < data.size();) {
      std::uint64_t length = data.size() - at;
      status = session->Write(data.data() + at, &length, 0);
      at += length;
    }
    if (status == 0) status = session->WRFlushBufferSync();
    if (status != 0) break;
  }
  session->Close2(0);
  session->Terminate();
  if (status != 0) return state.SkipWithError("writing through the session failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

BENCHMARK(BM_PlainLoopbackSocket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SessionThroughBackendChild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
