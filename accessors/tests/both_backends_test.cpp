// What both back ends answer alike: the sample models 611 (media database)
// and 352 (command tables) run through one table of cases wherever the two
// back ends promise the same rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "accessors/common_accessor_factory.h"
#include "mediadb/new_accessor.h"
#include "mediadb_fixture.h"

namespace mediadbtest {
namespace {

bool has(const std::vector<std::int16_t>& list, std::int16_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// The two sample models, each through its own back end.
class BothBackEnds : public MediaDatabaseTest {
 protected:
  struct Model {
    const char* name;
    std::unique_ptr<CommonAccessor> accessor;
  };

  void SetUp() override {
    MediaDatabaseTest::SetUp();
    models_.push_back({"611 (media database)", byFiles()});
    const fs::path ppd352 = kSourceRoot / "testing/fixtures/ppd/kelvo-klv-l6200.ppd";
    commandTablesPPD_ = platform::ppd::open(ppd352.c_str());
    ASSERT_NE(commandTablesPPD_, nullptr);
    models_.push_back(
        {"352 (command tables)", CommonAccessorFactory::newInstance(352, commandTablesPPD_.get())});
  }
  void TearDown() override {
    models_.clear();  // before the PPD they read
    commandTablesPPD_.reset();
    MediaDatabaseTest::TearDown();
  }

  std::vector<Model> models_;

 private:
  platform::ppd::File commandTablesPPD_;
};

TEST_F(BothBackEnds, ApplyTheSameListRules) {
  struct Rule {
    const char* what;
    std::int16_t item;
    std::function<bool(const std::vector<std::int16_t>&)> holds;
  };
  const Rule rules[] = {
      {"paper sizes never end with the custom size", 10,
       [](const auto& l) { return l.empty() || l.back() != 256; }},
      {"51 goes when 55 is listed", 10, [](const auto& l) { return !(has(l, 51) && has(l, 55)); }},
      {"148 goes when 15 is listed", 10,
       [](const auto& l) { return !(has(l, 148) && has(l, 15)); }},
      {"halftones 3072 and 2816 are never offered", 17,
       [](const auto& l) { return !has(l, 3072) && !has(l, 2816); }},
      {"duplex printing never lists 1", 38, [](const auto& l) { return !has(l, 1); }},
      {"special modes never list 1 or 2", 46,
       [](const auto& l) { return !has(l, 1) && !has(l, 2); }},
      {"an item the model lacks is an empty list", 9999, [](const auto& l) { return l.empty(); }},
  };
  for (Model& model : models_) {
    ASSERT_TRUE(model.accessor) << model.name;
    for (const Rule& rule : rules) {
      auto list = valueList();
      EXPECT_EQ(model.accessor->GetAvailableValues(rule.item, list.data(), nullptr), 0)
          << model.name << ": " << rule.what;
      EXPECT_TRUE(rule.holds(values(list))) << model.name << ": " << rule.what;
    }
    // Both offer paper sizes and media, and the media list's count comes first.
    auto media = valueList();
    ASSERT_EQ(model.accessor->GetAvailableValues(1, media.data(), nullptr), 0) << model.name;
    EXPECT_GT(media[0], 0) << model.name;
    // A model's default of an item is among the item's values.
    for (const std::int16_t item : {std::int16_t{5}, std::int16_t{10}}) {
      auto all = valueList();
      ASSERT_EQ(model.accessor->GetAvailableValues(item, all.data(), nullptr), 0) << model.name;
      std::int16_t value = -1;
      ASSERT_EQ(model.accessor->GetDefaultValue(item, &value), 0) << model.name << ": " << item;
      EXPECT_TRUE(has(values(all), value)) << model.name << ": default " << value << " of " << item;
    }
  }
}

// Menu links under a model's own defaults, settled one level at a time as a
// print dialog does: what a link proposes is among the values it offers, and
// those are among the model's values of the item.
TEST_F(BothBackEnds, ProposeWhatTheirMenuLinksOffer) {
  struct Level {
    std::int16_t item;
    accessors::SettingSlot slot;
    bool amongTheModelsValues;  // the model lists every value of the item
  };
  const Level levels[] = {
      {21, accessors::kSlotGrayScale, false},    {35, accessors::kSlotMarginType, true},
      {92, accessors::kSlotPrintPurpose, false}, {3, accessors::kSlotPrintQuality, false},
      {5, accessors::kSlotMediaSupply, true},
  };
  for (Model& model : models_) {
    ASSERT_TRUE(model.accessor) << model.name;
    std::array<std::int16_t, accessors::kSettingSlotCount> storage{};
    accessors::SettingsVector settings{};
    ASSERT_EQ(model.accessor->GetDefaultValue(1, &storage[accessors::kSlotMediaType]), 0);
    settings[accessors::kSlotMediaType] = &storage[accessors::kSlotMediaType];
    int levelsWithValues = 0;
    for (const Level& level : levels) {
      auto list = valueList();
      list[0] = 0;
      std::int16_t value = -1;
      const int listed = model.accessor->GetMenuLinkInfo(settings, -1, level.item, list.data());
      const int proposed = model.accessor->GetMenuLinkInfoDefault(settings, -1, level.item, &value);
      EXPECT_EQ(listed, proposed) << model.name << ": " << level.item;
      if (listed != 0 || list[0] == 0) continue;  // an item the model does not have
      ++levelsWithValues;
      EXPECT_TRUE(has(values(list), value))
          << model.name << ": " << level.item << " proposes " << value;
      if (level.amongTheModelsValues) {
        auto all = valueList();
        ASSERT_EQ(model.accessor->GetAvailableValues(level.item, all.data(), nullptr), 0);
        for (const std::int16_t v : values(list))
          EXPECT_TRUE(has(values(all), v)) << model.name << ": " << level.item << " offers " << v;
      }
      storage[level.slot] = value;  // the next level sees this one settled
      settings[level.slot] = &storage[level.slot];
    }
    EXPECT_GE(levelsWithValues, 3) << model.name;
  }
}

}  // namespace
}  // namespace mediadbtest
