// Starting the settings application.
#include "launch.h"

#include "platform/ui/nib.h"

namespace relayconfig {

std::unique_ptr<PCAppDelegate> launchRelayconfig(AllUsersSaverOptions saverOptions) {
  // The builder has to be registered first, since loadNibNamed looks it up by table and name.
  registerMainNib();
  auto delegate = std::make_unique<PCAppDelegate>(std::move(saverOptions));
  if (!platform::ui::NibRegistry::shared().loadNibNamed(kNibTable, kMainNib, delegate.get()))
    return nullptr;
  platform::ui::ApplicationRun& run = platform::ui::ApplicationRun::shared();
  run.setDelegate(delegate.get());
  run.addWindow(delegate->window);
  // Comes last: the run must already know the delegate and its window when launching finishes.
  run.finishLaunching();
  return delegate;
}

}  // namespace relayconfig
