// Items whose answers a test scripts, for item tables of the test's own
// (optionhub2::setItemTableMakersForTesting): what each operation answers,
// or what it raises.
#pragma once

#include <functional>
#include <memory>

#include "items/item_tables.h"

namespace optionhubtest {

class ScriptedItem final : public ExtDDIItemClass2 {
 public:
  std::int64_t size = 4;
  std::int64_t count = 1;
  std::function<optionhub::ItemAnswer<ZEPExtPaperSize2>(optionhub::StatusToken*)> get;
  std::function<void(const platform::Value&, optionhub::StatusToken*)> set;
  platform::Value values;
  platform::Value names;
  platform::Value defaultValue;
  // What OnGetItem raises instead of answering: nothing, a token, a
  // standard failure, or something of a kind no one knows.
  enum class Raise { Nothing, Token, StandardFailure, UnknownKind } raise = Raise::Nothing;
  int sets = 0;

  // The settings object the item's operations see (to change them from a
  // scripted set).
  ZEPPrintSettings_ddi2* currentSettings() const { return settings(); }

  std::int64_t OnGetSize(optionhub::StatusToken*) override { return size; }
  std::int64_t OnGetCount(optionhub::StatusToken*) override { return count; }
  optionhub::ItemAnswer<ZEPExtPaperSize2> OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override {
    ++sets;
    if (set) set(value, error);
  }
  platform::Value OnEnumItems(optionhub::StatusToken*) override { return values; }
  platform::Value OnEnumItemNames(optionhub::StatusToken*) override { return names; }
  platform::Value OnGetDefault(optionhub::StatusToken*) override { return defaultValue; }
};

// Engines made from now on get these items in their main table (every one
// passing its gate) and an empty Mac table; the library's own items may be
// among them.
void useScriptedItems(const std::map<std::uint64_t, std::shared_ptr<ExtDDIItemClass2>>& items);

}  // namespace optionhubtest
