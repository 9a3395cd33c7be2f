#include "platform/ipc/connection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>

namespace platform {

Result<std::shared_ptr<Connection>> Connection::start(UniqueFd socket, CallHandler handler,
                                                      ConnectionOptions options) {
  PeerCredentials peer;
  if (auto credentials = peerCredentials(socket.get())) peer = *credentials;
  auto connection = std::make_shared<Connection>(PrivateTag{}, std::move(socket),
                                                 std::move(handler), options, peer);
  try {
    connection->reader_ = std::thread([raw = connection.get()] { raw->readLoop(); });
  } catch (const std::system_error& e) {
    connection->beginClose();  // the socket closes with the object
    return Result<std::shared_ptr<Connection>>::failure(
        std::string("Cannot start a thread for a new connection: ") + e.what());
  }
  return connection;
}

Result<std::shared_ptr<Connection>> Connection::connect(const std::filesystem::path& socketPath,
                                                        CallHandler handler,
                                                        ConnectionOptions options) {
  auto socket = connectToUnixSocket(socketPath);
  if (!socket) return socket.status();
  return start(std::move(socket).value(), std::move(handler), std::move(options));
}

Connection::Connection(PrivateTag, UniqueFd socket, CallHandler handler, ConnectionOptions options,
                       PeerCredentials peer)
    : socket_(std::move(socket)),
      handler_(std::move(handler)),
      options_(std::move(options)),
      peer_(peer) {}

Connection::~Connection() {
  close();
  joinThreads();
}

bool Connection::isOpen() const {
  std::lock_guard lock(lock_);
  return open_;
}

bool Connection::peerHasEnded() const {
  pollfd ended{socket_.get(), POLLRDHUP, 0};
  if (::poll(&ended, 1, 0) <= 0) return false;
  return (ended.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool Connection::peerHasClosed() const {
  // POLLHUP: both directions are shut, unlike a peer that only ended what
  // it sends (POLLRDHUP) and still reads.
  pollfd closed{socket_.get(), 0, 0};
  if (::poll(&closed, 1, 0) <= 0) return false;
  return (closed.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void Connection::keepOpen(bool kept) {
  std::lock_guard lock(lock_);
  keptOpen_ = kept;
  lastActivity_ = std::chrono::steady_clock::now();  // an idle period starts now, not earlier
}

bool Connection::waitUntilClosed(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, timeout, [this] { return !open_; });
}

bool Connection::waitForCallsUnderWay(std::chrono::steady_clock::time_point deadline) const {
  std::unique_lock lock(lock_);
  return changed_.wait_until(lock, deadline, [this] {
    if (!open_) return true;  // nothing more can be sent
    if (sendingReplies_ || !outbox_.empty()) return false;
    return std::all_of(workers_.begin(), workers_.end(),
                       [](const Worker& worker) { return worker.done; });
  });
}

void Connection::beginClose() {
  {
    std::lock_guard lock(lock_);
    open_ = false;
  }
  changed_.notify_all();
  // Wakes the reader out of its blocking read (or its wait for a share of
  // the parse budget) and a writer out of its send; the descriptor itself
  // stays valid until the object goes.
  ::shutdown(socket_.get(), SHUT_RDWR);
  if (options_.parseBudget) options_.parseBudget->interrupt();
}

void Connection::report(const std::string& problem) const noexcept {
  try {
    if (options_.reportProblem) options_.reportProblem(problem);
  } catch (const std::bad_alloc&) {
    // The report is lost; what it reports has happened all the same.
  }
}

void Connection::reportClosing(std::string_view why, bool namingPeer) const noexcept {
  try {
    std::string text = "Closing a connection";
    if (namingPeer) text += " of uid " + std::to_string(peer_.uid);
    text += ": ";
    text += why;
    report(text);
  } catch (const std::bad_alloc&) {
    // As report: lost.
  }
}

void Connection::close() {
  beginClose();
  const auto self = std::this_thread::get_id();
  bool onOwnThread = reader_.get_id() == self;
  {
    std::lock_guard lock(lock_);
    for (const Worker& worker : workers_)
      onOwnThread = onOwnThread || worker.thread.get_id() == self;
  }
  if (!onOwnThread) joinThreads();
}

void Connection::joinThreads() {
  const auto self = std::this_thread::get_id();
  auto finish = [self](std::thread& thread) {
    if (!thread.joinable()) return;
    if (thread.get_id() == self) {
      thread.detach();  // the last owner let go on this very thread; it ends by itself
    } else {
      thread.join();
    }
  };
  finish(reader_);
  std::list<Worker> workers;
  {
    std::lock_guard lock(lock_);
    workers.swap(workers_);
  }
  for (Worker& worker : workers) finish(worker.thread);
}

Status Connection::send(const Value& message, std::chrono::steady_clock::time_point deadline) {
  Status sent;
  try {
    std::unique_lock lock(writeLock_, deadline);
    sent = lock.owns_lock()
               ? writeMessage(socket_.get(), message, deadline)
               : Status::failure("Cannot send a message: another one is still being sent");
  } catch (const std::bad_alloc&) {
    sent = Status::failure("Cannot send a message: out of memory");
  }
  if (!sent) beginClose();  // a message may be cut short: the stream is unusable
  return sent;
}

Result<Value> Connection::call(std::string_view method, Array arguments,
                               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::int64_t id = 0;
  {
    std::lock_guard lock(lock_);
    if (!open_) return Result<Value>::failure("The connection is closed");
    id = nextCallId_++;
    pending_.emplace(id, std::nullopt);
  }
  Dictionary message{
      {"call", id}, {"method", std::string(method)}, {"arguments", std::move(arguments)}};
  if (Status sent = send(Value(std::move(message)), deadline); !sent) {
    std::lock_guard lock(lock_);
    pending_.erase(id);
    return sent;
  }
  std::unique_lock lock(lock_);
  const bool answered =
      changed_.wait_until(lock, deadline, [&] { return pending_[id].has_value() || !open_; });
  std::optional<Result<Value>> answer = std::move(pending_[id]);
  pending_.erase(id);
  lastActivity_ = std::chrono::steady_clock::now();
  if (answer) return std::move(*answer);
  return Result<Value>::failure(answered ? "The connection was closed during the call"
                                         : "The call " + std::string(method) + " timed out");
}

bool Connection::idleLocked() const {
  if (keptOpen_ || !pending_.empty()) return false;
  for (const Worker& worker : workers_) {
    if (!worker.done) return false;
  }
  return true;
}

bool Connection::waitForMessage() {
  const auto idleTimeout = options_.idleTimeout;
  for (;;) {
    int waitMs = -1;  // without an idle time-out: until the next message
    if (idleTimeout.count() > 0) {
      // A busy or kept connection is looked at again after the same time:
      // whatever keeps it busy may have ended meanwhile.
      std::lock_guard lock(lock_);
      const auto idleSince = idleLocked() ? lastActivity_ : std::chrono::steady_clock::now();
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          idleSince + idleTimeout - std::chrono::steady_clock::now());
      waitMs = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
    }
    pollfd readable{socket_.get(), POLLIN, 0};
    const int ready = ::poll(&readable, 1, waitMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (ready > 0) {
      char first = 0;
      const ssize_t peeked = ::recv(socket_.get(), &first, 1, MSG_PEEK | MSG_DONTWAIT);
      if (peeked > 0) return true;
      if (peeked < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      return false;  // the end of the stream, or an error the read would meet as well
    }
    bool idle = false;
    {
      std::lock_guard lock(lock_);
      idle =
          open_ && idleLocked() && std::chrono::steady_clock::now() >= lastActivity_ + idleTimeout;
    }
    if (idle) {
      report("Closing a connection of uid " + std::to_string(peer_.uid) + ": idle for " +
             std::to_string(idleTimeout.count()) + " ms");
      return false;
    }
  }
}

std::optional<Connection::Received> Connection::receiveMessage(
    const std::shared_ptr<ParseBudget>& budget) {
  const auto deadline = options_.idleTimeout.count() > 0
                            ? std::chrono::steady_clock::now() + options_.idleTimeout
                            : std::chrono::steady_clock::time_point::max();
  const auto problem = [this](const std::string& what) {
    // A close from this side is no problem of the peer's.
    if (isOpen()) report("Closing a connection of uid " + std::to_string(peer_.uid) + ": " + what);
    return std::nullopt;
  };
  try {
    auto bytes = readMessageBytes(socket_.get(), options_.maxMessageBytes, deadline);
    if (!bytes) return problem(bytes.message());
    Received received;
    if (budget) {
      // What the parse will build is known before it is built; the share
      // covers it and the bytes it is built from.
      auto built = messageBuiltBytes(*bytes);
      if (!built) return problem(built.message());
      received.builtBytes = static_cast<std::size_t>(*built);
      const std::size_t needed = bytes->size() + received.builtBytes;
      if (peer_.uid == 0 && needed <= budget->capacity()) {
        received.share = budget->takeAtOnce(needed);
      } else {
        // Given up as well when the peer has closed its end: nobody is
        // left to read the reply, and the call's turn goes to others.
        received.share = budget->take(needed, [this] { return !isOpen() || peerHasClosed(); });
      }
      if (!received.share) {
        return problem("a message of " + std::to_string(bytes->size()) + " bytes that builds " +
                       std::to_string(received.builtBytes) +
                       " does not fit in the memory for messages being read");
      }
    }
    auto message = parseMessage(*bytes);
    if (!message) return problem(message.message());
    received.message = std::move(message).value();
    std::lock_guard lock(lock_);
    lastActivity_ = std::chrono::steady_clock::now();
    return received;
  } catch (const std::bad_alloc&) {
    // Ends this connection only; the memory the parse held is free again.
    if (isOpen()) reportClosing("out of memory while reading a message");
    return std::nullopt;
  }
}

bool Connection::waitUntilRepliesSent() {
  std::unique_lock lock(lock_);
  changed_.wait(lock, [this] { return !open_ || (outbox_.empty() && !sendingReplies_); });
  return open_;
}

void Connection::readLoop() {
  // Held here as well: a share of the budget may outlive the connection
  // when the reader's own release of it was the last (see dispatch).
  const std::shared_ptr<ParseBudget> budget = options_.parseBudget;
  for (;;) {
    // A connection whose replies back up takes no new calls.
    if (!waitUntilRepliesSent()) break;
    bool messageBegins = false;
    try {
      messageBegins = waitForMessage();
    } catch (const std::bad_alloc&) {
      reportClosing("out of memory");  // only its reports allocate
    }
    if (!messageBegins) break;
    std::optional<Received> received = receiveMessage(budget);
    if (!received) break;
    bool gone = false;
    if (!handleMessage(std::move(*received), gone)) {
      if (gone) return;  // nothing of the connection may be touched
      break;
    }
  }
  {
    std::lock_guard lock(lock_);
    open_ = false;
  }
  changed_.notify_all();
  ::shutdown(socket_.get(), SHUT_RDWR);
}

bool Connection::handleMessage(Received received, bool& gone) {
  std::string method;
  Array arguments;
  std::int64_t id = 0;
  try {
    Dictionary* fields = received.message.asDictionary();
    if (fields == nullptr) {
      report("Closing a connection of uid " + std::to_string(peer_.uid) +
             ": a message that is not a dictionary");
      return false;
    }
    if (Value* reply = fields->find("reply"); reply != nullptr && reply->isInteger()) {
      std::lock_guard lock(lock_);
      auto waiting = pending_.find(reply->intValue());
      if (waiting != pending_.end()) {
        if (const Value* error = fields->find("error")) {
          waiting->second = Result<Value>::failure(error->stringValue());
        } else {
          Value* result = fields->find("result");
          waiting->second = Result<Value>(result ? std::move(*result) : Value());
        }
        changed_.notify_all();
      }
      return true;
    }
    const Value* callId = fields->find("call");
    const Value* methodName = fields->find("method");
    if (callId == nullptr || !callId->isInteger() || methodName == nullptr ||
        !methodName->isString()) {
      report("Closing a connection of uid " + std::to_string(peer_.uid) +
             ": a message that is neither a call nor a reply");
      return false;
    }
    id = callId->intValue();
    method = *methodName->asString();
    if (Value* given = fields->find("arguments"); given != nullptr && given->asArray() != nullptr)
      arguments = std::move(*given->asArray());  // moved, not copied: the share counts it once
  } catch (const std::bad_alloc&) {
    reportClosing("out of memory while reading a message");
    return false;
  }
  received.message = Value();
  // The message's bytes are gone: the call keeps the share of what it built.
  if (received.share) received.share->keepOnly(received.builtBytes);
  if (dispatch(id, std::move(method), std::move(arguments), std::move(received.share)))
    return true;
  gone = true;
  return false;
}

void Connection::reapFinishedWorkers() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

bool Connection::letGo(std::shared_ptr<Connection> self) {
  if (!self) return true;  // already going: its destructor joins the reader
  const std::weak_ptr<Connection> watch = self;
  self.reset();
  return !watch.expired();
}

bool Connection::dispatch(std::int64_t id, std::string method, Array arguments,
                          std::optional<ParseBudget::Share> share) {
  // The reader's hold keeps the connection alive while it starts the call.
  // Every other owner may let go meanwhile (a worker that has answered, the
  // caller that got the answer), so its release may be the last: letGo says
  // so, and the reader then returns without touching anything.
  std::shared_ptr<Connection> self = weak_from_this().lock();
  std::unique_lock lock(lock_);
  reapFinishedWorkers();
  if (!self || !handler_ || workers_.size() >= options_.maxConcurrentCalls) {
    lock.unlock();
    arguments = Array();
    try {
      sendReply(Value(Dictionary{
                    {"reply", id}, {"error", handler_ ? "Too many calls at once" : "No such method"}}),
                std::move(share));
    } catch (const std::bad_alloc&) {
      beginClose();  // the caller would wait for an answer that never comes
    }
    return letGo(std::move(self));
  }
  char failure[200] = "";
  try {
    Worker& worker = workers_.emplace_back();
    try {
      worker.thread = std::thread([this, self, id, method = std::move(method),
                                   arguments = std::move(arguments), share = std::move(share),
                                   &worker]() mutable {
        serveCall(id, std::move(method), std::move(arguments), std::move(share));
        {
          std::lock_guard done(lock_);
          worker.done = true;
          lastActivity_ = std::chrono::steady_clock::now();
        }
        changed_.notify_all();  // a stopping service waits for the calls under way
        self.reset();  // may be the last owner: the destructor then detaches this thread
      });
    } catch (...) {
      workers_.pop_back();
      throw;
    }
  } catch (const std::system_error& e) {
    std::snprintf(failure, sizeof failure, "cannot start a thread for a call: %s", e.what());
  } catch (const std::bad_alloc&) {
    std::snprintf(failure, sizeof failure, "cannot start a thread for a call: out of memory");
  }
  lock.unlock();
  if (failure[0] != '\0') {
    // The caller would wait for an answer that never comes: end the connection.
    reportClosing(failure, false);
    beginClose();
  }
  return letGo(std::move(self));
}

void Connection::serveCall(std::int64_t id, std::string method, Array arguments,
                           std::optional<ParseBudget::Share> share) {
  try {
    std::optional<Result<Value>> result;
    try {
      result = handler_(*this, method, arguments);
    } catch (const std::bad_alloc&) {
      // The call fails; the connection and the process go on.
    }
    // The arguments go now; their share stays for the reply, which is
    // made of them at most as large.
    arguments = Array();
    method = std::string();
    Dictionary reply{{"reply", id}};
    if (!result) {
      reply.set("error", "Out of memory");
    } else if (!*result) {
      reply.set("error", result->message());
    } else if (!(*result)->isNull()) {
      reply.set("result", std::move(*result).value());
    }
    result.reset();
    sendReply(Value(std::move(reply)), std::move(share));
  } catch (const std::bad_alloc&) {
    // No reply can be made: the caller would wait for it in vain.
    reportClosing("out of memory for a reply");
    beginClose();
  }
}

void Connection::sendReply(Value reply, std::optional<ParseBudget::Share> share) {
  std::unique_lock lock(lock_);
  if (!open_) return;
  outbox_.push_back({std::move(reply), std::move(share), replyDeadline()});
  if (sendingReplies_) return;  // the thread sending them sends this one too
  sendingReplies_ = true;
  while (!outbox_.empty()) {
    OutgoingReply next = std::move(outbox_.front());
    outbox_.pop_front();
    lock.unlock();
    const bool sent = static_cast<bool>(send(next.message, next.deadline));
    next = OutgoingReply{};  // its memory and share go before the next one is sent
    lock.lock();
    if (!sent) break;  // the connection is closed: the rest are of no use
  }
  std::deque<OutgoingReply> unsent;
  unsent.swap(outbox_);
  sendingReplies_ = false;
  lock.unlock();
  changed_.notify_all();
}

std::chrono::steady_clock::time_point Connection::replyDeadline() const {
  return std::chrono::steady_clock::now() + options_.replyTimeout;
}

}  // namespace platform
