// The job states at which a category's copy changes nothing.
#include "printmodel/job_sync_memo.h"

#include "printmodel/validation_memo.h"

namespace {

// Two missing formats are equal, and a missing one differs from a present one.
bool samePageFormat(const std::optional<platform::PageFormat>& a,
                    const std::optional<platform::PageFormat>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->orientation != b->orientation || a->paper.has_value() != b->paper.has_value())
    return false;
  // The test above has shown that both formats have a paper or both lack one, so checking a's
  // paper is enough before both are dereferenced.
  return !a->paper || platform::PMPaperEqual(*a->paper, *b->paper);
}

}  // namespace

bool ZEPJobSyncMemo::sameJobAndStore(const State& a, const State& b) {
  // The store and its generation are compared first, so page formats and entries are walked
  // through only when those two match.
  return a.store == b.store && a.settingsGeneration == b.settingsGeneration &&
         samePageFormat(a.pageFormat, b.pageFormat) &&
         ZEPValidationMemo::sameEntries(a.stored, b.stored);
}

bool ZEPJobSyncMemo::sameState(const State& a, const State& b) {
  return a.modelSettings == b.modelSettings && sameJobAndStore(a, b);
}

// Null means no record. A pointer to an empty optional means a record whose job had no model
// settings. The pointer leads into records_, so use it before the next rememberFixedPoint, which
// may erase that record.
const std::optional<ZEPPrintSettings2>* ZEPJobSyncMemo::fixedPointOutcome(
    const Kind& kind, const State& state) const {
  for (const Record& record : records_)
    if (record.kind == kind && sameState(record.state, state)) return &record.modelSettings;
  return nullptr;
}

void ZEPJobSyncMemo::rememberFixedPoint(Kind kind, State state,
                                        std::optional<ZEPPrintSettings2> modelSettings) {
  // The oldest record makes room for the new one, which keeps the list within kCapacity.
  if (records_.size() >= kCapacity) records_.erase(records_.begin());
  records_.push_back(Record{std::move(kind), std::move(state), std::move(modelSettings)});
}
