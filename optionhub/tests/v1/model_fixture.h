// Test support of the older interface's capability model: a printer
// information holding the 352 queue's PPD values (written out by hand from
// the PPD the queue setup tool makes for model 352), a recording and
// scriptable table of command-table entry points over the real component,
// and variants of the installed 352 tables.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/plist.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"
#include "v1/model/print_capabilities_ddi.h"

namespace v1test {

namespace fs = std::filesystem;
using printmodel::Number;
using printmodel::NumberList;

inline constexpr const char* kInstalledFolder =
    "QKPrinter/Resources/Database/ZEPKLVL6200.db/Contents/Resources";

inline NumberList numbers(std::initializer_list<int> values) {
  std::vector<Number> list;
  for (int v : values) list.emplace_back(v);
  return list;
}

// The 352 queue's printer information. Keys without an entry have no
// default and no choices, as in that PPD.
class FakePrintInfo : public ZEPPrintInfo_ddi {
 public:
  std::map<std::string, Number, std::less<>> defaults;
  std::map<std::string, std::vector<Number>, std::less<>> choices;
  std::optional<std::string> tablePath;
  Number tableModel = Number(352);
  Number model = Number(352);
  Number tableSwitch = Number(0);
  std::optional<std::string> converter = std::string();
  std::vector<std::string> papers;
  std::optional<std::string> defaultPaper;
  int updates = 0;

  void updatePrintInfo() override { ++updates; }
  Number defChoiceForKey(std::string_view key) const override {
    auto it = defaults.find(key);
    return it == defaults.end() ? Number() : it->second;
  }
  NumberList choicesForKey(std::string_view key) const override {
    auto it = choices.find(key);
    if (it == choices.end() || it->second.empty()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> choiceLocalizedNameForKey(std::string_view key,
                                                       const Number& value) const override {
    if (!defChoiceForKey(key).isNull() && value.intValue() != 99) {
      return std::string(key) + " " + std::to_string(value.intValue());
    }
    return std::nullopt;
  }
  Number modelID() const override { return model; }
  std::optional<std::string> nameTblPath() const override { return tablePath; }
  Number combinedDBModelID() const override { return tableModel; }
  Number tableSwitchInfo() const override { return tableSwitch; }
  std::optional<std::string> profileConvTableName() const override { return converter; }
  printmodel::StringList paperNames() const override {
    if (papers.empty()) return std::nullopt;
    return papers;
  }
  std::optional<std::string> defPaperName() const override { return defaultPaper; }
  Number profileIDWithName(std::optional<std::string_view> name) const override {
    if (name == "Sample352_General.icc") return Number(1);
    if (name == "Sample352_Photo.icc") return Number(2);
    return {};
  }
};

// The PPD of a 352 queue: defaults and choices of the options the model reads.
inline std::shared_ptr<FakePrintInfo> printInfo352(const fs::path& tables) {
  auto info = std::make_shared<FakePrintInfo>();
  info->tablePath = tables.string();
  auto option = [&](const char* key, int def, std::initializer_list<int> values) {
    info->defaults[key] = Number(def);
    info->choices[key] = *numbers(values);
  };
  option("KLVQMediaType", 0, {0, 50, 51, 28, 31, 32});
  option("KLVQMediaSupply", 27, {27, 28, 26});
  option("KLVQPrintQuality", 5, {0, 5, 10, 15});
  option("KLVQGrayScale", 0, {0, 1});
  option("KLVQAmountOfExtension", 0, {0, 1, 2, 3});
  option("KLVQDitherPattern", 2560, {2560, 2595});
  option("KLVQMarginType", 0, {0, 1});
  option("KLVQPaperGapCommand", 0, {0, 1});
  option("KLVQDuplexSurface", 0, {0});
  option("KLVQDataDirection", 0, {0});
  option("KLVQSpecialMode", 0, {0});
  option("KLVQBlackAdjustment", 10, {10});
  option("KLVQPrintMode2", 2, {1, 2, 3, 5});
  option("KLVQPZVividPosiProcess", 0, {0});
  option("KLVQColorAdjustMode", 0, {0});
  option("KLVQMediaSense", 10, {10});
  option("KLVQExtDDIStapleMarginSupport", 0, {0});
  option("KLVQTableSwitchInfo", 0, {0});
  option("KLVQCartridge", 1, {1, 2, 4});
  option("KLVQBanner", 0, {0, 1});
  option("KLVQPreviewSampleType", 1, {1, 3, 4});
  // PageSize: A5 1, A4 3, Letter 13, Legal 15, Postcard 20, Env10 46, EnvDL
  // 47, 4x6 52, 5x7 55, the disc tray 192 (printercore's paper table),
  // borderless names skipped.
  info->papers = {"A5",
                  "A4",
                  "A4.FullBleed",
                  "Letter",
                  "Letter.FullBleed",
                  "Legal",
                  "Postcard",
                  "Env10",
                  "EnvDL",
                  "4x6",
                  "4x6.FullBleed",
                  "5x7",
                  "5x7.FullBleed",
                  "DMSIZE_MULTITRAY_120X120mm"};
  info->defaultPaper = "A4";
  return info;
}

// One command as the model sent it.
struct RecordedCall {
  std::int16_t code;
  std::vector<tagQkQuery> rows;  // the request rows, count of them
  std::int16_t count;
  std::int64_t paperWidth;   // paper field 4
  std::int64_t paperLength;  // paper field 5
};

// The entry points over the real component, each call recorded; a script
// may answer a command instead (returning its status) or let it through
// (returning none).
class RecordingTables {
 public:
  using Script = std::function<std::optional<std::int16_t>(const RecordedCall&, tagRVAL&)>;
  std::vector<RecordedCall> calls;
  Script script;
  std::function<std::optional<std::int16_t>()> nameDataScript;
  std::function<std::optional<std::uint16_t>()> formatScript;
  std::vector<std::string> nameTablePaths;
  // The last profile query's converter name and rows.
  std::string profileConverter;
  std::vector<tagQkQuery> profileRows;
  std::function<std::optional<std::int16_t>(QkProfileInfo*, QkProfileInfo*)> profileScript;
  // Whether the model may tell unchanged tables (the library's stamp); by
  // default it cannot and asks the component at every renewal.
  bool stampTables = false;

  optionhub::v1::CommandTableEntryPoints entryPoints() {
    const auto library = optionhub::v1::CommandTableEntryPoints::library();
    optionhub::v1::CommandTableEntryPoints points;
    points.getDefaultQKNameData = [this, library](std::int16_t id, QkNameData* data,
                                                  const char* path) {
      nameTablePaths.emplace_back(path);
      if (nameDataScript) {
        if (auto status = nameDataScript()) return *status;
      }
      return library.getDefaultQKNameData(id, data, path);
    };
    points.getComComTableFormatType = [this, library](const char* table, const char* path) {
      if (formatScript) {
        if (auto type = formatScript()) return *type;
      }
      return library.getComComTableFormatType(table, path);
    };
    points.commandComp2 = [this, library](QKDEVICE2* device, tagPCCR* command, tagRVAL* rval,
                                          QkParm* parameter) -> std::int16_t {
      RecordedCall call{
          command->command,
          std::vector<tagQkQuery>(rval->lpQK, rval->lpQK + std::max<int>(rval->wCount, 0)),
          rval->wCount, rval->lpQKPAPERSIZE->paperWidth, rval->lpQKPAPERSIZE->paperHeight};
      calls.push_back(call);
      if (script) {
        if (auto status = script(call, *rval)) return *status;
      }
      return library.commandComp2(device, command, rval, parameter);
    };
    points.getProfileInfo = [this, library](const char* table, const char* converter,
                                            const char* path, std::int16_t model, tagRVAL* query,
                                            QkProfileInfo* first, QkProfileInfo* second) {
      profileConverter = converter;
      profileRows.assign(query->lpQK, query->lpQK + query->wCount);
      if (profileScript) {
        if (auto status = profileScript(first, second)) return *status;
      }
      return library.getProfileInfo(table, converter, path, model, query, first, second);
    };
    if (stampTables) points.tablesStamp = library.tablesStamp;
    return points;
  }

  // Answers every command of this code with the status and these rows.
  void answer(std::int16_t code, std::int16_t status, std::vector<tagQkQuery> rows = {}) {
    script = [code, status, rows](const RecordedCall& c,
                                  tagRVAL& r) -> std::optional<std::int16_t> {
      if (c.code != code) return std::nullopt;
      r.wCount = 0;
      for (const tagQkQuery& q : rows) r.lpQK[r.wCount++] = q;
      return status;
    };
  }

  // The calls with this code.
  std::vector<RecordedCall> callsWithCode(std::int16_t code) const {
    std::vector<RecordedCall> found;
    for (const RecordedCall& call : calls) {
      if (call.code == code) found.push_back(call);
    }
    return found;
  }
};

// Writes answer rows into the query record (for scripts).
inline void answerRows(tagRVAL& rval, std::initializer_list<tagQkQuery> rows) {
  rval.wCount = 0;
  for (const tagQkQuery& row : rows) rval.lpQK[rval.wCount++] = row;
}

inline tagQkQuery row(std::int16_t object, std::int16_t value, std::int16_t flag) {
  return tagQkQuery{object, static_cast<std::uint16_t>(value), flag};
}

// Rows compared as (object, value, flag) triples.
using Triple = std::tuple<int, int, int>;
inline std::vector<Triple> triples(const std::vector<tagQkQuery>& rows) {
  std::vector<Triple> out;
  for (const tagQkQuery& r : rows) {
    out.emplace_back(r.channel, static_cast<std::int16_t>(r.value), r.flag);
  }
  return out;
}

inline std::vector<int> ints(const NumberList& list) {
  std::vector<int> out;
  if (list) {
    for (const Number& n : *list) out.push_back(static_cast<int>(n.intValue()));
  }
  return out;
}

// A model over the installed 352 tables (or a variant of them).
class Model352Test : public ::testing::Test {
 protected:
  fs::path installed() const { return suitetest::sourceRoot() / "data/install" / kInstalledFolder; }

  // The installed tables, changed by `change`, in a folder of their own.
  fs::path writeVariant(const std::string& name,
                        const std::function<void(platform::Value&)>& change) {
    auto tables = platform::readPropertyListFile(installed() / "Commandtables2.plist");
    EXPECT_TRUE(tables.ok());
    platform::Value value = tables.ok() ? *tables : platform::Value();
    change(value);
    const fs::path folder = root_.makeDirectory(fs::path("variants") / name);
    EXPECT_TRUE(platform::writePropertyListFile(folder / "Commandtables2.plist", value).ok());
    return folder;
  }

  // Sets an entry of both tables of the file (the main and the switched one).
  static void setInBothTables(platform::Value& tables, const std::string& key,
                              const platform::Value& entry) {
    platform::Dictionary& all = *tables.asDictionary()->find("Tables")->asDictionary();
    for (const char* name : {"CT352", "CT352S1"}) {
      all.find(name)->asDictionary()->set(key, entry);
    }
  }
  static void eraseFromBothTables(platform::Value& tables, const std::string& key) {
    platform::Dictionary& all = *tables.asDictionary()->find("Tables")->asDictionary();
    for (const char* name : {"CT352", "CT352S1"}) all.find(name)->asDictionary()->erase(key);
  }
  fs::path formatVariant(int formatType) {
    return writeVariant("format" + std::to_string(formatType), [&](platform::Value& tables) {
      setInBothTables(tables, "FormatType", platform::Value(formatType));
    });
  }

  // Makes the model (the test fails when it cannot be made).
  std::shared_ptr<ZEPPrintCapabilities_ddi> make(const fs::path& tables) {
    info_ = printInfo352(tables);
    return makeWith(info_);
  }
  std::shared_ptr<ZEPPrintCapabilities_ddi> makeWith(std::shared_ptr<FakePrintInfo> info) {
    info_ = std::move(info);
    auto model = ZEPPrintCapabilities_ddi::initWithZEPPrintInfo(info_, tables_.entryPoints());
    EXPECT_NE(model, nullptr);
    tables_.calls.clear();
    return model;
  }
  std::shared_ptr<ZEPPrintCapabilities_ddi> make352() { return make(installed()); }

  // Settings starting from nothing but the given fields.
  static std::shared_ptr<ZEPPrintSettings_ddi> settings(
      const std::function<void(ZEPPrintSettings_ddi&)>& fill = {}) {
    auto s = std::make_shared<ZEPPrintSettings_ddi>();
    if (fill) fill(*s);
    return s;
  }

  suitetest::TempRoot root_{"optionhub-v1-model"};
  RecordingTables tables_;
  std::shared_ptr<FakePrintInfo> info_;
};

}  // namespace v1test
