// Item 1: the interface's version.
#include "items/built_items.h"

using optionhub::StatusToken;

namespace {
// Answers a fixed number, 0x10008 or 65544, as a single value of size 4. Only reading is offered:
// setting, listing and asking for a default report through notOffered, and the methods that return
// a value then give an empty one.
constexpr std::int32_t kInterfaceVersion = 0x10008;
}

std::int64_t Item_VERSION2::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_VERSION2::OnGetCount(StatusToken*) { return 1; }
optionhub::ItemAnswer<ZEPExtPaperSize2> Item_VERSION2::OnGetItem(StatusToken*) {
  return platform::Value(kInterfaceVersion);
}
void Item_VERSION2::OnSetItem(const platform::Value&, StatusToken* error) { notOffered(error); }
platform::Value Item_VERSION2::OnEnumItems(StatusToken* error) {
  notOffered(error);
  return {};
}
platform::Value Item_VERSION2::OnEnumItemNames(StatusToken* error) {
  notOffered(error);
  return {};
}
platform::Value Item_VERSION2::OnGetDefault(StatusToken* error) {
  notOffered(error);
  return {};
}
