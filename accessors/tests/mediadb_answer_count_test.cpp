// A media-tables answer whose item count is outside the query record is an
// error, never read. The media tables are replaced here by a wrapper (this
// program's own MPILGetInfo, found before the library's) that passes every
// query on and then, when asked to, spoils the count.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "accessors/accessor_status.h"
#include "mediadb_fixture.h"

namespace {
std::int16_t spoiledCount = 0;  // 0: leave answers alone
}

extern "C" int16_t MPILGetInfo(int16_t queryType, tagRVAL* record, const char* fileName,
                               const char* directory) {
  using Function = int16_t (*)(int16_t, tagRVAL*, const char*, const char*);
  static auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "MPILGetInfo"));
  const int16_t status = real(queryType, record, fileName, directory);
  if (status == 0 && spoiledCount != 0) record->wCount = spoiledCount;
  return status;
}

namespace mediadbtest {
namespace {

TEST_F(MediaDatabaseTest, AnswerCountsOutsideTheRecordAreErrors) {
  auto accessor = byFiles();
  ASSERT_TRUE(accessor);
  for (std::int16_t count : {std::int16_t{3362}, std::int16_t{-2}, std::int16_t{32767}}) {
    spoiledCount = count;
    auto list = valueList();
    EXPECT_EQ(accessor->GetAvailableValues(accessors::kItemPaperSize, list.data(), nullptr),
              accessors::kAccessorFailed)
        << count;
    PMRect margin{};
    EXPECT_EQ(accessor->GetOverMargin(0, 3, 0, 0, 3, &margin), accessors::kAccessorFailed) << count;
    accessor->GetMenuLinkInfo({}, -1, 1, list.data());  // never reads past the record
  }
  spoiledCount = 0;
  auto accessorAfter = byFiles();
  auto list = valueList();
  ASSERT_EQ(accessorAfter->GetAvailableValues(accessors::kItemPaperSize, list.data(), nullptr), 0);
  EXPECT_EQ(values(list), (std::vector<std::int16_t>{3, 5, 7, 13, 15, 55}));
}

}  // namespace
}  // namespace mediadbtest
