// The command-table sample model 352 for tests: its fixture PPD and
// installed tables copied under a temporary root, and variants of its tables
// written into their own folders with a PPD that names them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "accessors/common_accessor_factory.h"
#include "platform/core/plist.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace accessorstest {

namespace fs = std::filesystem;

inline constexpr std::int16_t kModel = 352;
inline constexpr const char* kInstalledFolder =
    "QKPrinter/Resources/Database/ZEPKLVL6200.db/Contents/Resources";

// Finds a dictionary entry for changing it; the test fails when it is missing.
inline platform::Value& at(platform::Value& value, std::string_view key) {
  platform::Dictionary* d = value.asDictionary();
  platform::Value* found = d != nullptr ? d->find(key) : nullptr;
  if (found == nullptr) {
    ADD_FAILURE() << "no key " << key;
    static platform::Value none;
    return none;
  }
  return *found;
}

// The Items entry of an item in a table.
inline platform::Value& itemEntry(platform::Value& table, std::int16_t item) {
  for (platform::Value& entry : *at(table, "Items").asArray()) {
    if (entry["Item"].intValue() == item) return entry;
  }
  ADD_FAILURE() << "no item " << item;
  static platform::Value none;
  return none;
}

inline platform::Value intList(std::initializer_list<int> values) {
  platform::Array array;
  for (int v : values) array.emplace_back(v);
  return platform::Value(std::move(array));
}

class Model352 : public ::testing::Test {
 protected:
  void SetUp() override {
    installed_ = root_.path() / "install" / kInstalledFolder;
    fs::create_directories(installed_);
    fs::copy(source() / "data/install" / kInstalledFolder, installed_, fs::copy_options::recursive);
  }

  static fs::path source() { return suitetest::sourceRoot(); }
  static fs::path fixturePPD() { return source() / "testing/fixtures/ppd/kelvo-klv-l6200.ppd"; }

  // The installed tables as a value, to change for a variant.
  platform::Value installedTables() const {
    auto tables = platform::readPropertyListFile(installed_ / "Commandtables2.plist");
    EXPECT_TRUE(tables.ok()) << tables.message();
    return tables.ok() ? *tables : platform::Value();
  }

  // Writes tables (or, with rawText, any bytes) into a folder of its own and
  // a PPD naming that folder, with the media choices replaced when given.
  fs::path writeVariant(const std::string& name, const platform::Value* tables,
                        const std::string* rawText = nullptr,
                        const std::string& mediaChoices = "") {
    const fs::path folder = root_.path() / "variants" / name;
    fs::create_directories(folder);
    if (tables != nullptr) {
      EXPECT_TRUE(platform::writePropertyListFile(folder / "Commandtables2.plist", *tables).ok());
    } else if (rawText != nullptr) {
      suitetest::writeTextFile(folder / "Commandtables2.plist", *rawText);
    }
    std::string ppd = suitetest::readTextFile(fixturePPD());
    const std::string original = std::string("\"/Library/Printers/Kelvo/") + kInstalledFolder;
    ppd.replace(ppd.find(original), original.size(), "\"" + folder.string());
    if (!mediaChoices.empty()) {
      const auto begin = ppd.find("*KLVQMediaType 0/");
      const auto end = ppd.find("*CloseUI: *KLVQMediaType");
      ppd.replace(begin, end - begin, mediaChoices);
    }
    const fs::path path = folder / "queue.ppd";
    suitetest::writeTextFile(path, ppd);
    return path;
  }

  // An accessor for a PPD; the PPD stays open as long as the test.
  std::unique_ptr<CommonAccessor> accessorFor(const fs::path& ppdPath) {
    ppds_.push_back(platform::ppd::open(ppdPath.c_str()));
    EXPECT_TRUE(ppds_.back()) << ppdPath;
    return CommonAccessorFactory::newInstance(kModel, ppds_.back().get());
  }

  suitetest::TempRoot root_{"kelvo-accessors"};
  fs::path installed_;
  std::vector<platform::ppd::File> ppds_;
};

// A value list as a vector (count first, then the values).
inline std::vector<std::int16_t> values(const std::int16_t* list) {
  return std::vector<std::int16_t>(list + 1, list + 1 + list[0]);
}

}  // namespace accessorstest
