// The two item tables of the engine: the main table (78 items, each behind
// its support test, the gate) and the Mac table (5 items, no gate). Built
// once when the engine is made; their contents never change.
//
// Each item is an instance of its own class (items/*_items.h, one header
// per group of options). Every identifier the main table lacks fails the
// gate.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "items/item_class.h"
#include "printinfo/print_info.h"

namespace optionhub2 {

// What a gate asks: the capability model and the printer information.
struct GateContext {
  const ZEPPrintCapabilities_ddi2& capabilities;
  const OptionhubCupsPrintInfo2& printInfo;
};
// A support test; an empty one lets the item pass always.
using ItemGate = std::function<bool(const GateContext&)>;

struct MainItemEntry {
  std::shared_ptr<ExtDDIItemClass2> item;
  ItemGate gate;
};
using MainItemTable = std::map<std::uint64_t, MainItemEntry>;
using MacItemTable = std::map<std::uint64_t, std::shared_ptr<ExtDDIItemClass2>>;

// The library's tables.
MainItemTable makeMainItemTable();
MacItemTable makeMacItemTable();

// How engines get their tables: the library's, or for tests items of their
// own (an empty function restores the library's).
struct ItemTableMakers {
  std::function<MainItemTable()> main;
  std::function<MacItemTable()> mac;
};
void setItemTableMakersForTesting(ItemTableMakers makers);
MainItemTable makeMainItemTableForEngine();
MacItemTable makeMacItemTableForEngine();

}  // namespace optionhub2
