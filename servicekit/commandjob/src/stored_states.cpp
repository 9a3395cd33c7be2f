// The printer's status as the command filter stores it on systems older than
// 10.6, whose scheduler did not hand a filter's vendor reasons to clients:
// the same reason keywords, kept per printer in the shared settings store.
#include <printercore/settings.h>

#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"

namespace servicekit {

const std::vector<std::string>& storedStatusKeys() {
  static const std::vector<std::string> keys{
      "Cancel Job",        "Head State",        "Ink State",           "EID State",
      "Maintenance State", "PrintNumber State", "AlignmentType State", "Battery State"};
  return keys;
}

platform::Value VQPrinterRequestReceiverCF2::zepPrinterStoredState(const std::string& key) {
  const Text queue = printerID();
  if (!queue) return {};
  const auto deviceURI = printingSystem()->deviceURI(*queue);
  if (!deviceURI || deviceURI->empty()) return {};
  const platform::Value stored =
      QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(zep_modelID(), *deviceURI, key);
  const platform::Array* entries = stored.asArray();
  if (!entries) return {};
  platform::Array texts;
  for (const platform::Value& entry : *entries) {
    // Each text is stored as its UTF-8 bytes and a closing NUL, within the
    // 1024 bytes a reason's buffer holds; anything else is no stored text.
    const platform::Data* bytes = entry.asData();
    if (!bytes || bytes->empty() || bytes->size() > kMaxStoredStateBytes || bytes->back() != 0)
      continue;
    texts.emplace_back(std::string(bytes->begin(), bytes->end() - 1));
  }
  return texts;
}

std::vector<std::string> VQPrinterRequestReceiverCF2::storedReasons(
    const std::vector<std::string>& keys) {
  std::vector<std::string> reasons;
  for (const std::string& key : keys) {
    const platform::Value texts = zepPrinterStoredState(key);
    if (const platform::Array* entries = texts.asArray()) {
      for (const platform::Value& text : *entries) reasons.push_back(text.stringValue());
    }
  }
  return reasons;
}

}  // namespace servicekit
