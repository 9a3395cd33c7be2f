// The raster filter's work: read a job's CUPS raster and send it on inside
// the printer's XML print job,
//
//   StartJob (print) | the pages as CUPS raster (compressed, version 2) | EndJob
//
// Nothing is sent for input that is not raster at all. Once StartJob is out,
// EndJob always follows (after a cancel, a cut-off page or a page that cannot
// be sent), so the printer never keeps a job open for a filter that ended.
// The printer takes everything between the two documents as print data.
//
// A page larger than the queue's largest paper at its resolution ends the
// job there: compressed raster lets a small file describe pages of any
// size, which would stream to the printer for hours.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <ostream>

#include "page_limits.h"
#include "print_job_documents.h"

namespace dotpress2s {

// Where the raster comes from. read() returns the bytes read, 0 at the end
// (also once the job is cancelled), -1 on an error.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual ssize_t read(unsigned char* buffer, std::size_t size) = 0;
};

// Where the print job goes. write() takes all bytes or fails.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool write(const unsigned char* bytes, std::size_t size) = 0;
};

// A file descriptor on either side. A signal that interrupts a read or write
// retries it, unless the cancel flag is set by then; once it is set, reads
// give the end of the input.
class FileDescriptorSource final : public ByteSource {
 public:
  FileDescriptorSource(int fd, const std::atomic<bool>& cancelled)
      : fd_(fd), cancelled_(cancelled) {}
  ssize_t read(unsigned char* buffer, std::size_t size) override;

 private:
  int fd_;
  const std::atomic<bool>& cancelled_;
};

class FileDescriptorSink final : public ByteSink {
 public:
  FileDescriptorSink(int fd, const std::atomic<bool>& cancelled) : fd_(fd), cancelled_(cancelled) {}
  bool write(const unsigned char* bytes, std::size_t size) override;

 private:
  int fd_;
  const std::atomic<bool>& cancelled_;
};

enum class JobOutcome {
  Printed,       // every page sent
  Cancelled,     // the cancel flag ended the job (not an error)
  NotRaster,     // the input does not start as CUPS raster: nothing sent
  NoPages,       // raster without a single page: nothing sent
  PageTooWide,   // a line longer than kMaxBytesPerLine
  PageTooLarge,  // a page beyond the queue's largest paper at its resolution
  Truncated,     // the input ends inside a page
  OutputFailed,  // the print job could not be written
};

// No printer line comes near this (a 64-inch line at 2,400 dpi, 16 bits in
// six colours, is under 3 MiB); the bound keeps a forged header from making
// the filter allocate gigabytes.
inline constexpr std::size_t kMaxBytesPerLine = std::size_t{16} << 20;

struct JobReport {
  JobOutcome outcome = JobOutcome::Printed;
  int pagesSent = 0;  // pages whose every line was sent
};

// Runs one job; every page is held to limits. Status lines for the
// scheduler ("INFO:", "PAGE:", "ERROR:") go to messages.
JobReport wrapRasterJob(ByteSource& input, ByteSink& output, const JobTicket& ticket,
                        const PageLimits& limits, const std::atomic<bool>& cancelled,
                        std::ostream& messages);

// The filter's exit status: 0 when printed or cancelled, else 1.
int exitStatusFor(JobOutcome outcome);

}  // namespace dotpress2s
