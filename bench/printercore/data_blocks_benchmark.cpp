// Data blocks in PPDs: encoding a media-information block as the setup tool
// does for every media type, and decoding it as the dialog does when it opens.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "printercore/cstring.h"
#include "printercore/ppdx.h"

namespace {

// The text is the same on every call, so encoding and decoding work on identical data. The values
// run from 0 for Media0 to 13993 for Media1999.
std::string mediaInformation() {
  std::string xml = "<plist><dict>";
  for (int i = 0; i < 2000; ++i)
    xml +=
        "<key>Media" + std::to_string(i) + "</key><integer>" + std::to_string(i * 7) + "</integer>";
  return xml + "</dict></plist>";
}

void EncodeBlock(benchmark::State& state) {
  const std::string data = mediaInformation();
  for (auto _ : state) {
    printercore::OwnedCString text(ppdxWriteData("KLVQMDX0000000123", data.data(), data.size()));
    benchmark::DoNotOptimize(text.get());
  }
  // Both benchmarks count the raw block here, not its longer or shorter encoded text, so their
  // byte rates can be compared directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(EncodeBlock);

void DecodeBlock(benchmark::State& state) {
  const std::string data = mediaInformation();
  const printercore::OwnedCString text(
      ppdxWriteData("KLVQMDX0000000123", data.data(), data.size()));
  const auto path = std::filesystem::temp_directory_path() / "printercore-bench-block.ppd";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is opened below. A named stream could still hold part of the text in its
  // buffer.
  std::ofstream(path) << "*PPD-Adobe: \"4.3\"\n" << text.get();
  platform::ppd::File ppd = platform::ppd::open(path.c_str());
  for (auto _ : state) {
    auto block = printercore::ppdxRead(ppd.get(), "KLVQMDX0000000123");
    benchmark::DoNotOptimize(block);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(DecodeBlock);

}  // namespace
