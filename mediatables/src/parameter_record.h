// Look-ups on the 240-byte parameter record: which table type serves it, and
// the per-format rewrite of its settings from the file's table 1037.
#pragma once

#include <cstdint>

#include "mediatables/mediatables.h"
#include "qkvs/qkvs.h"

namespace mediatables {

// The seventeen settings of a parameter record that the rewrite keys on, in
// this order.
inline constexpr int16_t kParmSettingChannels[17] = {1,  3,  4,  5,  10, 19, 20, 21, 22,
                                                     35, 38, 39, 41, 43, 44, 45, 46};

// The record's setting for one of kParmSettingChannels; false for another channel.
bool getParmSetting(const QkParm& parameters, int16_t channel, int16_t* value);
bool setParmSetting(QkParm& parameters, int16_t channel, int16_t value);

// Fills the record's items with the seventeen settings (flag 1).
void CopyQkParmTOQuery(const QkParm& parameters, tagRVAL& query);
// Writes the items back by channel; -1 for an item of another channel.
int16_t CopyResultTOQkParm(const tagRVAL& result, QkParm& parameters);

// Copies the record; on files of table format type 5 or more, rewrites the
// copy's settings from table 1037. 0, or -1 when the rewrite fails.
int16_t CM3FakeQKParm(QKVSFile* file, const QkParm& parameters, QkParm& rewritten);

// The table type that holds the record's tables: 12 when tableSelector is 0
// or less, else 4 x tableTypeIndex + 112 when that directory exists, else
// the answer of table 1051 for tableKey when that directory exists; -1.
int32_t GetTagID(QKVSFile* file, const QkParm& parameters);

}  // namespace mediatables
