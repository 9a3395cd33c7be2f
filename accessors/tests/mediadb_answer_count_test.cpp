// Answers spoiled on demand: a media-tables answer whose item count is
// outside the query record is an error, never read; a media-database read
// that fails is reported. The libraries' functions are replaced here by
// wrappers (this program's own MPILGetInfoExt and MDXGetPrintPurposeInfo, found
// before the libraries') that pass every call on and then, when asked to,
// spoil the answer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "accessors/accessor_status.h"
#include "accessors/pop_header_accessor_factory.h"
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

// How many made-up media the database's media list holds in place of its
// own (-1: its own).
long madeUpMedia = -1;

extern "C" BOOL8 MDXCreateAvailableMedia(MDXHandle handle, struct _tagMDXAvailableMedia* list,
                                         long unused1, long unused2) {
  using Function = BOOL8 (*)(MDXHandle, _tagMDXAvailableMedia*, long, long);
  static auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "MDXCreateAvailableMedia"));
  const BOOL8 read = real(handle, list, unused1, unused2);
  if (!read || madeUpMedia < 0) return read;
  std::free(list->media);
  list->media = static_cast<char(*)[kMDXKeywordSize]>(
      std::calloc(static_cast<std::size_t>(madeUpMedia), kMDXKeywordSize));
  for (long i = 0; i < madeUpMedia; ++i) {
    std::snprintf(list->media[i], kMDXKeywordSize,
                  "custom-media-type-kelvo-0e0e0e0e-0000-4001-8000-%012lx", i + 1);
  }
  list->count = static_cast<std::uint64_t>(madeUpMedia);
  return read;
}

namespace mediadbtest {
namespace {

// The media lists hold kTOLMListCapacity (255) media, and the header's list
// keeps one of its places for the printer-setting media of the models that
// have it (611; 586 has none). A database that lists more is refused, and
// nothing is written.
TEST_F(MediaDatabaseTest, MediaListsLongerThanTheirBuffersAreRefused) {
  struct HeaderCase {
    std::int16_t model;
    long media;
    int status;
  };
  for (const HeaderCase& c :
       {HeaderCase{611, 254, 0}, HeaderCase{611, 255, accessors::kAccessorCapacityExceeded},
        HeaderCase{586, 255, 0}, HeaderCase{586, 256, accessors::kAccessorCapacityExceeded}}) {
    FileList files(collection(kFolder611));
    auto header =
        POPHeaderAccessorFactory::POPHeaderAccessorInstance(files.data(), files.size(), c.model);
    ASSERT_TRUE(header);
    std::vector<accessors::ListName> names(accessors::kTOLMListCapacity + 1);
    std::vector<unsigned int> ids32(names.size(), 7);
    std::vector<std::int16_t> ids16(names.size(), -7);
    madeUpMedia = c.media;
    EXPECT_EQ(header->GetTOLMIDListWithModelID(names.data(), ids32.data(), ids16.data()), c.status)
        << c.model << " " << c.media;
    madeUpMedia = -1;
    // Either way the list is full: 254 media and the printer-setting one, or 255.
    EXPECT_EQ(ids16[0], c.status == 0 ? 255 : -7) << c.model << " " << c.media;
  }

  // The capability accessor's media list: 255 database media and the
  // printer-setting media (model 611's default media type, listed first).
  struct MediaCase {
    long media;
    int status;
    std::int16_t count;
  };
  for (const MediaCase& c :
       {MediaCase{255, 0, 256}, MediaCase{256, accessors::kAccessorCapacityExceeded, -7}}) {
    auto accessor = byFiles();
    ASSERT_TRUE(accessor);
    auto list = valueList();
    madeUpMedia = c.media;
    EXPECT_EQ(accessor->GetAvailableValues(accessors::kItemMediaType, list.data(), nullptr),
              c.status)
        << c.media;
    madeUpMedia = -1;
    EXPECT_EQ(list[0], c.count) << c.media;
    if (c.status == 0) {
      EXPECT_EQ(list[1], kPrinterSetting);
    }
  }
}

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
