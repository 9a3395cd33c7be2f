/*
 * Answers one command-table query from a parsed table. requestFromRows turns the caller's rows
 * into a Request, and answerQuery picks the branch for the command code, which puts its answer in
 * the row list, the device record, the paper record or the parameter record. The menu, default and
 * parameter queries first pass through settle, which works out a consistent set of item values;
 * the other lookups match the raw request or ignore it. Rule lists are read in table order and the
 * first match wins, so a specific rule has to stand before a general one.
 */
#include "answers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace commandtables {
namespace {

// As the value of item 10, this makes the margin query check the paper against the custom size
// limits.
constexpr std::int16_t kCustomPaperSize = 256;
// Menu rows use all four flags. In answers that only list values, kFlagDefault goes on every row
// and does not single one out.
constexpr std::int16_t kFlagOff = 0, kFlagDefault = 1, kFlagAllowed = 2, kFlagPreferred = 4;

// Effective values of a mode set, item by item, as they are settled.
struct Effective : ValueSource {
  // Holds only the items settled so far; a rule that asks for a later item gets nullopt.
  std::map<std::int16_t, std::int16_t> values;
  std::optional<std::int16_t> valueOf(std::int16_t item) const override {
    auto found = values.find(item);
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
};

struct ListChoice {
  const ListRule* rule = nullptr;  // null: no rule matched (nothing allowed, no default)
};

// The mode set: for each list item (lowest level first) the first matching
// rule gives its allowed values and default; an item above the changed one
// takes its default, the others keep their requested value. Value items
// follow, chosen by all the effective values.
struct ModeSet {
  // Has an entry for every list item, null where no rule matched. The pointers lead into the
  // Table, which must outlive this set.
  std::map<std::int16_t, const ListRule*> listRules;
  // An item is absent when none of its value rules matched.
  std::map<std::int16_t, std::int16_t> valueItems;
  Effective effective;
};

ModeSet settle(const Table& table, const Request& request) {
  ModeSet set;
  // Stays empty when nothing changed, or when the changed item is a value item or not in the
  // table; then no requested value is overridden.
  std::optional<int> changedLevel;
  if (request.changed) {
    const TableItem* changed = table.findItem(*request.changed);
    if (changed != nullptr && !changed->isValueItem) changedLevel = changed->level;
  }
  std::vector<const TableItem*> order;
  for (const TableItem& item : table.items) {
    if (!item.isValueItem) order.push_back(&item);
  }
  // Rules read the values settled before them, so lower levels must come first. The stable sort
  // keeps table order among items of equal level.
  std::stable_sort(order.begin(), order.end(),
                   [](const TableItem* a, const TableItem* b) { return a->level < b->level; });
  for (const TableItem* item : order) {
    const ListRule* rule = nullptr;
    for (const ListRule& candidate : item->rules) {
      // Matches the settled values, not the request, so a lower item put back to its default also
      // steers the rules of the items above it.
      if (candidate.when.matches(set.effective)) {
        rule = &candidate;
        break;
      }
    }
    set.listRules[item->item] = rule;
    // Strictly above: with a change at level 2, an item at level 3 takes its default, while those
    // at levels 1 and 2 keep what was requested.
    const bool takesDefault = changedLevel && item->level > *changedLevel;
    const auto requested = request.valueOf(item->item);
    // A requested value is kept without a look at the rule's allowed list. An item that has
    // neither a usable request nor a matching rule gets no effective value.
    if (!takesDefault && requested) {
      set.effective.values[item->item] = *requested;
    } else if (rule != nullptr) {
      set.effective.values[item->item] = rule->defaultValue;
    }
  }
  // Runs after all list items are settled. Results go to valueItems and not to effective, so one
  // value item cannot influence another.
  for (const TableItem& item : table.items) {
    if (!item.isValueItem) continue;
    for (const ValueRule& rule : item.valueRules) {
      if (rule.when.matches(set.effective)) {
        set.valueItems[item.item] = rule.value;
        break;
      }
    }
  }
  return set;
}

// Rows come out in table order, not level order, and values that are not allowed are listed too,
// with flag 0.
void menuRows(const Table& table, const ModeSet& set, std::vector<Row>& rows) {
  for (const TableItem& item : table.items) {
    if (item.isValueItem) {
      auto found = set.valueItems.find(item.item);
      if (found != set.valueItems.end()) rows.push_back({item.item, found->second, kFlagDefault});
      continue;
    }
    // at() relies on settle having made an entry for each list item, even a null one.
    const ListRule* rule = set.listRules.at(item.item);
    for (std::int16_t value : item.all) {
      std::int16_t flag = kFlagOff;
      if (rule != nullptr &&
          std::find(rule->values.begin(), rule->values.end(), value) != rule->values.end()) {
        // With all values 1, 2, 3, a rule allowing 1 and 2 and a default of 2, the flags are 2, 1,
        // 0; a preferred rule makes the middle one 4. A default outside the allowed values gets no
        // default flag.
        flag = value == rule->defaultValue ? (rule->preferred ? kFlagPreferred : kFlagDefault)
                                           : kFlagAllowed;
      }
      rows.push_back({item.item, value, flag});
    }
  }
}

void setLimits(tagQKPaperSize& paper, const SizeLimits& limits) {
  paper.customMinWidth = limits.minWidth;
  paper.customMaxWidth = limits.maxWidth;
  paper.customMinHeight = limits.minHeight;
  paper.customMaxHeight = limits.maxHeight;
}

const MarginRule* firstMatch(const std::vector<MarginRule>& rules, const ValueSource& values) {
  for (const MarginRule& rule : rules) {
    if (rule.when.matches(values)) return &rule;
  }
  return nullptr;
}

// Checked before narrowing to 16 bits, where a larger value would change silently.
bool fitsInt16(std::int64_t value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

// An invented escape block: its 16-bit length, then ESC @ and the table name.
void writeEscapeBlock(QKDEVICE2& device, std::int16_t mediaType) {
  // Only the low byte of the media type is sent: 258 gives 2.
  std::uint8_t bytes[] = {0x1b, '@', 0x1b, 'm', static_cast<std::uint8_t>(mediaType & 0xff)};
  // Counts the five command bytes, not the two bytes of the length itself.
  const std::int16_t length = sizeof bytes;
  std::memcpy(device.escapeBlock, &length, sizeof length);
  std::memcpy(device.escapeBlock + sizeof length, bytes, sizeof bytes);
}

// The parameter record as the printer's parameters: copied from the device
// record, with the resolutions chosen by the value items 7 and 8.
void writeParameters(const Table& table, const QKDEVICE2& device, QkParm& parameters) {
  parameters.mediaType = device.mediaType;
  parameters.grayScale = device.grayScale;
  parameters.deviceWord14 = device.word14;
  parameters.deviceWord16 = device.word16;
  parameters.deviceWord10 = device.word10;
  parameters.deviceWord8 = device.word8;
  parameters.printQuality = device.printQuality;
  parameters.tableSelector = device.field24;
  parameters.tableKey = device.field32;
  std::memcpy(parameters.marginType, device.marginType, sizeof parameters.marginType);
  parameters.deviceWord360 = device.word360;
  parameters.word92 = 0;
  parameters.word14 = 2560;
  parameters.modeWord4 = 3;
  parameters.modeWord6 = 3;
  // No item is marked as changed, so the device's settings stand and table defaults fill no gaps
  // except for items not listed here.
  Request settings;
  settings.values = {{1, device.mediaType},
                     {3, device.printQuality},
                     {21, device.grayScale},
                     {35, static_cast<std::int16_t>(device.marginType[0])}};
  const ModeSet set = settle(table, settings);
  // Answers 0 when no value rule matched.
  auto resolution = [&](std::int16_t item) {
    auto found = set.valueItems.find(item);
    return found != set.valueItems.end() ? found->second : std::int16_t{0};
  };
  parameters.resolutionX = resolution(7);
  parameters.resolutionY = resolution(8);
}

// The settled values of a request without settings, then the value items,
// then the model's own defaults.
std::int16_t defaultValueRows(const Table& table, std::vector<Row>& rows) {
  // With an empty request, each list item takes the default of its first matching rule; an item
  // without one gives no row.
  const ModeSet set = settle(table, Request{});
  for (const TableItem& item : table.items) {
    if (item.isValueItem) continue;
    const auto value = set.effective.valueOf(item.item);
    if (value) rows.push_back({item.item, *value, kFlagDefault});
  }
  for (const TableItem& item : table.items) {
    auto found = set.valueItems.find(item.item);
    if (item.isValueItem && found != set.valueItems.end()) {
      rows.push_back({item.item, found->second, kFlagDefault});
    }
  }
  // Appended without checking whether the item already has a row above.
  for (const auto& [item, value] : table.modelDefaults) rows.push_back({item, value, 1});
  return kCommandtablesNoErr;
}

// The margins and printable area of the paper, from the first matching rule.
std::int16_t fillMarginTable(const Table& table, const Request& request, tagQKPaperSize* paper) {
  if (paper == nullptr) return kCommandtablesBadArgument;
  if (!table.margins) return kCommandtablesNoSection;
  const MarginRule* rule = firstMatch(*table.margins, request);
  if (rule == nullptr) return kCommandtablesNoMatch;
  const std::int64_t width = paper->paperWidth, height = paper->paperHeight;
  // Limits are inclusive and apply to the custom size only; a request without item 10 skips the
  // check.
  if (request.valueOf(10) == kCustomPaperSize &&
      (width < table.customSize.minWidth || width > table.customSize.maxWidth ||
       height < table.customSize.minHeight || height > table.customSize.maxHeight)) {
    return kCommandtablesNoMatch;
  }
  paper->topMargin = rule->top;
  paper->leftMargin = rule->left;
  // A width of 2100 with side margins of 30 each leaves 2040.
  paper->printableWidth = width - rule->left - rule->right;
  paper->printableHeight = height - rule->top - rule->bottom;
  return kCommandtablesNoErr;
}

// The media and quality of the first group entry matching the request.
std::int16_t mediaGroupRows(const Table& table, const Request& request, std::vector<Row>& rows) {
  if (!table.mediaGroups) return kCommandtablesNoSection;
  const auto group = request.valueOf(43);
  const auto paperSize = request.valueOf(10);
  for (const MediaGroup& entry : *table.mediaGroups) {
    // Without item 43 in the request no entry can match, and the answer is kCommandtablesNoMatch.
    if (!group || entry.group != *group) continue;
    // An entry without a paper list fits any request of its group, even one without a paper size;
    // an entry with a list needs item 10 to be in it.
    if (entry.paperSizes &&
        (!paperSize || std::find(entry.paperSizes->begin(), entry.paperSizes->end(), *paperSize) ==
                           entry.paperSizes->end())) {
      continue;
    }
    rows.push_back({1, entry.media, kFlagDefault});
    rows.push_back({3, entry.quality, kFlagDefault});
    return kCommandtablesNoErr;
  }
  return kCommandtablesNoMatch;
}

// The four over-margin sides of the first matching rule, scaled by the
// request's extension amount.
std::int16_t overMarginRows(const Table& table, const Request& request, std::vector<Row>& rows) {
  if (!table.overMargins) return kCommandtablesNoSection;
  const MarginRule* rule = firstMatch(*table.overMargins, request);
  if (rule == nullptr) return kCommandtablesNoMatch;
  // An amount of 3, also used when item 50 is missing, leaves the sides unscaled.
  const std::int64_t scale = request.valueOf(50).value_or(3);
  const std::pair<std::int16_t, std::int64_t> sides[] = {
      {51, rule->left}, {52, rule->right}, {53, rule->top}, {54, rule->bottom}};
  for (const auto& [item, value] : sides) {
    // Multiplies before dividing to keep precision: a side of 10 with amount 2 gives 20 / 3 = 6.
    // Negative sides pass through unscaled.
    const std::int64_t scaled = value >= 0 ? value * scale / 3 : value;
    // Sides pushed before a failing one stay in the list, so the rows count only with a zero
    // status.
    if (!fitsInt16(scaled)) return kCommandtablesNoMatch;
    rows.push_back({item, static_cast<std::int16_t>(scaled), kFlagDefault});
  }
  return kCommandtablesNoErr;
}

// The bin of a supply, or its media and paper sizes with their limits.
std::int16_t supplyRows(const Table& table, std::int16_t command, const Request& request,
                        tagQKPaperSize* paper, std::vector<Row>& rows) {
  if (!table.supplies) return kCommandtablesNoSection;
  const auto supplyID = request.valueOf(5);
  if (!supplyID) return kCommandtablesNoMatch;
  auto found = table.supplies->find(*supplyID);
  if (found == table.supplies->end()) return kCommandtablesNoMatch;
  const Supply& supply = found->second;
  // Handled before the paper check because the bin query needs no paper record. A supply without a
  // bin succeeds with no rows.
  if (command == kCommandTOLMSupply) {
    if (supply.bin) rows.push_back({99, *supply.bin, kFlagDefault});
    return kCommandtablesNoErr;
  }
  if (paper == nullptr) return kCommandtablesBadArgument;
  for (std::int16_t media : supply.media) {
    rows.push_back({1, media, media == supply.mediaDefault ? kFlagDefault : kFlagAllowed});
  }
  for (std::int16_t size : supply.paperSizes) {
    rows.push_back({10, size, size == supply.paperDefault ? kFlagDefault : kFlagAllowed});
  }
  // A supply's own limits replace the table's as a whole, not side by side.
  setLimits(*paper, supply.customSize.value_or(table.customSize));
  return kCommandtablesNoErr;
}

// The paper sizes a media allows, with the custom size limits.
std::int16_t mediaInformationRows(const Table& table, const Request& request, tagQKPaperSize* paper,
                                  std::vector<Row>& rows) {
  if (paper == nullptr) return kCommandtablesBadArgument;
  if (!table.mediaPaperSizes) return kCommandtablesNoSection;
  const auto media = request.valueOf(1);
  if (!media) return kCommandtablesNoMatch;
  auto found = table.mediaPaperSizes->find(*media);
  if (found == table.mediaPaperSizes->end()) return kCommandtablesNoMatch;
  // Each size gets the same flag, so the answer names no default among them.
  for (std::int16_t size : found->second) rows.push_back({10, size, kFlagDefault});
  setLimits(*paper, table.customSize);
  return kCommandtablesNoErr;
}

}  // namespace

std::optional<std::int16_t> Request::valueOf(std::int16_t item) const {
  auto found = values.find(item);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

// If an item appears twice, its last value wins, but the first row flagged 3 decides the changed
// item. Rows (1, flag 1), (3, flag 3), (10, flag 3) give item 3. A count of 0 or less yields an
// empty request.
Request requestFromRows(const tagQkQuery* rows, std::int16_t count) {
  Request request;
  for (std::int16_t i = 0; i < count; ++i) {
    request.values[rows[i].channel] = static_cast<std::int16_t>(rows[i].value);
    if (rows[i].flag == 3 && !request.changed) request.changed = rows[i].channel;
  }
  return request;
}

// The result points into the given profiles and is valid only as long as they are; null means no
// rule matched.
const ProfileRule* matchProfile(const Profiles& profiles, const Request& request) {
  for (const ProfileRule& rule : profiles.rules) {
    if (rule.when.matches(request)) return &rule;
  }
  return nullptr;
}

std::int16_t answerQuery(const Table& table, std::int16_t command, const Request& request,
                         QKDEVICE2& device, tagQKPaperSize* paper, QkParm* parameters,
                         std::vector<Row>& rows) {
  // Cleared before any check, so a failed query does not leave the previous answer's rows behind.
  rows.clear();
  switch (command) {
    case kCommandMenuLinks:
      menuRows(table, settle(table, request), rows);
      return kCommandtablesNoErr;

    case kCommandAvailableValues:
      if (paper == nullptr) return kCommandtablesBadArgument;
      // Lists everything the table knows and ignores the request; the menu query is the one that
      // applies the rules.
      for (const TableItem& item : table.items) {
        for (std::int16_t value : item.all) rows.push_back({item.item, value, kFlagDefault});
      }
      for (const ItemValues& list : table.modelLists) {
        for (std::int16_t value : list.values) rows.push_back({list.item, value, kFlagDefault});
      }
      setLimits(*paper, table.customSize);
      return kCommandtablesNoErr;

    case kCommandDefaultValues:
      return defaultValueRows(table, rows);

    case kCommandMarginTable:
      return fillMarginTable(table, request, paper);

    case kCommandEscapeCommands:
      // The media type comes from the device record, not from the request's item 1.
      writeEscapeBlock(device, device.mediaType);
      return kCommandtablesNoErr;

    case kCommandParameters:
      if (parameters == nullptr) return kCommandtablesBadArgument;
      writeParameters(table, device, *parameters);
      return kCommandtablesNoErr;

    case kCommandDiscTray:
      // The caller must set the input flag to 0 beforehand; any other value is refused.
      if (paper == nullptr || paper->trayForm.inputFlag != 0) return kCommandtablesBadArgument;
      if (!table.discTray) return kCommandtablesNoSection;
      paper->trayForm.trayValue = table.discTray->trayValue;
      // Zeroed first so that a list shorter than the array leaves no old entries after it.
      std::fill(std::begin(paper->trayForm.values), std::end(paper->trayForm.values), 0);
      std::copy(table.discTray->values.begin(), table.discTray->values.end(),
                paper->trayForm.values);
      return kCommandtablesNoErr;

    case kCommandMediaGroup:
      return mediaGroupRows(table, request, rows);

    case kCommandOverMargin:
      return overMarginRows(table, request, rows);

    case kCommandMediaSupply:
    case kCommandTOLMSupply:
      return supplyRows(table, command, request, paper, rows);

    case kCommandAutoDuplex:
      if (paper == nullptr) return kCommandtablesBadArgument;
      if (!table.autoDuplex) return kCommandtablesNoSection;
      for (std::int16_t size : *table.autoDuplex) rows.push_back({10, size, kFlagDefault});
      setLimits(*paper, table.customSize);
      return kCommandtablesNoErr;

    case kCommandMediaInformation:
      return mediaInformationRows(table, request, paper, rows);

    default:
      return kCommandtablesBadArgument;
  }
}

}  // namespace commandtables
