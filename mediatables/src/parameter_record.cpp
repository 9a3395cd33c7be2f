/*
 * Maps channel numbers to fields of the parameter record and uses that mapping to rewrite the
 * settings. CM3FakeQKParm copies the record, turns its settings into query items, searches the
 * rewrite table with them and writes the matches back into the copy by channel. GetTagID works
 * apart from this: it picks a table type, first by arithmetic on the record and then by a keyed
 * table, accepting only a type that ExistTagCheck confirms.
 */
#include "parameter_record.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "queries.h"

namespace mediatables {
namespace {

constexpr int16_t kRewriteTable = 1037;
constexpr int16_t kTableTypeTable = 1051;
constexpr int16_t kRewriteFormatType = 5;
constexpr int32_t kCM3Type = 12;

// Where each setting lives: the named fields for the settings the command
// tables also use, the querySettings slots (in channel order) for the rest.
int16_t* settingSlot(QkParm& parameters, int16_t channel) {
  switch (channel) {
    case 1:
      return &parameters.mediaType;
    case 3:
      return &parameters.printQuality;
    case 21:
      return &parameters.grayScale;
    default:
      break;
  }
  // The position in kParmSettingChannels is also the slot number: channel 4 is third in the list
  // and lives in querySettings[2]. Reordering that list would move the stored settings.
  const auto* end = std::end(kParmSettingChannels);
  const auto* found = std::find(std::begin(kParmSettingChannels), end, channel);
  if (found == end) return nullptr;
  return &parameters.querySettings[found - std::begin(kParmSettingChannels)];
}

// This setting is kept in marginType[0] rather than in an int16_t slot, so the getter and the
// setter handle it before calling settingSlot.
constexpr int16_t kMarginTypeChannel = 35;

}  // namespace

bool getParmSetting(const QkParm& parameters, int16_t channel, int16_t* value) {
  if (channel == kMarginTypeChannel) {
    *value = parameters.marginType[0];
    return true;
  }
  // The const_cast lets both directions share one look-up; the slot is only read here.
  const int16_t* slot = settingSlot(const_cast<QkParm&>(parameters), channel);
  if (slot == nullptr) return false;
  *value = *slot;
  return true;
}

bool setParmSetting(QkParm& parameters, int16_t channel, int16_t value) {
  if (channel == kMarginTypeChannel) {
    // Only the low byte is kept, so 300 is stored as 44.
    parameters.marginType[0] = static_cast<uint8_t>(value);
    return true;
  }
  int16_t* slot = settingSlot(parameters, channel);
  if (slot == nullptr) return false;
  *slot = value;
  return true;
}

void CopyQkParmTOQuery(const QkParm& parameters, tagRVAL& query) {
  // Starts the list afresh; lpQK must have room for all the setting channels.
  query.wCount = 0;
  for (int16_t channel : kParmSettingChannels) {
    int16_t value = 0;
    getParmSetting(parameters, channel, &value);
    query.lpQK[query.wCount++] = {channel, static_cast<uint16_t>(value), 1};
  }
}

// Stops at the first channel that is not a setting. Items before it are already written, so after
// -1 the record may be half changed.
int16_t CopyResultTOQkParm(const tagRVAL& result, QkParm& parameters) {
  const int count = std::min<int>(result.wCount, kMPILMaxItems);
  for (int i = 0; i < count; ++i)
    if (!setParmSetting(parameters, result.lpQK[i].channel,
                        static_cast<int16_t>(result.lpQK[i].value)))
      return -1;
  return 0;
}

int16_t CM3FakeQKParm(QKVSFile* file, const QkParm& parameters, QkParm& rewritten) {
  // Copied before any test, so each return of 0 without a rewrite still leaves a full copy of the
  // settings.
  std::memcpy(&rewritten, &parameters, sizeof rewritten);
  ModelInfo info;
  // Model information that cannot be read counts as nothing to rewrite, not as an error.
  if (readModelInfo(file, CM3Keys{}, kMPILWrongKind, &info) != 0 ||
      info.tableFormatType < kRewriteFormatType)
    return 0;

  std::vector<tagQkQuery> items(kMPILMaxItems);
  tagRVAL query{0, items.data(), nullptr};
  CopyQkParmTOQuery(parameters, query);
  SearchResult result;
  searchTable(file, keysFromRecord(query), kRewriteTable, result);
  // A missing or unusable table is an error, but a search without a match keeps the copied
  // settings.
  if (result.status != 0) return -1;
  if (result.count <= 0) return 0;

  // The answer reuses the question's item array. That works because keysFromRecord has already
  // copied the keys out.
  tagRVAL answer{0, items.data(), nullptr};
  for (int i = 0; i < result.count && answer.wCount < kMPILMaxItems; ++i) {
    const unsigned char* item = result.data + 6 * i;
    items[answer.wCount++] = {readInt16(item), static_cast<uint16_t>(readInt16(item + 2)),
                              readInt16(item + 4)};
  }
  // A single item (0x8000, 0x8000) says "leave the settings as they are".
  if (answer.wCount == 1 && static_cast<uint16_t>(items[0].channel) == kCM3AnyValue &&
      items[0].value == kCM3AnyValue)
    return 0;
  // The marker item has to be caught before this call: its channel is no setting, so it would come
  // back as -1.
  return CopyResultTOQkParm(answer, rewritten);
}

int32_t GetTagID(QKVSFile* file, const QkParm& parameters) {
  if (parameters.tableSelector <= 0) return kCM3Type;
  // An index of 3 gives 4 x 3 + 112 = 124. The 64-bit sum cannot overflow, and a type out of range
  // falls through to the table below.
  const int64_t type = 4 * int64_t{parameters.tableTypeIndex} + 112;
  if (type >= 0 && type <= INT32_MAX - 4 && ExistTagCheck(file, static_cast<int32_t>(type)))
    return static_cast<int32_t>(type);

  CM3Keys keys;
  // The low 32 bits are split over two channels: 0x00120034 puts 0x12 in channel 55 and 0x34 in
  // channel 56.
  const auto key = static_cast<uint64_t>(parameters.tableKey);
  keys.value[55] = static_cast<int16_t>((key >> 16) & 0xffff);
  keys.value[56] = static_cast<int16_t>(key & 0xffff);
  SearchResult result;
  searchTable(file, keys, kTableTypeTable, result);
  if (result.status != 0 || result.count <= 0) return -1;
  const int16_t answer = readInt16(result.data);
  if (answer >= 0 && ExistTagCheck(file, answer)) return answer;
  return -1;
}

}  // namespace mediatables
