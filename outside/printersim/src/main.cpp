// kelvo-printersim: one simulated printer per process.
//
//   kelvo-printersim --scenario FILE [--bus DIR] [--address 127.0.0.N] [--workdir DIR]
//
// Listens on two loopback ports chosen by the system, publishes itself on the
// bus, prints "READY raw=<port> svc=<port> pid=<pid> workdir=<dir>" and runs
// until SIGTERM, SIGINT or a control line QUIT.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "event_log.h"
#include "printer.h"
#include "scenario.h"
#include "server.h"
#include "simwire/bus.h"

namespace {

// Read end and write end of the pipe by which the signal handler wakes the server; global because
// a handler is given no context of its own.
int stopPipe[2] = {-1, -1};

// Does no more than write one byte, as write is among the few calls allowed in a signal handler.
// The result is ignored: a full pipe already holds bytes that wake the reader.
void onStopSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(stopPipe[1], &byte, 1);
}

void usage(std::ostream& out) {
  out << "usage: kelvo-printersim --scenario FILE [--bus DIR] [--address 127.0.0.N] [--workdir "
         "DIR]\n"
         "\n"
         "Plays one printer of the scenario (an XML property list) on two loopback ports:\n"
         "the raw print port and the service port (LINK, NMMP and CTL hellos). The printer\n"
         "is published in the bus folder (default: $KELVO_SIM_BUS, or simbus in the runtime\n"
         "folder) and writes its event log sim.log and received bytes link-N.in to the work\n"
         "folder (default: a new folder under /tmp). Stop it with SIGTERM.\n";
}

}  // namespace

// Exits with 2 for a wrong command line, 1 when the start fails and 0 after --help or a normal
// stop.
int main(int argc, char** argv) {
  std::string scenarioPath, busArgument, address, workdirArgument;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances i past the value, so the loop does not read it as an option; the value is taken as
    // it is, even if it begins with dashes.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        std::cerr << "kelvo-printersim: " << arg << " needs a value\n";
        std::exit(2);
      }
      into = argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      usage(std::cout);
      return 0;
    } else if (arg == "--scenario") {
      value(scenarioPath);
    } else if (arg == "--bus") {
      value(busArgument);
    } else if (arg == "--address") {
      value(address);
    } else if (arg == "--workdir") {
      value(workdirArgument);
    } else {
      std::cerr << "kelvo-printersim: unknown argument " << arg << "\n";
      usage(std::cerr);
      return 2;
    }
  }
  if (scenarioPath.empty()) {
    usage(std::cerr);
    return 2;
  }
  auto scenario = printersim::loadScenario(scenarioPath);
  if (!scenario) {
    std::cerr << "kelvo-printersim: " << scenario.message() << "\n";
    return 1;
  }
  // Has to happen before the printer copies the scenario and the server listens on its address.
  if (!address.empty()) scenario->address = address;
  if (!simwire::isSafeSerial(scenario->serial)) {
    std::cerr << "kelvo-printersim: unusable serial number " << scenario->serial << "\n";
    return 1;
  }

  std::filesystem::path workdir = workdirArgument;
  if (workdir.empty()) {
    // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/kelvo-printersim.XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("kelvo-printersim: mkdtemp");
      return 1;
    }
    workdir = pattern;
  }
  std::error_code error;
  std::filesystem::create_directories(workdir, error);
  const std::filesystem::path bus =
      busArgument.empty() ? simwire::busFolder() : std::filesystem::path(busArgument);

  // The pipe must exist before the handlers are installed, since they write to it. Non-blocking
  // keeps the handler from hanging on a full pipe.
  if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  // A write to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);
  struct sigaction stop {};
  stop.sa_handler = onStopSignal;
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);

  printersim::EventLog log(workdir / "sim.log");
  printersim::Printer printer(*scenario, log, workdir);
  printersim::Server server(printer, log, workdir);
  if (auto listening = server.listen(scenario->address); !listening) {
    std::cerr << "kelvo-printersim: " << listening.message() << "\n";
    return 1;
  }
  // Built only after listen, because the system chooses the ports there.
  const simwire::BusEntry entry{scenario->serial,  std::to_string(scenario->modelID),
                                scenario->address, server.rawPort(),
                                server.svcPort(),  getpid()};
  if (auto published = simwire::publishBusEntry(bus, entry); !published) {
    std::cerr << "kelvo-printersim: " << published.message() << "\n";
    return 1;
  }
  log.event(0, "ready",
            {{"raw", std::to_string(server.rawPort())},
             {"svc", std::to_string(server.svcPort())},
             {"serial", scenario->serial}});
  // Comes after publishing, so whoever waits for this line finds the bus entry in place; endl
  // flushes, which matters when the output goes to a pipe.
  std::cout << "READY raw=" << server.rawPort() << " svc=" << server.svcPort()
            << " pid=" << getpid() << " workdir=" << workdir.string() << std::endl;

  server.run(stopPipe[0]);
  simwire::removeBusEntry(bus, scenario->serial);
  log.event(0, "exit");
  return 0;
}
