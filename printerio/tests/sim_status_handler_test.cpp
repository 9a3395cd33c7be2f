// The status handler against the simulated printer, as the command filter
// runs it: a session over the printer's USB backend, Statuskit fed by the
// update thread, and the check thread's status lines on standard error. A
// scripted ink change and printer errors appear in the lines and go again.
// These run in real time (a cycle is a second), so they are few and slow.
#include <gtest/gtest.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TQKStatusHandler.h>
#include <printerio/TZEPIOFactory.h>
#include <simwire/line_socket.h>
#include <statuskit/Statuskit.h>
#include <suite/vendor.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "sim_backend_fixture.h"

namespace printerio {
namespace {

using namespace std::chrono_literals;

// Standard error taken over by a pipe whose lines a reader thread collects;
// the old standard error comes back at the end (where the forked child
// prints its failures).
class StandardErrorLines {
 public:
  StandardErrorLines() {
    int ends[2];
    if (::pipe(ends) != 0) return;
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    reader_ = std::thread([this, fd = ends[0]] {
      char buffer[4096];
      std::string pending;
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(n));
        std::lock_guard lock(mutex_);
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
          lines_.push_back(pending.substr(0, end));
          pending.erase(0, end + 1);
        }
        changed_.notify_all();
      }
      ::close(fd);
    });
  }
  ~StandardErrorLines() {
    ::dup2(saved_, STDERR_FILENO);  // the pipe's last writer goes: the reader ends
    ::close(saved_);
    if (reader_.joinable()) reader_.join();
  }

  // Waits (bounded) for a line that holds text, from the line after the last
  // one found; true when it came.
  ::testing::AssertionResult WaitFor(const std::string& text) {
    std::unique_lock lock(mutex_);
    const bool found = changed_.wait_for(lock, 20s, [&] {
      for (; next_ < lines_.size(); ++next_) {
        if (lines_[next_].find(text) != std::string::npos) {
          ++next_;
          return true;
        }
      }
      return false;
    });
    if (found) return ::testing::AssertionSuccess();
    std::string seen;
    for (const auto& line : lines_) seen += "\n  " + line;
    return ::testing::AssertionFailure() << "no line with \"" << text << "\" in:" << seen;
  }

 private:
  int saved_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

class SimulatedStatusHandler : public test::SimulatedPrinterBackend {};

TEST_F(SimulatedStatusHandler, InkChangesAndErrorsReachTheStatusLinesAndGo) {
  test::RunInForkedChild([&] {
    UseBackendFolder();
    const std::string deviceURI = printer_->deviceURI("usb");
    ZEPIORef<TQKPrinterIO> session;
    test::OpenUtilitySession(deviceURI, &session);
    ASSERT_TRUE(session && session->IsOpen());

    // The queue's PPD, whose keyword table numbers the media reasons.
    ::setenv("PPD", PRINTERIO_STATUS_PPD, 1);
    StandardErrorLines lines;
    auto kit = statuskit::Statuskit::initWithModelID(611);
    {
      TQKStatusHandler handler;
      handler.SetQueueReasonReader([] { return std::vector<std::string>{}; });
      ASSERT_EQ(handler.Initialize(deviceURI, 611, session.get(), kit.get(), nullptr,
                                   ZEPNotificationProc),
                0);
      handler.SetPrintingSystem(1);
      handler.SetJobType(160);
      handler.SetJobID(12);
      ASSERT_EQ(handler.StartUpdate(), 0);
      ASSERT_EQ(handler.StartCheck(), 0);

      // A control link of this process: the transport took over the
      // descriptors, among them the test's own control link.
      auto control = simwire::LineSocket::connect(printer_->address(), printer_->svcPort(), 5s);
      ASSERT_TRUE(control.ok()) << control.message();
      auto Ctl = [&](const std::string& line) {
        ASSERT_TRUE(control->sendAll(line + "\n").ok());
        auto reply = control->readLine(5s);
        ASSERT_TRUE(reply.ok() && reply->starts_with("OK")) << line << ": " << reply.message();
      };
      Ctl("CTL");
      const std::string ink = std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.ink";
      EXPECT_TRUE(lines.WaitFor("STATE: +" + ink + ".job12"));
      EXPECT_TRUE(lines.WaitFor("STATE: +" + ink + ".pos4.colorK.level12.msgink-low"));
      EXPECT_TRUE(lines.WaitFor("ATTR: marker-levels=80,65,40,12,20"));
      EXPECT_TRUE(
          lines.WaitFor("STATE: +" + std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.media.num2"));
      // The next cycle's first line: the cycle that wrote the inks has
      // published its state. An idle printer has no job.
      EXPECT_TRUE(lines.WaitFor("INFO: Reading the printer status."));
      EXPECT_EQ(handler.CheckState(), kQKCheckStarted);

      Ctl("SET ink.K.level 5");
      EXPECT_TRUE(lines.WaitFor("STATE: +" + ink + ".pos4.colorK.level5.msgink-low"));
      EXPECT_TRUE(lines.WaitFor("ATTR: marker-levels=80,65,40,5,20"));

      // A warning sets its reasons and clears them when it goes.
      Ctl("ERROR +3");
      EXPECT_TRUE(lines.WaitFor("STATE: +media-empty-warning"));
      Ctl("ERROR -3");
      EXPECT_TRUE(lines.WaitFor("STATE: -media-empty-warning"));
      // So does an error; the checks go on, the job is not the printer's.
      Ctl("ERROR +2");
      EXPECT_TRUE(lines.WaitFor("STATE: +media-jam-error"));
      Ctl("ERROR -2");
      EXPECT_TRUE(lines.WaitFor("STATE: -media-jam-error"));
      EXPECT_TRUE(lines.WaitFor("INFO: Reading the printer status."));

      EXPECT_EQ(handler.EndCheck(), 0);
      EXPECT_EQ(handler.EndUpdate(), 0);
    }
    EXPECT_EQ(session->Close2(0), kZEPIONoErr);
    EXPECT_EQ(session->Terminate(), kZEPIONoErr);
  });
}

}  // namespace
}  // namespace printerio
