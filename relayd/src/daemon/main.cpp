// relayd: relays the message and question requests of a print-release
// server to the popup agent of the user at this machine.
//
//   relayd [--stderr] [--port-file FILE]
//
//   --stderr          log to standard error as well as to the system log
//   --port-file FILE  write the TCP port actually bound to FILE (for
//                     "Notify Client Port" 0, which lets the system choose)
//
// Stops cleanly on SIGTERM or SIGINT. Exits non-zero when its settings are
// unusable or its port or agent socket cannot be opened.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "daemon/daemon_log.h"
#include "daemon/listener.h"
#include "daemon/settings.h"
#include "platform/core/file_io.h"

namespace {

struct Options {
  bool toStandardError = false;
  std::string portFile;
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--stderr") {
      options.toStandardError = true;
    } else if (argument == "--port-file" && i + 1 < argc) {
      options.portFile = argv[++i];
    } else {
      std::fprintf(stderr, "usage: relayd [--stderr] [--port-file FILE]\n");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) return 2;
  relayd::NFLogOpen(options.toStandardError);

  // Signals are taken by sigwait on the main thread only: block them before
  // any thread exists so every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto secrets = relayd::ProtocolSecrets::Load(relayd::SecretsFilePath());
  if (!secrets) {
    relayd::NFLog("Cannot use the secrets file: %s", secrets.message().c_str());
    return 1;
  }
  relayd::SetCurrentPacketKeys(secrets->keys);

  relayd::NFListener listener(relayd::LoadDaemonSettings(), *secrets);
  if (platform::Status started = listener.init(); !started) {
    relayd::NFLog("Cannot start: %s", started.message().c_str());
    return 1;
  }
  relayd::NFLog("Listening on port %u", static_cast<unsigned>(listener.boundPort()));
  if (!options.portFile.empty()) {
    const std::string text = std::to_string(listener.boundPort()) + "\n";
    if (platform::Status written = platform::writeFileAtomically(
            options.portFile,
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0644);
        !written) {
      relayd::NFLog("Cannot write the port file: %s", written.message().c_str());
      return 1;
    }
  }

  int signalNumber = 0;
  while (sigwait(&stopSignals, &signalNumber) != 0) {
  }
  relayd::NFLog("Stopping on signal %d", signalNumber);
  if (!listener.shutdown(std::chrono::seconds(10))) {
    relayd::NFLog("Connections still busy after 10 seconds; exiting anyway");
    std::fflush(nullptr);
    _exit(0);  // detached connection threads still refer to the listener
  }
  return 0;
}
