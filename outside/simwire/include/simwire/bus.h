// The bus folder through which the stand-ins find a simulated printer.
//
// Each running printer keeps one file "<serial>.printer" in the folder, with
// one "key=value" per line (serial, model, address, raw, svc, pid). The file
// is written atomically once the printer listens and removed when it ends.
// The folder is $KELVO_SIM_BUS, or "simbus" in the path table's runtime
// folder; a private scheduler hands the variable to its filters and backends.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace simwire {

inline constexpr const char* kBusEnvironmentVariable = "KELVO_SIM_BUS";

struct BusEntry {
  std::string serial;
  std::string model;    // model ID, decimal
  std::string address;  // loopback address the ports listen on
  int raw = 0;          // raw print port
  int svc = 0;          // service port (LINK, NMMP, CTL)
  pid_t pid = 0;
  bool operator==(const BusEntry&) const = default;
};

std::filesystem::path busFolder();

std::string formatBusEntry(const BusEntry& entry);
// Nothing when a required key (serial, address, raw, svc) is missing or a
// number does not parse.
std::optional<BusEntry> parseBusEntry(std::string_view text);

// The serial must be a plain file name ([A-Za-z0-9_-], 1–64 characters).
platform::Status publishBusEntry(const std::filesystem::path& folder, const BusEntry& entry);
void removeBusEntry(const std::filesystem::path& folder, std::string_view serial);

std::vector<BusEntry> readBus(const std::filesystem::path& folder);
std::optional<BusEntry> findBySerial(const std::filesystem::path& folder, std::string_view serial);
std::optional<BusEntry> findByAddress(const std::filesystem::path& folder,
                                      std::string_view address);

bool isSafeSerial(std::string_view serial);

}  // namespace simwire
