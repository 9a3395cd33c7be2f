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
// Rows (200 + i, 1200 + i, 1) appended to a default-values answer: more
// defaults than the tables would ever answer.
int extraDefaults = 0;
}  // namespace

extern "C" int16_t CommandComp2(QKDEVICE2* device, tagPCCR* command, tagRVAL* rval,
                                QkParm* parameters) {
  using Function = int16_t (*)(QKDEVICE2*, tagPCCR*, tagRVAL*, QkParm*);
  static auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "CommandComp2"));
  const int16_t status = real(device, command, rval, parameters);
  if (status == 0 && spoiledCount != 0) rval->wCount = spoiledCount;
  if (status == 0 && command->command == kCommandDefaultValues) {
    for (int i = 0; i < extraDefaults; ++i) {
      rval->lpQK[rval->wCount++] =
          tagQkQuery{static_cast<std::int16_t>(200 + i), static_cast<std::uint16_t>(1200 + i), 1};
    }
  }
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

// The defaults cache keeps the first 50 pairs of the answer. Model 352's
// tables answer 23: the defaults of its 13 list items (the gamma, 34, among
// them), one value for each of its 7 value items (with the defaults media 0,
// quality 5 and paper size 3: 7 and 8 are 600, 29 to 31 are 30, 5 and 10,
// 49 is 10, 77 is 0), then its 3 model defaults. With 40 more rows (items
// 200 to 239) the answer has 63: items up to 226 are kept, 227 on are not,
// and the value is left alone.
TEST_F(Model352, KeepsTheFirstFiftyDefaults) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  extraDefaults = 40;
  struct Case {
    std::int16_t item;
    int status;
    std::int16_t value;
  };
  const Case cases[] = {{accessors::kItemRotateData, accessors::kAccessorNoErr, 10},
                        {accessors::kItemPostcardContentsMedia, accessors::kAccessorNoErr, 50},
                        {200, accessors::kAccessorNoErr, 1200},
                        {226, accessors::kAccessorNoErr, 1226},
                        {227, accessors::kAccessorNoDefault, -7},
                        {239, accessors::kAccessorNoDefault, -7}};
  for (const Case& c : cases) {
    std::int16_t value = -7;
    EXPECT_EQ(accessor->GetDefaultValue(c.item, &value), c.status) << c.item;
    EXPECT_EQ(value, c.value) << c.item;
  }
  extraDefaults = 0;
}

}  // namespace
}  // namespace accessorstest
