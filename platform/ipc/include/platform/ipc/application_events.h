// One running instance per application, and the events a second start
// hands to it.
//
// The first process of an application claims its bundle identifier: it
// holds an flock on "<bundleID>.lock" in the user's runtime folder
// (userRuntimeDir()) for as long as it lives (the kernel frees it when the
// process dies, however it dies) and serves "<bundleID>.events" there, a
// socket only its user may open (0600). Another start of the application
// finds the lock held (isRunning) and sends its event instead of opening a
// window of its own; while the owner is still starting (the lock held, the
// socket not yet served) the sender retries until its time-out.
//
// Events are Apple-event shaped: a class and an ID (four-character codes,
// 'aevt'/'oapp', 'GURL'/'GURL'), and parameters by keyword ('----' the
// direct object) whose values are descriptors: typed bytes, a record of
// keyword -> descriptor, or a list of descriptors. The owner's handler gets
// them on its main loop, one at a time, in the order they arrived: an event
// whose send() has returned is delivered before any event sent after it.
//
// Bad input closes the sender's connection and delivers nothing: a sender of
// another user (the socket's peer credentials), a message over
// kMaxApplicationEventBytes, a list or record (or the parameters) with more
// than kMaxDescriptorItems items, descriptors nested more than
// kMaxDescriptorDepth levels (a parameter's value is level 1).
//
// A stale socket left by a dead owner is replaced by the next claim; a file
// at the socket path that is not this user's socket is kept and the claim
// fails, naming it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/core/main_loop.h"
#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

class Service;

using FourCharCode = std::uint32_t;

// 'oapp' as a number: the first character in the highest byte.
constexpr FourCharCode fourCharCode(const char (&text)[5]) {
  return (FourCharCode(static_cast<unsigned char>(text[0])) << 24) |
         (FourCharCode(static_cast<unsigned char>(text[1])) << 16) |
         (FourCharCode(static_cast<unsigned char>(text[2])) << 8) |
         FourCharCode(static_cast<unsigned char>(text[3]));
}
// The four characters of a code ("oapp").
std::string fourCharCodeText(FourCharCode code);

inline constexpr FourCharCode kDirectObjectKeyword = fourCharCode("----");
inline constexpr FourCharCode kRecordDescriptorType = fourCharCode("reco");
inline constexpr FourCharCode kListDescriptorType = fourCharCode("list");

inline constexpr std::size_t kMaxApplicationEventBytes = 64 * 1024;
inline constexpr std::size_t kMaxDescriptorItems = 64;
inline constexpr int kMaxDescriptorDepth = 4;

// A typed value: bytes of its type ('utf8' text, a 'long', 'appa' property
// list data ...), or, for a record ('reco'), its fields, or, for a list
// ('list'), its items.
struct EventDescriptor {
  FourCharCode type = 0;
  Data bytes;
  std::map<FourCharCode, EventDescriptor> record;
  std::vector<EventDescriptor> list;

  static EventDescriptor text(std::string_view utf8);  // type 'utf8'
  static EventDescriptor int32(std::int32_t value);    // type 'long', native byte order
  static EventDescriptor ofRecord(std::map<FourCharCode, EventDescriptor> fields);
  static EventDescriptor ofList(std::vector<EventDescriptor> items);

  bool operator==(const EventDescriptor&) const = default;
};

struct AppEvent {
  FourCharCode eventClass = 0;
  FourCharCode eventID = 0;
  std::map<FourCharCode, EventDescriptor> params;

  bool operator==(const AppEvent&) const = default;
};

class ApplicationEvents {
 public:
  using Handler = std::function<void(const AppEvent&)>;

  struct Options {
    // Where events are delivered (run on its thread); none: MainLoop::main().
    MainLoop* loop = nullptr;
    // Told why a sender's connection was closed.
    std::function<void(const std::string& problem)> reportProblem;
  };

  // Claims bundleID for this process and serves its events to handler on
  // the loop. Answers null when another live process holds the claim; fails
  // for an unsafe runtime folder, a bundle identifier that cannot name a
  // file, or a foreign file at the socket path.
  static Result<std::unique_ptr<ApplicationEvents>> claim(const std::string& bundleID,
                                                          Handler handler, Options options);
  static Result<std::unique_ptr<ApplicationEvents>> claim(const std::string& bundleID,
                                                          Handler handler) {
    return claim(bundleID, std::move(handler), Options{});
  }

  // Hands event to the process holding bundleID's claim and returns once it
  // has been queued for delivery there. Retries while the owner starts;
  // fails when no process holds the claim, or at the time-out.
  static Status send(const std::string& bundleID, const AppEvent& event,
                     std::chrono::milliseconds timeout);

  // Whether some process holds bundleID's claim.
  static bool isRunning(const std::string& bundleID);

  // Stops serving (connections closed, the socket removed) and gives the
  // claim up. Call it on the loop's thread: events not yet delivered are
  // dropped.
  ~ApplicationEvents();
  ApplicationEvents(const ApplicationEvents&) = delete;
  ApplicationEvents& operator=(const ApplicationEvents&) = delete;

  const std::string& bundleID() const { return bundleID_; }

  struct Delivery;  // shared with the connections' threads

 private:
  ApplicationEvents(std::string bundleID, FileLock lock, std::shared_ptr<Delivery> delivery);

  std::string bundleID_;
  FileLock lock_;
  std::shared_ptr<Delivery> delivery_;
  std::unique_ptr<Service> service_;
};

// The wire form of an event (a property-list value) and back; decoding
// fails for the bad input listed above (size apart).
Value encodeAppEvent(const AppEvent& event);
Result<AppEvent> decodeAppEvent(const Value& value);

}  // namespace platform
