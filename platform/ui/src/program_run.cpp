// What an application program's main() shares (program_run.h).
#include "platform/ui/program_run.h"

namespace platform::ui {

void runWhatTheLoopHolds(MainLoop& loop) {
  for (int round = 0; round < 100 && loop.pendingTaskCount() > 0; ++round) loop.runPending();
}

}  // namespace platform::ui
