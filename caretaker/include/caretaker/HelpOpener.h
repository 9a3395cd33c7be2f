// The help opener of a kind of function view: the program sets it once at
// start-up (the manual at a help anchor, as the Help menu opens it), and
// the views' help buttons call it. Views without one set open nothing, as
// in the tests that do not set one.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace caretaker {

class VQPrinterInformation;

// Opens the application's help at an anchor for the printer; the anchor is
// none when the model has none.
using HelpOpener = std::function<void(const std::optional<std::string>& anchor,
                                      const VQPrinterInformation& printer)>;

// The opener of one view class, kept in a function-local static of that
// class. Guarded by a lock, so that setting it and calling it need not
// happen on one thread.
class HelpOpenerSlot {
 public:
  void set(HelpOpener opener);
  // Calls the opener set (outside the lock, so that the opener may itself
  // set openers); false when none is set.
  bool open(const std::optional<std::string>& anchor, const VQPrinterInformation& printer) const;

 private:
  mutable std::mutex lock_;
  HelpOpener opener_;
};

}  // namespace caretaker
