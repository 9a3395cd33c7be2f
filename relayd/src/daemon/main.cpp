// relayd: relays the message and question requests of a print-release
// server to the popup agent of the user at this machine.
//
//   relayd [--stderr] [--port-file FILE]
//
//   --stderr          log to standard error as well as to the system log
//   --port-file FILE  write the TCP port actually bound to FILE (for
//                     "Notify Client Port" 0, which lets the system choose)
//
// Stops on SIGTERM or SIGINT within a few seconds, whatever its threads are
// doing. Exits non-zero when its secrets file is missing or unusable or its
// port or agent socket cannot be opened, and with 78 (EX_CONFIG; the systemd unit does not
// restart on it) when its settings file exists but cannot be used.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <system_error>
#include <thread>

#include "daemon/daemon_log.h"
#include "daemon/listener.h"
#include "daemon/settings.h"
#include "platform/core/file_io.h"
#include "platform/ipc/service.h"

namespace {

// The longest a stop may take. Threads that are still busy then (an agent
// connection's reader in the middle of a large message, a connection thread
// in a slow send) are not waited for.
constexpr std::chrono::seconds kStopWait{5};

// The exit status for a settings file that cannot be used (sysexits'
// EX_CONFIG): restarting would not mend it.
constexpr int kExitUnusableSettings = 78;
constexpr const char* kUsage = "usage: relayd [--stderr] [--port-file FILE] | --help\n";

struct Options {
  bool toStandardError = false;
  std::string portFile;
  bool help = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--stderr") {
      options.toStandardError = true;
    } else if (argument == "--port-file" && i + 1 < argc) {
      options.portFile = argv[++i];
    } else if (argument == "--help" && argc == 2) {
      options.help = true;
    } else {
      std::fputs(kUsage, stderr);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  platform::boundAllocatorOfUntrustedService();
  Options options;
  if (!parseOptions(argc, argv, options)) return 2;
  if (options.help) {
    std::printf(
        "%s"
        "Relays the message and question requests of a print-release server to the\n"
        "popup agent of the user at this machine.\n"
        "  --stderr          log to standard error as well as to the system log\n"
        "  --port-file FILE  write the TCP port actually bound to FILE\n",
        kUsage);
    return 0;
  }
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
  if (const auto defaults = secrets->KeysAtTheirDefaults(); !defaults.empty()) {
    std::string names;
    for (const std::string& name : defaults) names += (names.empty() ? "" : ", ") + name;
    relayd::NFLog("Warning: running on the published default secrets (%s); set them in %s",
                  names.c_str(), relayd::SecretsFilePath().c_str());
  }

  auto settings = relayd::LoadDaemonSettings();
  if (!settings) {
    relayd::NFLog(
        "Cannot use the settings file: %s. Not starting, rather than listen on the "
        "defaults (port 28201 on every interface): mend what is named (the file: a regular "
        "file of root's with the mode named, or remove it to use the defaults; a folder: "
        "root's, written by nobody else)",
        settings.message().c_str());
    return kExitUnusableSettings;
  }
  relayd::NFListener listener(*settings, *secrets);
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
  // The stop runs on a thread of its own so that this one can give up on it.
  std::packaged_task<bool()> stop([&listener] { return listener.shutdown(kStopWait); });
  std::future<bool> stopped = stop.get_future();
  std::thread stopper;
  try {
    stopper = std::thread(std::move(stop));
  } catch (const std::system_error&) {
  }
  if (!stopper.joinable() || stopped.wait_for(kStopWait) != std::future_status::ready ||
      !stopped.get()) {
    relayd::NFLog("Threads still busy after %lld seconds; exiting anyway",
                  static_cast<long long>(kStopWait.count()));
    std::fflush(nullptr);
    _exit(0);  // busy threads still refer to the listener
  }
  stopper.join();
  return 0;
}
