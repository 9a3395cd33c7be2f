// The outcomes of recent copies between a settings store and a job.
#include "printmodel/ticket_copy_memo.h"

#include "printmodel/validation_memo.h"

// Lets a caller reuse the outcome of an earlier copy that began from equal conditions: same
// direction, same store and job addresses, same job change number, and equal settings. The result
// points into records_, so it must not be kept across remember, which may evict that record.
const ZEPTicketCopyMemo::Outcome* ZEPTicketCopyMemo::find(
    Direction direction, const void* store, const void* job, std::uint64_t jobChangeNumber,
    bool useMetricSystem, const platform::Dictionary& stored,
    const ZEPPrintSettings2* modelSettings) const {
  if (jobChangeNumber == 0) return nullptr;
  for (const Record& record : records_) {
    const Start& start = record.start;
    if (start.direction != direction || start.store != store || start.job != job ||
        start.jobChangeNumber != jobChangeNumber || start.useMetricSystem != useMetricSystem)
      continue;
    if (start.modelSettings.has_value() != (modelSettings != nullptr)) continue;
    if (modelSettings != nullptr && !(*start.modelSettings == *modelSettings)) continue;
    if (!ZEPValidationMemo::sameEntries(start.stored, stored)) continue;
    return &record.outcome;
  }
  return nullptr;
}

void ZEPTicketCopyMemo::remember(Start start, Outcome outcome) {
  // Change number 0 is never recorded, matching find, which refuses it.
  if (start.jobChangeNumber == 0) return;
  // The oldest record makes room for the new one.
  if (records_.size() >= kCapacity) records_.pop_front();
  records_.push_back(Record{std::move(start), std::move(outcome)});
}
