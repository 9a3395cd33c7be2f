// The popup agent's saved answers.
#include "saved_answers.h"

#include <cstdio>

#include "platform/core/file_io.h"
#include "platform/core/plist.h"

namespace popupagent {

namespace {

// Joins the fields with the control character 0x1F, so that message "ab" with description "c" and
// message "a" with description "bc" give different keys. The choices count in their order. lookUp
// and save share this key, so a change here orphans the answers already on file.
std::string questionKey(const platform::Dictionary& request) {
  std::string key = request.get("Message").stringValue();
  key += '\x1f' + request.get("Description").stringValue();
  key += '\x1f' + request.get("Answer Type").stringValue();
  if (const platform::Array* choices = request.get("List Values").asArray())
    for (const auto& choice : *choices) key += '\x1f' + choice.stringValue();
  return key;
}

}  // namespace

// A file that cannot be parsed counts as empty, so the next save replaces it with one holding just
// the new entry.
platform::Dictionary SavedAnswers::read() const {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_, error)) return {};
  auto parsed = platform::readPropertyListFile(file_);
  if (!parsed || !parsed->isDictionary()) return {};
  return *parsed->asDictionary();
}

// A failure is printed, not returned: lookUp still answers from the entries it has in memory.
void SavedAnswers::write(const platform::Dictionary& entries) const {
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  if (auto written =
          platform::writePropertyListFile(file_, entries, platform::PlistFormat::Binary, 0600);
      !written)
    std::fprintf(stderr, "popupagent: %s\n", written.message().c_str());
}

std::optional<Answer> SavedAnswers::lookUp(const platform::Dictionary& request,
                                           std::int64_t purgeMinutes) {
  // Held from the read to the write, so that a save on another thread cannot fall between them and
  // be overwritten.
  std::lock_guard guard(lock_);
  platform::Dictionary entries = read();
  if (purgeMinutes > 0) {
    // With purgeMinutes 5 the limit lies 300 seconds back; an entry exactly that old stays, and
    // one without a date goes.
    const double oldest = platform::Date::now().secondsSinceReferenceDate - purgeMinutes * 60.0;
    platform::Dictionary kept;
    for (const auto& entry : entries) {
      const platform::Date* time = entry.value["Time"].asDate();
      if (time != nullptr && time->secondsSinceReferenceDate >= oldest)
        kept.set(entry.key, entry.value);
    }
    // kept is a subset of entries, so equal sizes mean that nothing was dropped and the file needs
    // no rewrite.
    if (kept.size() != entries.size()) {
      write(kept);
      entries = std::move(kept);
    }
  }
  const platform::Value& saved = entries.get(questionKey(request));
  if (!saved.isDictionary()) return std::nullopt;
  Answer answer;
  answer.dialogResult = saved["Dialog Result"].int32Value();
  if (const std::string* text = saved["Response Value"].asString()) answer.text = *text;
  return answer;
}

void SavedAnswers::save(const platform::Dictionary& request, const Answer& answer) {
  if (answer.timedOut) return;
  std::lock_guard guard(lock_);
  platform::Dictionary entries = read();
  platform::Dictionary entry;
  entry.set("Dialog Result", answer.dialogResult);
  if (answer.text) entry.set("Response Value", *answer.text);
  entry.set("Time", platform::Date::now());
  entries.set(questionKey(request), std::move(entry));
  write(entries);
}

}  // namespace popupagent
