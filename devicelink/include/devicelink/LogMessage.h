// LogMessage: the utility control plug-in's messages to the system log, at
// error priority, formatted as printf does.
//
// Of the plug-in's two small helpers, ZEPObject (a class whose one class
// method does nothing) is not built: the status handler ran it on a thread
// of its own only to switch the platform's object runtime into its
// multi-threaded mode before the first worker thread. C++ threads need no
// such switch, so nothing here would call it.
#pragma once

extern "C" {
// The format must be a literal of the caller's (never outside text).
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
