/*
 * Runs a printer simulator as a child process and talks to it over a line-based control link.
 * start() makes the folders, spawns the program, waits for its first output line, finds its entry
 * on the bus and opens the link. ctl(), mark() and waitFor() then send one line and read one
 * reply, while events() and linkInput() read files from the work folder. stop() and the destructor
 * close the link, end the process and remove the folders. writeScenarioCopy() needs no running
 * printer.
 */
#include "suitetest/sim_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/core/plist.h"
#include "simwire/bus.h"
#include "simwire/line_socket.h"
#include "suitetest/event_wait.h"

extern char** environ;

namespace suitetest {
namespace fs = std::filesystem;
using platform::Result;
using platform::Status;

namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr auto kStopLimit = std::chrono::seconds(10);
constexpr auto kControlLimit = std::chrono::seconds(10);

Result<fs::path> makeFolder(const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
  // mkdtemp replaces the X's in the string itself, so pattern holds the real folder name
  // afterwards. It creates the folder with mode 0700, hence the chmod.
  if (!mkdtemp(pattern.data())) return Result<fs::path>::failure(std::strerror(errno));
  chmod(pattern.c_str(), 0755);  // user lp (filters, backends) must read it
  return fs::path(pattern);
}

// Only the exact value "1" keeps the folders; an unset or different value lets the destructor
// delete them.
bool keepFolders() {
  const char* keep = std::getenv("SUITETEST_KEEP");
  return keep && std::string_view(keep) == "1";
}

// Reads one line from fd within the limit.
Result<std::string> readLine(int fd, std::chrono::milliseconds limit) {
  // Fixed once for the whole line, so output that trickles in byte by byte cannot stretch the
  // limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string line;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waiting{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
      return Result<std::string>::failure("the simulator did not say READY in time");
    char c;
    const ssize_t got = read(fd, &c, 1);
    // A read of 0 means that no write end of the pipe is open any more, so a simulator that dies
    // early is noticed without waiting for the deadline.
    if (got <= 0) return Result<std::string>::failure("the simulator ended before READY");
    if (c == '\n') return line;
    line += c;
  }
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Encodes "/" as well, so the result stays one path segment: "KLV-S1000 Pro" becomes
// "KLV-S1000%20Pro", the space (0x20) giving the digits 2 and 0. The bytes are unsigned because
// isalnum and the kHex index must not get negative values.
std::string percentEncodePath(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// Each folder and the process ID are stored in printer as soon as they exist, so an early return
// cleans up through the destructor.
Result<std::unique_ptr<SimPrinter>> SimPrinter::start(const fs::path& scenario,
                                                      const SimPrinterOptions& options) {
  std::unique_ptr<SimPrinter> printer(new SimPrinter());
  auto plist = platform::readPropertyListFile(scenario);
  if (!plist) return Result<std::unique_ptr<SimPrinter>>::failure(plist.message());
  printer->modelName_ = (*plist)["Model"]["Name"].stringValue();

  if (options.bus.empty()) {
    auto bus = makeFolder("kelvo-simbus");
    if (!bus) return bus.status();
    printer->bus_ = *bus;
    // Marks the bus folder for deletion with this printer; a folder passed in options is left to
    // whoever made it.
    printer->ownBus_ = true;
  } else {
    printer->bus_ = options.bus;
  }
  auto workdir = makeFolder("kelvo-printersim");
  if (!workdir) return workdir.status();
  printer->workdir_ = *workdir;

  std::vector<std::string> args = {
      KELVO_PRINTERSIM_PROGRAM, "--scenario", scenario.string(),         "--bus",
      printer->bus_.string(),   "--workdir",  printer->workdir_.string()};
  if (!options.address.empty()) {
    args.push_back("--address");
    args.push_back(options.address);
  }
  // These pointers go into the strings of args, so args must be complete by here: a later
  // push_back could move the strings.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2];
  // O_CLOEXEC keeps the pipe's own descriptors out of the child; the dup2 copy on stdout loses the
  // flag and stays open there.
  if (pipe2(out, O_CLOEXEC) != 0) return Result<std::unique_ptr<SimPrinter>>::failure("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                   (printer->workdir_ / "stderr.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int error = posix_spawn(&printer->pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must go before readLine, which would otherwise never see the end of the
  // pipe when the child exits.
  close(out[1]);
  if (error != 0) {
    close(out[0]);
    // A failed spawn leaves the ID unspecified; -1 makes stop() skip the kill and the wait.
    printer->pid_ = -1;
    return Result<std::unique_ptr<SimPrinter>>::failure(
        std::string("cannot start the simulator: ") + std::strerror(error));
  }
  auto ready = readLine(out[0], kStartLimit);
  close(out[0]);
  if (!ready) {
    // The error text is read while the message is built, before the returning function destroys
    // printer and its work folder.
    return Result<std::unique_ptr<SimPrinter>>::failure(ready.message() + ": " +
                                                        readFile(printer->workdir_ / "stderr.txt"));
  }
  std::istringstream words(*ready);
  std::string word;
  // Drops the first word. From "READY raw=9100 svc=9200" the loop then takes the ports 9100 and
  // 9200; a svc value that is no number becomes 0 and is rejected below.
  words >> word;
  while (words >> word) {
    if (word.starts_with("raw=")) printer->rawPort_ = std::atoi(word.c_str() + 4);
    if (word.starts_with("svc=")) printer->svcPort_ = std::atoi(word.c_str() + 4);
  }
  // Several printers may share the bus, so the process ID picks out this one's entry.
  for (const auto& entry : simwire::readBus(printer->bus_)) {
    if (entry.pid == printer->pid_) {
      printer->serial_ = entry.serial;
      printer->address_ = entry.address;
    }
  }
  if (printer->serial_.empty() || printer->svcPort_ == 0)
    return Result<std::unique_ptr<SimPrinter>>::failure("the simulator is not on its bus: " +
                                                        *ready);

  auto control = simwire::LineSocket::connect(printer->address_, printer->svcPort_, kControlLimit);
  if (!control) return control.status();
  printer->control_ = std::make_unique<simwire::LineSocket>(std::move(*control));
  if (!printer->control_->sendAll("CTL\n")) return Status::failure("cannot open the control link");
  auto hello = printer->control_->readLine(kControlLimit);
  if (!hello || !hello->starts_with("OK"))
    return Result<std::unique_ptr<SimPrinter>>::failure("control link refused: " + hello.message());
  return printer;
}

SimPrinter::~SimPrinter() {
  stop();
  if (!keepFolders()) {
    // With an error_code, a folder that cannot be removed does not throw out of the destructor.
    std::error_code error;
    if (!workdir_.empty()) fs::remove_all(workdir_, error);
    if (ownBus_) fs::remove_all(bus_, error);
  }
}

// Can be called again: pid_ is -1 after the first time. A failure status means that SIGKILL was
// needed; the child is reaped in either case.
Status SimPrinter::stop() {
  control_.reset();
  if (pid_ <= 0) return {};
  kill(pid_, SIGTERM);
  Status result;
  if (!ProcessEndWatch(pid_).waitForEnd(deadlineIn(kStopLimit))) {
    kill(pid_, SIGKILL);
    result = Status::failure("the simulator did not end on SIGTERM; killed");
  }
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return result;
}

Result<std::string> SimPrinter::ctl(std::string_view line) {
  return ctlWithin(line, kControlLimit);
}

// The newline is added here. A reply that does not start with "OK" becomes the failure's message.
Result<std::string> SimPrinter::ctlWithin(std::string_view line, std::chrono::milliseconds limit) {
  if (!control_) return Result<std::string>::failure("the simulator is not running");
  if (auto sent = control_->sendAll(std::string(line) + "\n"); !sent) return sent;
  auto reply = control_->readLine(limit);
  if (!reply)
    return Result<std::string>::failure("no answer to " + std::string(line) + ": " +
                                        reply.message());
  if (!reply->starts_with("OK")) return Result<std::string>::failure(*reply);
  return reply;
}

Status SimPrinter::mark(std::string_view text) {
  auto reply = ctl("MARK " + std::string(text));
  return reply ? Status() : Status::failure(reply.message());
}

Result<std::string> SimPrinter::waitFor(std::string_view pattern, std::chrono::seconds limit) {
  // The link waits longer than the simulator is told to (5 s becomes 15 s), so that its own answer
  // about a timeout can still arrive.
  auto reply = ctlWithin("WAIT " + std::to_string(limit.count()) + " " + std::string(pattern),
                         limit + kControlLimit);
  if (!reply)
    return Result<std::string>::failure("no event \"" + std::string(pattern) +
                                        "\": " + reply.message());
  // Skips "OK ". Event numbers count from 1, so "OK 12" answers lines[11] of the log.
  const auto seq = std::strtoull(reply->c_str() + 3, nullptr, 10);
  const auto lines = events();
  if (seq == 0 || seq > lines.size()) return Result<std::string>::failure("event out of range");
  return lines[seq - 1];
}

std::vector<std::string> SimPrinter::events() const {
  std::vector<std::string> lines;
  std::istringstream in(readFile(workdir_ / "sim.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string SimPrinter::linkInput(int link) const {
  return readFile(workdir_ / ("link-" + std::to_string(link) + ".in"));
}

// Gives 7 for "ev=job link=7 len=20", and -1 when the key, its digits or a value that fits an int
// is lacking. The space in the key keeps a longer name that ends in "link=" from matching.
int SimPrinter::eventLink(std::string_view event) {
  constexpr std::string_view key = " link=";
  const auto at = event.find(key);
  if (at == std::string_view::npos) return -1;
  int link = -1;
  const char* digits = event.data() + at + key.size();
  const auto [end, error] = std::from_chars(digits, event.data() + event.size(), link);
  return error == std::errc() && end != digits ? link : -1;
}

std::string SimPrinter::deviceURI(std::string_view kind) const {
  if (kind == "socket") return "socket://" + address_ + ":" + std::to_string(rawPort_);
  if (kind == "usb") return "usb://Kelvo/" + percentEncodePath(modelName_) + "?serial=" + serial_;
  // Any other kind is used as the URI's scheme, with no port.
  return std::string(kind) + "://" + address_ + "/";
}

platform::Status writeScenarioCopy(const fs::path& scenario, const fs::path& copy,
                                   const std::function<void(platform::Dictionary&)>& change) {
  auto value = platform::readPropertyListFile(scenario);
  if (!value) return platform::Status::failure(value.message());
  platform::Dictionary* root = value->asDictionary();
  if (root == nullptr) return platform::Status::failure(scenario.string() + ": no dictionary");
  if (platform::Value* resources = root->find("Resources")) {
    if (platform::Array* entries = resources->asArray()) {
      for (platform::Value& entry : *entries) {
        platform::Dictionary* fields = entry.asDictionary();
        const platform::Value* file = fields ? fields->find("File") : nullptr;
        // Makes the path independent of where the copy is written: "x.bin" beside /a/b.plist
        // becomes "/a/x.bin". A path that is already absolute stays as it is.
        if (file != nullptr)
          fields->set("File", (scenario.parent_path() / file->stringValue()).string());
      }
    }
  }
  // Runs after the paths are rewritten, so the caller sees the joined ones and its own edits are
  // written untouched.
  change(*root);
  return platform::writePropertyListFile(copy, *value);
}

}  // namespace suitetest
