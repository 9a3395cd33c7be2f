/*
 * Turns the printer's media parameter list into what the information panel shows. mediaRowToSelect
 * proposes a row after a new list arrives, and mediaFields derives the values and the visible
 * captions for the selected row. Both work only on their arguments and keep no state, and both
 * accept a value that is no array as an empty list.
 */
#include "caretaker/settings/media_information_fields.h"

namespace caretaker {

namespace {

constexpr std::int64_t kRollFeeder = 1;
constexpr std::int64_t kSheetFeeder = 2;
// Bits of a remaining amount's "Err".
constexpr std::int64_t kAmountNotDetected = 0x4;
constexpr std::int64_t kAmountUnknownMediaPresent = 0x8;

// Null means there is no dictionary under this key; callers test for it and leave the matching
// value unset.
const platform::Dictionary* part(const platform::Value& entry, std::string_view key) {
  return entry[key].asDictionary();
}

std::optional<std::string> messageOf(const platform::Dictionary& part) {
  const platform::Value* message = part.find("Message");
  if (message == nullptr || !message->isString()) return std::nullopt;
  return message->stringValue();
}

bool isEmpty(const platform::Value& list) {
  const platform::Array* rows = list.asArray();
  return rows == nullptr || rows->empty();
}

}  // namespace

// The selection may be -1 or beyond the end: the values then stay unset, but a filled list still
// shows the type and remaining captions.
MediaFields mediaFields(const platform::Value& list, long selected, const MediaValueTexts& texts) {
  MediaFields fields;
  const platform::Array* rows = list.asArray();
  if (rows != nullptr && selected >= 0 && static_cast<std::size_t>(selected) < rows->size()) {
    const platform::Value& entry = (*rows)[static_cast<std::size_t>(selected)];
    fields.binType = entry["input"]["INPUTBINTYPE"].intValue();
    bool typeInError = false;
    if (const platform::Dictionary* type = part(entry, "type")) {
      typeInError = type->contains("Err");
      fields.type = typeInError ? std::optional<std::string>(texts.unknown) : messageOf(*type);
    }
    if (typeInError) {
      // Media not known: neither is its size or width.
      fields.size = texts.unknown;
    } else if (fields.binType == kRollFeeder) {
      if (entry["wid"].isString()) fields.size = entry["wid"].stringValue();
    } else if (fields.binType == kSheetFeeder) {
      if (const platform::Dictionary* size = part(entry, "size"))
        fields.size = size->contains("Err") ? std::optional<std::string>(texts.unknown)
                                             : messageOf(*size);
    }
    if (const platform::Dictionary* length = part(entry, "len")) {
      const std::int64_t error = length->get("Err").intValue();
      // The bits are tested in order, so an Err of 12, with both set, reads as unknown. An Err of
      // 16 has neither and shows the message.
      if (error & kAmountNotDetected)
        fields.remaining = texts.unknown;
      else if (error & kAmountUnknownMediaPresent)
        fields.remaining = texts.present;
      else
        fields.remaining = messageOf(*length);
    }
  }
  if (!isEmpty(list)) {
    fields.sizeLabel = fields.binType == kSheetFeeder;
    fields.widthLabel = fields.binType == kRollFeeder;
    fields.typeLabel = true;
    fields.remainingLabel = true;
  }
  return fields;
}

long mediaRowToSelect(const platform::Value& list) {
  if (isEmpty(list)) return -1;
  const platform::Array& rows = *list.asArray();
  // Takes the first feeder whose media is known. If row 0 has a type error, row 1 has no type and
  // row 2 has a message, the answer is 2; if no row qualifies, it is 0.
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const platform::Dictionary* type = part(rows[row], "type");
    if (type != nullptr && !type->contains("Err") && type->contains("Message"))
      return static_cast<long>(row);
  }
  return 0;
}

}  // namespace caretaker
