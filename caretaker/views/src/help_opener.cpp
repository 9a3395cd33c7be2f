/*
 * Keeps one replaceable help callable behind a mutex and runs a copy of it outside the lock, so
 * the callable may itself call set().
 */
#include "caretaker/HelpOpener.h"

namespace caretaker {

void HelpOpenerSlot::set(HelpOpener opener) {
  std::lock_guard lock(lock_);
  opener_ = std::move(opener);
}

bool HelpOpenerSlot::open(const std::optional<std::string>& anchor,
                          const VQPrinterInformation& printer) const {
  HelpOpener opener;
  {
    std::lock_guard lock(lock_);
    opener = opener_;
  }
  if (!opener) return false;
  opener(anchor, printer);
  return true;
}

}  // namespace caretaker
