/*
 * Keeps a folder in which each published printer is one small text file, and finds printers there
 * by serial number or address. publishBusEntry writes an entry as "key=value" lines to a file
 * named after the serial number; readBus turns such files back into entries through parseBusEntry.
 * Nothing is cached: both searches read the whole folder again on each call, so the files are the
 * only shared state.
 */
#include "simwire/bus.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"

namespace simwire {
namespace fs = std::filesystem;

namespace {

template <class Number>
bool parseNumber(std::string_view text, Number& out) {
  // from_chars stops at the first character that does not fit, so the end check refuses "12x".
  // Empty text and numbers too large for the type fail through the error code.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

fs::path busFolder() {
  // A variable that is set but empty counts as not set.
  if (const char* bus = std::getenv(kBusEnvironmentVariable); bus && *bus) return bus;
  return platform::runtimeDir() / "simbus";
}

// The serial number becomes a file name, so "/" and "." must stay out: "../x" would otherwise lead
// out of the folder.
bool isSafeSerial(std::string_view serial) {
  if (serial.empty() || serial.size() > 64) return false;
  for (char c : serial) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string formatBusEntry(const BusEntry& entry) {
  return "serial=" + entry.serial + "\nmodel=" + entry.model + "\naddress=" + entry.address +
         "\nraw=" + std::to_string(entry.raw) + "\nsvc=" + std::to_string(entry.svc) +
         "\npid=" + std::to_string(entry.pid) + "\n";
}

// Lines without "=" and unknown keys are skipped, and a repeated key overwrites the earlier value.
// Only the first "=" splits, so a value may contain more of them.
std::optional<BusEntry> parseBusEntry(std::string_view text) {
  BusEntry entry;
  bool haveRaw = false, haveSvc = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "serial")
      entry.serial = value;
    else if (key == "model")
      entry.model = value;
    else if (key == "address")
      entry.address = value;
    else if (key == "raw") {
      if (!(haveRaw = parseNumber(value, entry.raw))) return std::nullopt;
    } else if (key == "svc") {
      if (!(haveSvc = parseNumber(value, entry.svc))) return std::nullopt;
    } else if (key == "pid") {
      if (!parseNumber(value, entry.pid)) return std::nullopt;
    }
  }
  // The model and pid may be missing; the entry then keeps its defaults for them.
  if (entry.serial.empty() || entry.address.empty() || !haveRaw || !haveSvc) return std::nullopt;
  return entry;
}

platform::Status publishBusEntry(const fs::path& folder, const BusEntry& entry) {
  if (!isSafeSerial(entry.serial))
    return platform::Status::failure("unusable serial number for the bus: " + entry.serial);
  std::error_code error;
  fs::create_directories(folder, error);
  const std::string text = formatBusEntry(entry);
  return platform::writeFileAtomically(
      folder / (entry.serial + ".printer"),
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0644);
}

void removeBusEntry(const fs::path& folder, std::string_view serial) {
  if (!isSafeSerial(serial)) return;
  std::error_code error;
  fs::remove(folder / (std::string(serial) + ".printer"), error);
}

std::vector<BusEntry> readBus(const fs::path& folder) {
  std::vector<BusEntry> entries;
  std::error_code error;
  // With the error code given, a folder that cannot be opened yields no entries instead of an
  // exception.
  for (const auto& file : fs::directory_iterator(folder, error)) {
    if (file.path().extension() != ".printer") continue;
    std::ifstream in(file.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto entry = parseBusEntry(text)) entries.push_back(std::move(*entry));
  }
  return entries;
}

std::optional<BusEntry> findBySerial(const fs::path& folder, std::string_view serial) {
  for (auto& entry : readBus(folder))
    if (entry.serial == serial) return entry;
  return std::nullopt;
}

std::optional<BusEntry> findByAddress(const fs::path& folder, std::string_view address) {
  // If several entries share the address, the first in directory order wins, and that order is
  // unspecified.
  for (auto& entry : readBus(folder))
    if (entry.address == address) return entry;
  return std::nullopt;
}

}  // namespace simwire
