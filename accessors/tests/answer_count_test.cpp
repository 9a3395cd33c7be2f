// An answer whose item count is outside what the query record holds is an
// error, never read. The command tables are replaced here by a wrapper (this
// program's own CommandComp2, found before the library's) that passes every
// query on and then, when asked to, spoils the count.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "accessors/accessor_status.h"
#include "model352_fixture.h"

namespace {
std::int16_t spoiledCount = 0;  // 0: leave answers alone
}

extern "C" int16_t CommandComp2(QKDEVICE2* device, tagPCCR* command, tagRVAL* rval,
                                QkParm* parameters) {
  using Function = int16_t (*)(QKDEVICE2*, tagPCCR*, tagRVAL*, QkParm*);
  static auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "CommandComp2"));
  const int16_t status = real(device, command, rval, parameters);
  if (status == 0 && spoiledCount != 0) rval->wCount = spoiledCount;
  return status;
}

namespace accessorstest {
namespace {

TEST_F(Model352, AnswerCountsOutsideTheRecordAreErrors) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  for (std::int16_t count : {std::int16_t{3362}, std::int16_t{-2}, std::int16_t{32767}}) {
    spoiledCount = count;
    accessors::ValueList list{};
    EXPECT_EQ(accessor->GetAvailableValues(accessors::kItemHalftone, list, nullptr),
              accessors::kAccessorFailed)
        << count;
    accessors::SettingsVector settings{};
    EXPECT_EQ(accessor->GetMenuLinkInfo(settings, -1, accessors::kItemMediaType, list),
              accessors::kAccessorFailed)
        << count;
  }
  spoiledCount = 0;
  accessors::ValueList list{};
  EXPECT_EQ(accessor->GetAvailableValues(accessors::kItemHalftone, list, nullptr),
            accessors::kAccessorNoErr);
  EXPECT_EQ(values(list), (std::vector<std::int16_t>{2560, 2595}));
}

}  // namespace
}  // namespace accessorstest
