// OptionhubController2: the process's one controller, which owns the
// engine. The shared controller is a plain file-scope pointer, set by every
// creation and never freed: the controller and its engine live until the
// process ends (QKDeviceModeTerminate changes nothing), and nothing of them
// runs at exit.
#pragma once

#include "engine/engine.h"
#include "shared/controller.h"

class OptionhubController2 final : public optionhub::DeviceModeController<ExtDDI2> {
 public:
  // Makes a controller with an engine over the print objects and stores it
  // as the shared one; one whose engine could not be made is kept and stored
  // all the same (it answers 4 for good).
  static OptionhubController2* initWithPMPrintSession(PMPrintSession session,
                                                      PMPageFormat pageFormat,
                                                      PMPrintSettings printSettings);
  // The shared controller, or null before the first call.
  static OptionhubController2* sharedOptionhubController();
  // What the exported functions' first call does (DeviceModeCreateSharedController).
  static void createShared(PMPrintSession session, PMPageFormat pageFormat,
                           PMPrintSettings printSettings) {
    initWithPMPrintSession(session, pageFormat, printSettings);
  }

 private:
  OptionhubController2() = default;
};
