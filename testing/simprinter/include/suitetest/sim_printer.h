// A simulated printer for one test.
//
//   auto printer = suitetest::SimPrinter::start(scenarioPath);
//   ASSERT_TRUE(printer.ok()) << printer.message();
//   (*printer)->ctl("ERROR +1234");
//   auto seen = (*printer)->waitFor("ev=resp op=StartJob");
//
// The simulator runs as its own process, started with a fresh bus folder
// (unless one is given) and work folder under /tmp, both readable by user lp
// so that filters and backends of a private cupsd can reach them (hand
// busFolder() to the scheduler with PrivateCupsdOptions::environment). It is
// stopped by process ID when the object goes away (SIGTERM, then SIGKILL
// after a bounded wait), and its folders are removed unless SUITETEST_KEEP=1.
//
// Waiting never sleeps: waitFor asks the simulator to answer once its log
// holds the pattern (WAIT on the control channel).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace simwire {
class LineSocket;
}

namespace suitetest {

struct SimPrinterOptions {
  std::filesystem::path bus;  // empty: a new folder, removed at the end
  std::string address;        // empty: the scenario's (127.0.0.1 by default)
};

class SimPrinter {
 public:
  static platform::Result<std::unique_ptr<SimPrinter>> start(const std::filesystem::path& scenario,
                                                             const SimPrinterOptions& options = {});
  ~SimPrinter();
  SimPrinter(const SimPrinter&) = delete;
  SimPrinter& operator=(const SimPrinter&) = delete;

  platform::Status stop();
  pid_t pid() const { return pid_; }
  int rawPort() const { return rawPort_; }
  int svcPort() const { return svcPort_; }
  const std::string& address() const { return address_; }
  const std::string& serial() const { return serial_; }
  const std::filesystem::path& busFolder() const { return bus_; }
  const std::filesystem::path& workFolder() const { return workdir_; }

  // Sends one control line; the reply line, or a failure carrying an "ERR"
  // reply or the reason no reply came.
  platform::Result<std::string> ctl(std::string_view line);
  // Sets the point after which waitFor looks (the simulator's MARK).
  platform::Status mark(std::string_view text = "test");
  // Waits until a logged event after the last mark holds `pattern`; returns
  // that event's line.
  platform::Result<std::string> waitFor(std::string_view pattern,
                                        std::chrono::seconds limit = std::chrono::seconds(20));
  // Every event logged so far.
  std::vector<std::string> events() const;
  // The bytes the printer received on a link (link-N.in).
  std::string linkInput(int link) const;
  // The link an event line names ("seq=<n> t=<ms> link=<n> ev=..."); -1
  // when it names none.
  static int eventLink(std::string_view event);
  // A device URI that reaches this printer: "socket" (the raw port, for the
  // real socket backend), "usb", "kelvovqnetwork" or "ipp" (the simulator's
  // backend installed under those names).
  std::string deviceURI(std::string_view kind) const;

 private:
  SimPrinter() = default;
  platform::Result<std::string> ctlWithin(std::string_view line, std::chrono::milliseconds limit);

  pid_t pid_ = -1;
  int rawPort_ = 0, svcPort_ = 0;
  std::string address_, serial_, modelName_;
  std::filesystem::path bus_, workdir_;
  bool ownBus_ = false;
  std::unique_ptr<simwire::LineSocket> control_;
};

// A scenario changed by `change` and written to `copy` (anywhere): the
// files its resources name stay those beside the original scenario.
platform::Status writeScenarioCopy(const std::filesystem::path& scenario,
                                   const std::filesystem::path& copy,
                                   const std::function<void(platform::Dictionary&)>& change);

}  // namespace suitetest
