#include "drawing_process.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drawing_protocol.h"

extern char** environ;

namespace platform::graphics_detail {

namespace {

using Clock = std::chrono::steady_clock;

// The drawing program lives beside this library: in the build tree and in
// the installed suite's library folder alike.
const std::string& drawingProgram() {
  static const std::string path = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&drawingProgram), &info) == 0 || info.dli_fname == nullptr)
      return std::string();
    return (std::filesystem::path(info.dli_fname).parent_path() / kDrawingProgram).string();
  }();
  return path;
}

enum class Wait { Ready, TimedOut, Cancelled, Broken };

// Waits until the socket has something to read, in slices short enough that
// a cancelled drawing ends at once.
Wait waitReadable(int fd, Clock::time_point deadline, const std::function<bool()>& cancelled) {
  constexpr auto kSlice = std::chrono::milliseconds(50);
  while (true) {
    if (cancelled && cancelled()) return Wait::Cancelled;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return Wait::TimedOut;
    const auto slice = std::min<Clock::duration>(left, kSlice);
    pollfd watched{fd, POLLIN, 0};
    const int ready = ::poll(
        &watched, 1,
        static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
    if (ready > 0) return Wait::Ready;
    if (ready < 0 && errno != EINTR) return Wait::Broken;
  }
}

// Reads exactly `length` bytes; Broken at the end of the stream.
Wait readFully(int fd, void* into, std::size_t length, Clock::time_point deadline,
               const std::function<bool()>& cancelled) {
  auto* at = static_cast<char*>(into);
  while (length > 0) {
    if (Wait waited = waitReadable(fd, deadline, cancelled); waited != Wait::Ready) return waited;
    const ssize_t got = ::read(fd, at, length);
    if (got == 0) return Wait::Broken;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return Wait::Broken;
    }
    at += got;
    length -= static_cast<std::size_t>(got);
  }
  return Wait::Ready;
}

// A descriptor moved above the ones the child is given (3 and 4), so that
// handing them over never overwrites one with the other.
int movedHigh(int fd) {
  const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  ::close(fd);
  return high;
}

// The time the process may take to open the document, on top of the
// drawing budget.
constexpr std::chrono::milliseconds kOpeningTime{30'000};

// The budget is processor time, which the kernel holds the process to
// (SIGXCPU): a page costs the same however busy the machine is, where a
// wall-clock budget failed ordinary pages whenever other work shared the
// processors. Wall-clock time bounds only a process that gets no processor
// at all (stopped, or starved), at this many times the budget.
constexpr int kWallClockBudgets = 3;

std::string seconds(std::chrono::milliseconds budget) {
  const auto count = budget.count();
  std::string text = std::to_string(count / 1000);
  if (count % 1000 != 0) {
    std::string fraction = std::to_string(count % 1000);
    fraction = std::string(3 - fraction.size(), '0') + fraction;
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

}  // namespace

DrawingProcess::DrawingProcess(PdfDocument::Bytes bytes, GraphicsLimits limits)
    : bytes_(std::move(bytes)), limits_(limits) {}

DrawingProcess::~DrawingProcess() {
  end();
  if (bytesFd_ >= 0) ::close(bytesFd_);
}

void DrawingProcess::end() {
  if (socket_ >= 0) {
    ::close(socket_);
    socket_ = -1;
  }
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
}

Status DrawingProcess::start() {
  const std::string& program = drawingProgram();
  if (program.empty() || ::access(program.c_str(), X_OK) != 0) {
    return Status::failure("the drawing program " + program + " is missing");
  }
  if (bytesFd_ < 0) {
    const int fd = ::memfd_create("kelvo-pdf-draw-bytes", MFD_CLOEXEC);
    if (fd < 0) {
      return Status::failure(std::string("no memory file for the drawing: ") + std::strerror(errno));
    }
    const auto* at = reinterpret_cast<const char*>(bytes_->data());
    std::size_t left = bytes_->size();
    while (left > 0) {
      const ssize_t written = ::write(fd, at, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        ::close(fd);
        return Status::failure(std::string("cannot hand the PDF to its drawing: ") +
                               std::strerror(errno));
      }
      at += written;
      left -= static_cast<std::size_t>(written);
    }
    bytesFd_ = movedHigh(fd);
  }
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    return Status::failure(std::string("no socket for the drawing: ") + std::strerror(errno));
  }
  const int ours = movedHigh(pair[0]);
  const int theirs = movedHigh(pair[1]);

  std::vector<std::string> arguments = {program, "--serve",
                                        std::to_string(limits_.drawingBudget.count()),
                                        std::to_string(limits_.maxDrawingMemoryBytes)};
  for (std::string& limit : limitArguments(limits_)) arguments.push_back(std::move(limit));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Poppler writes some complaints straight to standard error (a bogus
  // allocation size, say); the failure the library reports says what
  // counts.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, bytesFd_, kDrawingBytesFd);
  posix_spawn_file_actions_adddup2(&actions, theirs, kDrawingSocketFd);
  pid_t pid = -1;
  const int error =
      ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(theirs);
  if (error != 0) {
    ::close(ours);
    return Status::failure("cannot start the drawing program " + program + ": " +
                           std::strerror(error));
  }
  pid_ = pid;
  socket_ = ours;

  // The process first says whether the document opened: what this process
  // did already within the same limits, given its own time so that a
  // loaded machine does not count it against a page's budget.
  const auto deadline = Clock::now() + kWallClockBudgets * limits_.drawingBudget + kOpeningTime;
  DrawingReplyHeader hello;
  Wait waited = readFully(socket_, &hello, sizeof hello, deadline, nullptr);
  std::string message(waited == Wait::Ready ? std::min<std::uint64_t>(hello.length, 4096) : 0, '\0');
  if (waited == Wait::Ready && !message.empty())
    waited = readFully(socket_, message.data(), message.size(), deadline, nullptr);
  if (waited != Wait::Ready) {
    end();
    if (waited == Wait::TimedOut)
      return Status::failure("opening the PDF for drawing took longer than " +
                             seconds(kWallClockBudgets * limits_.drawingBudget + kOpeningTime));
    return Status::failure("the drawing program ended while opening the PDF");
  }
  if (hello.ok == 0) {
    end();
    return Status::failure(message);
  }
  return Status::success();
}

Result<Bitmap> DrawingProcess::draw(int pageIndex, const RenderRequest& request) {
  const std::string page = "page " + std::to_string(pageIndex + 1);
  if (pid_ < 0) {
    if (Status started = start(); !started) return started;
  }
  const DrawingRequest wire = requestOf(pageIndex, request);
  if (!sendFully(socket_, &wire, sizeof wire)) {
    // Ended since its last drawing: once more with a fresh one.
    end();
    if (Status started = start(); !started) return started;
    if (!sendFully(socket_, &wire, sizeof wire)) {
      end();
      return Status::failure(page + " could not be drawn: its drawing process is gone");
    }
  }
  const auto deadline = Clock::now() + kWallClockBudgets * limits_.drawingBudget;
  DrawingReplyHeader header;
  Wait waited = readFully(socket_, &header, sizeof header, deadline, request.cancelled);
  std::optional<Bitmap> bitmap;
  std::string message;
  if (waited == Wait::Ready && header.ok != 0) {
    bitmap.emplace(request.width, request.height, request.format);
    auto pixels = bitmap->mutablePixels().mutableBytes();
    if (header.length != pixels.size()) {
      end();
      return Status::failure(page + " could not be drawn: its drawing process answered " +
                             std::to_string(header.length) + " bytes for " +
                             std::to_string(pixels.size()));
    }
    waited = readFully(socket_, pixels.data(), pixels.size(), deadline, request.cancelled);
  } else if (waited == Wait::Ready) {
    message.resize(std::min<std::uint64_t>(header.length, 4096));
    waited = readFully(socket_, message.data(), message.size(), deadline, request.cancelled);
  }
  switch (waited) {
    case Wait::Ready:
      break;
    case Wait::TimedOut:
      end();
      return Status::failure(page + " took longer than " + seconds(limits_.drawingBudget) +
                             ", the budget for drawing one page");
    case Wait::Cancelled:
      end();
      return Status::failure("the drawing of " + page + " was cancelled");
    case Wait::Broken: {
      // The process ended: past its processor time (the budget again) or
      // its memory, or Poppler failed.
      int status = 0;
      ::close(socket_);
      socket_ = -1;
      const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
      pid_ = -1;
      if (reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        return Status::failure(page + " took longer than " + seconds(limits_.drawingBudget) +
                               ", the budget for drawing one page");
      return Status::failure(page + " could not be drawn: its drawing process ended" +
                             (reaped && WIFSIGNALED(status)
                                  ? " by signal " + std::to_string(WTERMSIG(status)) +
                                        ", as it does past the limit of " +
                                        std::to_string(limits_.maxDrawingMemoryBytes) +
                                        " bytes of drawing memory"
                                  : std::string()));
    }
  }
  if (!bitmap) return Status::failure(message);
  return std::move(*bitmap);
}

}  // namespace platform::graphics_detail
