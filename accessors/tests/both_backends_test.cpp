// What both back ends answer alike: the sample models 611 (media database)
// and 352 (command tables) run through one table of cases wherever the two
// back ends promise the same rule.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(MediaDatabaseTest, BothBackEndsApplyTheSameListRules) {
  const fs::path ppd352 = kSourceRoot / "testing/fixtures/ppd/kelvo-klv-l6200.ppd";
  ppd_file_t* commandTablesPPD = platform::ppd::openFile(ppd352.c_str());
  ASSERT_NE(commandTablesPPD, nullptr);
  struct Model {
    const char* name;
    std::unique_ptr<CommonAccessor> accessor;
  };
  std::vector<Model> models;
  models.push_back({"611 (media database)", byFiles()});
  models.push_back(
      {"352 (command tables)", CommonAccessorFactory::newInstance(352, commandTablesPPD)});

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
  for (Model& model : models) {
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
  }
  models.clear();
  platform::ppd::close(commandTablesPPD);
}

}  // namespace
}  // namespace mediadbtest
