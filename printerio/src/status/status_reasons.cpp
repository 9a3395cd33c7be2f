// Vendor printer-state-reasons: one category report replaces the category's
// keywords on the queue when its data changed.
#include <suite/vendor.h>

#include <cstdlib>

#include "printerio/TQKStatusNotification.h"
#include "status/status_lines.h"

namespace printerio {
namespace {

using status::AppendReasonField;
using status::ReasonBase;

// Field kinds of the media keyword conversion (kind, format).
struct MediaConversion {
  int kind;
  int format;
};
constexpr MediaConversion kInputBin{3, 99};
constexpr MediaConversion kCustomPaperType{4, 1};
constexpr MediaConversion kPaperType{1, 1};
constexpr MediaConversion kPaperSize{2, 10};

// Job 42 gives base.job42. An ID that may not stand in a keyword leaves the bare base, because
// AppendReasonField then adds nothing.
std::string JobKeyword(const std::string& base, const platform::Value& jobID) {
  std::string keyword = base;
  AppendReasonField(keyword, "job", jobID.stringValue());
  return keyword;
}

std::string CountKeyword(const std::string& base, std::size_t count) {
  return base + ".num" + std::to_string(count);
}

// An ink message without the vendor prefix + "-", "-report" and "-warning"
// (the first of each).
std::string ShortMessage(std::string message) {
  // Each part is cut out wherever it first stands, not just at the ends: "low-warning" becomes
  // "low".
  for (const std::string& part :
       {std::string(SUITE_VENDOR_PREFIX) + "-", std::string("-report"), std::string("-warning")}) {
    if (const auto at = message.find(part); at != std::string::npos) message.erase(at, part.size());
  }
  return message;
}

// One ink or waste-ink entry: base.pos<n>[.color][.level][.icon][.msg].
std::string SupplyKeyword(const std::string& base, std::size_t position,
                          const platform::Value& entry, const char* colorKey, const char* levelKey,
                          const char* iconKey, const char* messageKey) {
  // Each field is left out on its own, so their number varies: position 2 with level 40, icon 0
  // and neither colour nor message gives base.pos2.level40.
  std::string keyword = base + ".pos" + std::to_string(position);
  if (colorKey && !entry[colorKey].isNull())
    AppendReasonField(keyword, "color", entry[colorKey].stringValue());
  if (!entry[levelKey].isNull()) AppendReasonField(keyword, "level", entry[levelKey].stringValue());
  if (const auto& icon = entry[iconKey]; !icon.isNull() && icon.intValue() != 0)
    AppendReasonField(keyword, "icon", icon.stringValue());
  if (!entry[messageKey].isNull())
    AppendReasonField(keyword, "msg", ShortMessage(entry[messageKey].stringValue()));
  return keyword;
}

const char* OnOff(const platform::Value& value) { return value.intValue() != 0 ? "on" : "off"; }

// The name and the value a maintenance setting is written with; false for
// keys outside the table.
bool SettingField(const std::string& key, const platform::Value& value, std::string& name,
                  std::string& text) {
  struct Entry {
    const char* key;
    const char* name;
    // The form decides how a value becomes text: as it stands, "off" in place of zero, on or off,
    // or feeder1 for 1 and feeder2 for other numbers.
    enum { kValue, kOffWhenZero, kOnOff, kFeeder } form;
  };
  static const Entry kTable[] = {
      {"A", "autopoweron", Entry::kValue},
      {"B", "autopoweroff", Entry::kValue},
      {"C", "auto-power-off-battery", Entry::kOffWhenZero},
      {"D", "prevent-paper-abrasion", Entry::kValue},
      {"E", "dry-wait-level", Entry::kValue},
      {"F", "detect-paper-width", Entry::kOnOff},
      {"G", "auto-ink-maintenance", Entry::kOnOff},
      {"H", "plain-paper-feeder", Entry::kFeeder},
      {"I", "prevent-paper-jam", Entry::kOnOff},
      {"J", "silent", Entry::kValue},
      {"KS", "silentstarttime", Entry::kValue},
      {"KE", "silentendtime", Entry::kValue},
      {"L", "prevent-double-feed", Entry::kOnOff},
      {"M", "inkdetection", Entry::kValue},
  };
  for (const auto& entry : kTable) {
    // name and text are set only on a match; for an unknown key they stay as the caller passed
    // them.
    if (key != entry.key) continue;
    name = entry.name;
    switch (entry.form) {
      case Entry::kValue:
        text = value.stringValue();
        break;
      case Entry::kOffWhenZero:
        text = value.intValue() == 0 ? "off" : value.stringValue();
        break;
      case Entry::kOnOff:
        text = OnOff(value);
        break;
      case Entry::kFeeder:
        text = value.intValue() == 1 ? "feeder1" : "feeder2";
        break;
    }
    return true;
  }
  return false;
}

}  // namespace

void TQKStatusNotification::WriteLine(std::string_view label, std::string_view text,
                                      std::size_t maxLabelAndText) {
  // Without a writeLine_ callback the line goes to standard error. With one, WriteStatusLine is
  // bypassed, so its length and text checks are repeated here, and the callback gets the line
  // without a line feed. A refused line is dropped and no caller is told.
  if (!writeLine_) {
    status::WriteStatusLine(label, text, maxLabelAndText);
    return;
  }
  if (label.size() + text.size() > maxLabelAndText || !status::IsPrintableUTF8(text)) return;
  writeLine_(std::string(label).append(text));
}

void TQKStatusNotification::NotifyPrinterAttribute(std::string_view text) {
  // kMaxOwnLine counts the line feed, so label and text share 1022 bytes. "ATTR: " takes 6 of
  // them, which leaves 1016 for the text; a longer marker list is dropped whole, not cut.
  WriteLine("ATTR: ", text, status::kMaxOwnLine - 1);
}

void TQKStatusNotification::NotifyPrinterStateReason(std::int32_t /*kind*/,
                                                     const std::vector<std::string>& reasons) {
  // Each keyword gets a line of its own, so one that fails the check is skipped without holding
  // back the others.
  for (const auto& keyword : reasons) {
    if (!status::IsReasonKeyword(keyword)) continue;
    WriteLine("STATE: +", keyword, status::kMaxOwnLine - 1);
  }
}

// Old keywords are known only from the queue, so nothing is cleared without readQueueReasons_. The
// prefix must match from the keyword's first character: clearing the base of "ink" leaves the
// keywords of "wasteink" in place.
void TQKStatusNotification::ClearPrinterStateReason(std::int32_t /*kind*/,
                                                    std::string_view prefix) {
  if (!readQueueReasons_) return;
  for (const auto& keyword : readQueueReasons_()) {
    if (keyword.starts_with(prefix))
      // The scheduler's own keyword, repeated as read; the writer still
      // refuses a line that is too long or holds a control character.
      WriteLine("STATE: -", keyword, status::kMaxOwnLine - 1);
  }
}

// Reaches further than clearing one category: it removes keywords under three spellings of the
// vendor prefix, including the "cancel" ones. The stored last data is not touched; Reset() empties
// that.
void TQKStatusNotification::ClearRemainedStatus() {
  if (!readQueueReasons_) return;
  const std::string prefix = SUITE_VENDOR_PREFIX;
  for (const auto& keyword : readQueueReasons_()) {
    // The queue's reasons come back from the scheduler: only a well-formed
    // keyword may go into a control line.
    if (!status::IsReasonKeyword(keyword)) continue;
    if (keyword.starts_with(prefix + "-") || keyword.starts_with(prefix + ".vqprinter") ||
        keyword.starts_with(prefix + ".vqpd"))
      WriteLine("STATE: -", keyword, status::kMaxOwnLine - 1);
  }
}

// Writes no line. It forgets what was last sent, so that a report with the same data is no longer
// held back as unchanged.
void TQKStatusNotification::Reset() {
  for (platform::Value* lastData :
       {&lastInksForAttributes_, &lastInks_, &lastWasteInks_, &lastSettings_, &lastAlignment_,
        &lastMedia_, &lastBattery_})
    *lastData = platform::Value();
}

// The whole line is passed as the label, 11 bytes against a limit of 64, and the text stays empty.
void TQKStatusNotification::ClearAllStatus() { WriteLine("STATE: none", "", 64); }

void TQKStatusNotification::ClearInformationStatus() {
  // CUPS takes an INFO: line as the queue's current message, so a blank one replaces the last
  // text.
  if (printingSystem_ == 1 || jobType_ == 0) WriteLine("INFO:  ", "", 64);
}

// The two arrays pair up by index: a new category needs its stored value at the same place in the
// other array, and the loop bound raised with it. Emptying the stored value along with the
// keywords lets the next report write them again even when the data has not changed.
// lastInksForAttributes_ keeps its value, since no marker attribute is cleared here.
void TQKStatusNotification::ClearUtilityPrinterStateReason() {
  platform::Value* lastData[] = {&lastInks_,      &lastWasteInks_, &lastSettings_,
                                 &lastAlignment_, &lastMedia_,     &lastBattery_};
  const char* categories[] = {"ink", "wasteink", "setting", "alignment", "media", "battery"};
  for (int i = 0; i < 6; ++i) {
    ClearPrinterStateReason(0, ReasonBase(categories[i]));
    *lastData[i] = platform::Value();
  }
}

// The last step of a category report, after the old keywords have been cleared. The data is stored
// as sent even if some lines were refused, so the same data is not tried again. The callers here
// pass at least the job keyword and therefore get 1.
int TQKStatusNotification::ReportCategory(platform::Value& lastData, const platform::Value& data,
                                          std::vector<std::string> keywords) {
  NotifyPrinterStateReason(0, keywords);
  lastData = data;
  return keywords.empty() ? 0 : 1;
}

// The old keywords must go before the new ones are added, because clearing works by the shared
// base and could take the new ones off as well. Only the inks are compared, not the job ID: a new
// job with unchanged inks writes nothing.
int TQKStatusNotification::NotifyReasonInk(const platform::Value& jobID,
                                           const platform::Value& inks) {
  if (inks == lastInks_) return 0;
  const std::string base = ReasonBase("ink");
  ClearPrinterStateReason(0, base);
  std::vector<std::string> keywords{JobKeyword(base, jobID)};
  const auto* array = inks.asArray();
  // Data that is not an array still gives a count, .num0. The positions that follow start at 1,
  // not 0.
  keywords.push_back(CountKeyword(base, array ? array->size() : 0));
  if (array) {
    for (std::size_t i = 0; i < array->size(); ++i)
      keywords.push_back(SupplyKeyword(base, i + 1, (*array)[i], kStatuskitInkInfoColor,
                                       kStatuskitInkInfoLevel, kStatuskitInkInfoIcon,
                                       kStatuskitInkInfoMessage));
  }
  return ReportCategory(lastInks_, inks, std::move(keywords));
}

// Follows the steps of NotifyReasonInk but writes no count and no colour: two entries give the job
// keyword, .pos1 and .pos2.
int TQKStatusNotification::NotifyReasonWasteInk(const platform::Value& jobID,
                                                const platform::Value& wasteInks) {
  if (wasteInks == lastWasteInks_) return 0;
  const std::string base = ReasonBase("wasteink");
  ClearPrinterStateReason(0, base);
  std::vector<std::string> keywords{JobKeyword(base, jobID)};
  if (const auto* array = wasteInks.asArray()) {
    for (std::size_t i = 0; i < array->size(); ++i)
      keywords.push_back(SupplyKeyword(base, i + 1, (*array)[i], nullptr,
                                       kStatuskitWasteInkInfoLevel, kStatuskitWasteInkInfoIcon,
                                       kStatuskitWasteInkInfoMessage));
  }
  return ReportCategory(lastWasteInks_, wasteInks, std::move(keywords));
}

int TQKStatusNotification::NotifyReasonMaintenanceSettings(const platform::Value& jobID,
                                                           const platform::Value& settings) {
  if (settings == lastSettings_) return 0;
  const std::string base = ReasonBase("setting");
  ClearPrinterStateReason(0, base);
  std::vector<std::string> entries;
  if (const auto* dictionary = settings.asDictionary()) {
    for (const auto& [key, value] : *dictionary) {
      std::string name, text;
      // A value that may not stand in a keyword drops the whole keyword.
      if (!SettingField(key, value, name, text) || !status::IsReasonFieldValue(text)) continue;
      // Name and value are joined without a dot: key A with the value 15 ends in .autopoweron15,
      // and key H with 1 in .plain-paper-feederfeeder1.
      std::string keyword = base + "." + name + text;
      // NotifyPrinterStateReason makes the same test, but a keyword dropped there would already be
      // in the count.
      if (status::IsReasonKeyword(keyword)) entries.push_back(std::move(keyword));
    }
  }
  // The count is of the keywords written: a reader waits for that many
  // (keys outside the table and values such as "22:00" add none).
  std::vector<std::string> keywords{JobKeyword(base, jobID), CountKeyword(base, entries.size())};
  keywords.insert(keywords.end(), entries.begin(), entries.end());
  return ReportCategory(lastSettings_, settings, std::move(keywords));
}

int TQKStatusNotification::NotifyReasonRegiRequest(const platform::Value& jobID,
                                                   const platform::Value& number) {
  if (number == lastAlignment_) return 0;
  const std::string base = ReasonBase("alignment");
  ClearPrinterStateReason(0, base);
  std::vector<std::string> keywords{JobKeyword(base, jobID)};
  std::string id = base;
  // The number 5 gives .id5; a number that may not stand in a keyword leaves the bare base, which
  // is still written.
  AppendReasonField(id, "id", number.stringValue());
  keywords.push_back(id);
  return ReportCategory(lastAlignment_, number, std::move(keywords));
}

int TQKStatusNotification::NotifyReasonMediaInfo(const platform::Value& jobID,
                                                 const platform::Value& media) {
  if (media == lastMedia_) return 0;
  const std::string base = ReasonBase("media");
  ClearPrinterStateReason(0, base);
  const ZEPMediaKeywordConverter convert =
      openMediaTable_ ? openMediaTable_() : ZEPMediaKeywordConverter();
  // The old keywords are already cleared here, but media is not stored, so the next call with the
  // same data tries to open the table again.
  if (!convert) return 0;
  std::vector<std::string> entries;
  if (const auto* array = media.asArray()) {
    for (const auto& entry : *array) {
      const std::string bin = entry[kStatuskitMediaInfoPhysicalInputbin].stringValue();
      // An entry without an input bin is left out of both the keywords and the count.
      if (bin.empty()) continue;
      std::string keyword = base;
      auto field = [&](const char* name, std::optional<std::int16_t> number) {
        // A name the converter has no number for costs only its own field; the rest of the keyword
        // stands.
        if (number) AppendReasonField(keyword, name, std::to_string(*number));
      };
      field("input", convert(bin, kInputBin.kind, kInputBin.format));
      const std::string custom = entry[kStatuskitMediaInfoCurrentCustomPapertype].stringValue();
      std::optional<std::int16_t> type;
      if (!custom.empty()) type = convert(custom, kCustomPaperType.kind, kCustomPaperType.format);
      // The custom paper type comes first. The ordinary one is looked up only when the custom name
      // is empty or has no number.
      if (!type)
        type = convert(entry[kStatuskitMediaInfoCurrentpapertype].stringValue(), kPaperType.kind,
                       kPaperType.format);
      field("type", type);
      field("size", convert(entry[kStatuskitMediaInfoCurrentpapersize].stringValue(),
                            kPaperSize.kind, kPaperSize.format));
      auto number = [&](const char* name, const char* key) {
        if (!entry[key].isNull()) AppendReasonField(keyword, name, entry[key].stringValue());
      };
      number("dtct", kStatuskitMediaInfoDetection);
      number("len", kStatuskitMediaInfoLingerLength);
      number("wid", kStatuskitMediaInfoCurrentPapersizeWidth);
      entries.push_back(std::move(keyword));
    }
  }
  // With no usable entry not even the job keyword is written, and media is not stored, so the same
  // data is worked through again next time.
  if (entries.empty()) return 0;
  std::vector<std::string> keywords{JobKeyword(base, jobID), CountKeyword(base, entries.size())};
  keywords.insert(keywords.end(), entries.begin(), entries.end());
  return ReportCategory(lastMedia_, media, std::move(keywords));
}

int TQKStatusNotification::NotifyReasonBattery(const platform::Value& jobID,
                                               const platform::Value& battery) {
  if (battery == lastBattery_) return 0;
  const std::string base = ReasonBase("battery");
  ClearPrinterStateReason(0, base);
  // The state is the printer's word and the level a number: the reader takes
  // the token after "battery" as the state and the one after "level" as the
  // level, so both stand as tokens of their own.
  const std::string state = battery[statuskit::kStatuskitBatteryInfoState].stringValue();
  const std::string level = battery[statuskit::kStatuskitBatteryInfoLevel].stringValue();
  std::vector<std::string> keywords{JobKeyword(base, jobID)};
  // The state "charging" with level 80 gives .battery.charging.level.80, with a dot before the
  // number, unlike .level80 in a supply keyword.
  const std::string keyword = base + "." + state + ".level." + level;
  // Empty texts are tested apart because IsReasonFieldValue accepts them, and an empty state would
  // put two dots in a row. If either text is unfit, the job keyword goes out alone.
  if (!state.empty() && status::IsReasonFieldValue(state) && !level.empty() &&
      status::IsReasonFieldValue(level) && status::IsReasonKeyword(keyword))
    keywords.push_back(keyword);
  return ReportCategory(lastBattery_, battery, std::move(keywords));
}

// Nothing is compared, cleared or stored, so each call writes the keyword again.
void TQKStatusNotification::NotifyReasonJobCanceled(const platform::Value& jobID) {
  NotifyPrinterStateReason(0, {JobKeyword(ReasonBase("cancel"), jobID)});
}

}  // namespace printerio
