// The outcomes of the last few validations of a settings store through the
// capability model's cascade. The dialog's panels validate the one shared
// store many times over (each panel on Print, on every save), most often
// from settings that an earlier validation already started from; the
// cascade is a function of the stored settings, the model's settings before
// it and the two IDs, so such a validation takes the recorded outcome
// instead of running the cascade again.
//
// The model's settings before a validation are most often a ticket's copy of
// the store (each ticket update leaves one), which differs from what the
// last validation left although the store did not change. The cascade reads
// them only to set up the settings it starts from, so a validation whose
// model settings were not seen before is also looked up by those set-up
// settings: equal stores and equal set-up settings end alike.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/value.h"
#include "printmodel/print_settings.h"

class ZEPValidationMemo {
 public:
  // What one validation started from: the store (its identity and its
  // entries, in order), the model's settings (none before the first
  // validation) and the IDs.
  struct Start {
    const void* store = nullptr;
    platform::Dictionary stored = {};
    std::optional<ZEPPrintSettings2> modelSettings = {};
    int updatedSettingID = 0;
    int changeSettingID = 0;
    // The settings the cascade started from, set up from the store and the
    // model's settings before it.
    ZEPPrintSettings2 setUpSettings = {};
  };
  // What it left: the store's entries and the model's settings.
  struct Outcome {
    platform::Dictionary stored = {};
    ZEPPrintSettings2 modelSettings = {};
  };

  // The outcome recorded for exactly this start, or null.
  const Outcome* find(const void* store, const platform::Dictionary& stored,
                      const ZEPPrintSettings2* modelSettings, int updatedSettingID,
                      int changeSettingID) const;
  // The outcome recorded for a validation of these stored entries that
  // started the cascade from exactly these set-up settings, or null.
  const Outcome* findBySetUpSettings(const void* store, const platform::Dictionary& stored,
                                     const ZEPPrintSettings2& setUpSettings, int updatedSettingID,
                                     int changeSettingID) const;
  // Records an outcome; the oldest record gives way beyond kCapacity.
  void remember(Start start, Outcome outcome);
  // Forgets every record (the model's PPD or printer information changed).
  void clear() { records_.clear(); }

  // Equal entries in the same order: an outcome then leaves the store
  // exactly as the cascade would.
  static bool sameEntries(const platform::Dictionary& a, const platform::Dictionary& b);

  static constexpr std::size_t kCapacity = 4;

 private:
  struct Record {
    Start start;
    Outcome outcome;
  };
  std::vector<Record> records_;
};
