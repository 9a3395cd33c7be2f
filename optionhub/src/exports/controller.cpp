/*
 * Builds the controller and its ExtDDI2 engine from one print session and publishes it last, so
 * sharedOptionhubController() gives null before the first initWithPMPrintSession() and afterwards
 * the controller of the latest call, with its engine already assigned.
 */
#include "exports/controller.h"

namespace {
// Never freed (see the header).
OptionhubController2* sharedController = nullptr;
}  // namespace

OptionhubController2* OptionhubController2::initWithPMPrintSession(PMPrintSession session,
                                                                   PMPageFormat pageFormat,
                                                                   PMPrintSettings printSettings) {
  auto* controller = new OptionhubController2();
  controller->extDDI = ExtDDI2::initWithPMPrintSession(session, pageFormat, printSettings);
  sharedController = controller;
  return controller;
}

OptionhubController2* OptionhubController2::sharedOptionhubController() { return sharedController; }
