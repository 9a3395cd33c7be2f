/*
 * Lets one process claim an application's bundle ID and take events that other processes of the
 * same user send to it. The claim is a file lock kept by the ApplicationEvents object; events
 * arrive as calls on a Unix socket in the same folder, are decoded under limits on depth and item
 * count, and are posted to a main loop, where the handler runs. A sender encodes its event,
 * connects, and tries again while the lock is held but the socket cannot be reached yet.
 * Connection threads and the owner meet only in a shared Delivery, whose handler the owner clears
 * when it goes.
 */
#include "platform/ipc/application_events.h"

#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/core/paths.h"
#include "platform/ipc/connection.h"
#include "platform/ipc/service.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* kEventMethod = "event";

// Each field of the wire form, by name.
constexpr const char* kTypeKey = "type";
constexpr const char* kBytesKey = "bytes";
constexpr const char* kRecordKey = "record";
constexpr const char* kListKey = "list";
constexpr const char* kClassKey = "class";
constexpr const char* kIDKey = "id";
constexpr const char* kParamsKey = "params";

// Keyword -> descriptor pairs as an array of [keyword, descriptor] arrays.
Value encodeFields(const std::map<FourCharCode, EventDescriptor>& fields);

// Empty parts are left out, and decodeDescriptor reads a missing key back as an empty part, so
// both forms agree. The parts are written by what they hold, not by the descriptor's type. Neither
// depth nor item counts are checked here: an event past the limits still encodes and is refused by
// the receiver.
Value encodeDescriptor(const EventDescriptor& descriptor) {
  Dictionary wire{{kTypeKey, Value(descriptor.type)}};
  if (!descriptor.bytes.empty()) wire.set(kBytesKey, Value(descriptor.bytes));
  if (!descriptor.record.empty()) wire.set(kRecordKey, encodeFields(descriptor.record));
  if (!descriptor.list.empty()) {
    Array items;
    for (const EventDescriptor& item : descriptor.list) items.push_back(encodeDescriptor(item));
    wire.set(kListKey, Value(std::move(items)));
  }
  return Value(std::move(wire));
}

// The map's order makes the pairs ascend by keyword, and no keyword is written twice.
Value encodeFields(const std::map<FourCharCode, EventDescriptor>& fields) {
  Array pairs;
  for (const auto& [keyword, descriptor] : fields)
    pairs.push_back(Value(Array{Value(keyword), encodeDescriptor(descriptor)}));
  return Value(std::move(pairs));
}

// Takes integers from 0 to 0xFFFFFFFF, so the cast at the end loses nothing: 4294967295 passes,
// 4294967296 and -1 fail. The sign is tested before the number is read as unsigned.
Result<FourCharCode> decodeCode(const Value& value, const char* what) {
  const Integer* number = value.asInteger();
  if (number == nullptr || number->negative() || number->asUnsigned() > 0xFFFFFFFFu)
    return Result<FourCharCode>::failure(std::string("The event's ") + what +
                                         " is not a four-character code");
  return static_cast<FourCharCode>(number->asUnsigned());
}

Result<EventDescriptor> decodeDescriptor(const Value& value, int depth);

// A container's items, no more than the limit allows.
Result<const Array*> itemsOf(const Value& value, const char* what) {
  const Array* items = value.asArray();
  if (items == nullptr) return Result<const Array*>::failure(std::string(what) + " is not a list");
  // The limit holds for each container by itself and is tested before any of its items is decoded.
  if (items->size() > kMaxDescriptorItems) {
    return Result<const Array*>::failure(std::string(what) + " has " +
                                         std::to_string(items->size()) + " items, more than " +
                                         std::to_string(kMaxDescriptorItems));
  }
  return items;
}

// The depth is the level of the fields' own descriptors, already counted by the caller, so it is
// passed on unchanged. One bad pair fails the whole container.
Result<std::map<FourCharCode, EventDescriptor>> decodeFields(const Value& value, int depth,
                                                             const char* what) {
  using Fields = std::map<FourCharCode, EventDescriptor>;
  auto pairs = itemsOf(value, what);
  if (!pairs) return pairs.status();
  Fields fields;
  for (const Value& pair : **pairs) {
    const Array* parts = pair.asArray();
    if (parts == nullptr || parts->size() != 2)
      return Result<Fields>::failure(std::string(what) + " holds a field that is not a pair");
    auto keyword = decodeCode((*parts)[0], "keyword");
    if (!keyword) return keyword.status();
    auto descriptor = decodeDescriptor((*parts)[1], depth);
    if (!descriptor) return descriptor.status();
    // A keyword that comes twice keeps its last descriptor: [k, A] followed by [k, B] leaves B.
    fields.insert_or_assign(*keyword, std::move(descriptor).value());
  }
  return fields;
}

// Calls itself through records and lists, one level deeper each time, and tests the level before
// looking at the value, so a peer's message cannot drive the recursion past the limit. Keys other
// than the four read here are ignored.
Result<EventDescriptor> decodeDescriptor(const Value& value, int depth) {
  if (depth > kMaxDescriptorDepth) {
    return Result<EventDescriptor>::failure("The event's descriptors are nested deeper than " +
                                            std::to_string(kMaxDescriptorDepth) + " levels");
  }
  const Dictionary* wire = value.asDictionary();
  if (wire == nullptr) return Result<EventDescriptor>::failure("A descriptor is not a dictionary");
  EventDescriptor descriptor;
  auto type = decodeCode(value[kTypeKey], "descriptor type");
  if (!type) return type.status();
  descriptor.type = *type;
  if (const Value* bytes = wire->find(kBytesKey)) {
    if (bytes->asData() == nullptr)
      return Result<EventDescriptor>::failure("A descriptor's bytes are not data");
    descriptor.bytes = *bytes->asData();
  }
  if (const Value* record = wire->find(kRecordKey)) {
    auto fields = decodeFields(*record, depth + 1, "A record");
    if (!fields) return fields.status();
    descriptor.record = std::move(fields).value();
  }
  if (const Value* list = wire->find(kListKey)) {
    auto items = itemsOf(*list, "A list");
    if (!items) return items.status();
    for (const Value& item : **items) {
      auto decoded = decodeDescriptor(item, depth + 1);
      if (!decoded) return decoded.status();
      descriptor.list.push_back(std::move(decoded).value());
    }
  }
  return descriptor;
}

// The name may become a file name in the runtime folder, nothing else.
Status checkBundleID(const std::string& bundleID) {
  // The test for an empty ID comes first because front() on an empty string is undefined. A
  // leading dot covers "." and "..", a slash would lead into another folder, and a NUL byte would
  // cut the path short in a system call.
  if (bundleID.empty() || bundleID.front() == '.' || bundleID.find('/') != std::string::npos ||
      bundleID.find('\0') != std::string::npos) {
    return Status::failure("\"" + bundleID + "\" cannot name an application's files");
  }
  return {};
}

// The lock is named relative to the folder, which is opened first and handed to FileLock; the
// socket is kept as a full path, as connecting and listening take one.
struct Paths {
  fs::path folder;
  std::string lockName;
  fs::path socket;
};

// The ID is checked before any path is built from it. "com.example.editor" gives the lock
// "com.example.editor.lock" and the socket "com.example.editor.events", both in the user's runtime
// folder.
Result<Paths> pathsFor(const std::string& bundleID) {
  if (Status valid = checkBundleID(bundleID); !valid) return valid;
  auto folder = userRuntimeDir();
  if (!folder) return folder.status();
  return Paths{*folder, bundleID + ".lock", *folder / (bundleID + ".events")};
}

// Tries bundleID's claim; null when another process holds it.
Result<std::optional<FileLock>> tryClaim(const Paths& paths, std::chrono::milliseconds wait) {
  auto folder = OpenFolder::open(paths.folder);
  if (!folder) return folder.status();
  auto lock = FileLock::acquireWithin(*folder, paths.lockName, 0600, wait);
  if (lock) return std::optional<FileLock>(std::move(lock).value());
  // Anything else than a holder (a lock file that cannot be opened) is an error.
  if (lock.message().find("still locked by another holder") == std::string::npos)
    return lock.status();
  // An empty optional inside a success means the claim is taken, which callers must keep apart
  // from a failed Result.
  return std::optional<FileLock>();
}

}  // namespace

std::string fourCharCodeText(FourCharCode code) {
  std::string text(4, ' ');
  // The highest byte becomes the first character: 0x6C6F6E67 is shifted by 24, 16, 8 and 0 bits
  // and gives 'l', 'o', 'n', 'g'.
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
  return text;
}

EventDescriptor EventDescriptor::text(std::string_view utf8) {
  EventDescriptor descriptor;
  descriptor.type = fourCharCode("utf8");
  // No terminating NUL is stored; the length of bytes is the length of the text.
  descriptor.bytes.assign(utf8.begin(), utf8.end());
  return descriptor;
}

EventDescriptor EventDescriptor::int32(std::int32_t value) {
  EventDescriptor descriptor;
  descriptor.type = fourCharCode("long");
  descriptor.bytes.resize(sizeof value);
  // The four bytes keep the host's byte order, which a receiver on the same machine shares.
  std::memcpy(descriptor.bytes.data(), &value, sizeof value);
  return descriptor;
}

EventDescriptor EventDescriptor::ofRecord(std::map<FourCharCode, EventDescriptor> fields) {
  EventDescriptor descriptor;
  descriptor.type = kRecordDescriptorType;
  descriptor.record = std::move(fields);
  return descriptor;
}

EventDescriptor EventDescriptor::ofList(std::vector<EventDescriptor> items) {
  EventDescriptor descriptor;
  descriptor.type = kListDescriptorType;
  descriptor.list = std::move(items);
  return descriptor;
}

Value encodeAppEvent(const AppEvent& event) {
  return Value(Dictionary{{kClassKey, Value(event.eventClass)},
                          {kIDKey, Value(event.eventID)},
                          {kParamsKey, encodeFields(event.params)}});
}

// The class and the ID must both decode, while an event without a parameters key is accepted and
// has no parameters.
Result<AppEvent> decodeAppEvent(const Value& value) {
  const Dictionary* wire = value.asDictionary();
  if (wire == nullptr) return Result<AppEvent>::failure("The event is not a dictionary");
  AppEvent event;
  auto eventClass = decodeCode(value[kClassKey], "class");
  if (!eventClass) return eventClass.status();
  auto eventID = decodeCode(value[kIDKey], "ID");
  if (!eventID) return eventID.status();
  event.eventClass = *eventClass;
  event.eventID = *eventID;
  if (const Value* params = wire->find(kParamsKey)) {
    // Parameters sit at level 1, so the items of a list given as a parameter are at level 2, and a
    // record among those has its fields at level 3.
    auto fields = decodeFields(*params, 1, "The parameters");
    if (!fields) return fields.status();
    event.params = std::move(fields).value();
  }
  return event;
}

// What the connections' threads share with the owner: the loop and the
// handler, which the owner clears (on the loop's thread) when it goes, so
// that a delivery queued before then finds nothing to call.
struct ApplicationEvents::Delivery {
  MainLoop* loop = nullptr;
  Handler handler;
  std::function<void(const std::string&)> reportProblem;
};

ApplicationEvents::ApplicationEvents(std::string bundleID, FileLock lock,
                                     std::shared_ptr<Delivery> delivery)
    : bundleID_(std::move(bundleID)), lock_(std::move(lock)), delivery_(std::move(delivery)) {}

// Must run on the loop's thread: queued deliveries test the handler there without a lock. The file
// lock is a member and goes only after this body, so nobody else can claim the ID while the
// service is still stopping.
ApplicationEvents::~ApplicationEvents() {
  service_.reset();  // no connection thread is left to queue a delivery
  delivery_->handler = nullptr;
}

// Has three outcomes: an object that owns the claim, a null pointer in a success when another
// process holds it, or a failure. The lock is taken before the socket is opened, so for a moment
// the application counts as running but cannot be reached; send waits that moment out.
Result<std::unique_ptr<ApplicationEvents>> ApplicationEvents::claim(const std::string& bundleID,
                                                                    Handler handler,
                                                                    Options options) {
  using Claimed = Result<std::unique_ptr<ApplicationEvents>>;
  auto paths = pathsFor(bundleID);
  if (!paths) return paths.status();
  // A sender looking whether the application runs holds the lock for a
  // moment; a claim waits that long rather than take it for an owner.
  auto lock = tryClaim(*paths, std::chrono::milliseconds(200));
  if (!lock) return lock.status();
  if (!lock->has_value()) return std::unique_ptr<ApplicationEvents>();

  auto delivery = std::make_shared<Delivery>();
  delivery->loop = options.loop != nullptr ? options.loop : &MainLoop::main();
  delivery->handler = std::move(handler);
  delivery->reportProblem = options.reportProblem;

  const uid_t owner = ::geteuid();
  // Runs on a thread that the connection starts for the call, so it leaves the handler to the
  // loop. It captures the Delivery and not the ApplicationEvents object, which does not exist yet
  // when the socket opens.
  CallHandler serve = [delivery, owner](Connection& connection, const std::string& method,
                                        const Array& arguments) -> Result<Value> {
    const auto refuse = [&](const std::string& why) -> Result<Value> {
      if (delivery->reportProblem) {
        delivery->reportProblem("Closing a connection of uid " +
                                std::to_string(connection.peer().uid) + ": " + why);
      }
      // Closing from the call's own thread does not join that thread. The failure returned next
      // reaches no peer, since sendReply drops replies once the connection is closed.
      connection.close();
      return Result<Value>::failure(why);
    };
    // The socket's mode keeps other users out; should it ever be opened
    // wider, their events are still not taken.
    if (connection.peer().uid != owner) return refuse("events come only from the same user");
    if (method != kEventMethod || arguments.size() != 1) return refuse("not an event");
    auto event = decodeAppEvent(arguments[0]);
    if (!event) return refuse(event.message());
    // Queued before the answer goes back: whatever the sender sends next
    // is queued after it.
    delivery->loop->post([delivery, event = std::move(event).value()] {
      // Tested when the delivery runs, not when it is queued, because the owner may have gone in
      // between.
      if (delivery->handler) delivery->handler(event);
    });
    // A null value makes a reply without a result, which the sender sees as success. It says that
    // the event is queued, not that the handler has run.
    return Value();
  };

  ServiceOptions serviceOptions;
  serviceOptions.socketMode = 0600;
  // A larger message ends its connection while it is being read, before decodeAppEvent sees it.
  serviceOptions.connection.maxMessageBytes = kMaxApplicationEventBytes;
  serviceOptions.connection.reportProblem = options.reportProblem;
  // A sender says its one event and goes; one that does nothing holds no
  // connection for long.
  serviceOptions.connection.idleTimeout = std::chrono::seconds(10);
  // The lock is held: a socket of this user at the path is a dead owner's.
  auto service = Service::listen(paths->socket, std::move(serve), serviceOptions);
  // The lock is still a local here, so a failure to listen gives the claim up on return.
  if (!service) return service.status();

  std::unique_ptr<ApplicationEvents> claimed(
      new ApplicationEvents(bundleID, std::move(**lock), std::move(delivery)));
  claimed->service_ = std::move(service).value();
  return Claimed(std::move(claimed));
}

// Learns the answer by trying the lock without waiting; a lock it does get is dropped on return. A
// bad ID or a lock file that cannot be opened counts as not running.
bool ApplicationEvents::isRunning(const std::string& bundleID) {
  auto paths = pathsFor(bundleID);
  if (!paths) return false;
  auto lock = tryClaim(*paths, std::chrono::milliseconds(0));
  return lock.ok() && !lock->has_value();
}

// Blocks until the owner has answered, the application turns out not to run, or the time is up.
// The timeout spans all attempts together, not each one.
Status ApplicationEvents::send(const std::string& bundleID, const AppEvent& event,
                               std::chrono::milliseconds timeout) {
  auto paths = pathsFor(bundleID);
  if (!paths) return paths.status();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const Value message = encodeAppEvent(event);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    auto connection = Connection::connect(
        paths->socket, [](Connection&, const std::string&, const Array&) -> Result<Value> {
          return Result<Value>::failure("A sender of events answers no calls");
        });
    if (connection) {
      // At least 1 ms is allowed, since the time left may already be zero or negative when a late
      // connection succeeds.
      auto answer = (*connection)->call(kEventMethod, Array{message},
                                        std::max(left, std::chrono::milliseconds(1)));
      // The outcome is final even when the call failed: the event may already be queued, and
      // another attempt could deliver it twice.
      return answer.status();
    }
    if (!isRunning(bundleID))
      return Status::failure(bundleID + " is not running: " + connection.message());
    // The owner holds its claim but does not serve yet: it is starting.
    if (std::chrono::steady_clock::now() >= deadline) {
      return Status::failure(bundleID + " did not take its event within " +
                             std::to_string(timeout.count()) + " ms: " + connection.message());
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - std::chrono::steady_clock::now()));
    // Pauses grow from 1 ms through 2, 4, 8, 16 and 32 to 50 ms, and each sleep is cut to the time
    // left, so a quick start is noticed soon and a slow one costs few attempts.
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace platform
