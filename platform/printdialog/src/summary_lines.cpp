// The summary in display order.
#include "platform/printdialog/summary_lines.h"

namespace platform {

// Turns each panel's summary dictionary into name and value pairs, in the order its "Summary
// Display Order" array gives; a panel without that array is kept with no entries.
std::vector<SummaryPanel> orderedSummary(const Dictionary& summary) {
  std::vector<SummaryPanel> panels;
  for (const auto& entry : summary) {
    SummaryPanel panel{entry.key, {}};
    const Dictionary* info = entry.value.asDictionary();
    const Value* order = info != nullptr ? info->find("Summary Display Order") : nullptr;
    if (order != nullptr && order->asArray() != nullptr) {
      for (const auto& option : *order->asArray()) {
        const Value* choice = info->find(option.stringValue());
        // A name in the order list that has no value is left out.
        if (choice == nullptr) continue;
        panel.entries.emplace_back(option.stringValue(), choice->stringValue());
      }
    }
    panels.push_back(std::move(panel));
  }
  return panels;
}

}  // namespace platform
