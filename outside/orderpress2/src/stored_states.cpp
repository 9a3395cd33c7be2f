/*
 * Sorts reasons into keys by the first token after one of two prefixes, then brings the settings
 * store into line with them. store() compares the new map with written_, the map of its previous
 * call, and so leaves alone a key whose texts are the same. The maps hold plain strings; the
 * closing NUL is added when a value is built for the store.
 */
#include "stored_states.h"

#include <platform/core/system.h>
#include <platform/core/value.h>
#include <printercore/settings.h>
#include <suite/vendor.h>

#include <string_view>

namespace orderpress2 {
namespace {

constexpr std::size_t kMaxStoredBytes = 1024;  // with the closing NUL

// The next token of a keyword after its prefix (up to the next ".").
std::string_view tokenAfter(std::string_view reason, std::string_view prefix) {
  // With the prefix "P.", both "P.ink.job7" and "P.ink" give "ink", as a missing dot makes
  // substr() take the whole rest. A reason without the prefix gives an empty token.
  if (!reason.starts_with(prefix)) return {};
  const std::string_view rest = reason.substr(prefix.size());
  return rest.substr(0, rest.find('.'));
}

// Two categories may share a key, as ink and wasteink do; their reasons then go into one list in
// the order they came.
const std::map<std::string_view, const char*>& statusKeys() {
  static const std::map<std::string_view, const char*> kKeys{{"cancel", "Cancel Job"},
                                                             {"head", "Head State"},
                                                             {"ink", "Ink State"},
                                                             {"wasteink", "Ink State"},
                                                             {"eid", "EID State"},
                                                             {"setting", "Maintenance State"},
                                                             {"media", "Maintenance State"},
                                                             {"print", "PrintNumber State"},
                                                             {"alignment", "AlignmentType State"},
                                                             {"battery", "Battery State"}};
  return kKeys;
}

const char* statusKeyOf(std::string_view category) {
  const auto found = statusKeys().find(category);
  return found == statusKeys().end() ? nullptr : found->second;
}

// Every key the filter may store under.
std::vector<std::string> allKeys() {
  // A key shared by two categories is listed twice, which merely repeats its removal in store().
  std::vector<std::string> keys;
  for (const auto& [category, key] : statusKeys()) keys.emplace_back(key);
  for (const char* setting : {"auto-power", "custom", "silent", "plain-feeder", "cartridge",
                              "ink-control", "head-align", "pth", "paper-alloc"})
    keys.push_back(std::string(SUITE_VENDOR_PREFIX) + ".vqpd." + setting);
  return keys;
}

platform::Value storedTexts(const std::vector<std::string>& reasons) {
  platform::Array texts;
  for (const std::string& reason : reasons) {
    // The NUL counts towards the limit: a reason of 1023 bytes fits, while one of 1024 is left out
    // whole rather than cut.
    if (reason.size() + 1 > kMaxStoredBytes) continue;
    platform::Data bytes(reason.begin(), reason.end());
    bytes.push_back(0);
    texts.emplace_back(std::move(bytes));
  }
  return texts;
}

}  // namespace

StoredStates storedStatesOf(const std::vector<std::string>& reasons) {
  const std::string status = std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.";
  const std::string setting = std::string(SUITE_VENDOR_PREFIX) + ".vqpd.";
  StoredStates states;
  for (const std::string& reason : reasons) {
    // An unknown or empty category yields no key; the reason is then tried against the setting
    // prefix and dropped if that gives no name either.
    if (const char* key = statusKeyOf(tokenAfter(reason, status))) {
      states[key].push_back(reason);
    } else if (const std::string_view name = tokenAfter(reason, setting); !name.empty()) {
      states[setting + std::string(name)].push_back(reason);
    }
  }
  return states;
}

bool systemReadsStoredStates() { return !platform::osVersionIsAtLeast(10, 6, 0); }

void StoredStateWriter::store(const std::vector<std::string>& reasons) {
  StoredStates states = storedStatesOf(reasons);
  std::vector<std::string> gone;
  if (first_) {
    // written_ is still empty on the first call and cannot tell what the store holds, so the full
    // key list stands in for it.
    gone = allKeys();
  } else {
    for (const auto& [key, texts] : written_) gone.push_back(key);
  }
  first_ = false;
  for (const std::string& key : gone) {
    if (!states.contains(key))
      QKUtilsRemoveAppSettingsObjectWithPrinterSpecifier(modelID_, deviceURI_, key);
  }
  for (const auto& [key, texts] : states) {
    const auto before = written_.find(key);
    if (before != written_.end() && before->second == texts) continue;
    QKUtilsSetAppSettingsObjectWithPrinterSpecifier(modelID_, deviceURI_, key, storedTexts(texts));
  }
  // Moved last, because the loops above still read states and compare it with the old written_.
  written_ = std::move(states);
}

}  // namespace orderpress2
