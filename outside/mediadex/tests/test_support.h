// Shared pieces of the Mediadex tests: the sample model's files, and small
// valid files that a test changes to make the variant it needs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "mediadex/files.h"
#include "mediadex/mediadex.h"
#include "platform/core/plist.h"
#include "platform/core/value.h"

namespace mediadextest {

namespace fs = std::filesystem;
using platform::Array;
using platform::Data;
using platform::Dictionary;
using platform::Value;

// Gives the tests the paths and media keywords of the sample model, makers of small property list
// values, and helpers around the C handle interface. A test can take a value from smallMdx,
// smallPop or smallMdn, change one spot of it through at, turn it into bytes with xml or binary,
// and open the written file with openFiles, keeping the result in a Handle. Each maker builds a
// new value per call, so a change made by one test doesn't reach another.
inline const fs::path kSourceRoot = MEDIADEX_SOURCE_ROOT;
// This and the paths below are built from kSourceRoot, which must stay above them because these
// variables are initialized in the order of their definitions.
inline const fs::path kInstalled611 =
    kSourceRoot / "data/install/QKPrinter/Resources/Database/ZEPKLVS1000Pro.db/Contents/Resources";
inline const fs::path kInstalled650 =
    kSourceRoot / "data/install/QKPrinter/Resources/Database/ZEPKLVT1000Pro.db/Contents/Resources";
inline const fs::path kPrinter611 = kSourceRoot / "data/sim/media/model-611";
inline const fs::path kSources = kSourceRoot / "data/mediadex/sources";
inline const fs::path kFixturePPD = kSourceRoot / "testing/fixtures/ppd/kelvo-klv-s1000-pro.ppd";

inline const std::string kPlain = "custom-media-type-kelvo-00000000-0000-0000-0000-000000000044";
inline const std::string kGlossy = "custom-media-type-kelvo-00000000-0000-0000-0000-00000000011B";
inline const std::string kMatte = "custom-media-type-kelvo-00000000-0000-0000-0000-000000000129";
inline const std::string kFineArt = "custom-media-type-kelvo-00000000-0000-0000-0000-0000000000CC";
inline const std::string kPostcard = "custom-media-type-kelvo-00000000-0000-0000-0000-000000000007";
inline const std::string kPrinterSetting =
    "custom-media-type-kelvo-00000000-0000-0000-000F-000000000001";
inline const std::vector<std::string> kListed611 = {kPlain, kGlossy, kMatte, kFineArt, kPostcard};
// The entries of kListed611 in the same order, with kPrinterSetting put in front.
inline const std::vector<std::string> kAll611 = {kPrinterSetting, kPlain,   kGlossy,
                                                 kMatte,          kFineArt, kPostcard};

// The result is dereferenced unchecked, so the keyword must be one that fileBaseName accepts.
inline std::string baseName(const std::string& keyword) { return *mediadex::fileBaseName(keyword); }

// The default is not compared with the list, so a test can also build a pair such as -1 with an
// empty list.
inline Value levelOf(int defaultValue, Array list) {
  return Dictionary{{"Default", defaultValue}, {"List", std::move(list)}};
}

inline Value quality(int id) {
  return Dictionary{{"ID", id},
                    {"MapPosition", -1},
                    {"Profile", "Test.icc"},
                    {"FilterID", "none"},
                    {"DefaultResolution", 720},
                    {"Resolutions", Array{720}},
                    {"ClearCoatModes", Array{0}}};
}

// One media with colour 0 / borderless 0 / purpose 0 / qualities 1 and 2.
inline Value smallMdx(const std::string& keyword = "custom-media-type-kelvo-test-0001") {
  // Built from the inside out, since each level holds the finished value of the one below it.
  Value purpose = Dictionary{
      {"ID", 0}, {"OperationFlags", 1}, {"Qualities", levelOf(1, Array{quality(1), quality(2)})}};
  Value borderless = Dictionary{{"ID", 0}, {"Purposes", levelOf(0, Array{purpose})}};
  Value color = Dictionary{{"ID", 0}, {"Borderless", levelOf(0, Array{borderless})}};
  return Dictionary{{"Kind", mediadex::kMdxKind},
                    {"FormatVersion", 1},
                    {"TOLMID", keyword},
                    {"InfoFlags", 0},
                    {"Category", 0},
                    {"InputBins", levelOf(11, Array{11, 4})},
                    {"ColorModes", levelOf(0, Array{color})}};
}

// Every media gets the same fixed checksum text, not one computed from a file. Repeated keywords
// stay repeated, and no keywords give an empty Media list.
inline Value smallPop(const std::vector<std::string>& keywords) {
  Array media;
  for (const std::string& k : keywords)
    media.push_back(Dictionary{{"TOLMID", k}, {"Checksum", "0123456789abcdef0123456789abcdef"}});
  return Dictionary{
      {"Kind", mediadex::kPopKind},   {"FormatVersion", 1}, {"ModelID", 611},
      {"Modified", "20240301120000"}, {"MediaArea", 1},     {"Media", std::move(media)}};
}

inline Value smallMdn(const std::string& keyword, const std::string& english) {
  return Dictionary{{"Kind", mediadex::kMdnKind},
                    {"FormatVersion", 1},
                    {"TOLMID", keyword},
                    {"Names", Dictionary{{"EN", english}}}};
}

inline Data xml(const Value& v) {
  return platform::serializePropertyList(v, platform::PlistFormat::Xml).value();
}
inline Data binary(const Value& v) {
  return platform::serializePropertyList(v, platform::PlistFormat::Binary).value();
}

// The value at a path of keys and indices ("ColorModes", "List", 0, ...).
template <class... Steps>
Value& at(Value& root, Steps... steps) {
  Value* v = &root;
  auto step = [&](auto s) {
    // Text steps look up a dictionary key and numbers index an array. The choice is made at
    // compile time for each step's type, so a key is never cast to an index.
    if constexpr (std::is_convertible_v<decltype(s), std::string_view>) {
      // Neither branch checks its result or adds anything, so the whole path must already exist.
      v = v->asDictionary()->find(s);
    } else {
      v = &(*v->asArray())[static_cast<std::size_t>(s)];
    }
  };
  (step(steps), ...);
  return *v;
}

// Opens a file collection given as strings.
inline MDXHandle openFiles(const std::vector<std::string>& entries) {
  // Holds borrowed pointers into entries, which outlives the call below.
  std::vector<const char*> pointers;
  for (const std::string& e : entries) pointers.push_back(e.c_str());
  return MDXOpenWithFiles(pointers.data(), pointers.size());
}

// A handle closed at the end of a test.
struct Handle {
  MDXHandle h;
  explicit Handle(MDXHandle handle) : h(handle) {}
  ~Handle() { MDXClose(h); }
  // A copy would close the same handle a second time.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  operator MDXHandle() const { return h; }
};

}  // namespace mediadextest
