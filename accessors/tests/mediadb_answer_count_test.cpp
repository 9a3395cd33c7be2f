// Answers spoiled on demand: a media-tables answer whose item count is
// outside the query record is an error, never read; a media-database read
// that fails is reported. The libraries' functions are replaced here by
// wrappers (this program's own MPILGetInfoExt and MDXGetPrintPurposeInfo, found
// before the libraries') that pass every call on and then, when asked to,
// spoil the answer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>

#include "accessors/accessor_status.h"
#include "mediadb_fixture.h"
#include "mediadex/mediadex.h"

namespace {
std::int16_t spoiledCount = 0;  // 0: leave answers alone
// Which print-purpose reads fail, judged on what the database answered.
std::function<bool(const _tagMDXPrintPurpose&)> failPurposeRead;
}  // namespace

extern "C" int16_t MPILGetInfoExt(int16_t queryType, tagRVAL* record, FILE* file) {
  using Function = int16_t (*)(int16_t, tagRVAL*, FILE*);
  static auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "MPILGetInfoExt"));
  const int16_t status = real(queryType, record, file);
  if (status == 0 && spoiledCount != 0) record->wCount = spoiledCount;
  return status;
}

extern "C" BOOL8 MDXGetPrintPurposeInfo(MDXHandle handle, MDXSelection purpose,
                                        struct _tagMDXPrintPurpose* info) {
  using Function = BOOL8 (*)(MDXHandle, MDXSelection, _tagMDXPrintPurpose*);
  static auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "MDXGetPrintPurposeInfo"));
  const BOOL8 read = real(handle, purpose, info);
  return read && failPurposeRead && failPurposeRead(*info) ? 0 : read;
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

// A failed cartridge read is noted for its media and the walk goes on; the
// call fails only when the last media examined had a failed read. Of model
// 611's media only plain paper lists cartridges (database 0 and 1, both
// cartridge 2 for the accessor).
TEST_F(MediaDatabaseTest, MediaByCartridgeWhenACartridgeReadFails) {
  auto accessor = byFiles();
  ASSERT_TRUE(accessor);
  auto list = valueList();
  ASSERT_EQ(accessor->GetAvailableMediaByCartridge(2, list.data()), 0);  // builds the tree
  ASSERT_EQ(values(list), (std::vector<std::int16_t>{kPlain}));
  auto media = valueList();
  ASSERT_EQ(accessor->GetAvailableValues(1, media.data(), nullptr), 0);
  ASSERT_NE(media[media[0]], kPlain) << "plain paper must not be the last media";

  struct Case {
    const char* what;
    std::function<bool(const _tagMDXPrintPurpose&)> fails;
    int status;
    std::vector<std::int16_t> list;
  };
  const Case cases[] = {
      {"every read fails", [](const _tagMDXPrintPurpose&) { return true; }, -3002, {}},
      {"reads of media without cartridges fail, the last media's too",
       [](const _tagMDXPrintPurpose& p) { return p.cartridges.count == 0; },
       -3002,
       {kPlain}},
      {"only plain paper's reads fail: not the last media",
       [](const _tagMDXPrintPurpose& p) { return p.cartridges.count != 0; },
       0,
       {}},
      {"no read fails", nullptr, 0, {kPlain}},
  };
  for (const Case& c : cases) {
    failPurposeRead = c.fails;
    list = valueList();
    EXPECT_EQ(accessor->GetAvailableMediaByCartridge(2, list.data()), c.status) << c.what;
    EXPECT_EQ(values(list), c.list) << c.what;
  }
  failPurposeRead = nullptr;
}

}  // namespace
}  // namespace mediadbtest
