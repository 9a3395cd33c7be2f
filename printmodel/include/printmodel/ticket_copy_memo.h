// The outcomes of the last few copies between a settings store and a job
// through the quality/media ticket: restores (job to store) and updates
// (store to job). On Print every panel copies the one shared store and job
// several times over, mostly from a store and a job that an earlier copy
// started from and left as they were. A copy is a function of the stored
// entries, the job (its ticket's change number says when it changed) and
// what it read of the model's settings before it; a copy that left the job
// unchanged is taken again by giving the store and the model the settings
// it left them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/core/value.h"
#include "printmodel/print_settings.h"

class ZEPTicketCopyMemo {
 public:
  enum class Direction { Update, Restore };
  // What one copy started from. The store is its dictionary, the job the
  // ticket the copying category wraps; its change number must not be 0.
  struct Start {
    Direction direction = Direction::Update;
    const void* store = nullptr;
    const void* job = nullptr;
    std::uint64_t jobChangeNumber = 0;
    // The copying category's own switch (millimetres or inches).
    bool useMetricSystem = true;
    platform::Dictionary stored = {};
    // What the copy read of the model's settings (the copying category
    // says which fields), none when it reads none.
    std::optional<ZEPPrintSettings2> modelSettings = {};
  };
  // What it left, the job aside (it left that unchanged). Most copies leave
  // the store's entries as they found them: those keep none of their own.
  struct Outcome {
    // The store's entries after the copy; none: the start's, unchanged.
    std::optional<platform::Dictionary> stored = {};
    std::optional<ZEPPrintSettings2> modelSettings = {};
  };

  // The outcome recorded for exactly this start (the stored entries and
  // model settings as given), or null.
  const Outcome* find(Direction direction, const void* store, const void* job,
                      std::uint64_t jobChangeNumber, bool useMetricSystem,
                      const platform::Dictionary& stored,
                      const ZEPPrintSettings2* modelSettings) const;
  // Records an outcome; the oldest record gives way beyond kCapacity.
  void remember(Start start, Outcome outcome);
  void clear() { records_.clear(); }

  static constexpr std::size_t kCapacity = 4;

 private:
  struct Record {
    Start start;
    Outcome outcome;
  };
  // Oldest first; a deque lets the oldest go without moving the others.
  std::deque<Record> records_;
};
