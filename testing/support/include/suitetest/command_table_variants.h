// Model 352's command tables with changes, for what no sample model offers
// (more paper sources or media, other model lists). A queue's PPD names
// the changed tables with the line writeTables answers (KLVQNameTblPath);
// its KLVQTableID stays 352.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace suitetest {

// Model 352's installed command tables (the source tree's installed data).
std::filesystem::path installedTables352();

// What a variant changes in model 352's command tables.
struct TableChanges {
  std::vector<int> extraSupplies;        // more paper sources (table item 5)
  bool paperInformationDisplay = false;  // model list 104 answers 1
  // More media (table item 1), offered wherever no rule narrows the media
  // (the item's last rule).
  std::vector<int> extraMedia = {};
  // Model lists replaced or added: item -> values (103 the supplies that
  // report paper information, 78 the special ink type, ...).
  std::map<int, std::vector<int>> modelLists = {};
  // Any other change to each table (its dictionary).
  std::function<void(platform::Value& table)> edit = {};
  // Items whose rules are replaced: item -> its new "Rules" array.
  std::map<int, platform::Value> itemRules = {};
};

// Writes model 352's command tables with the changes into folder (both the
// table and its switched table) and answers the rest of the PPD line that
// names them (for PPDVariant::lines["KLVQNameTblPath"]). Aborts the test
// program when the installed tables cannot be read or the changed ones
// written: every later assertion would be meaningless.
std::string writeTables(const std::filesystem::path& folder, const TableChanges& changes);

// The committed table variants (testing/fixtures/tables): each names what
// it changes in model 352's tables ("ModelLists": item -> values,
// "ItemRules": item -> rules, "ExtraSupplies"), so that a sample the
// installed tables lack is data of its own rather than code of a test.
std::filesystem::path tableVariantDirectory();
// The changes of the variant `name` (its file name without ".plist").
// Aborts the test program when the file cannot be read.
TableChanges tableVariant(const std::string& name);

}  // namespace suitetest
