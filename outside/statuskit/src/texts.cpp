// The texts of printer-state reasons and ink markers, per localization.
#include <string>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "statuskit/Statuskit.h"

namespace statuskit {
using platform::Value;

namespace {

constexpr const char* kTextsFile =
    "/Library/Printers/Kelvo/QKPrinter/Resources/Statuskit/StatuskitTexts.plist";

// An unresolved path, an unreadable file and a list whose top level is not a dictionary all give
// null, so the lookups below find nothing instead of failing.
Value readTexts() {
  const auto path = platform::resolvePath(kTextsFile);
  if (path.empty()) return Value();
  auto texts = platform::readPropertyListFile(path);
  if (!texts.ok() || !texts->isDictionary()) return Value();
  return std::move(texts).value();
}

// Gives null both for a missing key and for a value that is not a dictionary, so calls can be
// chained. The pointer points into the dictionary passed in and lasts no longer than it.
const Value* find(const Value& dictionary, std::string_view key) {
  const platform::Dictionary* d = dictionary.asDictionary();
  return d != nullptr ? d->find(key) : nullptr;
}

}  // namespace

const Value& Statuskit::texts() const {
  // A failed read is kept too: the null stays in texts_ and the file is not tried again through
  // this flag.
  std::call_once(textsRead_, [this] { texts_ = readTexts(); });
  return texts_;
}

bool Statuskit::printerSupportsSpecificError(int error) const {
  const Value* models = find(texts(), "SpecificErrors");
  if (models == nullptr) return false;
  // The table is keyed by the model number as decimal text, so model 611 looks up "611".
  const Value* errors = find(*models, std::to_string(modelID_));
  if (errors == nullptr || !errors->isArray()) return false;
  for (const Value& listed : *errors->asArray())
    if (listed.asInteger() != nullptr && listed.intValue() == error) return true;
  return false;
}

// The choice is made before the lock is taken, which then covers just the swap. If neither the
// asked language nor English is a dictionary, null replaces whatever was loaded before.
void Statuskit::loadLocalizableStrings(std::string_view localization) {
  const Value* languages = find(texts(), "Languages");
  Value chosen;
  if (languages != nullptr) {
    if (const Value* language = find(*languages, localization);
        language && language->isDictionary())
      chosen = *language;
    else if (const Value* english = find(*languages, "English"); english && english->isDictionary())
      chosen = *english;
  }
  std::lock_guard lock(mutex_);
  loadedTexts_ = std::move(chosen);
}

void Statuskit::unloadLocalizableStrings() {
  std::lock_guard lock(mutex_);
  loadedTexts_ = Value();
}

Value Statuskit::printerStateReasonSet() const {
  std::lock_guard lock(mutex_);
  const Value* reasons = find(loadedTexts_, "Reasons");
  return reasons != nullptr && reasons->isArray() ? *reasons : Value();
}

Value Statuskit::inkMarkerNameSet() const {
  std::lock_guard lock(mutex_);
  const Value* markers = find(loadedTexts_, "Markers");
  return markers != nullptr && markers->isArray() ? *markers : Value();
}

}  // namespace statuskit
