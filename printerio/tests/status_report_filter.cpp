// kelvo-status-report-filter: a CUPS filter that reports printer status
// through TQKStatusNotification, for tests under a private scheduler.
//
// Its command file holds lines "Report <file>", each naming a property list
// that a test wrote: {JobID, Inks, WasteInks, Settings, Alignment, ErrorInfo
// (an array of error informations sent in turn), Canceled}. Before the first
// report it clears the vendor's stale reasons, as the status handler does at
// the start of its checks.
//
// Usage (by cupsd): kelvo-status-report-filter job-id user title copies options [file]
#include <platform/core/plist.h>
#include <printerio/TQKStatusNotification.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void Report(printerio::TQKStatusNotification& notification, const platform::Value& report) {
  const platform::Value& jobID = report["JobID"];
  if (const auto* infos = report["ErrorInfo"].asArray()) {
    for (const auto& info : *infos) notification.NotifyStatuskitInfo(info);
  }
  if (!report["Inks"].isNull()) {
    notification.NotifyReasonInk(jobID, report["Inks"]);
    notification.NotifyAttributeInk(report["Inks"], report["WasteInks"]);
  }
  if (!report["WasteInks"].isNull()) notification.NotifyReasonWasteInk(jobID, report["WasteInks"]);
  if (!report["Settings"].isNull())
    notification.NotifyReasonMaintenanceSettings(jobID, report["Settings"]);
  if (!report["Alignment"].isNull())
    notification.NotifyReasonRegiRequest(jobID, report["Alignment"]);
  if (report["Canceled"].boolValue()) notification.NotifyReasonJobCanceled(jobID);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: kelvo-status-report-filter job-id user title copies options [file]\n"
        "A test filter: reads the printer status lines of its input and reports\n"
        "them to the scheduler the way the suite's filters do.\n");
    return 0;
  }
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr, "usage: kelvo-status-report-filter job-id user title copies options [file]\n");
    return 1;
  }
  std::ifstream file;
  if (argc == 7) file.open(argv[6]);
  std::istream& in = argc == 7 ? static_cast<std::istream&>(file) : std::cin;

  const char* deviceURI = std::getenv("DEVICE_URI");
  printerio::TQKStatusNotification notification;
  notification.Initialize(611, deviceURI ? deviceURI : "", nullptr, printerio::ZEPNotificationProc);
  notification.SetPrintingSystem(1);
  notification.ClearRemainedStatus();

  std::string line;
  while (std::getline(in, line)) {
    constexpr std::string_view kReport = "Report ";
    if (!line.starts_with(kReport)) continue;
    auto report = platform::readPropertyListFile(line.substr(kReport.size()));
    if (!report.ok()) {
      std::fprintf(stderr, "ERROR: %s\n", report.message().c_str());
      return 1;
    }
    Report(notification, *report);
  }
  return 0;
}
