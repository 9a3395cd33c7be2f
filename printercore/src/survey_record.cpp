// Usage-survey records: building, merging, handing over and saving.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/core/plugin.h"
#include "platform/core/text_encoding.h"
#include "printercore/folder.h"
#include "printercore/model.h"
#include "printercore/status.h"
#include "printercore/survey.h"
#include "printercore/survey_plugin.h"
#include "printercore/utils.h"
#include "survey_keys.h"
#include "text.h"
#include "time_parts.h"

namespace printercore {

namespace {

using platform::Dictionary;
using platform::Value;
using survey::KeyKind;
using survey::KeyRow;

// Builds usage records in memory and adds them to a property list kept per model. The setters
// accept a key only if the key table has it with the matching kind. Storing takes a lock, merges
// the record into the saved one, hands the result to the plugin as text and writes the file last.
// A counter of zero is represented by having no entry, and counts beyond 16 bits move into a carry
// counter where the table names one.
constexpr std::string_view kRecordFolder = "/Library/Caches/Kelvo/QKPrinter/ALMData";
constexpr std::string_view kApplicationName = "MacPrinterDriver";
constexpr std::int64_t kCounterLimit = 65535;
constexpr std::int64_t kCarryUnit = 65536;
constexpr int kSupportedKind = 1;
constexpr int kWriteOption = 1;

// The match is exact, including case. Callers go on with the row's own key and kind.
const KeyRow* findKey(std::string_view key) {
  for (const KeyRow& row : survey::keyTable()) {
    if (key == row.key) return &row;
  }
  return nullptr;
}

// A counter's value: a number from 1 to 65535, else 0.
std::int64_t counterValue(const Value* value) {
  if (value == nullptr || !value->isNumber()) return 0;
  const std::int64_t n = value->intValue();
  return n >= 1 && n <= kCounterLimit ? n : 0;
}

// A missing or unusable version reads as 0, so two records without one count as the same version.
std::int64_t logVersion(const Dictionary& record) { return counterValue(record.find("LogVer")); }

// Adds count to a counter with the carry rule; false when it saturated.
bool addToCounter(Dictionary& record, const KeyRow& row, std::int64_t count) {
  // Leaves before touching the record, so merging absent counters creates no zero entries.
  if (count == 0) return true;
  // With 65000 stored and 1000 added the sum is 66000: the carry counter gets 1 and 464 stays
  // here.
  const std::int64_t sum = counterValue(record.find(row.key)) + count;
  if (sum <= kCounterLimit) {
    record.set(row.key, Value(sum));
    return true;
  }
  if (row.carryKey != nullptr) {
    const KeyRow* carry = findKey(row.carryKey);
    // The carry goes first, because this counter may only wrap once the units of 65536 have found
    // a place. The carry row may itself carry further; if it saturates, this counter is capped
    // too.
    if (carry != nullptr && addToCounter(record, *carry, sum / kCarryUnit)) {
      const std::int64_t rest = sum % kCarryUnit;
      // 65535 plus 1 leaves no rest, and the entry is removed rather than set to 0.
      if (rest == 0) {
        record.erase(row.key);
      } else {
        record.set(row.key, Value(rest));
      }
      return true;
    }
  }
  record.set(row.key, Value(kCounterLimit));
  return false;
}

// Tabs and line breaks are refused along with the other ASCII control characters. Bytes from 0x80
// up pass the loop and are judged by isUTF8.
bool isPlainText(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return isUTF8(text);
}

// Null when the bundle path does not resolve or the object cannot be made, so callers must test
// the result.
std::shared_ptr<TallylibInterface> loadSurveyPlugin() {
  const std::filesystem::path bundle = platform::resolvePath(kTallylibBundlePath);
  if (bundle.empty()) return nullptr;
  auto plugin = platform::createPrincipalObject<TallylibInterface>(bundle);
  if (!plugin) return nullptr;
  return std::move(plugin).value();
}

// Starts empty and copies row by row, so entries with a key outside the table or a value of the
// wrong type do not reach the result.
Dictionary merge(const Dictionary& saved, const Dictionary& fresh) {
  Dictionary merged;
  const auto table = survey::keyTable();
  for (auto row = table.rbegin(); row != table.rend(); ++row) {
    switch (row->kind) {
      case KeyKind::Text:
        // The fresh text comes second and wins; a saved text survives when the fresh record has
        // none.
        for (const Dictionary* source : {&saved, &fresh}) {
          if (const Value* text = source->find(row->key); text != nullptr && text->isString()) {
            merged.set(row->key, *text);
          }
        }
        break;
      case KeyKind::Counter:
        // Both amounts are added to what merged already holds, so a carry from another row is kept
        // whether it arrives before or after this row's turn. Saved 65535 and fresh 2 give 1 here
        // and 1 in the carry counter, if there is one.
        addToCounter(merged, *row, counterValue(saved.find(row->key)));
        addToCounter(merged, *row, counterValue(fresh.find(row->key)));
        break;
      case KeyKind::Version:
        // Only the fresh version counts; the storing function has already cleared a saved record
        // of another version.
        if (const Value* version = fresh.find(row->key);
            version != nullptr && version->isNumber()) {
          merged.set(row->key, *version);
        }
        break;
    }
  }
  return merged;
}

// Drops the keys that a record of this version does not have yet.
void dropNewerKeys(Dictionary& record) {
  const Value* version = record.find("LogVer");
  if (version != nullptr && !version->isNumber()) return;
  // Without a version this is 0, and every row that has a first version is dropped. A row starting
  // at version 3 goes from a version 2 record and stays in a version 3 one.
  const std::int64_t current = logVersion(record);
  for (const KeyRow& row : survey::keyTable()) {
    if (row.firstLogVersion > 0 && row.firstLogVersion > current) record.erase(row.key);
  }
}

std::optional<std::string> todayUTC() {
  int year = 0;
  int month = 0;
  int day = 0;
  if (!currentUTCDate(&year, &month, &day)) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return std::string(text);
}

// How long a saver waits for another's lock, as every writer of shared files.
std::chrono::milliseconds surveyLockWait = std::chrono::seconds(10);

// The lock file next to the record, never replaced. Whoever can open it can
// hold it and stop every saver, so only the users who may write the record
// (its owner and group) may open it, and a holder that never lets go makes a
// save fail after a bounded wait rather than hang.
platform::Result<platform::FileLock> lockRecord(const std::string& path) {
  // The parent folder must exist already. For "X.plist" the lock file is "X.plist.lock".
  const std::filesystem::path record(path);
  auto folder = platform::OpenFolder::open(record.parent_path());
  if (!folder) return folder.status();
  return platform::FileLock::acquireWithin(*folder, record.filename().string() + ".lock", 0660,
                                           surveyLockWait);
}

}  // namespace

std::string surveyText(const Dictionary& record) {
  std::string text = "<Application NAME=\"";
  text += kApplicationName;
  text += "\">";
  for (const auto& [key, value] : record) {
    if (findKey(key) == nullptr) continue;  // element names only from the key table
    if (const std::string* string = value.asString()) {
      text += '<' + key + '>';
      platform::appendXMLEscaped(text, *string);
      text += "</" + key + '>';
    } else if (const std::int64_t count = counterValue(&value); count > 0) {
      // In lower-case hexadecimal; a positive 64-bit count has at most 16 digits.
      char hex[16];
      // A count of 255 is written as "ff" and 65535 as "ffff"; the version number takes this path
      // too.
      char* end = std::to_chars(hex, hex + sizeof hex, count, 16).ptr;
      text += '<' + key + '>' + std::string(hex, end) + "</" + key + '>';
    }
  }
  text += "</Application>";
  return text;
}

// Returns the previous wait so that a caller can put it back.
std::chrono::milliseconds setSurveyLockWait(std::chrono::milliseconds wait) {
  return std::exchange(surveyLockWait, wait);
}

std::optional<std::string> surveyRecordPath(std::string_view devID) {
  // The model table's own spelling names the file, whatever case DevID has.
  const auto modelName = QKUtilsCreateDeviceIDWithModelID(QKUtilsGetModelIDWithDeviceID(devID));
  // The name becomes part of a path, so one that is not a plain file name gives no path at all.
  if (!modelName || !isSafePathComponent(*modelName)) return std::nullopt;
  const std::filesystem::path folder = platform::resolvePath(kRecordFolder);
  if (folder.empty()) return std::nullopt;
  return (folder / (*modelName + ".plist")).string();
}

}  // namespace printercore

using printercore::findKey;

VQALMData VQALMDataCreate(std::int16_t modelID) {
  const auto plugin = printercore::loadSurveyPlugin();
  if (!plugin || !plugin->isSupported(printercore::kSupportedKind)) return nullptr;
  auto record = std::make_unique<VQALMDataRecord>();
  // A model without a name still gets a record, but storing it writes nothing unless DevID is set
  // later.
  if (auto modelName = QKUtilsCreateDeviceIDWithModelID(modelID)) {
    record->entries.set("DevID", platform::Value(std::move(*modelName)));
  }
  return record;
}

int VQALMDataSetString(VQALMDataRecord* record, std::string_view key,
                       std::optional<std::string_view> text) {
  const printercore::survey::KeyRow* row = findKey(key);
  if (record == nullptr || !text || row == nullptr ||
      row->kind != printercore::survey::KeyKind::Text || !printercore::isPlainText(*text)) {
    return kVQALMErrBadArgument;
  }
  record->entries.set(row->key, platform::Value(*text));
  return kPCNoErr;
}

int VQALMDataAddCount(VQALMDataRecord* record, std::string_view key, std::uint16_t count) {
  const printercore::survey::KeyRow* row = findKey(key);
  if (record == nullptr || count == 0 || row == nullptr ||
      row->kind != printercore::survey::KeyKind::Counter) {
    return kVQALMErrBadArgument;
  }
  // Saturation is reported after the fact: the counter now stands at 65535.
  return printercore::addToCounter(record->entries, *row, count) ? kPCNoErr : kVQALMErrSaturated;
}

int VQALMDataOverwrite(VQALMDataRecord* record, std::string_view key, std::uint32_t value) {
  const printercore::survey::KeyRow* row = findKey(key);
  if (record == nullptr || value == 0 || row == nullptr ||
      row->kind != printercore::survey::KeyKind::Version) {
    return kVQALMErrBadArgument;
  }
  // Unlike a counter, a version that is too large is not capped; the old entry stays.
  if (value > printercore::kCounterLimit) return kVQALMErrSaturated;
  record->entries.set(row->key, platform::Value(static_cast<std::int64_t>(value)));
  return kPCNoErr;
}

void VQALMDataRelease(VQALMData& record) { record.reset(); }

int VQALMDataStoreAndWriteAppInfo(VQALMDataRecord* record) {
  if (record == nullptr) return kVQALMErrBadArgument;
  const std::string* devID = record->entries.get("DevID").asString();
  if (devID == nullptr) return kPCNoErr;
  const auto path = printercore::surveyRecordPath(*devID);
  if (!path) return kVQALMErrNotSaved;
  const std::filesystem::path folder = std::filesystem::path(*path).parent_path();
  if (ZEPUtilsCreateDirectoryIfAbsence("/", folder.c_str()) != kPCNoErr) return kVQALMErrNotSaved;
  // Held until the function returns. Two savers reading the same saved record at once would
  // otherwise each write their own sum, and one set of counts would be lost.
  auto lock = printercore::lockRecord(*path);
  if (!lock) return kVQALMErrNotSaved;

  platform::Dictionary saved;
  // A file that cannot be read as a dictionary counts as no saved record.
  if (auto stored = platform::readPropertyListFile(*path); stored && stored->isDictionary()) {
    saved = *stored->asDictionary();
  }
  // Counts kept under another version are not mixed with these; the merge then starts from the
  // fresh record alone.
  if (printercore::logVersion(saved) != printercore::logVersion(record->entries)) saved.clear();
  platform::Dictionary merged = printercore::merge(saved, record->entries);
  // A date brought over by the merge stays, so later saves do not move it.
  if (!merged.contains("FirstTime")) {
    if (auto today = printercore::todayUTC()) merged.set("FirstTime", platform::Value(*today));
  }
  // Comes after the date is set, so that FirstTime is held to the version rule as well.
  printercore::dropNewerKeys(merged);

  const auto plugin = printercore::loadSurveyPlugin();
  if (!plugin) return kVQALMErrNotSaved;
  const std::string name = std::string(printercore::kApplicationName) + "_" + *devID;
  const std::string text = printercore::surveyText(merged);
  // Runs before the file is written: when the plugin refuses, the saved counts are unchanged and
  // calling again does not add this record twice.
  if (!plugin->writeAppInfoWithContents(text.c_str(), name.c_str(), printercore::kWriteOption)) {
    return kVQALMErrNotSaved;
  }
  // merged is moved away here, so the text for the plugin had to be made earlier.
  const platform::Status written = platform::writePropertyListFile(
      *path, platform::Value(std::move(merged)), platform::PlistFormat::Binary, 0664);
  return written ? kPCNoErr : kVQALMErrNotSaved;
}
