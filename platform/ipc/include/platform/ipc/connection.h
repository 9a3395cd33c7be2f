// A two-way remote-call connection over one Unix-domain stream socket.
//
// Either end may call the other: a call names a method and carries an array
// of arguments; the answer is a value or a failure message. Calls in both
// directions share the socket, so a service can call back the client that
// called it (an agent registers itself and is later asked to show things
// over the same connection).
//
// Threads: one reader thread per connection; each incoming call runs on a
// thread of its own (at most maxConcurrentCalls at once; more are refused),
// so a slow handler never holds up the replies of the connection's other
// calls. Every outgoing call waits at most its time-out, for sending as well
// as for the answer, and fails at once when the connection ends. A message
// that cannot be sent in time ends the connection (part of it may be on the
// wire), so an end that stops reading cannot hold anyone up for long.
//
// Replies go out one at a time, in the order their calls finished: a call's
// thread hands its reply to the thread already sending, if there is one,
// and ends. While replies wait to be sent, the connection reads no further
// message, so a peer that stops reading its replies holds one thread for
// sending and none for new calls, and its unread calls stay in the socket.
//
// A thread that cannot be started (a task limit) or memory that cannot be
// allocated ends only its connection (or fails only its call, when the
// handler runs out), reported through ConnectionOptions::reportProblem;
// no std::bad_alloc leaves the connection's threads.
//
// Peers that may not be trusted: a message builds no more than its size
// allows (message_stream.h); connections may share a bound on the memory of
// received messages (parse_budget.h), which a call's share keeps until its
// reply has been sent, while the call's thread holds the arguments or the
// reply; and with an idle time-out, a connection that does nothing, or
// sends a message too slowly, is closed. Root's messages take their share
// at once (ParseBudget::takeAtOnce): other peers' calls cannot keep root
// waiting (a message that would build more than the whole budget is
// refused to root as well).
//
// Wire form (messages of message_stream.h):
//   call:  {"call": id, "method": name, "arguments": [ ... ]}
//   reply: {"reply": id, "result": value}   (no "result" for a null answer)
//          {"reply": id, "error": message}
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/result.h"
#include "platform/core/value.h"
#include "platform/ipc/message_stream.h"
#include "platform/ipc/parse_budget.h"
#include "platform/ipc/unix_socket.h"

namespace platform {

class Connection;

// Answers one incoming call. A failure goes back to the caller as its error.
using CallHandler = std::function<Result<Value>(Connection& connection, const std::string& method,
                                                const Array& arguments)>;

struct ConnectionOptions {
  std::size_t maxMessageBytes = kDefaultMaxMessageBytes;
  std::size_t maxConcurrentCalls = 16;
  // How long sending the answer to an incoming call may take.
  std::chrono::milliseconds replyTimeout{30000};
  // Told why a connection had to be closed by this side (may be empty).
  std::function<void(const std::string& problem)> reportProblem;
  // The bytes being parsed at once, shared with other connections; none:
  // each parse is bounded by its own message only.
  std::shared_ptr<ParseBudget> parseBudget;
  // 0: none. Otherwise a connection that has not been kept open (keepOpen)
  // is closed when it has sent nothing for this long while no call was in
  // progress in either direction (noticed within twice this long), and any
  // connection is closed when one of its messages takes longer than this to
  // arrive once it has begun.
  std::chrono::milliseconds idleTimeout{0};
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // Takes over a connected socket and starts serving it. Fails (closing the
  // socket) when its reader thread cannot be started.
  static Result<std::shared_ptr<Connection>> start(UniqueFd socket, CallHandler handler,
                                                   ConnectionOptions options = {});
  // Connects to a service's socket.
  static Result<std::shared_ptr<Connection>> connect(const std::filesystem::path& socketPath,
                                                     CallHandler handler,
                                                     ConnectionOptions options = {});

  // Made only through start() and connect().
  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  Connection(PrivateTag, UniqueFd socket, CallHandler handler, ConnectionOptions options,
             PeerCredentials peer);

  // Closes the connection and waits for its threads (the owner that lets go
  // last may be one of the connection's own handler threads).
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Calls method on the other end and waits for the answer.
  Result<Value> call(std::string_view method, Array arguments, std::chrono::milliseconds timeout);

  // The other end's process, user and group.
  const PeerCredentials& peer() const { return peer_; }

  bool isOpen() const;
  // Whether the other end has ended the stream, asked of the socket itself:
  // true at once after the peer closed, even while this end's reader has
  // not yet been scheduled to notice (and so isOpen() still answers true).
  bool peerHasEnded() const;
  // Spares the connection from the idle time-out while kept: its owner holds
  // on to it to call the other end later (a registered agent).
  void keepOpen(bool kept);
  // Waits until the connection has ended; false on time-out.
  bool waitUntilClosed(std::chrono::milliseconds timeout) const;

  // Ends the connection: pending calls fail, the reader stops. Called from
  // outside the connection's own threads it also waits for them; from a
  // handler it only starts the shutdown.
  void close();
  // Waits until the calls the other end made have been answered (each
  // reply sent, or its sending failed), at most until deadline; false when
  // the deadline came first. A service stopping lets these go out, since
  // their handlers may already have acted on them.
  bool waitForCallsUnderWay(std::chrono::steady_clock::time_point deadline) const;

 private:
  struct Worker {
    std::thread thread;
    bool done = false;
  };

  void readLoop();
  // Waits for the next message to begin; false when the connection is to
  // end instead (closed by either end, or idle past the idle time-out).
  bool waitForMessage();
  // Whether the peer has closed its socket (it reads no more either).
  bool peerHasClosed() const;
  // With lock_ held: nothing in progress and nobody keeps the connection.
  bool idleLocked() const;
  // A received message, with the share of the parse budget that its value
  // keeps (its bytes and what it builds; only what it builds once the bytes
  // are gone).
  struct Received {
    Value message;
    std::optional<ParseBudget::Share> share;
    std::size_t builtBytes = 0;
  };
  // Reads and parses one message; nothing (after a report) when the
  // connection is to end.
  std::optional<Received> receiveMessage(const std::shared_ptr<ParseBudget>& budget);
  // Takes a received message apart: a reply goes to its waiting call, a
  // call to a worker. False when the connection is to end; sets gone when
  // it is gone already (the reader held the last reference).
  bool handleMessage(Received received, bool& gone);
  // Waits until no reply waits to be sent; false when the connection ended.
  bool waitUntilRepliesSent();
  // Starts a call's worker (or refuses the call). False when the connection
  // is gone by its end: the reader held the last reference.
  bool dispatch(std::int64_t id, std::string method, Array arguments,
                std::optional<ParseBudget::Share> share);
  // The body of a call's worker: the handler's answer, then the reply.
  void serveCall(std::int64_t id, std::string method, Array arguments,
                 std::optional<ParseBudget::Share> share);
  // Queues a reply and, when no other thread is sending replies, sends the
  // queue until it is empty. The share goes when its reply has been sent.
  void sendReply(Value reply, std::optional<ParseBudget::Share> share);
  // Drops a reference the reader held; false when that was the last one, or
  // another thread's release made it so meanwhile.
  static bool letGo(std::shared_ptr<Connection> self);
  void reapFinishedWorkers();  // with lock_ held
  Status send(const Value& message, std::chrono::steady_clock::time_point deadline);
  // Marks the connection closed and wakes its reader; joins nothing.
  void beginClose();
  // Never throws: a report that cannot be allocated is dropped.
  void report(const std::string& problem) const noexcept;
  // Reports "Closing a connection of uid <uid>: <why>" (without the uid
  // when namingPeer is false); never throws.
  void reportClosing(std::string_view why, bool namingPeer = true) const noexcept;
  std::chrono::steady_clock::time_point replyDeadline() const;
  void joinThreads();

  UniqueFd socket_;
  CallHandler handler_;
  ConnectionOptions options_;
  PeerCredentials peer_;

  std::timed_mutex writeLock_;  // one message at a time; waited for until the sender's deadline
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  bool open_ = true;
  bool keptOpen_ = false;
  // When the connection last received a message or finished a call.
  std::chrono::steady_clock::time_point lastActivity_ = std::chrono::steady_clock::now();
  std::int64_t nextCallId_ = 1;
  std::map<std::int64_t, std::optional<Result<Value>>> pending_;
  std::list<Worker> workers_;
  struct OutgoingReply {
    Value message;
    std::optional<ParseBudget::Share> share;
    std::chrono::steady_clock::time_point deadline;
  };
  std::deque<OutgoingReply> outbox_;
  bool sendingReplies_ = false;  // a thread is sending outbox_
  std::thread reader_;
};

}  // namespace platform
