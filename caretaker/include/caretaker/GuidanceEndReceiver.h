// GuidanceEndReceiver: what a guidance sheet asks of the function view that
// created it, when its extra button has no action of its own: the view's
// panel name ("ZEPUtilityHeadAlignment" ends the sheet with code 3) and the
// initial-check help, which the other panels open from that button.
#pragma once

#include <optional>
#include <string>

namespace caretaker {

class GuidanceEndReceiver {
 public:
  virtual ~GuidanceEndReceiver() = default;
  // The panel's name; none when the view has none.
  virtual std::optional<std::string> panelNameString() const = 0;
  virtual void initialCheckHelpOpen() = 0;
};

}  // namespace caretaker
