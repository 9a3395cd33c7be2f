// kelvo-status-handler-filter: a CUPS filter for tests that runs the status
// handler on its queue's printer for as long as its job lasts.
//
// It opens a printer session over the pipeline transport (standard output
// towards the queue's backend, the back channel for the printer's status),
// feeds Statuskit from the handler's update thread and lets the check thread
// write its status lines to standard error, where the scheduler turns them
// into the queue's printer-state-reasons and marker attributes. The job ends
// when it is cancelled: on SIGTERM the filter ends both threads, closes the
// link and exits 0. The job's file is not read.
//
// Usage (by cupsd): kelvo-status-handler-filter job-id user title copies options [file]
#include <printerio/TQKPrinterIO.h>
#include <printerio/TQKStatusHandler.h>
#include <printerio/TZEPIOFactory.h>
#include <signal.h>
#include <statuskit/Statuskit.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace printerio;

constexpr std::int16_t kModelID = 611;
// A status request of the utility: its idle text is "Reading the printer status.".
constexpr std::int32_t kJobType = 160;

// Opens a session over the pipeline transport; the open's status.
ZEPIOStatus OpenSession(const std::string& deviceURI, ZEPIORef<TQKPrinterIO>* session) {
  ZEPIOFactoryParams params{platform::Value(deviceURI), nullptr};
  const std::string system = "CUPS", client = "PrinterDriver";
  auto transport = TZEPIOFactory().Create(&system, &client, &params);
  if (!transport) return kZEPIOParamErr;
  *session = ZEPIOMake<TQKPrinterIO>();
  ZEPIOStatus status =
      (*session)->InitWithParams(kModelID, transport.get(), nullptr, nullptr, nullptr, 0, 1, 0, 0);
  if (status == kZEPIONoErr) status = (*session)->OpenBegin2();
  std::uint8_t done = 0;
  if (status == kZEPIONoErr && !(*session)->WaitForOpenToFinish(std::chrono::minutes(1)))
    status = ETIMEDOUT;
  if (status == kZEPIONoErr) status = (*session)->OpenEnd2(&done);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: kelvo-status-handler-filter job-id user title copies options [file]\n"
        "A test filter: opens a printer session on DEVICE_URI and follows the\n"
        "printer's status until the job ends or is cancelled.\n");
    return 0;
  }
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr,
                 "usage: kelvo-status-handler-filter job-id user title copies options [file]\n");
    return 1;
  }
  // SIGTERM is taken by sigwait below; blocked before any thread starts, so
  // every thread inherits the mask and none is interrupted by it.
  sigset_t cancel;
  sigemptyset(&cancel);
  sigaddset(&cancel, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &cancel, nullptr);

  const char* uriVariable = std::getenv("DEVICE_URI");
  const std::string deviceURI = uriVariable ? uriVariable : "";
  ZEPIORef<TQKPrinterIO> session;
  if (const ZEPIOStatus status = OpenSession(deviceURI, &session)) {
    std::fprintf(stderr, "ERROR: The printer cannot be opened (%d).\n", status);
    return 1;
  }
  auto statusInterpreter = statuskit::Statuskit::initWithModelID(kModelID);
  int exitStatus = 0;
  {
    TQKStatusHandler handler;
    handler.Initialize(deviceURI, kModelID, session.get(), statusInterpreter.get(), nullptr,
                       ZEPNotificationProc);
    handler.SetPrintingSystem(1);
    handler.SetJobType(kJobType);
    handler.SetJobID(std::atoi(argv[1]));
    if (handler.StartUpdate() != 0 || handler.StartCheck() != 0) {
      std::fprintf(stderr, "ERROR: The status threads cannot be started.\n");
      exitStatus = 1;
    } else {
      int signal = 0;
      sigwait(&cancel, &signal);
      std::fprintf(stderr, "INFO: The job was cancelled; the status checks end.\n");
    }
    handler.EndCheck();
    handler.EndUpdate();
  }
  session->Close2(0);
  session->Terminate();
  return exitStatus;
}
