// The stand-in command tables: which files it refuses, and the statuses of
// its entry points.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "commandtables/commandtables2.h"
#include "platform/core/plist.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"
#include "tables.h"

namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;

// Array elements are appended in the order given, so the order of a list in these tables is the
// order written in the call.
Value ints(std::initializer_list<int> values) {
  Array array;
  for (int v : values) array.emplace_back(v);
  return Value(std::move(array));
}

// The reference points into value, so assigning through it edits the tree in place. The result of
// find is dereferenced unchecked, so name must be present.
Value& key(Value& value, std::string_view name) { return *value.asDictionary()->find(name); }

// A small valid file: one table with two list items and a value item.
Value smallTables() {
  // The rule of item 1 has no When, so it does not depend on another item. Its Values repeat All,
  // and its Default 0 is among them.
  Dictionary item1{
      {"Item", Value(1)},
      {"Level", Value(0)},
      {"All", ints({0, 50})},
      {"Rules", Value(Array{Value(Dictionary{{"Values", ints({0, 50})}, {"Default", Value(0)}})})}};
  // Item 3 sits one level above item 1 because its first rule depends on it: when item 1 is 50,
  // only 10 is allowed. The second rule has no condition and allows 5 and 10, with 5 as default.
  Dictionary item3{
      {"Item", Value(3)},
      {"Level", Value(1)},
      {"All", ints({5, 10})},
      {"Rules", Value(Array{Value(Dictionary{{"When", Value(Dictionary{{"1", ints({50})}})},
                                             {"Values", ints({10})},
                                             {"Default", Value(10)}}),
                            Value(Dictionary{{"Values", ints({5, 10})}, {"Default", Value(5)}})})}};
  Dictionary item7{{"Item", Value(7)},
                   {"Kind", Value("value")},
                   {"Rules", Value(Array{Value(Dictionary{{"Value", Value(600)}})})}};
  Dictionary table{{"FormatType", Value(31)},
                   {"Items", Value(Array{Value(item1), Value(item3), Value(item7)})},
                   {"CustomSize", Value(Dictionary{{"MinWidth", Value(1)},
                                                   {"MaxWidth", Value(2)},
                                                   {"MinHeight", Value(1)},
                                                   {"MaxHeight", Value(2)}})},
                   {"OverMargins", Value(Array{Value(Dictionary{{"Top", Value(-1)},
                                                                {"Left", Value(-1)},
                                                                {"Right", Value(30)},
                                                                {"Bottom", Value(0)}})})}};
  return Value(Dictionary{
      {"Kind", Value("commandtables2-standin")},
      {"FormatVersion", Value(1)},
      {"NameData", Value(Dictionary{{"7", Value(Dictionary{{"TableName", Value("T7")},
                                                           {"Result", Value(0)},
                                                           {"SwitchEnable", Value(0)}})}})},
      {"Tables", Value(Dictionary{{"T7", Value(table)}})}});
}

Value& table(Value& root) { return key(key(root, "Tables"), "T7"); }
// The index is a position in Items, not an Item number: index 1 is item 3.
Value& item(Value& root, std::size_t index) {
  return (*key(table(root), "Items").asArray())[index];
}

// One way to spoil a valid file. The name appears in the failure output, and breakIt edits the
// tree it is handed.
struct RefusalCase {
  const char* name;
  std::function<void(Value&)> breakIt;
};

TEST(CommandTablesReader, RefusesFilesThatBreakARule) {
  // The unchanged tables must be accepted first, or the refusals below would prove nothing about
  // the single edit each case makes.
  ASSERT_TRUE(commandtables::readCommandTables(smallTables()).ok());
  const RefusalCase cases[] = {
      {"otherKind", [](Value& v) { key(v, "Kind") = Value("mediadex-standin/mdx"); }},
      {"laterVersion", [](Value& v) { key(v, "FormatVersion") = Value(2); }},
      {"defaultOutsideValues",
       [](Value& v) { key((*key(item(v, 0), "Rules").asArray())[0], "Default") = Value(7); }},
      {"valueOutsideAll",
       [](Value& v) {
         // 51 is missing from All, which stays {0, 50}. The default 0 is still in Values, so that
         // rule is not the one broken here.
         key((*key(item(v, 0), "Rules").asArray())[0], "Values") = ints({0, 50, 51});
       }},
      {"conditionOnSameLevel", [](Value& v) { key(item(v, 1), "Level") = Value(0); }},
      {"valueOutOfRange",
       [](Value& v) {
         key(item(v, 1), "All") = ints({5, 70000});
       }},
      {"tableNameTooLong",
       [](Value& v) { key(v, "Tables").asDictionary()->set("ABCDEFGHIJKLMNOPQ", table(v)); }},
      {"tooManyRows",
       [](Value& v) {
         // The numbers run from 0 to 2999, so All still holds the 0 and 50 that the rule names,
         // and only the length of the list is at fault.
         Array many;
         for (int i = 0; i < 3000; ++i) many.emplace_back(i);
         key(item(v, 0), "All") = Value(many);
       }},
      {"itemTwice", [](Value& v) { key(item(v, 1), "Item") = Value(1); }},
      {"missingCustomSize", [](Value& v) { table(v).asDictionary()->erase("CustomSize"); }},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh tree, so the edits do not add up.
    Value tables = smallTables();
    c.breakIt(tables);
    auto read = commandtables::readCommandTables(tables);
    EXPECT_FALSE(read.ok()) << c.name;
    if (!read.ok()) {
      EXPECT_FALSE(read.message().empty()) << c.name;
    }
  }
}

// Points a query at a tables file in a temporary folder and keeps the buffers that the answer is
// written to. The members are public because the prepare functions reach them through a
// CommandComp2Test&, which a derived test class could not do with protected members.
class CommandComp2Test : public ::testing::Test {
 public:
  // Also called by hand between cases, so it must restore what a case may have spoiled: the file,
  // the table name and the path. It leaves rval_ and paper_ alone.
  void SetUp() override {
    folder_ = root_.path() / "tables";
    folderText_ = folder_.string();
    write(smallTables());
    std::memcpy(parameters_.tableName, "T7", 3);
    // The pointer is borrowed from folderText_, so that string must stay unchanged while queries
    // use it.
    parameters_.nameTablePath = const_cast<char*>(folderText_.c_str());
    device_.marker = -1;
  }
  void write(const Value& tables) {
    fs::create_directories(folder_);
    // A failed ASSERT returns from write only; the caller carries on.
    ASSERT_TRUE(platform::writePropertyListFile(folder_ / "Commandtables2.plist", tables).ok());
  }
  std::int16_t run(std::int16_t code) {
    tagPCCR command{code, {}};
    return CommandComp2(&device_, &command, &rval_, &parameters_);
  }

  suitetest::TempRoot root_;
  fs::path folder_;
  std::string folderText_;
  QKDEVICE2 device_{};
  QkParm parameters_{};
  tagQkQuery items_[kMPILMaxItems]{};
  tagQKPaperSize paper_{};
  // rval_ points at items_ and paper_, so a query's rows go in and come back through items_.
  tagRVAL rval_{0, items_, &paper_};
};

TEST_F(CommandComp2Test, StatusesOfBadQueries) {
  struct Case {
    const char* name;
    std::int16_t code;
    std::function<void(CommandComp2Test&)> prepare;
    std::int16_t expected;
  };
  // Cases without a prepare step hold nullptr, which makes an empty std::function that the loop
  // tests before calling.
  const Case cases[] = {
      {"unknownCode", 5, nullptr, kCommandtablesBadArgument},
      {"codeTooHigh", 17, nullptr, kCommandtablesBadArgument},
      {"countTooHigh", 1, [](CommandComp2Test& t) { t.rval_.wCount = 2915; },
       kCommandtablesBadArgument},
      {"negativeCount", 1, [](CommandComp2Test& t) { t.rval_.wCount = -1; },
       kCommandtablesBadArgument},
      {"trayFlagSet", 8, [](CommandComp2Test& t) { t.paper_.trayForm.inputFlag = 1; },
       kCommandtablesBadArgument},
      {"noSection", 13, nullptr, kCommandtablesNoSection},
      {"noSupplies", 11, nullptr, kCommandtablesNoSection},
      {"unknownTable", 2,
       [](CommandComp2Test& t) { std::memcpy(t.parameters_.tableName, "T8", 3); },
       kCommandtablesNoTable},
      {"noPath", 2, [](CommandComp2Test& t) { t.parameters_.nameTablePath = nullptr; },
       kCommandtablesNoTable},
      {"missingFile", 2,
       [](CommandComp2Test& t) { fs::remove(t.folder_ / "Commandtables2.plist"); },
       kCommandtablesNoTable},
      {"corruptFile", 2,
       [](CommandComp2Test& t) {
         suitetest::writeTextFile(t.folder_ / "Commandtables2.plist", "<plist><dict><key>");
       },
       kCommandtablesNoTable},
  };
  for (const auto& c : cases) {
    // Earlier cases may have removed the file, cleared the path or renamed the table, so all three
    // are put back first.
    SetUp();
    // SetUp does not reset the count or the paper, and the cases before may have left a bad count
    // or a tray flag in them.
    rval_.wCount = 0;
    paper_ = {};
    if (c.prepare) c.prepare(*this);
    EXPECT_EQ(run(c.code), c.expected) << c.name;
  }
}

TEST_F(CommandComp2Test, ModeSetAndSignedOverMargins) {
  items_[0] = tagQkQuery{1, 50, 3};  // media 50, changed
  // The count is the number of request rows on the way in and of answer rows on the way out: here
  // 1 becomes 5, and the answer overwrites the request in items_.
  rval_.wCount = 1;
  ASSERT_EQ(run(kCommandMenuLinks), kCommandtablesNoErr);
  // item 1: flags by its rule (0 default, 50 allowed); item 3 follows the
  // requested media 50: 5 off, 10 default; item 7: 600
  const std::vector<std::tuple<int, int, int>> expected = {
      {1, 0, 1}, {1, 50, 2}, {3, 5, 0}, {3, 10, 1}, {7, 600, 1}};
  // The comparison below relies on this count, so a mismatch stops the test here.
  ASSERT_EQ(rval_.wCount, static_cast<std::int16_t>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::make_tuple(int(items_[i].channel), int(items_[i].value), int(items_[i].flag)),
              expected[i])
        << i;
  }
  // The last answer left 5 in the count, which would otherwise go in as five request rows.
  rval_.wCount = 0;
  ASSERT_EQ(run(kCommandOverMargin), kCommandtablesNoErr);
  ASSERT_EQ(rval_.wCount, 4);
  // The cast reads the low 16 bits as a signed number, so a field holding 65535 also compares as
  // -1.
  EXPECT_EQ(static_cast<std::int16_t>(items_[0].value), -1) << "left stays negative";
  // 30 is the Right margin, third in the file but second in the answer, so the rows do not follow
  // the order of the file.
  EXPECT_EQ(static_cast<std::int16_t>(items_[1].value), 30);
}

TEST_F(CommandComp2Test, NameDataAndProfilesList) {
  QkNameData nameData{};
  // Name 7 leads through NameData to table T7, and the format type 31 comes from that table.
  EXPECT_EQ(GetDefaultQKNameData(7, &nameData, folderText_.c_str()), 0);
  EXPECT_STREQ(nameData.tableName, "T7");
  EXPECT_EQ(nameData.formatType, 31);
  EXPECT_EQ(GetDefaultQKNameData(8, &nameData, folderText_.c_str()), kCommandtablesBadArgument);
  EXPECT_EQ(GetComComTableFormatType("T7", folderText_.c_str()), 31);
  // An unknown table gives 0 here, not one of the error statuses.
  EXPECT_EQ(GetComComTableFormatType("nope", folderText_.c_str()), 0);
  // A non-null start value shows that the call itself sets the list to null. The pointer is never
  // dereferenced.
  QkProfileInfo* list = reinterpret_cast<QkProfileInfo*>(1);
  EXPECT_EQ(QKCMNewProfileInfoList2("T7", folderText_.c_str(), 2, &list), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(QKCMNewProfileInfoList2("T7", folderText_.c_str(), 1, &list),
            kCommandtablesBadArgument);
}

// Accessors on several threads share the per-path cache while the file
// changes under them: every query sees one whole version of the tables.
TEST_F(CommandComp2Test, ThreadsShareTheCacheWhileTheFileChanges) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      QKDEVICE2 device{};
      // The copy still shares the path text in folderText_, which nothing changes while the
      // threads run.
      QkParm parameters = parameters_;
      std::vector<tagQkQuery> items(kMPILMaxItems);
      tagQKPaperSize paper{};
      for (int i = 0; i < 200; ++i) {
        // Built anew each round because a query replaces the count with its number of answer rows.
        tagRVAL rval{0, items.data(), &paper};
        tagPCCR command{
            static_cast<std::int16_t>(t % 2 == 0 ? kCommandAvailableValues : kCommandMenuLinks),
            {}};
        // Failures are only counted here and are checked on the main thread after the join.
        if (CommandComp2(&device, &command, &rval, &parameters) != 0) ++failures;
      }
    });
  }
  for (int version = 0; version < 20; ++version) {
    Value tables = smallTables();
    // Both versions are valid, as 51 joins All but not the rule's Values, so a query has no reason
    // to fail whichever version it meets.
    key(item(tables, 0), "All") = version % 2 == 0 ? ints({0, 50}) : ints({0, 50, 51});
    write(tables);
    // Adding one more second per version keeps the file times apart even when the writes follow
    // each other faster than the file system's clock ticks.
    fs::last_write_time(folder_ / "Commandtables2.plist",
                        fs::file_time_type::clock::now() + std::chrono::seconds(version));
  }
  // The threads use this function's locals and the fixture's members, so they must end before
  // either goes away.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
