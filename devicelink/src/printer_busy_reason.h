// The command filter's word to its queue while the printer is in use by
// another client: the reason <vendor>-printer-busy-error (the status
// interpreter's reason of a printer in use by another computer) stands from
// the printer's first "Busy" answer to a StartJob until it takes the job or
// the filter stops asking. The command filter gives the request up once
// the reason has stood for its give-up time.
#pragma once

#include <suite/vendor.h>

#include <chrono>
#include <string>

#include "filter_lines.h"

namespace devicelink {

// A printer's answer to a StartJob while another client's job holds it.
inline constexpr const char* kStartJobBusyAnswer = "Busy";
// How long the filter waits before it asks a busy printer again.
inline constexpr std::chrono::seconds kStartJobRetryInterval{1};

class PrinterBusyReason {
 public:
  // Only the command filter asks again; elsewhere a busy printer refuses
  // the job as any other answer does.
  explicit PrinterBusyReason(bool inCommandFilter) : inCommandFilter_(inCommandFilter) {}
  ~PrinterBusyReason() {
    if (standing_) writeFilterLine("STATE: -" + reason() + "\n");
  }
  PrinterBusyReason(const PrinterBusyReason&) = delete;
  PrinterBusyReason& operator=(const PrinterBusyReason&) = delete;

  bool asksAgain() const { return inCommandFilter_; }
  // The printer answered "Busy": the queue shows it (once).
  void stand() {
    if (standing_) return;
    writeFilterLine("STATE: +" + reason() + "\n");
    standing_ = true;
  }

  static std::string reason() { return std::string(SUITE_VENDOR_PREFIX) + "-printer-busy-error"; }

 private:
  const bool inCommandFilter_;
  bool standing_ = false;
};

}  // namespace devicelink
