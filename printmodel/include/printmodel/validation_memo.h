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
//
// Setting up reads the model's settings only through the settings its
// capability queries are handed (the query pack), unless the store asks for
// a borderless job. So a validation of a store that is not borderless, whose
// query pack a recorded start shared, sets up exactly what that start set up
// and is looked up by the pack before it sets anything up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "platform/core/value.h"
#include "printmodel/print_settings.h"

class ZEPValidationMemo {
 public:
  // The model's query pack (ZEPPrintCapabilities2::settingsPack).
  using QueryPack = std::array<std::int16_t, 13>;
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
    // The query pack of the model's settings before it, when the model had
    // settings and the store was not borderless (set-up read nothing else).
    std::optional<QueryPack> queryPack = {};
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
  // A recorded validation of these stored entries that started with this
  // query pack (so it set up what this start would), or null.
  struct Record {
    Start start;
    Outcome outcome;
  };
  const Record* findByQueryPack(const void* store, const platform::Dictionary& stored,
                                const QueryPack& queryPack, int updatedSettingID,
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
  // The record of store and stored whose IDs match and whose model side
  // sameModelSide(start) accepts.
  template <class SameModelSide>
  const Record* findRecord(const void* store, const platform::Dictionary& stored,
                           int updatedSettingID, int changeSettingID,
                           const SameModelSide& sameModelSide) const;

  // Oldest first; a deque lets the oldest go without moving the others.
  std::deque<Record> records_;
};
