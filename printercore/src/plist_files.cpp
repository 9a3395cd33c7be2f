// Property-list files: read with a short retry, written atomically.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/core/bundle.h"
#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "printercore/status.h"
#include "printercore/utils.h"

namespace {
constexpr int kReadAttempts = 2;
constexpr auto kRetryDelay = std::chrono::milliseconds(1);
}  // namespace

std::optional<platform::Value> QKUtilsCreatePlistWithURL(const std::filesystem::path& file) {
  if (file.empty()) return std::nullopt;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    // Another process may be replacing the file; a second look usually
    // finds the new one complete.
    if (attempt > 0) std::this_thread::sleep_for(kRetryDelay);
    auto value = platform::readPropertyListFile(file);
    if (value) return std::move(value).value();
  }
  return std::nullopt;
}

int QKUtilsCreatePlistFile(const platform::Value* plist, std::optional<std::string_view> path) {
  if (plist == nullptr || !path) return kVQErrMissingArgument;
  if (path->empty() || path->find('\0') != std::string_view::npos) return kVQErrNoFileURL;
  const std::filesystem::path file(*path);
  // Files in the suite's shared state are group-writable for the shared
  // group's members; everything else is private to its owner's writes.
  const mode_t mode = platform::isWithinFolder(file, platform::stateDir()) ? 0664 : 0644;
  const platform::Status written =
      platform::writePropertyListFile(file, *plist, platform::PlistFormat::Xml, mode);
  return written ? kPCNoErr : kVQErrNotWritten;
}

std::optional<platform::Value> QKUtilsCreatePlistFromFileInResourceDirectory(
    std::string_view bundleIdentifier, std::string_view resourceName) {
  auto bundle = platform::Bundle::withIdentifier(bundleIdentifier);
  if (!bundle) return std::nullopt;
  const auto resource = (*bundle)->resourcePath(resourceName, "");
  if (!resource) return std::nullopt;
  return QKUtilsCreatePlistWithURL(*resource);
}

std::optional<std::string> QKUtilsGetResourceDirectoryPathWithIdentifier(
    std::string_view bundleIdentifier) {
  auto bundle = platform::Bundle::withIdentifier(bundleIdentifier);
  if (!bundle) return std::nullopt;
  return (*bundle)->resourcesPath().string();
}
