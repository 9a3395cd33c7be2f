// The outcomes of recent validations of a settings store.
#include "printmodel/validation_memo.h"

#include <algorithm>

bool ZEPValidationMemo::sameEntries(const platform::Dictionary& a, const platform::Dictionary& b) {
  // In the same order the entries pair up by place: one pass compares each
  // key and value with its partner, without looking keys up.
  if (a.size() != b.size()) return false;
  return std::equal(a.begin(), a.end(), b.begin(), [](const auto& mine, const auto& theirs) {
    return mine.key == theirs.key && mine.value == theirs.value;
  });
}

const ZEPValidationMemo::Outcome* ZEPValidationMemo::find(const void* store,
                                                          const platform::Dictionary& stored,
                                                          const ZEPPrintSettings2* modelSettings,
                                                          int updatedSettingID,
                                                          int changeSettingID) const {
  for (const Record& record : records_) {
    const Start& start = record.start;
    if (start.store != store || start.updatedSettingID != updatedSettingID ||
        start.changeSettingID != changeSettingID)
      continue;
    if (start.modelSettings.has_value() != (modelSettings != nullptr)) continue;
    if (modelSettings != nullptr && !(*start.modelSettings == *modelSettings)) continue;
    if (!sameEntries(start.stored, stored)) continue;
    return &record.outcome;
  }
  return nullptr;
}

const ZEPValidationMemo::Outcome* ZEPValidationMemo::findBySetUpSettings(
    const void* store, const platform::Dictionary& stored, const ZEPPrintSettings2& setUpSettings,
    int updatedSettingID, int changeSettingID) const {
  for (const Record& record : records_) {
    const Start& start = record.start;
    if (start.store != store || start.updatedSettingID != updatedSettingID ||
        start.changeSettingID != changeSettingID || !(start.setUpSettings == setUpSettings))
      continue;
    if (!sameEntries(start.stored, stored)) continue;
    return &record.outcome;
  }
  return nullptr;
}

const ZEPValidationMemo::Record* ZEPValidationMemo::findByQueryPack(
    const void* store, const platform::Dictionary& stored, const QueryPack& queryPack,
    int updatedSettingID, int changeSettingID) const {
  for (const Record& record : records_) {
    const Start& start = record.start;
    if (start.store != store || start.updatedSettingID != updatedSettingID ||
        start.changeSettingID != changeSettingID || start.queryPack != queryPack)
      continue;
    if (!sameEntries(start.stored, stored)) continue;
    return &record;
  }
  return nullptr;
}

void ZEPValidationMemo::remember(Start start, Outcome outcome) {
  if (records_.size() >= kCapacity) records_.pop_front();
  records_.push_back(Record{std::move(start), std::move(outcome)});
}
