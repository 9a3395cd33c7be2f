#include "concurrent_calls.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "device_mode_queues.h"

namespace optionhubtest {

namespace {

constexpr int kRounds = 25;

// One thread's rounds; failures are recorded (gtest's assertions are safe
// from several threads) and end the thread's rounds.
void callerRounds(Job& job, const std::string& server, std::latch& start, bool supported,
                  int ownMedium, int otherMedium) {
  // The scheduler is chosen per thread: this one talks to the caller's.
  cupsSetServer(server.c_str());
  start.arrive_and_wait();
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " of the thread setting " +
                 std::to_string(ownMedium));
    ASSERT_EQ(QKDeviceModeIsSupported(job.session, job.pageFormat, job.settings), supported);
    std::int32_t count = -1;
    ASSERT_EQ(job.deviceMode(QDM_FUNC_GETCOUNT, QDM_ITEM_MEDIATYPE, &count), QDM_RET_OK);
    ASSERT_GE(count, 2);
    std::vector<std::int32_t> media(static_cast<std::size_t>(count), -1);
    ASSERT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMS, QDM_ITEM_MEDIATYPE, media.data()), QDM_RET_OK);
    PMStringArray names = nullptr;
    ASSERT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMNAMESARRAY, QDM_ITEM_MEDIATYPE, &names), QDM_RET_OK);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(PMStringArrayGetCount(names), static_cast<std::size_t>(count));
    PMRelease(names);
    ASSERT_EQ(job.set(QDM_ITEM_MEDIATYPE, round % 2 == 0 ? ownMedium : otherMedium), QDM_RET_OK);
    std::int32_t medium = -1;
    ASSERT_EQ(job.get(QDM_ITEM_MEDIATYPE, &medium), QDM_RET_OK);
    EXPECT_TRUE(medium == ownMedium || medium == otherMedium) << medium;
  }
}

}  // namespace

void callFromTwoThreadsAtOnce(const std::string& queue, bool supported, int mediumA, int mediumB) {
  Job job(queue);
  const std::string server = cupsServer();
  std::latch start(2);
  std::thread first([&] { callerRounds(job, server, start, supported, mediumA, mediumB); });
  std::thread second([&] { callerRounds(job, server, start, supported, mediumB, mediumA); });
  first.join();
  second.join();
  // Both threads' changes went into the one job; the last set stands.
  std::int32_t medium = -1;
  EXPECT_EQ(job.get(QDM_ITEM_MEDIATYPE, &medium), QDM_RET_OK);
  EXPECT_TRUE(medium == mediumA || medium == mediumB) << medium;
}

}  // namespace optionhubtest
