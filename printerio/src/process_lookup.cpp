// Looking processes up by name in the kernel's process table (/proc), and
// waiting while one runs.
#include <dirent.h>
#include <fcntl.h>
#include <printerio/TQKPrinterIO.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace printerio {

namespace {

// The kernel keeps this many characters of a command name (TASK_COMM_LEN - 1).
constexpr std::size_t kCommandNameLength = 15;

// The command name of process pid, or an empty text when it has gone.
std::string CommandNameOf(const char* pid) {
  char path[300];
  std::snprintf(path, sizeof path, "/proc/%s/comm", pid);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char name[kCommandNameLength + 2] = {};
  const ssize_t got = ::read(fd, name, sizeof name - 1);
  ::close(fd);
  if (got <= 0) return {};
  std::string text(name, static_cast<std::size_t>(got));
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

ZEPIOStatus TQKPrinterIO::GetAllPIDsForProcessName(const char* name, pid_t* pids,
                                                   std::size_t capacity, std::size_t* found,
                                                   std::int32_t* error) {
  if (!name || !pids || capacity == 0 || !found) return -2;
  std::fill(pids, pids + capacity, 0);
  *found = 0;
  if (error) *error = 0;

  std::unique_ptr<DIR, int (*)(DIR*)> table(::opendir("/proc"), &::closedir);
  if (!table) {
    if (error) *error = errno;
    return -3;
  }
  const std::string wanted(name, strnlen(name, kCommandNameLength));
  while (const dirent* entry = ::readdir(table.get())) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;  // not a process folder
    if (CommandNameOf(entry->d_name) != wanted) continue;
    if (*found == capacity) return -5;
    pids[(*found)++] = static_cast<pid_t>(pid);
  }
  return *found > 0 ? 0 : -1;
}

ZEPIOStatus TQKPrinterIO::WaitForProcessForSpecifiedPeriod(const char* name, std::int64_t interval,
                                                           std::int32_t* count) {
  if (!count) return kZEPIOParamErr;
  if (*count < 1) {
    *count = 0;
    return -1;
  }
  std::int32_t polls = 0;
  bool stoppedEarly = false;
  while (polls < *count) {
    pid_t pid = 0;
    std::size_t found = 0;
    const ZEPIOStatus status = GetAllPIDsForProcessName(name, &pid, 1, &found, nullptr);
    if (status != 0 && status != -5) {
      stoppedEarly = true;
      break;
    }
    usleep(interval);
    ++polls;
  }
  *count = polls;
  return stoppedEarly ? 0 : -1;
}

}  // namespace printerio
