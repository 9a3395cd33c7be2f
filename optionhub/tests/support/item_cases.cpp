#include "item_cases.h"

#include <cstring>

#include "shared/exports.h"

namespace optionhubtest {

namespace {
// What fills the caller's area before the call: a value no item answers.
constexpr std::int32_t kUntouched = 0x5a5a5a5a;
constexpr std::size_t kAreaValues = 64;

std::int32_t run(Job& job, const ItemCall& call, void* area) {
  return call.mac ? job.deviceModeMac(call.code, call.item, area)
                  : job.deviceMode(call.code, call.item, area);
}
}  // namespace

void DeviceModeTest::runItemCase(const ItemCase& row) {
  SCOPED_TRACE(row.what);
  Job job(row.queue);
  // The row starts and ends without a controller, as a new caller's
  // process does: its first call makes one from this job's objects, and
  // it goes before the job's objects do.
  optionhub::discardSharedControllerForTesting();
  struct FreshController {
    ~FreshController() { optionhub::discardSharedControllerForTesting(); }
  } fresh;
  runItemCalls(job, row);
}

void DeviceModeTest::runItemCalls(Job& job, const ItemCase& row) {
  for (const auto& [key, text] : row.before) job.set(key, text);
  for (const auto& call : row.earlier) {
    std::int32_t value = call.value;
    ASSERT_EQ(run(job, call, &value), QDM_RET_OK)
        << "earlier call " << call.code << " of item " << call.item;
  }
  if (row.call.code == QDM_FUNC_ENUMITEMNAMESARRAY) {
    PMStringArray names = nullptr;
    EXPECT_EQ(run(job, row.call, &names), row.status);
    if (row.deliveredNames) {
      std::vector<std::string> got;
      for (std::size_t i = 0; names != nullptr && i < PMStringArrayGetCount(names); ++i) {
        got.emplace_back(PMStringArrayGetStringAtIndex(names, i));
      }
      EXPECT_EQ(got, *row.deliveredNames);
    }
    if (names != nullptr) PMRelease(names);
  } else {
    std::vector<std::int32_t> area(kAreaValues, kUntouched);
    if (row.call.code == QDM_FUNC_SETITEM) area[0] = row.call.value;
    EXPECT_EQ(run(job, row.call, area.data()), row.status);
    if (row.delivered) {
      const std::size_t n = row.delivered->size();
      EXPECT_EQ(std::vector<std::int32_t>(area.begin(), area.begin() + n), *row.delivered);
      EXPECT_EQ(area[n], kUntouched) << "written past the " << n << " values";
    }
  }
  for (const auto& expected : row.ticketAfter) {
    EXPECT_EQ(job.setting(expected.key), expected.text) << expected.key;
  }
  if (row.paperAfter) {
    EXPECT_EQ(job.ppdPaperName(), *row.paperAfter);
  }
}

}  // namespace optionhubtest
