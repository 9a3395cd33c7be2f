// The older interface's two item tables: the main table (61 items, most
// behind a support test of the capability model, the gate) and the Mac
// table (2 items, no gate). Built once when the engine is made. Every
// identifier the main table lacks (the newer interface's 124 to 140
// included) fails the gate; the Mac table has no 3 to 5.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "v1/items/item_class.h"

namespace optionhub1 {

// A support test; an empty one lets the item pass always.
using ItemGate = std::function<bool(const ZEPPrintCapabilities_ddi&)>;

struct MainItemEntry {
  std::shared_ptr<ExtDDIItemClass> item;
  ItemGate gate;
};
using MainItemTable = std::map<std::uint64_t, MainItemEntry>;
using MacItemTable = std::map<std::uint64_t, std::shared_ptr<ExtDDIItemClass>>;

MainItemTable makeMainItemTable();
MacItemTable makeMacItemTable();

}  // namespace optionhub1
