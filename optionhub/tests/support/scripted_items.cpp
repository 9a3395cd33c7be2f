/*
 * Puts a test's items into the main item table and makes a scripted item's get answer or raise as
 * told.
 */
#include "scripted_items.h"

#include <stdexcept>

namespace optionhubtest {

optionhub::ItemAnswer<ZEPExtPaperSize2> ScriptedItem::OnGetItem(optionhub::StatusToken* error) {
  switch (raise) {
    case Raise::Token:
      throw optionhub::RaisedStatusToken{"QDM_RET_NOTAVAILABLE"};
    case Raise::StandardFailure:
      throw std::runtime_error("the item failed");
    case Raise::UnknownKind:
      throw 42;  // no kind the dispatch knows
    case Raise::Nothing:
      break;
  }
  return get ? get(error) : optionhub::ItemAnswer<ZEPExtPaperSize2>{};
}

void useScriptedItems(const std::map<std::uint64_t, std::shared_ptr<ExtDDIItemClass2>>& items) {
  // The maker holds its own copy of the map, so it can run after the caller's map is gone. The
  // shared pointers still name the test's items, so every table shares their state.
  optionhub2::setItemTableMakersForTesting(
      {[items] {
         optionhub2::MainItemTable table;
         for (const auto& [id, item] : items)
           table.emplace(id, optionhub2::MainItemEntry{item, {}});
         return table;
       },
       [] { return optionhub2::MacItemTable{}; }});
}

}  // namespace optionhubtest
