// Folder layout, configuration, start and stop of the private scheduler.
#include "suitetest/private_cupsd.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "loopback_port.h"
#include "scheduler_events.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"

namespace suitetest {
namespace fs = std::filesystem;
using platform::Result;
using platform::Status;

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kSystemServerBin = "/usr/lib/cups";
// Bounds on waits; generous because parallel test runs share the machine.
constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr auto kStopLimit = std::chrono::seconds(10);
constexpr auto kResignalInterval = std::chrono::milliseconds(100);
// Tries with a new port when another program took the one chosen.
constexpr int kPortAttempts = 5;

// Runs in a shell of its own process group, reading the pipe whose write end
// only the test process holds. A line means "stopped normally, just exit";
// end of file without one means the test process died: stop the scheduler's
// whole group, first politely, then for good, and remove its folder.
constexpr const char* kWatchdogScript =
    "if IFS= read -r line; then exit 0; fi\n"
    "if kill -TERM -\"$1\" 2>/dev/null; then\n"
    "  i=0\n"
    "  while [ $i -lt 100 ] && kill -0 -\"$1\" 2>/dev/null; do\n"
    "    sleep 0.1; kill -TERM -\"$1\" 2>/dev/null; i=$((i+1))\n"
    "  done\n"
    "  kill -KILL -\"$1\" 2>/dev/null\n"
    "fi\n"
    "[ \"$3\" = 1 ] || rm -rf -- \"$2\"\n"
    "exit 0\n";

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

Status writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  out.close();
  if (!out) return Status::failure("cannot write " + path.string());
  chmod(path.c_str(), 0644);
  return {};
}

std::string tail(const fs::path& path, size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > maxBytes ? text.substr(text.size() - maxBytes) : text;
}

bool socketAccepts(const fs::path& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

// The environment for cupsd: ours without the variables that would point it
// (or the libcups it uses) at another server or folder.
std::vector<std::string> schedulerEnvironment() {
  std::map<std::string, std::optional<std::string>> dropped;
  for (const char* name : {"CUPS_SERVER", "CUPS_SERVERROOT", "CUPS_SERVERBIN", "CUPS_STATEDIR",
                           "CUPS_CACHEDIR", "CUPS_REQUESTROOT"})
    dropped[name] = std::nullopt;
  return environmentWith(dropped);
}

// Starts a program in a process group of its own.
Result<pid_t> spawnInOwnGroup(const std::vector<std::string>& argv,
                              std::vector<std::string> environment, int stdinFd,
                              const fs::path& outputPath) {
  SpawnOptions options;
  options.environment = std::move(environment);
  options.stdinFd = stdinFd;
  options.outputFile = outputPath;
  options.ownProcessGroup = true;
  const Spawned spawned = spawnProcess(argv, options);
  if (spawned.pid < 0) return Result<pid_t>::failure(spawned.error);
  return spawned.pid;
}

// Waits (bounded) until pid has exited, without reaping it, so that its
// process ID, which is also its group ID, cannot be reused meanwhile.
// With `repeat`, the signal is sent again every so often while waiting: a
// SIGTERM that reaches cupsd just before it goes to sleep in its main loop is
// only seen at the next wake-up, a second later.
bool waitForExitWithoutReaping(pid_t pid, std::chrono::milliseconds limit, int repeat = 0) {
  const ProcessEndWatch end(pid);
  const Deadline deadline = deadlineIn(limit);
  if (repeat == 0) return end.waitForEnd(deadline);
  for (;;) {
    if (end.waitForEnd(std::min(deadline, deadlineIn(kResignalInterval)))) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    kill(pid, repeat);
  }
}

void reap(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool keepFolder() {
  const char* keep = std::getenv("SUITETEST_KEEP");
  return keep && std::string_view(keep) == "1";
}

}  // namespace

bool isSafeQueueName(std::string_view name) {
  // No leading "-": command-line tools would take the name for an option.
  if (name.empty() || name.size() > 127 || name.front() == '-') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

Result<std::unique_ptr<PrivateCupsd>> PrivateCupsd::start(const PrivateCupsdOptions& options) {
  if (geteuid() != 0) {
    return Result<std::unique_ptr<PrivateCupsd>>::failure(
        "the private cupsd needs root (it runs filters as user lp)");
  }
  std::unique_ptr<PrivateCupsd> cupsd(new PrivateCupsd());
  // Always /tmp: user lp must be able to reach the filters, whatever TMPDIR is.
  char pattern[] = "/tmp/kelvo-cupsd.XXXXXX";
  if (!mkdtemp(pattern))
    return Result<std::unique_ptr<PrivateCupsd>>::failure(errnoText("mkdtemp"));
  cupsd->root_ = pattern;
  chmod(pattern, 0755);  // mkdtemp gives 0700; lp must enter

  if (Status s = cupsd->prepareFolders(); !s) return s;

  // A loopback port can be taken by someone else between the choice and
  // cupsd's bind; cupsd then runs on without it, so readiness includes the
  // port, and another port is tried.
  const int attempts = options.loopbackPort ? kPortAttempts : 1;
  Status started;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (options.loopbackPort) {
      const std::size_t index = static_cast<std::size_t>(attempt);
      cupsd->port_ = index < options.portsToTryFirst.size() ? options.portsToTryFirst[index]
                                                            : pickLoopbackPort();
      if (cupsd->port_ == 0)
        return Status::failure("no free loopback port outside the ephemeral range");
    }
    if (Status s = cupsd->writeConfiguration(options); !s) return s;
    started = cupsd->launch();
    if (started) started = cupsd->waitUntilReady();
    if (started) break;
    cupsd->stop();
  }
  if (!started) return started;
  if (options.pointClientsHere) cupsd->pointClientsHere();
  return cupsd;
}

Status PrivateCupsd::prepareFolders() {
  for (const char* folder :
       {"conf", "conf/ppd", "conf/ssl", "spool", "spool/tmp", "cache", "state", "log", "output",
        "events", "root", "root/usr", "root/usr/lib", "root/usr/lib/cups",
        "root/usr/lib/cups/filter", "root/usr/lib/cups/backend", "root/usr/lib/cups/driver",
        "root/usr/lib/cups/notifier"}) {
    fs::path path = root_ / folder;
    if (mkdir(path.c_str(), 0755) != 0 || chmod(path.c_str(), 0755) != 0) {
      return Status::failure(errnoText("cannot create " + path.string()));
    }
  }
  // Filters and backends run as lp and may leave their output here.
  if (const passwd* lp = getpwnam("lp")) {
    if (chown(outputDirectory().c_str(), lp->pw_uid, lp->pw_gid) != 0) {
      return Status::failure(errnoText("cannot hand " + outputDirectory().string() + " to lp"));
    }
  }
  // cupsd starts every child through ServerBin/daemon/cups-exec; the system's
  // filters and backends stay usable next to the test's own.
  std::error_code error;
  fs::create_symlink(fs::path(kSystemServerBin) / "daemon", serverBin() / "daemon", error);
  if (error) return Status::failure("cannot link cups-exec: " + error.message());
  for (const char* kind : {"filter", "backend", "notifier"}) {
    fs::path systemFolder = fs::path(kSystemServerBin) / kind;
    if (!fs::is_directory(systemFolder, error)) continue;
    for (const auto& entry : fs::directory_iterator(systemFolder, error)) {
      fs::create_symlink(entry.path(), serverBin() / kind / entry.path().filename(), error);
    }
  }
  return installEventNotifier(serverBin(), root_ / "events");
}

Status PrivateCupsd::writeConfiguration(const PrivateCupsdOptions& options) {
  const std::string r = root_.string();
  std::string files = "ServerRoot " + r +
                      "/conf\n"
                      "ServerBin " +
                      serverBin().string() +
                      "\n"
                      "RequestRoot " +
                      r +
                      "/spool\n"
                      "TempDir " +
                      r +
                      "/spool/tmp\n"
                      "CacheDir " +
                      r +
                      "/cache\n"
                      "StateDir " +
                      r +
                      "/state\n"
                      "AccessLog " +
                      r +
                      "/log/access_log\n"
                      "ErrorLog " +
                      r +
                      "/log/error_log\n"
                      "PageLog " +
                      r +
                      "/log/page_log\n"
                      // Without a Printcap line cupsd writes the system's /run/cups/printcap.
                      "Printcap " +
                      r +
                      "/printcap\n"
                      "FileDevice Yes\n";
  for (const auto& [name, value] : options.environment)
    files += "SetEnv " + name + " " + value + "\n";
  // The port first: see waitUntilReady.
  std::string listen;
  if (port_ > 0) listen += "Listen 127.0.0.1:" + std::to_string(port_) + "\n";
  listen += "Listen " + socketPath().string() + "\n";
  // The list replaces cupsd's default one, so it names the four default
  // values too.
  const std::string privateJobValues =
      options.keepPINPrivate
          ? "  JobPrivateAccess default\n"
            "  JobPrivateValues job-name job-originating-host-name job-originating-user-name "
            "phone KLVQPINPrintingValue\n"
          : "  JobPrivateAccess all\n"
            "  JobPrivateValues none\n";
  // The whole log stays: at debug level a long test would rotate the start
  // of its jobs away.
  std::string daemon = "LogLevel debug\nMaxLogSize 0\n" + listen +
                       "Browsing No\n"
                       "BrowseLocalProtocols none\n"
                       "WebInterface No\n"
                       "DefaultAuthType None\n"
                       "ErrorPolicy " +
                       options.errorPolicy +
                       "\n"
                       "<Location />\n"
                       "  Order allow,deny\n"
                       "  Allow localhost\n"
                       "</Location>\n"
                       // Tests administer queues and read every job without authenticating.
                       "<Policy default>\n" +
                       privateJobValues +
                       "  SubscriptionPrivateAccess all\n"
                       "  SubscriptionPrivateValues none\n"
                       "  <Limit All>\n"
                       "    Order deny,allow\n"
                       "  </Limit>\n"
                       "</Policy>\n";
  if (Status s = writeFile(root_ / "conf/cups-files.conf", files); !s) return s;
  return writeFile(root_ / "conf/cupsd.conf", daemon);
}

Status PrivateCupsd::launch() {
  auto cupsdPid = spawnInOwnGroup({kCupsd, "-f", "-c", (root_ / "conf/cupsd.conf").string(), "-s",
                                   (root_ / "conf/cups-files.conf").string()},
                                  schedulerEnvironment(), -1, root_ / "log/cupsd.out");
  if (!cupsdPid) return cupsdPid.status();
  pid_ = *cupsdPid;

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Status::failure(errnoText("pipe"));
  std::vector<std::string> env = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
  auto watchdog = spawnInOwnGroup({"/bin/sh", "-c", kWatchdogScript, "private-cupsd-watchdog",
                                   std::to_string(pid_), root_.string(), keepFolder() ? "1" : "0"},
                                  env, fds[0], {});
  close(fds[0]);
  if (!watchdog) {
    close(fds[1]);
    return watchdog.status();
  }
  watchdogPid_ = *watchdog;
  watchdogPipe_ = fds[1];
  return {};
}

// Ready when every listener answers: the Unix socket and, when asked for,
// the loopback port held by this cupsd (not by whoever took it meanwhile).
// cupsd logs each listener it opens after it listens, and goes on logging,
// so the socket is tried again after each change to the log folder (or to
// the scheduler's folder, where the socket appears) until it answers.
Status PrivateCupsd::waitUntilReady() {
  const Deadline deadline = deadlineIn(kStartLimit);
  const ProcessEndWatch cupsdEnd(pid_);
  FolderWatch logChanges(root_ / "log");
  FolderWatch folderChanges(root_);
  for (;;) {
    if (cupsdEnd.ended()) {
      return Status::failure("cupsd exited at start (port " + std::to_string(port_) + "):\n" +
                             tail(root_ / "log/cupsd.out", 2000) + tail(errorLogPath(), 2000));
    }
    if (socketAccepts(socketPath())) break;
    if (!waitForReadable({cupsdEnd.fd(), logChanges.fd(), folderChanges.fd()}, deadline)) {
      return Status::failure("cupsd did not answer on " + socketPath().string());
    }
    logChanges.drain();
    folderChanges.drain();
  }
  // cupsd opens its listeners in the order of the configuration, the port
  // first, so once the socket answers the port is bound or lost for good.
  if (port_ == 0 || (processListensOn(pid_, port_) && loopbackPortAccepts(port_))) return {};
  return Status::failure("cupsd did not get 127.0.0.1:" + std::to_string(port_) + ":\n" +
                         tail(errorLogPath(), 2000));
}

Status PrivateCupsd::stop() {
  Status result;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!waitForExitWithoutReaping(pid_, kStopLimit, SIGTERM)) {
      result = Status::failure("cupsd " + std::to_string(pid_) + " ignored SIGTERM; killed");
    }
    // cupsd stops its jobs' filters itself (each runs in a process group of
    // its own). Whatever is left in cupsd's own group goes now; the group ID
    // is still ours because cupsd is not reaped yet.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    reap(pid_);
    pid_ = -1;
  }
  if (watchdogPipe_ >= 0) {
    // "Stopped normally": the watchdog exits without touching anything.
    [[maybe_unused]] ssize_t n = write(watchdogPipe_, "\n", 1);
    close(watchdogPipe_);
    watchdogPipe_ = -1;
  }
  if (watchdogPid_ > 0) {
    if (!waitForExitWithoutReaping(watchdogPid_, kStopLimit)) kill(watchdogPid_, SIGKILL);
    reap(watchdogPid_);
    watchdogPid_ = -1;
  }
  return result;
}

Status PrivateCupsd::restart() {
  if (Status s = stop(); !s) return s;
  if (Status s = launch(); !s) return s;
  return waitUntilReady();
}

Status PrivateCupsd::markQueueRemote(std::string_view queue) {
  if (Status s = stop(); !s) return s;
  const fs::path printersConf = root_ / "conf/printers.conf";
  std::istringstream in(readTextFile(printersConf));
  std::ostringstream out;
  const std::regex savedType(R"(^Type (\d+)$)");
  bool inQueue = false, marked = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "<Printer " + std::string(queue) + ">" ||
        line == "<DefaultPrinter " + std::string(queue) + ">")
      inQueue = true;
    else if (line == "</Printer>" || line == "</DefaultPrinter>")
      inQueue = false;
    std::smatch match;
    if (inQueue && std::regex_match(line, match, savedType)) {
      line = "Type " + std::to_string(std::stoul(match[1]) | CUPS_PRINTER_REMOTE);
      marked = true;
    }
    out << line << "\n";
  }
  if (marked) writeTextFile(printersConf, out.str(), 0600);
  if (Status s = launch(); !s) return s;
  if (Status s = waitUntilReady(); !s) return s;
  if (!marked) return Status::failure("no saved printer type for " + std::string(queue));
  return Status();
}

PrivateCupsd::~PrivateCupsd() {
  stop();
  if (pointedClients_) {
    const char* server = std::getenv("CUPS_SERVER");
    if (server && socketPath() == server) {
      unsetenv("CUPS_SERVER");
      cupsSetServer(nullptr);
    }
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && clientCachePath() == cache) {
      if (previousClientCache_) {
        setenv("XDG_CACHE_HOME", previousClientCache_->c_str(), 1);
      } else {
        unsetenv("XDG_CACHE_HOME");
      }
    }
  }
  if (keepFolder()) {
    std::fprintf(stderr, "PrivateCupsd: kept %s\n", root_.c_str());
    return;
  }
  std::error_code ignored;
  if (!root_.empty()) fs::remove_all(root_, ignored);
}

fs::path PrivateCupsd::storedPpdPath(std::string_view queue) const {
  // Only safe names become paths; anything else points nowhere.
  if (!isSafeQueueName(queue)) return {};
  return root_ / "conf/ppd" / (std::string(queue) + ".ppd");
}

fs::path PrivateCupsd::clientCachePath() const { return root_ / "client-cache"; }

std::map<std::string, std::string> PrivateCupsd::clientEnvironment() const {
  return {{"CUPS_SERVER", socketPath().string()}, {"XDG_CACHE_HOME", clientCachePath().string()}};
}

void PrivateCupsd::pointClientsHere() {
  setenv("CUPS_SERVER", socketPath().c_str(), 1);
  cupsSetServer(socketPath().c_str());
  // The suite keeps its copy of a queue's PPD in the user's cache under the
  // queue's name: clients of schedulers running side by side (tests in
  // parallel) would otherwise replace each other's copies of same-named queues.
  if (!pointedClients_) {
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) previousClientCache_ = cache;
  }
  setenv("XDG_CACHE_HOME", clientCachePath().c_str(), 1);
  pointedClients_ = true;
}

std::string PrivateCupsd::errorLogText() const { return tail(errorLogPath(), SIZE_MAX); }

ProcessResult PrivateCupsd::checkPPD(const std::filesystem::path& ppd) const {
  ProcessOptions options;
  options.environment["CUPS_SERVERBIN"] = serverBin().string();
  return runProcess({"cupstestppd", "-v", ppd.string()}, options);
}

}  // namespace suitetest
