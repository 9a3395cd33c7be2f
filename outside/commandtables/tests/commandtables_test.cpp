// The stand-in command tables: which files it refuses, and the statuses of
// its entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <variant>
#include <vector>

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

Value ints(std::initializer_list<int> values) {
  Array array;
  for (int v : values) array.emplace_back(v);
  return Value(std::move(array));
}

Value& key(Value& value, std::string_view name) { return *value.asDictionary()->find(name); }

// A small valid file: one table with two list items and a value item.
Value smallTables() {
  Dictionary item1{
      {"Item", Value(1)},
      {"Level", Value(0)},
      {"All", ints({0, 50})},
      {"Rules", Value(Array{Value(Dictionary{{"Values", ints({0, 50})}, {"Default", Value(0)}})})}};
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
Value& item(Value& root, std::size_t index) {
  return (*key(table(root), "Items").asArray())[index];
}

struct RefusalCase {
  const char* name;
  std::function<void(Value&)> breakIt;
};

TEST(CommandTablesReader, RefusesFilesThatBreakARule) {
  ASSERT_TRUE(commandtables::readCommandTables(smallTables()).ok());
  const RefusalCase cases[] = {
      {"otherKind", [](Value& v) { key(v, "Kind") = Value("mediadex-standin/mdx"); }},
      {"laterVersion", [](Value& v) { key(v, "FormatVersion") = Value(2); }},
      {"defaultOutsideValues",
       [](Value& v) { key((*key(item(v, 0), "Rules").asArray())[0], "Default") = Value(7); }},
      {"valueOutsideAll",
       [](Value& v) {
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
         Array many;
         for (int i = 0; i < 3000; ++i) many.emplace_back(i);
         key(item(v, 0), "All") = Value(many);
       }},
      {"itemTwice", [](Value& v) { key(item(v, 1), "Item") = Value(1); }},
      {"missingCustomSize", [](Value& v) { table(v).asDictionary()->erase("CustomSize"); }},
  };
  for (const auto& c : cases) {
    Value tables = smallTables();
    c.breakIt(tables);
    auto read = commandtables::readCommandTables(tables);
    EXPECT_FALSE(read.ok()) << c.name;
    if (!read.ok()) {
      EXPECT_FALSE(read.message().empty()) << c.name;
    }
  }
}

class CommandComp2Test : public ::testing::Test {
 public:
  void SetUp() override {
    folder_ = root_.path() / "tables";
    folderText_ = folder_.string();
    write(smallTables());
    std::memcpy(parameters_.tableName, "T7", 3);
    parameters_.nameTablePath = const_cast<char*>(folderText_.c_str());
    device_.marker = -1;
  }
  void write(const Value& tables) {
    fs::create_directories(folder_);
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
  tagRVAL rval_{0, items_, &paper_};
};

TEST_F(CommandComp2Test, StatusesOfBadQueries) {
  struct Case {
    const char* name;
    std::int16_t code;
    std::function<void(CommandComp2Test&)> prepare;
    std::int16_t expected;
  };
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
    SetUp();
    rval_.wCount = 0;
    paper_ = {};
    if (c.prepare) c.prepare(*this);
    EXPECT_EQ(run(c.code), c.expected) << c.name;
  }
}

TEST_F(CommandComp2Test, ModeSetAndSignedOverMargins) {
  items_[0] = tagQkQuery{1, 50, 3};  // media 50, changed
  rval_.wCount = 1;
  ASSERT_EQ(run(kCommandMenuLinks), kCommandtablesNoErr);
  // item 1: flags by its rule (0 default, 50 allowed); item 3 follows the
  // requested media 50: 5 off, 10 default; item 7: 600
  const std::vector<std::tuple<int, int, int>> expected = {
      {1, 0, 1}, {1, 50, 2}, {3, 5, 0}, {3, 10, 1}, {7, 600, 1}};
  ASSERT_EQ(rval_.wCount, static_cast<std::int16_t>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::make_tuple(int(items_[i].channel), int(items_[i].value), int(items_[i].flag)),
              expected[i])
        << i;
  }
  rval_.wCount = 0;
  ASSERT_EQ(run(kCommandOverMargin), kCommandtablesNoErr);
  ASSERT_EQ(rval_.wCount, 4);
  EXPECT_EQ(static_cast<std::int16_t>(items_[0].value), -1) << "left stays negative";
  EXPECT_EQ(static_cast<std::int16_t>(items_[1].value), 30);
}

TEST_F(CommandComp2Test, NameDataAndProfilesList) {
  QkNameData nameData{};
  EXPECT_EQ(GetDefaultQKNameData(7, &nameData, folderText_.c_str()), 0);
  EXPECT_STREQ(nameData.tableName, "T7");
  EXPECT_EQ(nameData.formatType, 31);
  EXPECT_EQ(GetDefaultQKNameData(8, &nameData, folderText_.c_str()), kCommandtablesBadArgument);
  EXPECT_EQ(GetComComTableFormatType("T7", folderText_.c_str()), 31);
  EXPECT_EQ(GetComComTableFormatType("nope", folderText_.c_str()), 0);
  QkProfileInfo* list = reinterpret_cast<QkProfileInfo*>(1);
  EXPECT_EQ(QKCMNewProfileInfoList2("T7", folderText_.c_str(), 2, &list), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(QKCMNewProfileInfoList2("T7", folderText_.c_str(), 1, &list),
            kCommandtablesBadArgument);
}

// Accessors on several threads share the per-path cache while the file
// changes under them: every query sees one whole version of the tables, and
// never an older one after a newer. Version v lists 100 + v as a third value
// of item 1 and has the custom-size limits 1000 + v, 2000 + v, 3000 + v and
// 4000 + v, so the available-values answer of version v is the rows (1, 0),
// (1, 50), (1, 100 + v), (3, 5), (3, 10), all flag 1, with those limits;
// an answer that mixes versions or is cut shows. The writer writes the next
// version only when every reader has seen the last one, and the readers query
// without pause until all have seen the final one: readers and writer overlap
// for certain, and every reader sees every version.
TEST_F(CommandComp2Test, ThreadsShareTheCacheWhileTheFileChanges) {
  constexpr int kReaders = 4;
  constexpr int kVersions = 20;
  const fs::path file = folder_ / "Commandtables2.plist";
  // Each version gets a modification time of its own: two writes within the
  // file system's clock tick would otherwise look like one file.
  const auto firstStamp = fs::file_time_type::clock::now();
  auto publish = [&](int version) {
    Value tables = smallTables();
    key(item(tables, 0), "All") = ints({0, 50, 100 + version});
    key(table(tables), "CustomSize") = Value(Dictionary{{"MinWidth", Value(1000 + version)},
                                                        {"MaxWidth", Value(2000 + version)},
                                                        {"MinHeight", Value(3000 + version)},
                                                        {"MaxHeight", Value(4000 + version)}});
    write(tables);
    fs::last_write_time(file, firstStamp + std::chrono::seconds(version));
  };
  publish(0);

  std::mutex mutex;
  std::condition_variable seen;
  std::vector<int> newest(kReaders, -1);  // per reader, the newest version it saw
  std::vector<std::string> faults;
  bool stop = false;

  // The version of one answer, or a description of what is wrong with it.
  auto versionOf = [](std::int16_t status, const tagRVAL& rval) -> std::variant<int, std::string> {
    if (status != 0) return "status " + std::to_string(status);
    if (rval.wCount != 5) return "row count " + std::to_string(rval.wCount);
    const int version = rval.lpQK[2].value - 100;
    const std::vector<std::tuple<int, int, int>> expected = {
        {1, 0, 1}, {1, 50, 1}, {1, 100 + version, 1}, {3, 5, 1}, {3, 10, 1}};
    for (int i = 0; i < 5; ++i) {
      const tagQkQuery& row = rval.lpQK[i];
      if (std::make_tuple(int(row.channel), int(row.value), int(row.flag)) != expected[i])
        return "row " + std::to_string(i) + " of version " + std::to_string(version);
    }
    const tagQKPaperSize& paper = *rval.lpQKPAPERSIZE;
    if (paper.customMinWidth != 1000 + version || paper.customMaxWidth != 2000 + version ||
        paper.customMinHeight != 3000 + version || paper.customMaxHeight != 4000 + version)
      return "custom sizes of another version than the rows' " + std::to_string(version);
    if (version < 0 || version >= kVersions) return "version " + std::to_string(version);
    return version;
  };

  std::vector<std::thread> readers;
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&, r] {
      QKDEVICE2 device{};
      device.marker = -1;
      QkParm parameters = parameters_;
      std::vector<tagQkQuery> items(kMPILMaxItems);
      for (;;) {
        tagQKPaperSize paper{};
        tagRVAL rval{0, items.data(), &paper};
        tagPCCR command{kCommandAvailableValues, {}};
        const auto answer = versionOf(CommandComp2(&device, &command, &rval, &parameters), rval);
        std::lock_guard lock(mutex);
        if (const std::string* fault = std::get_if<std::string>(&answer)) {
          faults.push_back("reader " + std::to_string(r) + ": " + *fault);
        } else if (std::get<int>(answer) < newest[r]) {
          faults.push_back("reader " + std::to_string(r) + ": version " +
                           std::to_string(std::get<int>(answer)) + " after " +
                           std::to_string(newest[r]));
        } else if (std::get<int>(answer) > newest[r]) {
          newest[r] = std::get<int>(answer);
          seen.notify_all();
        }
        if (stop || !faults.empty()) return;
      }
    });
  }
  // Waits until every reader has seen the version (or one found a fault);
  // the deadline only keeps a reader that stops seeing new versions from
  // hanging the test.
  auto allHaveSeen = [&](int version) {
    std::unique_lock lock(mutex);
    return seen.wait_for(lock, std::chrono::minutes(1), [&] {
      return !faults.empty() ||
             std::all_of(newest.begin(), newest.end(), [&](int v) { return v >= version; });
    });
  };
  bool everyVersionSeen = true;
  for (int version = 1; version < kVersions && everyVersionSeen; ++version) {
    everyVersionSeen = allHaveSeen(version - 1);
    if (everyVersionSeen) publish(version);
  }
  everyVersionSeen = everyVersionSeen && allHaveSeen(kVersions - 1);
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  for (auto& reader : readers) reader.join();
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_TRUE(everyVersionSeen) << "the readers stopped seeing new versions";
  EXPECT_EQ(newest, std::vector<int>(kReaders, kVersions - 1));
}

}  // namespace
