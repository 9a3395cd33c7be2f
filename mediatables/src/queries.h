// The media queries, run on an open table file.
#pragma once

#include <cstdint>

#include "cm3_search.h"
#include "mediatables/mediatables.h"

namespace mediatables {

// Runs one query type on the record; the status codes are those of
// mediatables.h.
int16_t runQuery(int16_t queryType, tagRVAL& record, QKVSFile* file);

// The queries of runQuery, one per query type (in type order: 2, 3, 4, 8, 10,
// 11, 13, 15 to 22). Each takes its keys from the record's items where it
// searches with keys, and expects the paper record where it reads or fills it.
int16_t MPIL_EnumAll(tagRVAL& record, QKVSFile* file);
int16_t MPIL_EnumDef(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetMargin(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetDiscTrayInfo(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetOverMargin(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetMediaSupplyInfo(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetDuplexAutoInfo(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetMarginInfo(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetTOLMSupplyCommandInfo(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetMargin_Roll(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetOverMargin_Roll(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetPaperSizeInfo(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetOverSizeMargin(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetTOLMEjectCommandInfo(tagRVAL& record, QKVSFile* file);
int16_t MPIL_GetSupplyInfoEject(tagRVAL& record, QKVSFile* file);

// The model information table's facts: custom-size limits and format type.
struct ModelInfo {
  int32_t customMinWidth = 0;
  int32_t customMaxWidth = 0;
  int32_t customMinHeight = 0;
  int32_t customMaxHeight = 0;
  int16_t tableFormatType = 0;
};

// Reads the model information table: 0, -2002 when it cannot be read, or
// wrongKindStatus when its data kind is not 2.
int16_t readModelInfo(QKVSFile* file, const CM3Keys& keys, int16_t wrongKindStatus,
                      ModelInfo* info);

// The key array of a record's items (channels outside 0 to 199 are ignored).
CM3Keys keysFromRecord(const tagRVAL& record);

// The answer of one search: its status, the number of matches, the table's
// data kind and the copied data.
struct SearchResult {
  int16_t status = -1;
  int16_t count = 0;
  int16_t kind = -1;
  unsigned char data[kCM3OutputBytes] = {};
};

void searchTable(QKVSFile* file, const CM3Keys& keys, int16_t tableID, SearchResult& result);

}  // namespace mediatables
