// The table of process-local printers.
#include "platform/printing/local_printers.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct Table {
  std::mutex mutex;
  // Touched only with the mutex held. The transparent std::less<> lets find take a string_view
  // without building a string.
  std::map<std::string, std::filesystem::path, std::less<>> byID;
};

Table& table() {
  static Table instance;
  return instance;
}

}  // namespace

std::string registerLocalPrinter(const std::filesystem::path& ppdPath) {
  // Normalizing makes "a/../x.ppd" and "x.ppd" one entry; symbolic links are not resolved.
  const std::filesystem::path absolute = std::filesystem::absolute(ppdPath).lexically_normal();
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::string base = "#" + absolute.filename().string();
  // With /a/x.ppd registered as "#x.ppd", /b/x.ppd gets "#x.ppd 2", and registering /a/x.ppd again
  // returns "#x.ppd".
  for (int n = 1;; ++n) {
    const std::string id = n == 1 ? base : base + " " + std::to_string(n);
    auto found = t.byID.find(id);
    if (found == t.byID.end()) {
      t.byID.emplace(id, absolute);
      return id;
    }
    if (found->second == absolute) return id;
  }
}

std::optional<std::filesystem::path> localPrinterPPDPath(std::string_view printerID) {
  if (printerID.empty() || printerID.front() != '#') return std::nullopt;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto found = t.byID.find(printerID);
  if (found == t.byID.end()) return std::nullopt;
  // Returned as a copy, so it can be used after the lock is gone.
  return found->second;
}

}  // namespace platform
