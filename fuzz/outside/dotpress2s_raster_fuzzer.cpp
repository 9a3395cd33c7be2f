// The raster filter's input: any bytes end in a known outcome, never a crash.
// Whatever was sent is a whole print job (StartJob ... EndJob) or nothing,
// and a job that printed reports an error for nothing.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "raster_job.h"

namespace {

class FuzzSource final : public dotpress2s::ByteSource {
 public:
  FuzzSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  ssize_t read(unsigned char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, size_ - at_);
    std::memcpy(buffer, data_ + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

// Keeps the beginning and the end of the job only.
class EdgeSink final : public dotpress2s::ByteSink {
 public:
  bool write(const unsigned char* bytes, std::size_t size) override {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    if (head.size() < 4096) head.append(text.substr(0, 4096 - head.size()));
    tail.append(text);
    if (tail.size() > 4096) tail.erase(0, tail.size() - 4096);
    total += size;
    return true;
  }
  std::string head, tail;
  std::size_t total = 0;
};

}  // namespace

// libcups allocates a line buffer of the size a page header declares (up to
// 4 GiB) before the filter can refuse lines over 16 MiB. In the filter that
// allocation is lazily mapped or fails, and libcups then reports a bad
// header; here the sanitizer's allocator refuses such sizes the same way,
// instead of libFuzzer counting them as running out of memory.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=256";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string startJob = dotpress2s::startJobDocument({"fuzz", "fuzz", "fuzz"});
  static const std::string endJob = dotpress2s::endJobDocument();
  const std::atomic<bool> cancelled{false};
  FuzzSource input(data, size);
  EdgeSink output;
  std::ostringstream messages;
  // A queue whose largest page is 4096 pixels square: larger pages end the
  // job (an error), so no input streams for long.
  const dotpress2s::PageLimits limits{4096, 4096};
  const auto report = dotpress2s::wrapRasterJob(input, output, {"fuzz", "fuzz", "fuzz"}, limits,
                                                cancelled, messages);
  const bool printed = report.outcome == dotpress2s::JobOutcome::Printed;
  const bool hasError = messages.str().find("ERROR:") != std::string::npos;
  if (printed == hasError) std::abort();
  if (output.total != 0 && (!output.head.starts_with(startJob) || !output.tail.ends_with(endJob)))
    std::abort();
  return 0;
}
