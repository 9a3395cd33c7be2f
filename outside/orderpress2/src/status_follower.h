// What the filter follows of its own status lines while it runs (they pass
// through a StatusLineRelay): the queue's reasons as the lines change them,
// stored for systems older than 10.6 (stored_states.h), and whether the
// printer answers (printer_contact_watch.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "printer_contact_watch.h"
#include "queue_reasons.h"
#include "status_line_relay.h"
#include "stored_states.h"

namespace orderpress2 {

class StatusFollower {
 public:
  // giveUp runs on the watch's thread once the printer has not answered, or
  // has been in use by another client, for giveUpTime.
  StatusFollower(std::int16_t modelID, std::string deviceURI, std::chrono::seconds giveUpTime,
                 std::function<void()> giveUp);

  // The printer manager's count of the printer's answers (its status reads).
  void followAnswers(std::function<std::uint64_t()> answers) {
    watch_.setAnswerCount(std::move(answers));
  }
  bool gaveUp() const { return watch_.gaveUp(); }
  GiveUpCause giveUpCause() const { return watch_.cause(); }
  // Removes the printer manager's communication-error and printer-busy
  // reasons from the queue (the job given up no longer waits for the
  // printer).
  void clearGivenUpReasons();
  // Returns once every line written before was passed on and followed.
  void finish() { relay_.finish(); }

 private:
  void follow(std::string_view line);

  QueueReasons reasons_;
  std::unique_ptr<StoredStateWriter> storedStates_;  // null from 10.6 on
  PrinterContactWatch watch_;
  StatusLineRelay relay_;  // last: it calls follow() until it has finished
};

}  // namespace orderpress2
