// Job states at which a ticket category's copy between the settings store
// and the job is known to change nothing. Every panel's category restores
// the store from the job and updates the job from the store, on Print and
// on every save, and once the panels agree most of those copies leave
// everything as it was. A copy is a function of the job (the print
// settings with the PPD marks made with them, known by the settings'
// change number, and the page format), the store's entries and the model's
// settings before it. A copy that ran at a state and left the job and the
// store as they were need not run there again: what it did is to set the
// model's settings, which the memo keeps. The memo is shared by every
// category over one job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/printing/page_format.h"
#include "printmodel/print_settings.h"

class ZEPJobSyncMemo {
 public:
  struct State {
    const void* store = nullptr;
    std::uint64_t settingsGeneration = 0;  // 0: the job has no settings
    std::optional<platform::PageFormat> pageFormat = {};
    platform::Dictionary stored = {};
    std::optional<ZEPPrintSettings2> modelSettings = {};
  };
  // Which copy, by which kind of category (categories copy alike when
  // these agree).
  enum class Copy { kRestore, kUpdate };
  struct Kind {
    Copy copy = Copy::kRestore;
    bool readOnly = false;
    bool metric = true;
    std::string printModeKey = {};
    bool operator==(const Kind&) const = default;
  };

  // The model's settings the copy left at state (inner nullopt: none),
  // when the copy is known to leave the job and the store as they are
  // there; null when that is not known.
  const std::optional<ZEPPrintSettings2>* fixedPointOutcome(const Kind& kind,
                                                            const State& state) const;
  // Records that the copy left the job and the store of state as they were
  // and the model's settings as modelSettings; the oldest record gives way
  // beyond kCapacity.
  void rememberFixedPoint(Kind kind, State state, std::optional<ZEPPrintSettings2> modelSettings);
  void clear() { records_.clear(); }

  static bool sameState(const State& a, const State& b);
  // The same job and store (the model's settings aside).
  static bool sameJobAndStore(const State& a, const State& b);

  static constexpr std::size_t kCapacity = 4;

 private:
  struct Record {
    Kind kind;
    State state;
    std::optional<ZEPPrintSettings2> modelSettings;
  };
  std::vector<Record> records_;
};
