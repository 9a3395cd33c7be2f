// The I/O-module stand-in's connection to a simulated printer: it finds the
// printer of a device URI on the simulator's bus, opens a LINK on its service
// port, hands out the status packets that come back as whole units, and
// answers the attribute requests through the printer's control channel.
//
// One source serves both bundles: `network` selects the network module's
// link kind ("net"), connection type and attributes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "simwire/bus.h"
#include "simwire/line_socket.h"
#include "simwire/vstc.h"

namespace iomodules {

// The texts and codes the library relies on.
inline constexpr const char* kNotRespondingText = "The printer is not responding.";
// Open refused: the printer is held by another client.
inline constexpr std::int32_t kHeldByAnotherClient = static_cast<std::int32_t>(0xE00002C5u);
inline constexpr std::int32_t kNotSupported = -9787;
inline constexpr std::int32_t kParamErr = -50;
// The network module's answers to its version and write-size keys.
inline constexpr long kNetworkVersion = 256;
inline constexpr long kNetworkMaxWriteSize = 65536;

// The device URI of a printer address: a Data holding a property list whose
// dictionary has "Printer URI", or a String printer ID looked up in the local
// print server's printers (ignoring case). Nothing when neither gives one.
std::optional<std::string> deviceURIOfAddress(const platform::Value& address);

// Where a device URI points on the bus: the serial number of a usb URI's
// "serial=" query, or the host of any other.
struct BusTarget {
  std::string serial;
  std::string host;
};
std::optional<BusTarget> busTargetOfURI(std::string_view deviceURI);

// Cuts the byte stream of a link into whole status packets and hands out as
// many whole ones as fit.
class UnitQueue {
 public:
  // Bounds what a printer that nobody reads can make us hold.
  static constexpr std::size_t kMaxHeldBytes = 1 << 20;

  void feed(std::string_view bytes);
  // Whole packets, oldest first, up to capacity bytes. A packet larger than
  // the capacity can never be delivered whole: it is dropped.
  std::string take(std::size_t capacity);
  bool empty() const { return units_.empty(); }

 private:
  simwire::VstcStreamReader reader_;
  std::deque<std::string> units_;
  std::size_t heldBytes_ = 0;
};

// Decodes a "names" record of the printer (388 bytes: computer, user and
// document names in UTF-16BE at 4, 68 and 132, 64 bytes each) into the
// dictionary of the document-info attribute.
platform::Value documentInfoOfRecord(std::string_view record);

class ModuleLink {
 public:
  explicit ModuleLink(bool network) : network_(network) {}

  std::int32_t initialize(const platform::Value& address);
  std::int32_t open();
  std::int32_t read(char* buffer, std::uint32_t* length);
  std::int32_t write(const char* buffer, std::uint32_t* length);
  std::int32_t close(std::uint8_t closeMode);
  std::optional<std::string> statusText() const;
  std::int32_t getAttribute(std::string_view key, platform::Value* value);
  std::int32_t setAttribute(std::string_view key, const platform::Value* value);

 private:
  std::int32_t openOnce(bool& retry);
  // One control line and its reply ("OK ..."), or nothing.
  std::optional<std::string> control(const std::string& line);
  std::optional<std::string> controlHex(const std::string& line);

  const bool network_;
  std::optional<BusTarget> target_;
  std::mutex linkMutex_;  // the link socket and the units
  simwire::LineSocket link_;
  std::atomic<int> linkId_{0};
  UnitQueue units_;
  std::mutex controlMutex_;
  simwire::LineSocket control_;
  std::atomic<bool> notResponding_{false};
  std::atomic<bool> resetOnAbort_{false};
  // The quit flag ends a pending open; the next open starts without it.
  std::mutex quitMutex_;
  std::condition_variable quitChanged_;
  bool quit_ = false;
};

}  // namespace iomodules
