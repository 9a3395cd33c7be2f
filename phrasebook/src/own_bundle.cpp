/*
 * Finds the framework's own bundle and provides small helpers for the other look-ups: case-blind
 * comparison, the system version test and two ways to read a strings table. ownBundle keeps
 * nothing between calls, so each call resolves the path and opens the bundle again. lookupOr
 * answers a missing entry with the caller's fallback, while lookup falls back to the key.
 */
#include <algorithm>
#include <cctype>

#include "phrasebook/phrasebook.h"
#include "phrasebook_internal.h"
#include "platform/core/paths.h"
#include "platform/core/system.h"

namespace phrasebook {

namespace {
constexpr std::string_view kInstalledPath =
    "/Library/Printers/Kelvo/QKPrinter/Frameworks/Phrasebook2.framework";
}

std::shared_ptr<const platform::Bundle> ownBundle() {
  // Found by its installed place rather than by identifier, so that the
  // install folder in effect (which tests move) decides.
  const std::filesystem::path path = platform::resolvePath(kInstalledPath);
  if (path.empty()) return nullptr;
  auto bundle = platform::Bundle::open(path);
  if (!bundle.ok() || (*bundle)->identifier() != kPhrasebookBundleIdentifier) return nullptr;
  return *bundle;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative char values, hence the casts for bytes above
           // 127.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool systemHasPPDTranslations() { return platform::osVersionIsAtLeast(10, 5); }

std::string lookupOr(const platform::Bundle& bundle, std::string_view table, std::string_view key,
                     std::string_view fallback) {
  // A missing entry and one that reads "none" in any case look alike here; both give fallback.
  const std::string text = bundle.localizedString(key, kMissing, table);
  return equalsIgnoringCase(text, kMissing) ? std::string(fallback) : text;
}

std::string lookup(const platform::Bundle& bundle, std::string_view table, std::string_view key) {
  return bundle.localizedString(key, {}, table);
}

}  // namespace phrasebook
