/*
 * Pins down which observers a post reaches, in what order, and what removal promises while a post
 * is still under way. Callbacks append letters or bump counters, and since post delivers before it
 * returns, single-threaded tests read the result on the next line. Two of the threaded tests park
 * a callback on a mutex, a condition variable and two flags, so that a delivery is known to have
 * begun before the removal starts.
 */
#include "platform/core/notification_center.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, MatchesByNameAndSender) {
  NotificationCenter center;
  // Senders are told apart by address, not by content: both objects hold 0, so comparing values
  // would let "Status" from printerA reach observer 3 as well and give "1234" instead of "124".
  const int printerA = 0;
  const int printerB = 0;
  std::string calls;
  center.addObserver("Status", nullptr, [&](const Notification&) { calls += "1"; });
  center.addObserver("Status", &printerA, [&](const Notification&) { calls += "2"; });
  center.addObserver("", &printerB, [&](const Notification&) { calls += "3"; });
  center.addObserver("", nullptr, [&](const Notification&) { calls += "4"; });

  struct Case {
    const char* name;
    const void* sender;
    const char* called;
  };
  // The digits come in the order of registration. A null sender at registration hears posts from
  // any sender, but a post without a sender does not reach observers bound to one: "Status" with
  // nullptr gives "14". The last row shows that names are case-sensitive.
  const Case cases[] = {
      {"Status", nullptr, "14"}, {"Status", &printerA, "124"}, {"Status", &printerB, "134"},
      {"Other", &printerA, "4"}, {"Other", &printerB, "34"},   {"status", &printerA, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    center.post(c.name, c.sender);
    EXPECT_EQ(calls, c.called);
  }
}

TEST(NotificationCenter, DeliversNameSenderAndUserInfo) {
  NotificationCenter center;
  const int sender = 0;
  Notification seen;
  // Copies the whole notification, so its fields can be checked after the delivery has ended.
  center.addObserver("Ink", nullptr, [&](const Notification& n) { seen = n; });
  center.post("Ink", &sender, {{"level", 40}, {"colour", "cyan"}});
  EXPECT_EQ(seen.name, "Ink");
  EXPECT_EQ(seen.sender, &sender);
  EXPECT_EQ(seen.userInfo.get("level").intValue(), 40);
  EXPECT_EQ(seen.userInfo.get("colour").stringValue(), "cyan");
}

TEST(NotificationCenter, RemovalAndAdditionDuringDelivery) {
  NotificationCenter center;
  std::string calls;
  // Declared before the callback and captured by reference, because addObserver returns the token
  // only after the lambda is built; a capture by value would hold 0 for both.
  NotificationCenter::ObserverToken self = 0, later = 0;
  self = center.addObserver("N", nullptr, [&](const Notification&) {
    calls += "S";
    center.removeObserver(self);   // itself
    center.removeObserver(later);  // one not yet called this round
    center.addObserver("N", nullptr, [&](const Notification&) { calls += "A"; });
  });
  center.addObserver("N", nullptr, [&](const Notification&) { calls += "K"; });
  later = center.addObserver("N", nullptr, [&](const Notification&) { calls += "L"; });

  center.post("N");
  EXPECT_EQ(calls, "SK");  // L removed before its turn, A added too late
  calls.clear();
  // The first observer is gone, so no second "A" is added in this round, and the earlier addition
  // now runs after K. Removing a token twice is harmless and reports false.
  center.post("N");
  EXPECT_EQ(calls, "KA");
  EXPECT_FALSE(center.removeObserver(self));
}

TEST(NotificationCenter, RemovesByOwnerNameAndSender) {
  NotificationCenter center;
  const int owner = 0, otherOwner = 0, sender = 0;
  int calls = 0;
  auto count = [&](const Notification&) { ++calls; };
  center.addObserver("A", nullptr, count, &owner);
  center.addObserver("A", &sender, count, &owner);
  center.addObserver("B", nullptr, count, &owner);
  center.addObserver("A", nullptr, count, &otherOwner);

  // Four observers shrink to three, two and then one: first the one bound to the sender, then the
  // owner's other "A", later its "B".
  EXPECT_EQ(center.removeObservers(&owner, "A", &sender), 1u);
  EXPECT_EQ(center.removeObservers(&owner, "A", nullptr), 1u);
  EXPECT_EQ(center.removeObservers(nullptr), 0u);  // "no owner" is not an owner
  EXPECT_EQ(center.removeObservers(&owner), 1u);
  center.post("A", &sender);
  EXPECT_EQ(calls, 1);  // only the other owner's

  {
    // Takes over the token and removes that observer at the end of the block, so the count goes
    // from 2 back to 1.
    platform::ScopedObserver scoped(center, center.addObserver("A", nullptr, count));
    EXPECT_EQ(center.observerCount(), 2u);
  }
  EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenter, PostingFromManyThreadsWhileObserversComeAndGo) {
  NotificationCenter center;
  // Atomic because callbacks run on whichever thread posts, several at once.
  std::atomic<int> delivered = 0;
  center.addObserver("Tick", nullptr, [&](const Notification&) { ++delivered; });
  constexpr int kThreads = 4;
  constexpr int kPostsEach = 1000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kPostsEach; ++i) center.post("Tick");
    });
  }
  threads.emplace_back([&] {
    for (int i = 0; i < kPostsEach; ++i) {
      // The observer is added and removed within one statement, so the list keeps changing under
      // the posting threads. The lasting observer must still be called exactly 4 × 1000 times,
      // neither skipped nor called twice.
      center.removeObserver(center.addObserver("Tick", nullptr, [](const Notification&) {}));
    }
  });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(delivered.load(), kThreads * kPostsEach);
  EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenter, RemovalWaitsForADeliveryOnAnotherThread) {
  NotificationCenter center;
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false, release = false;
  std::atomic<bool> callbackFinished = false;
  const auto token = center.addObserver("Slow", nullptr, [&](const Notification&) {
    std::unique_lock lock(mutex);
    entered = true;
    changed.notify_all();
    // Waiting gives up the mutex, which lets the main thread see entered and later set release.
    changed.wait(lock, [&] { return release; });
    callbackFinished = true;
  });
  std::thread poster([&] { center.post("Slow"); });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return entered; });
  }
  bool finishedWhenRemoved = false;
  // The removal needs a thread of its own: it blocks until the callback returns, and the callback
  // returns only after the main thread sets release below.
  std::thread remover([&] {
    center.removeObserver(token);
    // An owner destroyed now must not be called back any more.
    finishedWhenRemoved = callbackFinished.load();
  });
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  remover.join();
  poster.join();
  EXPECT_TRUE(finishedWhenRemoved);
}

// A post on another thread still holds the removed observer in its round
// while it calls the next one; what the removed callback captured must not
// outlive the removal (its code may be unloaded right after).
TEST(NotificationCenter, RemovalDestroysTheCallbackWhileAnotherThreadsRoundGoesOn) {
  NotificationCenter center;
  std::mutex mutex;
  std::condition_variable changed;
  bool inSecond = false, release = false;
  auto captured = std::make_shared<int>(0);
  // Taken before the pointer is moved into the callback. After the move the test holds no owner
  // itself, so the weak pointer expires as soon as the callback is destroyed.
  std::weak_ptr<int> watch = captured;
  const auto first = center.addObserver(
      "Round", nullptr, [captured = std::move(captured)](const Notification&) { ++*captured; });
  center.addObserver("Round", nullptr, [&](const Notification&) {
    std::unique_lock lock(mutex);
    inSecond = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  });
  std::thread poster([&] { center.post("Round"); });
  {
    std::unique_lock lock(mutex);
    // Observers run in order of registration, so once the second is entered the first has already
    // returned in this round.
    changed.wait(lock, [&] { return inSecond; });
  }
  // The pointer from lock() is a temporary; keeping it in a variable would hold the int alive and
  // make the expiry check below fail.
  EXPECT_EQ(*watch.lock(), 1);
  // Runs while the second callback is still parked. If removal waited for the whole round instead
  // of just this observer's call, the test would hang, as release is set only afterwards.
  EXPECT_TRUE(center.removeObserver(first));
  EXPECT_TRUE(watch.expired());
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  poster.join();
}

}  // namespace
