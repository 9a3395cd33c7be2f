// The collective function code over a scripted engine: the record's checks,
// the gate, lookup and delivery for each pair, and failures raised inside a
// request. Also the print mode of the three-position quality control.
#include "shared/collective.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "engine/print_mode.h"
#include "shared/ext_paper_size.h"
#include "shared/item_base.h"

namespace {

using optionhub::StatusToken;
using optionhub::token;

struct NoModel {};
struct NoTicket {};
class Paper : public optionhub::ExtPaperSize {};

// An item that answers its get with a number, or raises what it is told to.
class ScriptedItem : public optionhub::ItemBase<NoModel, NoTicket, Paper> {
 public:
  enum class Raise { Nothing, Token, Other };
  ScriptedItem(std::int32_t value, Raise raise = Raise::Nothing) : value_(value), raise_(raise) {}
  optionhub::ItemAnswer<Paper> OnGetItem(StatusToken*) override {
    if (raise_ == Raise::Token) throw optionhub::RaisedStatusToken{"QDM_RET_NOTAVAILABLE"};
    if (raise_ == Raise::Other) throw std::runtime_error("broken");
    return platform::Value(value_);
  }
  std::int64_t OnGetSize(StatusToken*) override { return 4; }

 private:
  std::int32_t value_;
  Raise raise_;
};

class ScriptedEngine {
 public:
  std::map<std::uint64_t, std::shared_ptr<ScriptedItem>> items;  // in the table
  std::vector<std::uint64_t> gated;                              // refused by the gate
  std::vector<std::uint64_t> prepared;
  int refreshes = 0;

  bool hasMainTable() const { return !items.empty(); }
  bool isItemSupported(std::uint64_t id) {
    return std::find(gated.begin(), gated.end(), id) == gated.end();
  }
  std::shared_ptr<ScriptedItem> mainItem(std::uint64_t id) const {
    const auto found = items.find(id);
    return found != items.end() ? found->second : nullptr;
  }
  void prepareItem(ScriptedItem&) { prepared.push_back(0); }
  void updateZEPPrintSettings() { ++refreshes; }
  optionhub::DeliveredPaper<Paper>& deliveredPaper() { return paper; }
  optionhub::DeliveredPaper<Paper> paper;
};

using Request = optionhub::StartRequest<ScriptedItem>;

TEST(Collective, RunsEachPairThroughGateLookupAndDelivery) {
  ScriptedEngine engine;
  engine.items[4] = std::make_shared<ScriptedItem>(50);
  engine.items[7] = std::make_shared<ScriptedItem>(0, ScriptedItem::Raise::Token);
  engine.items[8] = std::make_shared<ScriptedItem>(0, ScriptedItem::Raise::Other);
  engine.items[124] = std::make_shared<ScriptedItem>(9);
  engine.gated = {124};
  std::int32_t values[6] = {-1, -1, -1, -1, -1, -1};
  std::int32_t results[6] = {-9, -9, -9, -9, -9, -9};
  QDMITEMPAIR pairs[6] = {
      {4, &values[0], &results[0]},    // delivered
      {2, &values[1], &results[1]},    // the gate passes it but the table lacks it
      {124, &values[2], &results[2]},  // refused by the gate
      {7, &values[3], &results[3]},    // raises a token
      {8, &values[4], &results[4]},    // raises something else
      {4, nullptr, &results[5]},       // no value area: not run
  };
  QDMITEMCOLLECTIVE record{QDM_FUNC_GETITEM, 6, pairs, nullptr};
  EXPECT_EQ(optionhub::runCollective<Request>(engine, &record), std::nullopt);
  EXPECT_EQ(std::vector<std::int32_t>(results, results + 6),
            (std::vector<std::int32_t>{0, 3, 2, 4, 3, 3}));
  EXPECT_EQ(values[0], 50);
  EXPECT_EQ(values[2], -1) << "a refused pair writes nothing";
  // The settings are refreshed before each pair that runs (4, 7, 8).
  EXPECT_EQ(engine.refreshes, 3);
}

TEST(Collective, RecordChecksComeBeforeAnythingRuns) {
  ScriptedEngine engine;
  engine.items[4] = std::make_shared<ScriptedItem>(50);
  std::int32_t value = -1, result = -9;
  QDMITEMPAIR pair{4, &value, &result};
  QDMITEMPAIR unreported[2] = {{4, &value, &result}, {4, &value, nullptr}};
  struct Case {
    const char* what;
    const QDMITEMCOLLECTIVE* record;
    StatusToken status;
  };
  const QDMITEMCOLLECTIVE set{QDM_FUNC_SETITEM, 1, &pair, nullptr};
  const QDMITEMCOLLECTIVE empty{QDM_FUNC_GETITEM, 0, nullptr, nullptr};
  const QDMITEMCOLLECTIVE missingPairs{QDM_FUNC_GETITEM, 2, nullptr, nullptr};
  const QDMITEMCOLLECTIVE missingResult{QDM_FUNC_GETITEM, 2, unreported, nullptr};
  const Case cases[] = {
      {"no record", nullptr, token(optionhub::kRetBadParameter)},
      {"sets are never collective", &set, token(optionhub::kRetNotSupported)},
      {"no pairs at all", &empty, std::nullopt},
      {"pairs missing for a count", &missingPairs, token(optionhub::kRetBadParameter)},
      {"a pair without a result", &missingResult, token(optionhub::kRetBadParameter)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(optionhub::runCollective<Request>(engine, c.record), c.status) << c.what;
    EXPECT_EQ(result, -9) << c.what << ": no pair result is written";
    EXPECT_EQ(value, -1) << c.what;
    EXPECT_EQ(engine.refreshes, 0) << c.what;
  }
  // Without a main table every code is "not supported".
  ScriptedEngine noTable;
  const QDMITEMCOLLECTIVE get{QDM_FUNC_GETITEM, 1, &pair, nullptr};
  EXPECT_EQ(optionhub::runCollective<Request>(noTable, &get), token(optionhub::kRetNotSupported));
}

TEST(Collective, RequestsAnswerOnlyReadCodes) {
  ScriptedEngine engine;
  auto item = std::make_shared<ScriptedItem>(50);
  std::int32_t value = -1;
  for (std::uint64_t code : {3, 5, 8, 11, 12}) {
    Request request;
    request.setFuncID(code);
    request.setItemID(4);
    request.setItemObj(item);
    EXPECT_EQ(request.extDDIFuncStart(&value, engine.paper), token(optionhub::kRetNotSupported))
        << code;
  }
  Request size;
  size.setFuncID(QDM_FUNC_GETSIZE);
  size.setItemObj(item);
  EXPECT_EQ(size.extDDIFuncStart(&value, engine.paper), std::nullopt);
  EXPECT_EQ(value, 4);
}

TEST(PrintMode, ThreePositionQualityMapsOfThePart) {
  struct Case {
    std::array<std::int64_t, 3> positions;
    std::int64_t quality;
    std::int32_t mode;
  };
  const Case cases[] = {
      // All three positions: the highest position whose quality is reached.
      {{5, 10, 15}, 12, 2},
      {{5, 10, 15}, 15, 3},
      {{5, 10, 15}, 4, 1},
      {{5, 10, 15}, 10, 2},
      // One position: that position whatever the quality.
      {{30, 10, 30}, 0, 2},
      {{30, 10, 30}, 20, 2},
      {{5, 30, 30}, 20, 1},
      // Two, the last being position 3: 3 from its quality on, else 1
      // without position 2 and 2 with it.
      {{5, 30, 15}, 10, 1},
      {{5, 30, 15}, 15, 3},
      {{30, 10, 15}, 12, 2},
      // Two, the last being position 2: 1 below its quality, else 2.
      {{5, 10, 30}, 7, 1},
      {{5, 10, 30}, 10, 2},
      // None: no print mode.
      {{30, 30, 30}, 10, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(optionhub2::printModeForQuality(c.positions, c.quality), c.mode)
        << c.positions[0] << "," << c.positions[1] << "," << c.positions[2] << " q" << c.quality;
  }
}

TEST(Units, PointsAndHundredthsOfAMillimetre) {
  // trunc(points x 2540) / 72 in integers: 72 points are 2540; 1 point is
  // 2540 / 72 = 35.27..., 35; 850.39 points are trunc(2159990.6) / 72 = 29999.
  struct Case {
    double points;
    std::int64_t hundredths;
  };
  for (const Case c : {Case{72, 2540}, Case{1, 35}, Case{850.39, 29999}, Case{0, 0}}) {
    EXPECT_EQ(ExtDDI2::ToMetric(c.points), c.hundredths) << c.points;
  }
  // Back in floating point: 100 x 72 / 2540 = 2.8346456692913384.
  EXPECT_DOUBLE_EQ(ExtDDI2::ToPoint(100), 7200.0 / 2540.0);
  EXPECT_DOUBLE_EQ(ExtDDI2::ToPoint(2540), 72.0);
}

}  // namespace
