// The raster filter's job: the pages inside one print job, and what it does
// with input that is not raster, cut off, cancelled, or cannot be sent.
#include "raster_job.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "raster_fixtures.h"

namespace dotpress2s {
namespace {

using fixtures::makePage;
using fixtures::makeRaster;
using fixtures::readRaster;

// Bytes from a string; a hook sees the count delivered so far (to cancel).
// Like a file descriptor source, it gives the end once the job is cancelled.
class MemorySource final : public ByteSource {
 public:
  // The hook gets the running total, not the size of the last piece. A null cancelled pointer
  // makes a source that ends just at the end of its bytes; a test that cancels must give the same
  // flag here and to runJob.
  explicit MemorySource(std::string bytes, std::function<void(std::size_t)> onRead = {},
                        const std::atomic<bool>* cancelled = nullptr)
      : bytes_(std::move(bytes)), onRead_(std::move(onRead)), cancelled_(cancelled) {}
  ssize_t read(unsigned char* buffer, std::size_t size) override {
    // The flag is looked at before any copying, so a cancel set by the hook takes effect on the
    // next read; the piece that triggered it is still delivered.
    if (cancelled_ && *cancelled_) return 0;
    // Small pieces, as a pipe gives them.
    const std::size_t n = std::min({size, bytes_.size() - at_, std::size_t{1000}});
    // Once at_ has reached the end, n is 0: nothing is copied and the return value of 0 tells the
    // reader that the input has ended.
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    // Called after at_ has moved on, so the hook's count includes the piece just copied.
    if (onRead_) onRead_(at_);
    return static_cast<ssize_t>(n);
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  std::function<void(std::size_t)> onRead_;
  const std::atomic<bool>* cancelled_;
};

// Collects the print job; refuses everything past `limit` bytes.
class MemorySink final : public ByteSink {
 public:
  // The default limit is the largest std::size_t, which in effect means no limit.
  explicit MemorySink(std::size_t limit = std::string::npos) : limit_(limit) {}
  // A write is taken whole or not at all. With a limit of 10 and 8 bytes held, a write of 3 is
  // refused and text keeps its 8 bytes, so text cannot grow past the limit.
  bool write(const unsigned char* bytes, std::size_t size) override {
    if (text.size() + size > limit_) return false;
    text.append(reinterpret_cast<const char*>(bytes), size);
    return true;
  }
  std::string text;

 private:
  std::size_t limit_;
};

// runJob sends the job with this ticket and rasterInside rebuilds the expected StartJob from it;
// the framing checks hold just as long as both use the same one.
const JobTicket kTicket{"Poster", "anna", "studio.local"};

// What a test can check after a run: the report, the bytes the sink accepted and the status lines.
struct JobRun {
  JobReport report;
  std::string output;
  std::string messages;
};

// Larger than any page of these tests but the ones made to be too large.
constexpr PageLimits kRoomyQueue{1000, 1000};

// Source and sink are taken by value, so a run leaves nothing behind for the next one. The sink's
// text is copied into the result because the sink itself ends with this call. Without a cancelFlag
// the job runs against a flag that stays false.
JobRun runJob(MemorySource input, MemorySink output = MemorySink(),
              const std::atomic<bool>* cancelFlag = nullptr,
              const PageLimits& limits = kRoomyQueue) {
  static const std::atomic<bool> notCancelled{false};
  std::ostringstream messages;
  JobRun run;
  run.report = wrapRasterJob(input, output, kTicket, limits,
                             cancelFlag ? *cancelFlag : notCancelled, messages);
  run.output = output.text;
  run.messages = messages.str();
  return run;
}

// The raster between StartJob and EndJob; fails the test when the job is not
// framed by the two documents.
std::string rasterInside(const std::string& job) {
  const std::string start = startJobDocument(kTicket), end = endJobDocument();
  EXPECT_TRUE(job.starts_with(start)) << job.substr(0, 400);
  EXPECT_TRUE(job.ends_with(end)) << job.substr(job.size() > 400 ? job.size() - 400 : 0);
  // The EXPECTs above record a failure but do not return, so a job shorter than the two documents
  // can get here. Without this check the length below would wrap around, or substr would throw for
  // a start past the end.
  if (job.size() < start.size() + end.size()) return {};
  return job.substr(start.size(), job.size() - start.size() - end.size());
}

TEST(PrintJobDocuments, StartJobIsThePrintFormWithTheTicket) {
  // The title holds "]]>", which would end a CDATA section. The expected text splits it: "]]"
  // closes the first section's content, "]]>" ends that section, and a new section starts with the
  // remaining ">".
  const std::string start = startJobDocument({"Poster ]]> <A1>", "anna", "studio.local"});
  EXPECT_TRUE(start.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd xmlns:tolm="));
  EXPECT_NE(start.find("<tolm:operation>StartJob</tolm:operation><tolm:param_set "
                       "servicetype=\"print\">"),
            std::string::npos);
  // The title cannot close its CDATA section early.
  EXPECT_NE(start.find("<tolm:jobname><![CDATA[Poster ]]]]><![CDATA[> <A1>]]></tolm:jobname>"),
            std::string::npos)
      << start;
  EXPECT_NE(start.find("<tolm:username><![CDATA[anna]]></tolm:username>"), std::string::npos);
  EXPECT_NE(start.find("<tolm:computername><![CDATA[studio.local]]></tolm:computername>"),
            std::string::npos);
  EXPECT_NE(start.find("<vkl:host_environment>linux</vkl:host_environment>"), std::string::npos);
  EXPECT_EQ(start.find('\n'), std::string::npos) << "one line";

  const std::string end = endJobDocument();
  EXPECT_NE(end.find("<tolm:operation>EndJob</tolm:operation><tolm:param_set "
                     "servicetype=\"print\">"),
            std::string::npos)
      << end;
}

// The arguments are in the order CUPS gives a filter: job id, user, title, copies, options. The
// user is argv[2], the title argv[3], and the computer name is taken out of the options in
// argv[5].
TEST(PrintJobDocuments, TicketComesFromTheFilterArgumentsAsXmlSafeText) {
  const char* argv[] = {"Dotpress2S", "17",
                        "anna\x01",   "Poster \xff\xfe A1\n",
                        "1",          "copies=1 job-originating-host-name=studio.local"};
  const JobTicket ticket = ticketFromArguments(6, argv);
  EXPECT_EQ(ticket.userName, "anna?");
  EXPECT_EQ(ticket.jobName.find('\xff'), std::string::npos) << "invalid UTF-8 is replaced";
  // The newline at the end of the title also turns into "?". The two invalid bytes are checked
  // just by the first "?" after "Poster ", so the test does not fix how many marks replace them.
  EXPECT_TRUE(ticket.jobName.starts_with("Poster ?")) << ticket.jobName;
  EXPECT_TRUE(ticket.jobName.ends_with(" A1?")) << ticket.jobName;
  EXPECT_EQ(ticket.computerName, "studio.local");

  // With argc 2 the user, title and options are absent; each field must come out empty rather than
  // be read past the end of argv.
  const char* shortArgv[] = {"Dotpress2S", "17"};
  const JobTicket empty = ticketFromArguments(2, shortArgv);
  EXPECT_EQ(empty.userName, "");
  EXPECT_EQ(empty.jobName, "");
  EXPECT_EQ(empty.computerName, "");
}

TEST(RasterJob, EveryPageTravelsInsideOnePrintJob) {
  const std::vector<fixtures::Page> pages = {makePage(40, 30, 1, 0), makePage(17, 5, 3, 9),
                                             makePage(64, 12, 1, 4)};
  // Uncompressed input too: the filter reads either and always sends the compressed form.
  for (cups_mode_t mode : {CUPS_RASTER_WRITE_COMPRESSED, CUPS_RASTER_WRITE}) {
    SCOPED_TRACE(mode);
    // MemorySource gives at most 1000 bytes a read, so a 1796-byte page header arrives in at least
    // two pieces and the job has to join them.
    const JobRun run = runJob(MemorySource(makeRaster(pages, mode)));
    EXPECT_EQ(run.report.outcome, JobOutcome::Printed) << run.messages;
    EXPECT_EQ(run.report.pagesSent, 3);
    EXPECT_EQ(run.messages.find("ERROR:"), std::string::npos) << run.messages;
    // The line names page 3 and one copy of it, in the form the scheduler counts pages by.
    EXPECT_NE(run.messages.find("PAGE: 3 1\n"), std::string::npos) << run.messages;

    const auto sent = readRaster(rasterInside(run.output));
    // An ASSERT, because the loop below indexes sent by the positions in pages.
    ASSERT_EQ(sent.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(sent[i].header.cupsWidth, pages[i].header.cupsWidth);
      EXPECT_EQ(sent[i].header.cupsHeight, pages[i].header.cupsHeight);
      EXPECT_EQ(sent[i].header.cupsColorSpace, pages[i].header.cupsColorSpace);
      // Pixels are compared after decoding, so the check does not depend on how the compressor
      // packed the lines.
      EXPECT_EQ(sent[i].pixels, pages[i].pixels) << "page " << i + 1;
    }
  }
}

TEST(RasterJob, BadInputGivesAnErrorAndNeverLeavesAJobOpen) {
  const std::string twoPages = makeRaster({makePage(40, 30), makePage(40, 30, 1, 5)});
  // A stream made from no pages: it starts as raster, which sets it apart from the NotRaster
  // cases, but has no header to read.
  const std::string syncOnly = makeRaster({});
  fixtures::Page wide = makePage(1, 1);
  // One byte over the bound: 16,777,217 against 16,777,216. The page is also wider than
  // kRoomyQueue, so expecting PageTooWide requires the line bound to be checked before the paper
  // limits.
  wide.header.cupsWidth = static_cast<unsigned>(kMaxBytesPerLine + 1);
  wide.header.cupsBytesPerLine = wide.header.cupsWidth;
  const std::string tooWide = makeRaster({makePage(8, 8), wide});
  struct Case {
    const char* name;
    std::string input;
    JobOutcome outcome;
    const char* message;
    bool jobSent;  // StartJob and EndJob went out
    int pagesSent;
  };
  // In the cut cases, dropping the last 40 bytes leaves page 1 whole and page 2 short, while 4 +
  // 1796 bytes keep just the sync word and the first page header. That header is enough for
  // StartJob to go out, hence jobSent with no page sent.
  const Case cases[] = {
      {"empty input", "", JobOutcome::NotRaster, "ERROR: The print data is not CUPS raster", false,
       0},
      {"a PDF", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n", JobOutcome::NotRaster,
       "ERROR: The print data is not CUPS raster", false, 0},
      {"sync word only", syncOnly, JobOutcome::NoPages, "ERROR: The raster data holds no page",
       false, 0},
      {"cut inside page 2", twoPages.substr(0, twoPages.size() - 40), JobOutcome::Truncated,
       "ERROR: The raster data ends inside page 2", true, 1},
      {"header without pixels", twoPages.substr(0, 4 + 1796), JobOutcome::Truncated,
       "ERROR: The raster data ends inside page 1, at line 0 of 30.", true, 0},
      {"a page over the line limit", tooWide, JobOutcome::PageTooWide, "ERROR: Page 2 is too wide",
       true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JobRun run = runJob(MemorySource(c.input));
    EXPECT_EQ(run.report.outcome, c.outcome);
    EXPECT_EQ(exitStatusFor(run.report.outcome), 1);
    EXPECT_EQ(run.report.pagesSent, c.pagesSent);
    EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
    if (c.jobSent) {
      // rasterInside checks that EndJob followed the failure; the count then shows that an
      // unfinished page does not read back as a page.
      EXPECT_EQ(readRaster(rasterInside(run.output)).size(), static_cast<std::size_t>(c.pagesSent));
    } else {
      EXPECT_EQ(run.output, "") << "nothing reaches the printer";
    }
  }
}

TEST(RasterJob, CancelEndsThePrintJobWithoutAnError) {
  const std::string raster =
      makeRaster({makePage(200, 100), makePage(200, 100, 1, 1), makePage(200, 100, 1, 2)});
  struct Case {
    const char* name;
    std::size_t cancelAfter;  // bytes read
    bool jobSent;
  };
  const Case cases[] = {
      {"before the first header", 0, false},
      {"inside the second page", raster.size() / 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For a cancelAfter of 0 the flag is set up front, since the hook first runs after a read and
    // would let up to 1000 bytes through.
    std::atomic<bool> cancelled{c.cancelAfter == 0};
    const JobRun run = runJob(MemorySource(
                                  raster,
                                  [&](std::size_t delivered) {
                                    // The comparison is >= because the total grows in pieces and
                                    // will seldom land exactly on cancelAfter.
                                    if (delivered >= c.cancelAfter) cancelled = true;
                                  },
                                  &cancelled),
                              MemorySink(), &cancelled);
    // The source reports a plain end of input in both cases, so the job must consult the flag to
    // tell a cancel from NotRaster or Truncated.
    EXPECT_EQ(run.report.outcome, JobOutcome::Cancelled);
    EXPECT_EQ(exitStatusFor(run.report.outcome), 0);
    EXPECT_EQ(run.messages.find("ERROR:"), std::string::npos) << run.messages;
    if (c.jobSent) {
      EXPECT_LT(run.report.pagesSent, 3);
      // Called for its framing checks; the raster it returns stops inside a page and is not used.
      rasterInside(run.output);
      EXPECT_NE(run.messages.find("INFO: The job was cancelled"), std::string::npos);
    } else {
      EXPECT_EQ(run.output, "");
    }
  }
}

TEST(RasterJob, APrinterThatStopsTakingDataFailsTheJob) {
  const std::string raster = makeRaster({makePage(200, 100), makePage(200, 100, 1, 1)});
  // A run without a limit gives the full size, so whole - 1 below leaves the last write, EndJob,
  // one byte short. Likewise startJob + 10 cuts into the first header, and startJob + 2000 leaves
  // 200 bytes after the 4 + 1796 of sync word and header.
  const std::size_t whole = runJob(MemorySource(raster)).output.size();
  const std::size_t startJob = startJobDocument(kTicket).size();
  // Refused: StartJob, a page header, the pixels, EndJob.
  for (std::size_t limit : {std::size_t{0}, startJob + 10, startJob + 2000, whole - 1}) {
    SCOPED_TRACE(limit);
    const JobRun run = runJob(MemorySource(raster), MemorySink(limit));
    EXPECT_EQ(run.report.outcome, JobOutcome::OutputFailed);
    EXPECT_EQ(exitStatusFor(run.report.outcome), 1);
    EXPECT_NE(run.messages.find("ERROR:"), std::string::npos) << run.messages;
    // The output is not checked for framing here, because a sink at its limit may have no room for
    // EndJob.
    EXPECT_LE(run.output.size(), limit);
  }
}

// A page larger than the queue's largest paper at its resolution ends the
// job: the pages before it are printed, the print job is closed, and
// nothing of the page or those after it is sent. The forged page is the one
// that streamed for ever: 16 MiB lines, 4,294,967,295 of them, from a few
// kilobytes of compressed raster.
TEST(RasterJob, APageLargerThanTheQueuesLargestPaperEndsTheJob) {
  const PageLimits postcardAt75dpi{295, 438};
  fixtures::Page forged = makePage(1, 1);
  // Exactly the line bound, which is still allowed, so this page passes that check and has to be
  // stopped by the paper limits instead.
  forged.header.cupsWidth = static_cast<unsigned>(kMaxBytesPerLine);
  forged.header.cupsBytesPerLine = forged.header.cupsWidth;
  forged.header.cupsHeight = 4294967295u;
  forged.pixels = std::string(4096, '\0');  // far fewer than it claims
  struct Case {
    const char* name;
    std::vector<fixtures::Page> pages;
    int pagesSent;
  };
  // The first case also shows that the limits are inclusive: 295 x 438 prints, 296 wide does not.
  // In the second the first page is already refused, yet the job is still framed by both
  // documents. In the third the good page after the forged one must not be sent.
  const Case cases[] = {
      {"one pixel too wide", {makePage(295, 438), makePage(296, 10)}, 1},
      {"one line too long", {makePage(295, 439)}, 0},
      {"the forged page", {makePage(20, 20), forged, makePage(20, 20)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JobRun run = runJob(MemorySource(makeRaster(c.pages)), MemorySink(), nullptr,
                              postcardAt75dpi);
    EXPECT_EQ(run.report.outcome, JobOutcome::PageTooLarge);
    EXPECT_EQ(exitStatusFor(run.report.outcome), 1);
    EXPECT_EQ(run.report.pagesSent, c.pagesSent);
    // The refused page comes right after those sent, so its number is pagesSent + 1.
    EXPECT_NE(run.messages.find("ERROR: Page " + std::to_string(c.pagesSent + 1)),
              std::string::npos)
        << run.messages;
    EXPECT_NE(run.messages.find("larger than the queue's largest paper (295 x 438 pixels)"),
              std::string::npos)
        << run.messages;
    const auto sent = readRaster(rasterInside(run.output));
    EXPECT_EQ(sent.size(), static_cast<std::size_t>(c.pagesSent));
  }
}

}  // namespace
}  // namespace dotpress2s
