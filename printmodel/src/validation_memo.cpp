// The outcomes of recent validations of a settings store.
#include "printmodel/validation_memo.h"

#include <algorithm>

// Keeps the outcomes of recent validations so that a repeat from an equal start can be answered
// without validating again. The three finders share findRecord and differ only in how they compare
// the model side. Entry order matters in sameEntries: equal entries in another order count as
// different, which costs a missed match, never a false one. Returned pointers refer into records_,
// so they must not be kept across remember, which may evict the record.
bool ZEPValidationMemo::sameEntries(const platform::Dictionary& a, const platform::Dictionary& b) {
  // In the same order the entries pair up by place: one pass compares each
  // key and value with its partner, without looking keys up.
  if (a.size() != b.size()) return false;
  return std::equal(a.begin(), a.end(), b.begin(), [](const auto& mine, const auto& theirs) {
    return mine.key == theirs.key && mine.value == theirs.value;
  });
}

// Scans from the oldest record and returns the first match. The store is compared by address, its
// contents through the entries.
template <class SameModelSide>
const ZEPValidationMemo::Record* ZEPValidationMemo::findRecord(
    const void* store, const platform::Dictionary& stored, int updatedSettingID,
    int changeSettingID, const SameModelSide& sameModelSide) const {
  for (const Record& record : records_) {
    const Start& start = record.start;
    if (start.store != store || start.updatedSettingID != updatedSettingID ||
        start.changeSettingID != changeSettingID || !sameModelSide(start))
      continue;
    // The store's entries last: comparing them costs the most.
    if (sameEntries(start.stored, stored)) return &record;
  }
  return nullptr;
}

const ZEPValidationMemo::Outcome* ZEPValidationMemo::find(const void* store,
                                                          const platform::Dictionary& stored,
                                                          const ZEPPrintSettings2* modelSettings,
                                                          int updatedSettingID,
                                                          int changeSettingID) const {
  const Record* record =
      findRecord(store, stored, updatedSettingID, changeSettingID, [&](const Start& start) {
        // Presence must agree first; without this test the next line could dereference an empty
        // optional. Once it passes, a null modelSettings means neither side has any, which is a
        // match.
        if (start.modelSettings.has_value() != (modelSettings != nullptr)) return false;
        return modelSettings == nullptr || *start.modelSettings == *modelSettings;
      });
  return record != nullptr ? &record->outcome : nullptr;
}

const ZEPValidationMemo::Outcome* ZEPValidationMemo::findBySetUpSettings(
    const void* store, const platform::Dictionary& stored, const ZEPPrintSettings2& setUpSettings,
    int updatedSettingID, int changeSettingID) const {
  const Record* record =
      findRecord(store, stored, updatedSettingID, changeSettingID,
                 [&](const Start& start) { return start.setUpSettings == setUpSettings; });
  return record != nullptr ? &record->outcome : nullptr;
}

// Hands back the whole record, so the caller can read its start as well as its outcome.
const ZEPValidationMemo::Record* ZEPValidationMemo::findByQueryPack(
    const void* store, const platform::Dictionary& stored, const QueryPack& queryPack,
    int updatedSettingID, int changeSettingID) const {
  return findRecord(store, stored, updatedSettingID, changeSettingID,
                    [&](const Start& start) { return start.queryPack == queryPack; });
}

void ZEPValidationMemo::remember(Start start, Outcome outcome) {
  // Evicts the oldest so the new record fits. Equal starts are not looked for here; if two exist,
  // findRecord returns the older.
  if (records_.size() >= kCapacity) records_.pop_front();
  records_.push_back(Record{std::move(start), std::move(outcome)});
}
