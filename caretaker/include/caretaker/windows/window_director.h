// The main window's functions object in the program: the window's own
// VQUtilityDirector, made with the window, with the queue's own maintenance
// object (Servicekit2). The window hands it the box and the offered panels,
// then asks for the notifier and the start panel's view; the director makes
// the views, shows the one asked for and sets it up (a view fits the window
// to its height there). Launch requests go to the panel's view when it
// implements the request (LaunchRequestViews.h).
//
//   VQUtilityWindowController window(model, std::nullopt, 0, windowDirectorMaker(), closed);
#pragma once

#include "caretaker/VQUtilityDirector.h"
#include "caretaker/windows/VQUtilityWindowController.h"

namespace caretaker {

// Parts: as VQUtilityDirector::make takes them (empty: the program's own).
MainWindowFunctionsMaker windowDirectorMaker(VQUtilityDirector::Parts parts = {});

// The director of a main window made with windowDirectorMaker; null for
// another functions object or none.
VQUtilityDirector* directorOfMainWindow(const VQUtilityWindowController& window);

}  // namespace caretaker
