// The dispatch of single and collective calls: value delivery per function
// code through the exported functions (items scripted by a test item table
// where the library's own items do not answer so), the custom paper of item
// 119 whose strings outlive the call, bad input, and failures raised inside
// an item (in-process on an engine of the test's own).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "device_mode_queues.h"
#include "engine/engine.h"
#include "scripted_items.h"
#include "suitetest/scoped_environment.h"

namespace {

using optionhubtest::Job;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;
using optionhubtest::ScriptedItem;
using platform::Array;
using platform::Value;

class Dispatch : public optionhubtest::DeviceModeTest {
 protected:
  void SetUp() override {
    DeviceModeTest::SetUp();
    if (HasFatalFailure()) return;
    addQueue("roll", kRollModel);
  }
  void TearDown() override { optionhub2::setItemTableMakersForTesting({}); }

  static std::shared_ptr<ScriptedItem> answering(Value value) {
    auto item = std::make_shared<ScriptedItem>();
    item->get = [value](optionhub::StatusToken*) { return value; };
    return item;
  }
};

TEST_F(Dispatch, GetDeliversEachKindOfAnswer) {
  runInChild([] {
    const std::string path = "/usr/share/kelvo/Glossy Roll.icc";
    optionhubtest::useScriptedItems({
        {4, answering(Value(-7))},                                      // a number
        {105, answering(Value(1.0126237))},                             // item 105: a double
        {35, answering(Value(Array{Value(0), Value(12)}))},             // a list
        {84, answering(Value(path))},                                   // item 84: a file URL
        {45, answering(Value("Glossy"))},                               // item 45's string: 2
        {46, answering(Value("ignored"))},                              // other strings: nothing
        {47, answering(Value(platform::Dictionary{{"a", Value(1)}}))},  // other kinds: 3
        {48, std::make_shared<ScriptedItem>()},                         // no answer: 2
    });
    Job job("roll");
    std::int32_t number = 0;
    EXPECT_EQ(job.get(4, &number), QDM_RET_OK);
    EXPECT_EQ(number, -7);
    double factor = 0;
    EXPECT_EQ(job.deviceMode(QDM_FUNC_GETITEM, 105, &factor), QDM_RET_OK);
    EXPECT_EQ(factor, 1.0126237);
    std::int32_t pair[2] = {-1, -1};
    EXPECT_EQ(job.deviceMode(QDM_FUNC_GETITEM, 35, pair), QDM_RET_OK);
    EXPECT_EQ(pair[0], 0);
    EXPECT_EQ(pair[1], 12);
    PMFileURL url = nullptr;
    EXPECT_EQ(job.deviceMode(QDM_FUNC_GETITEM, 84, &url), QDM_RET_OK);
    ASSERT_NE(url, nullptr);
    EXPECT_STREQ(PMFileURLGetString(url), "file:///usr/share/kelvo/Glossy%20Roll.icc");
    EXPECT_EQ(PMFileURLGetPath(url), path);
    PMRelease(url);  // the caller's: the sanitizers see a leak otherwise
    EXPECT_EQ(job.deviceMode(QDM_FUNC_GETITEM, 45, &number), QDM_RET_NOTSUPPORTED);
    number = 99;
    EXPECT_EQ(job.get(46, &number), QDM_RET_OK);
    EXPECT_EQ(number, 99) << "nothing written";
    EXPECT_EQ(job.get(47, &number), QDM_RET_BADPARAMETER);
    EXPECT_EQ(job.get(48, &number), QDM_RET_NOTSUPPORTED);
  });
}

// What fills the tail past the announced room, and how long it is.
constexpr unsigned char kMark = 0xA5;
constexpr std::size_t kTail = 64;

// A caller sizes its area from codes 0 and 1 (an item that answers them
// with a status announces no room), then enumerates values (code 4) and
// names (code 7, 128 bytes a name). Every main item of a job on each
// queue, in each state, writes no more: into an area of exactly that size
// on the heap (which the sanitizer build watches), then into one with a
// marked tail that must stay untouched.
TEST_F(Dispatch, EnumerationsStayInsideTheRoomSizeAndCountAnnounce) {
  // Spot colours (items 139 and 140) show on model 611 with print purpose
  // 4, which its glossy roll (50) allows, and hide otherwise.
  suitetest::PPDVariant purpose;
  purpose.append = suitetest::pickOneOption("KLVQPrintPurpose", {0, 4}, 0);
  addQueue("roll-purpose", kRollModel, purpose);
  addQueue("cut", kCutSheetModel);
  struct State {
    const char* queue;
    std::vector<std::pair<std::uint32_t, std::int32_t>> sets;  // item, value
  };
  const State states[] = {
      {"roll", {}},
      {"roll-purpose", {}},                   // spot colours hidden
      {"roll-purpose", {{4, 50}, {138, 4}}},  // spot colours shown
      {"cut", {}},
  };
  for (const auto& state : states) {
    runInChild([&state] {
      Job job(state.queue);
      for (const auto& [item, value] : state.sets) ASSERT_EQ(job.set(item, value), QDM_RET_OK);
      for (std::uint32_t item = 1; item <= 140; ++item) {
        std::int32_t size = 0, count = 0;
        const bool announced = job.deviceMode(QDM_FUNC_GETSIZE, item, &size) == QDM_RET_OK &&
                               job.deviceMode(QDM_FUNC_GETCOUNT, item, &count) == QDM_RET_OK;
        const std::size_t values = announced ? static_cast<std::size_t>(size) * count : 0;
        const std::size_t names = announced ? static_cast<std::size_t>(count) * 128 : 0;
        for (const auto& [code, room] : {std::pair{QDM_FUNC_ENUMITEMS, values},
                                         std::pair{QDM_FUNC_ENUMITEMNAMES, names}}) {
          SCOPED_TRACE(std::string(state.queue) + ", " + std::to_string(state.sets.size()) +
                       " sets: item " + std::to_string(item) + ", code " + std::to_string(code) +
                       ", room " + std::to_string(room));
          auto exact = std::make_unique<unsigned char[]>(room);
          job.deviceMode(code, item, exact.get());
          std::vector<unsigned char> marked(room + kTail, kMark);
          job.deviceMode(code, item, marked.data());
          EXPECT_EQ(std::vector<unsigned char>(marked.begin() + room, marked.end()),
                    std::vector<unsigned char>(kTail, kMark))
              << "written past the announced room";
        }
      }
    });
  }
}

TEST_F(Dispatch, EnumerationsDefaultsAndNamesAreDelivered) {
  runInChild([] {
    const Value twoLists(Array{Value(Array{1, 2}), Value(Array{3, 4})});
    auto pairs118 = std::make_shared<ScriptedItem>();
    pairs118->values = twoLists;
    auto pairs136 = std::make_shared<ScriptedItem>();
    pairs136->values = twoLists;
    auto oneList118 = std::make_shared<ScriptedItem>();
    oneList118->values = Value(Array{Value(Array{1, 2})});
    auto named = std::make_shared<ScriptedItem>();
    named->values = Value(Array{Value(50), Value(51)});
    named->defaultValue = Value(51);
    const std::string longName(200, 'x');
    named->names = Value(Array{Value("Glossy"), Value(longName), Value("Matte \xC3\xA9")});
    optionhubtest::useScriptedItems({{118, pairs118}, {136, pairs136}, {4, named}});
    Job job("roll");
    std::int32_t out[4] = {};
    EXPECT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMS, 118, out), QDM_RET_OK);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 4), (std::vector<std::int32_t>{1, 3, 2, 4}));
    std::memset(out, 0, sizeof out);
    EXPECT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMS, 136, out), QDM_RET_OK);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 4), (std::vector<std::int32_t>{1, 3, 2, 4}));
    EXPECT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMS, 4, out), QDM_RET_OK);
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[1], 51);
    std::int32_t byDefault = 0;
    EXPECT_EQ(job.deviceMode(QDM_FUNC_GETDEFAULT, 4, &byDefault), QDM_RET_OK);
    EXPECT_EQ(byDefault, 51);

    // Names: 128-byte slots in the locale's codeset (UTF-8 here), the long
    // one cut to 127 bytes and a NUL.
    suitetest::ScopedEnvironment locale("LC_ALL", "fr_FR.UTF-8");
    std::vector<char> slots(3 * 128, '*');
    EXPECT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMNAMES, 4, slots.data()), QDM_RET_OK);
    EXPECT_STREQ(&slots[0], "Glossy");
    EXPECT_EQ(std::string(&slots[128]), std::string(127, 'x'));
    EXPECT_STREQ(&slots[256], "Matte \xC3\xA9");
    PMStringArray names = nullptr;
    EXPECT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMNAMESARRAY, 4, &names), QDM_RET_OK);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(PMStringArrayGetCount(names), 3u);
    EXPECT_EQ(std::string(PMStringArrayGetStringAtIndex(names, 1)), longName);
    PMRelease(names);
    std::vector<std::uint16_t> units(3 * 128, 0xFFFF);
    EXPECT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMNAMESUNICODE, 4, units.data()), QDM_RET_OK);
    EXPECT_EQ(units[0], 'G');
    EXPECT_EQ(units[6], 0);
    EXPECT_EQ(units[128 + 126], 'x');
    EXPECT_EQ(units[128 + 127], 0) << "127 units and the terminator";
    EXPECT_EQ(units[256 + 6], 0xE9);

    // A pair list that lacks its second list is a bad parameter.
    optionhub2::setItemTableMakersForTesting({});
  });
  runInChild([] {
    auto oneList = std::make_shared<ScriptedItem>();
    oneList->values = Value(Array{Value(Array{1, 2})});
    optionhubtest::useScriptedItems({{118, oneList}});
    Job job("roll");
    std::int32_t out[4] = {};
    EXPECT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMS, 118, out), QDM_RET_BADPARAMETER);
  });
}

TEST_F(Dispatch, CollectiveOverTheLibrarysItems) {
  runInChild([] {
    Job job("roll");
    // The roll model's image-processing type is 1: no new brightness
    // control, so item 124 fails its gate; item 2 is in no table.
    std::int32_t media = -1, other = -1, brightness = -1;
    std::int32_t results[3] = {-9, -9, -9};
    QDMITEMPAIR pairs[3] = {{QDM_ITEM_MEDIATYPE, &media, &results[0]},
                            {2, &other, &results[1]},
                            {QDM_ITEM_BRIGHTNESS, &brightness, &results[2]}};
    QDMITEMCOLLECTIVE record{QDM_FUNC_GETITEM, 3, pairs, nullptr};
    EXPECT_EQ(job.deviceMode(QDM_FUNC_COLLECTIVE, 0, &record), QDM_RET_OK);
    EXPECT_EQ(std::vector<std::int32_t>(results, results + 3),
              (std::vector<std::int32_t>{0, 2, 2}));
    EXPECT_EQ(media, 200);
    // Sets are never collective: 2, and no pair result is touched.
    results[0] = -9;
    record.funcID = QDM_FUNC_SETITEM;
    EXPECT_EQ(job.deviceMode(QDM_FUNC_COLLECTIVE, 0, &record), QDM_RET_NOTSUPPORTED);
    EXPECT_EQ(results[0], -9);
    record = QDMITEMCOLLECTIVE{QDM_FUNC_GETITEM, 0, nullptr, nullptr};
    EXPECT_EQ(job.deviceMode(QDM_FUNC_COLLECTIVE, 0, &record), QDM_RET_OK);
    record.count = 2;  // pairs missing for a count
    EXPECT_EQ(job.deviceMode(QDM_FUNC_COLLECTIVE, 0, &record), QDM_RET_BADPARAMETER);
    EXPECT_EQ(job.deviceMode(QDM_FUNC_COLLECTIVE, 0, nullptr), QDM_RET_BADPARAMETER);
  });
}

TEST_F(Dispatch, ANullValueAreaRunsNothing) {
  runInChild([] {
    auto item = answering(Value(5));
    optionhubtest::useScriptedItems({{4, item}});
    Job job("roll");
    for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 9u, 10u}) {
      EXPECT_EQ(job.deviceMode(code, 4, nullptr), QDM_RET_BADPARAMETER) << code;
      EXPECT_EQ(job.deviceModeMac(code, QDM_MACITEM_MODELID, nullptr), QDM_RET_BADPARAMETER)
          << code;
    }
    EXPECT_EQ(item->sets, 0);
  });
}

// Item 119 on the roll model: a custom paper set through the record, and
// read back; the record's strings are the engine's until the next get or
// set of item 119 (read after the call here, which the sanitizers check).
TEST_F(Dispatch, CustomPaperRecordAndItsStringsOutliveTheCall) {
  runInChild([] {
    Job job("roll");
    std::int32_t size = 0;
    ASSERT_EQ(job.deviceMode(QDM_FUNC_GETSIZE, QDM_ITEM_CUSTOMPAPERSIZE, &size), QDM_RET_OK);
    EXPECT_EQ(size, 32);
    QDMCUSTOMPAPERINFO record{};
    EXPECT_EQ(job.deviceMode(QDM_FUNC_GETITEM, QDM_ITEM_CUSTOMPAPERSIZE, &record),
              QDM_RET_NOTSUPPORTED)
        << "the default paper (A4) is a paper of the tables";
    // 30 x 40 cm, within the model's custom limits (8.9 cm to 1.27 m wide).
    QDMCUSTOMPAPERINFO wanted{"Poster-30x40", "Poster 30 \xC3\x97 40", 30000, 40000};
    ASSERT_EQ(job.deviceMode(QDM_FUNC_SETITEM, QDM_ITEM_CUSTOMPAPERSIZE, &wanted), QDM_RET_OK);
    EXPECT_EQ(job.ppdPaperName(), "") << "a custom paper has no PPD name";
    ASSERT_EQ(job.deviceMode(QDM_FUNC_GETITEM, QDM_ITEM_CUSTOMPAPERSIZE, &record), QDM_RET_OK);
    std::int32_t version = 0;
    ASSERT_EQ(job.get(QDM_ITEM_VERSION, &version), QDM_RET_OK);  // another call meanwhile
    ASSERT_NE(record.paperID, nullptr);
    EXPECT_STREQ(record.paperID, "Poster-30x40");
    EXPECT_STREQ(record.displayName, "Poster 30 \xC3\x97 40");
    // 30000 hundredths of a millimetre are 850.39 points; back:
    // trunc(850.3937 x 2540) / 72 = 2160000 / 72 = 30000.
    EXPECT_EQ(record.width, 30000u);
    EXPECT_EQ(record.height, 40000u);
  });
}

TEST_F(Dispatch, ACustomPaperRecordThatIsNoPaperChangesNothing) {
  runInChild([] {
    Job job("roll");
    const std::string before = job.ppdPaperName();
    struct Case {
      const char* what;
      QDMCUSTOMPAPERINFO record;
    };
    const Case cases[] = {
        {"no identifier", {nullptr, "Poster", 30000, 40000}},
        {"no name", {"Poster", nullptr, 30000, 40000}},
        {"a name that is not UTF-8", {"Poster", "Poster \xFF", 30000, 40000}},
        {"no width", {"Poster", "Poster", 0, 40000}},
        {"no height", {"Poster", "Poster", 30000, 0}},
    };
    for (const auto& c : cases) {
      QDMCUSTOMPAPERINFO record = c.record;
      EXPECT_EQ(job.deviceMode(QDM_FUNC_SETITEM, QDM_ITEM_CUSTOMPAPERSIZE, &record),
                QDM_RET_BADPARAMETER)
          << c.what;
      EXPECT_EQ(job.ppdPaperName(), before) << c.what;
    }
  });
}

// Failures raised inside an item, on an engine of the test's own in this
// process: a token raised with the failure is the status, any other
// standard failure 3; a failure of a kind nobody knows passes on from the
// engine after the print mode was written, and the exported function
// answers 3 (its caller is C).
TEST_F(Dispatch, FailuresRaisedInsideAnItem) {
  // Without the custom print mode (choice 5) the print mode follows the
  // print quality after every call.
  addQueue("modes", kCutSheetModel,
           {{{"KLVQPrintMode2",
              " 1/Fine: \"\"\n*KLVQPrintMode2 2/Standard: \"\"\n*KLVQPrintMode2 3/Fast: \"\""}},
            ""});
  auto raising = [](ScriptedItem::Raise raise) {
    auto item = std::make_shared<ScriptedItem>();
    item->raise = raise;
    return item;
  };
  optionhubtest::useScriptedItems({{1, raising(ScriptedItem::Raise::Token)},
                                   {2, raising(ScriptedItem::Raise::StandardFailure)},
                                   {3, raising(ScriptedItem::Raise::UnknownKind)}});
  Job job("modes");
  auto engine = ExtDDI2::initWithPMPrintSession(job.session, job.pageFormat, job.settings);
  ASSERT_NE(engine, nullptr);
  ASSERT_FALSE(engine->capabilities()->isPrintMode2CustomSupported());
  std::int32_t value = 0;
  EXPECT_EQ(engine->extDDIDeviceMode(QDM_FUNC_GETITEM, 1, &value),
            static_cast<std::uint32_t>(QDM_RET_NOTAVAILABLE));
  EXPECT_EQ(engine->extDDIDeviceMode(QDM_FUNC_GETITEM, 2, &value),
            static_cast<std::uint32_t>(QDM_RET_BADPARAMETER));
  job.set("KLVQPrintMode2", "9");  // no print mode: the step writes 1 to 3
  EXPECT_THROW(engine->extDDIDeviceMode(QDM_FUNC_GETITEM, 3, &value), int);
  const auto mode = job.setting("KLVQPrintMode2");
  EXPECT_TRUE(mode == "1" || mode == "2" || mode == "3") << mode.value_or("(none)");
  // Through a collective request every failure is a status.
  std::int32_t results[3] = {-9, -9, -9};
  QDMITEMPAIR pairs[3] = {
      {1, &value, &results[0]}, {2, &value, &results[1]}, {3, &value, &results[2]}};
  QDMITEMCOLLECTIVE record{QDM_FUNC_GETITEM, 3, pairs, nullptr};
  EXPECT_EQ(engine->extDDIDeviceMode(QDM_FUNC_COLLECTIVE, 0, &record), 0u);
  EXPECT_EQ(std::vector<std::int32_t>(results, results + 3), (std::vector<std::int32_t>{4, 3, 3}));
  engine.reset();

  runInChild([] {
    Job child("modes");
    std::int32_t v = 0;
    EXPECT_EQ(child.get(3, &v), QDM_RET_BADPARAMETER);
  });
}

// An engine released in-process closes and frees all it opened, the roll
// model's media table file among them (the leak checker of sanitizer builds
// sees whatever it left).
TEST_F(Dispatch, AnEngineOnTheRollModelReleasesWhatItOpened) {
  Job job("roll");
  auto engine = ExtDDI2::initWithPMPrintSession(job.session, job.pageFormat, job.settings);
  ASSERT_NE(engine, nullptr);
  for (int call = 0; call < 3; ++call) EXPECT_EQ(engine->extDDIUpdateFromPMPrintSession(), 0);
  std::int32_t media = 0;
  EXPECT_EQ(engine->extDDIDeviceMode(QDM_FUNC_GETITEM, QDM_ITEM_MEDIATYPE, &media), 0u);
  EXPECT_EQ(media, 200);
  engine.reset();
}

}  // namespace
