/*
 * Copies a CUPS raster job line by line from a source to a sink, between a StartJob and an EndJob
 * document. The first page header is read before anything is written, so input without a page
 * produces no output. Each page is then checked against the limits before its header and lines are
 * passed on. The cancelled flag is shared with the source and the sink and is tested around the
 * blocking steps, because a cancelled read looks like the end of the input.
 */
#include "raster_job.h"

#include <cups/raster.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace dotpress2s {
namespace {

// Lets unique_ptr close a raster stream on every return path.
struct RasterCloser {
  void operator()(cups_raster_t* raster) const { cupsRasterClose(raster); }
};
using Raster = std::unique_ptr<cups_raster_t, RasterCloser>;

// libcups' stream callbacks. libcups itself retries a call that fails with
// EINTR, so a cancelled job must end a read with 0 and a write with another
// error.
ssize_t readFromSource(void* context, unsigned char* buffer, std::size_t size) {
  return static_cast<ByteSource*>(context)->read(buffer, size);
}

ssize_t writeToSink(void* context, unsigned char* bytes, std::size_t size) {
  // The sink writes everything or fails, so there is no partial count to report.
  if (!static_cast<ByteSink*>(context)->write(bytes, size)) {
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

bool writeText(ByteSink& output, const std::string& text) {
  return output.write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string rasterError() {
  const char* text = cupsRasterErrorString();
  return text && *text ? std::string(" (") + text + ")" : std::string();
}

}  // namespace

ssize_t FileDescriptorSource::read(unsigned char* buffer, std::size_t size) {
  for (;;) {
    if (cancelled_) return 0;
    const ssize_t n = ::read(fd_, buffer, size);
    // Returns data, end of input (0) or a real error. An interrupted read goes round again, where
    // the flag decides whether to retry or stop.
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool FileDescriptorSink::write(const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, bytes, size);
    if (n < 0) {
      // A cancel gives up a blocked write; EndJob after it is still tried.
      if (errno == EINTR && !cancelled_) continue;
      return false;
    }
    // write may take only part of the bytes, so the loop goes on with the rest.
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int exitStatusFor(JobOutcome outcome) {
  // A cancelled job counts as a success for the exit status; the other outcomes give 1.
  return outcome == JobOutcome::Printed || outcome == JobOutcome::Cancelled ? 0 : 1;
}

JobReport wrapRasterJob(ByteSource& input, ByteSink& output, const JobTicket& ticket,
                        const PageLimits& limits, const std::atomic<bool>& cancelled,
                        std::ostream& messages) {
  JobReport report;
  auto finish = [&](JobOutcome outcome) {
    // A cancel replaces any outcome but Printed, so errors it caused are not reported as failures,
    // and a job already printed in full stays printed.
    report.outcome = cancelled && outcome != JobOutcome::Printed ? JobOutcome::Cancelled : outcome;
    return report;
  };

  // Nothing reaches the printer until the input has shown a first page.
  Raster reader(cupsRasterOpenIO(readFromSource, &input, CUPS_RASTER_READ));
  if (!reader) {
    // A cancel ends the read early and looks like bad data, so it is ruled out before the error
    // message.
    if (cancelled) return finish(JobOutcome::Cancelled);
    messages << "ERROR: The print data is not CUPS raster data" << rasterError() << ".\n";
    return finish(JobOutcome::NotRaster);
  }
  cups_page_header2_t header;
  if (!cupsRasterReadHeader2(reader.get(), &header)) {
    if (cancelled) return finish(JobOutcome::Cancelled);
    messages << "ERROR: The raster data holds no page" << rasterError() << ".\n";
    return finish(JobOutcome::NoPages);
  }

  if (cancelled) return finish(JobOutcome::Cancelled);
  if (!writeText(output, startJobDocument(ticket))) {
    messages << "ERROR: The print job cannot be sent to the printer.\n";
    return finish(JobOutcome::OutputFailed);
  }
  // From here on every way out sends EndJob.
  auto endJob = [&](JobOutcome outcome) {
    // A failed EndJob changes the outcome only of a job that had gone well; an earlier error is
    // kept as the cause.
    if (!writeText(output, endJobDocument()) && outcome == JobOutcome::Printed) {
      messages << "ERROR: The end of the print job cannot be sent to the printer.\n";
      outcome = JobOutcome::OutputFailed;
    }
    if (cancelled && outcome != JobOutcome::Printed)
      messages << "INFO: The job was cancelled after " << report.pagesSent << " page(s).\n";
    return finish(outcome);
  };

  // The writer lives inside this lambda, so it is closed on every return before endJob sends
  // EndJob to the same output.
  const JobOutcome outcome = [&] {
    Raster writer(cupsRasterOpenIO(writeToSink, &output, CUPS_RASTER_WRITE_COMPRESSED));
    if (!writer) return JobOutcome::OutputFailed;
    std::vector<unsigned char> line;
    do {
      const int page = report.pagesSent + 1;
      // The header comes from the job, so both size checks must come before the line buffer is
      // sized from it and before the page header is written.
      if (header.cupsBytesPerLine > kMaxBytesPerLine) {
        messages << "ERROR: Page " << page << " is too wide (" << header.cupsBytesPerLine
                 << " bytes per line).\n";
        return JobOutcome::PageTooWide;
      }
      if (!limits.holds(header)) {
        messages << "ERROR: Page " << page << " (" << header.cupsWidth << " x "
                 << header.cupsHeight << " pixels) is larger than the queue's largest paper ("
                 << limits.maxWidth << " x " << limits.maxHeight
                 << " pixels); the rest of the job is not printed.\n";
        return JobOutcome::PageTooLarge;
      }
      messages << "INFO: Sending page " << page << " (" << header.cupsWidth << " x "
               << header.cupsHeight << " pixels).\n";
      if (cancelled) return JobOutcome::Cancelled;
      if (!cupsRasterWriteHeader2(writer.get(), &header)) {
        messages << "ERROR: Page " << page << " cannot be sent to the printer.\n";
        return JobOutcome::OutputFailed;
      }
      line.resize(header.cupsBytesPerLine);
      for (unsigned y = 0; y < header.cupsHeight; ++y) {
        if (cancelled) return JobOutcome::Cancelled;
        // A short line counts as truncation, and the incomplete line is not passed on.
        if (cupsRasterReadPixels(reader.get(), line.data(), header.cupsBytesPerLine) !=
            header.cupsBytesPerLine) {
          if (cancelled) return JobOutcome::Cancelled;
          messages << "ERROR: The raster data ends inside page " << page << ", at line " << y
                   << " of " << header.cupsHeight << ".\n";
          return JobOutcome::Truncated;
        }
        if (cupsRasterWritePixels(writer.get(), line.data(), header.cupsBytesPerLine) !=
            header.cupsBytesPerLine) {
          if (cancelled) return JobOutcome::Cancelled;
          messages << "ERROR: Page " << page << " cannot be sent to the printer.\n";
          return JobOutcome::OutputFailed;
        }
      }
      // Counted only after the last line, so a page broken off midway is missing from the number
      // in the cancel message.
      report.pagesSent = page;
      messages << "PAGE: " << page << " 1\n";
    } while (cupsRasterReadHeader2(reader.get(), &header));
    // The loop also ends when a cancel cuts off the header read, so the flag tells that from a job
    // that reached its end.
    return cancelled ? JobOutcome::Cancelled : JobOutcome::Printed;
  }();
  return endJob(outcome);
}

}  // namespace dotpress2s
