/*
 * Checks the accounting of a 100-byte ParseBudget: a request that does not fit at the moment waits
 * for a share to be given back, one larger than the whole budget is refused, and a wait ends
 * empty-handed once its stop condition holds. The waiting takes run on a second thread while the
 * test's own thread holds the share in their way.
 */
#include "platform/ipc/parse_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(ParseBudget, ShareThatDoesNotFitWaitsForOneToBeGivenBack) {
  ParseBudget budget(100);
  auto first = budget.take(60, {});
  ASSERT_TRUE(first);
  EXPECT_EQ(budget.inUse(), 60u);

  // 60 + 50 > 100: the second share can only be had once the first is back.
  std::atomic<bool> firstGivenBack{false};
  std::promise<void> asking;
  auto second = std::async(std::launch::async, [&] {
    asking.set_value();
    auto share = budget.take(50, {});
    return share.has_value() && firstGivenBack.load() && budget.inUse() <= 100;
  });
  asking.get_future().wait();  // the second share is being asked for (or was wrongly had)
  // Set before giveBack, because the second take may return as soon as the bytes are free and its
  // thread then reads this flag.
  firstGivenBack = true;
  first->giveBack();
  EXPECT_TRUE(second.get()) << "the second share came before the first was given back";
  EXPECT_EQ(budget.inUse(), 0u) << "every share given back when it went";
}

TEST(ParseBudget, MoreThanTheWholeBudgetOrAnAbandonedWaitGetsNothing) {
  ParseBudget budget(100);
  EXPECT_FALSE(budget.take(101, {})) << "can never fit: refused at once, not waited for";

  auto held = budget.take(100, {});
  ASSERT_TRUE(held);
  std::atomic<bool> closing{false};
  auto waiting = std::async(std::launch::async, [&] {
    return budget.take(1, [&] { return closing.load(); }).has_value();
  });
  // Set before interrupt, so that a waiter woken by it finds its condition true.
  closing = true;
  budget.interrupt();
  EXPECT_FALSE(waiting.get());
  EXPECT_EQ(budget.inUse(), 100u) << "the abandoned wait took nothing";
}

}  // namespace
}  // namespace platform
