// Installing the test's filters, backends and driver programs into the
// private ServerBin.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "suitetest/private_cupsd.h"

namespace suitetest {
namespace fs = std::filesystem;
using platform::Status;

namespace {

// A program name becomes a file name in ServerBin (and, for a backend, a URI
// scheme): keep it to plain characters.
bool isSafeProgramName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.' || name.front() == '-') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.' || c == '+';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

Status PrivateCupsd::installProgram(const fs::path& program, const fs::path& target) {
  std::error_code error;
  // Replace whatever is there (a link to a system program of the same name).
  fs::remove(target, error);
  if (!fs::copy_file(program, target, fs::copy_options::overwrite_existing, error)) {
    return Status::failure("cannot copy " + program.string() + " to " + target.string() + ": " +
                           error.message());
  }
  // cupsd refuses programs that are not root-owned or that others can change.
  if (chown(target.c_str(), 0, 0) != 0 || chmod(target.c_str(), 0755) != 0) {
    return Status::failure("cannot set owner and mode of " + target.string() + ": " +
                           std::strerror(errno));
  }
  return {};
}

Status PrivateCupsd::installFilter(const fs::path& program, std::string_view name) {
  std::string fileName = name.empty() ? program.filename().string() : std::string(name);
  if (!isSafeProgramName(fileName))
    return Status::failure("unusable filter name \"" + fileName + "\"");
  return installProgram(program, filterDirectory() / fileName);
}

Status PrivateCupsd::linkFilter(const fs::path& installed, std::string_view name) {
  if (!isSafeProgramName(name))
    return Status::failure("unusable filter name \"" + std::string(name) + "\"");
  std::error_code error;
  if (!fs::is_regular_file(installed, error))
    return Status::failure("no filter at " + installed.string() +
                           " (is it built, and in the install component?)");
  const fs::path link = filterDirectory() / name;
  fs::remove(link, error);
  fs::create_symlink(installed, link, error);
  if (error) return Status::failure("cannot link " + link.string() + ": " + error.message());
  return {};
}

Status PrivateCupsd::installBackend(const fs::path& program, std::string_view scheme) {
  std::string fileName = scheme.empty() ? program.filename().string() : std::string(scheme);
  if (!isSafeProgramName(fileName))
    return Status::failure("unusable backend name \"" + fileName + "\"");
  return installProgram(program, backendDirectory() / fileName);
}

Status PrivateCupsd::installDriver(const fs::path& program, std::string_view name) {
  std::string fileName = name.empty() ? program.filename().string() : std::string(name);
  if (!isSafeProgramName(fileName))
    return Status::failure("unusable driver name \"" + fileName + "\"");
  return installProgram(program, driverDirectory() / fileName);
}

}  // namespace suitetest
