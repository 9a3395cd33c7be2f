// Answering one CommandComp2 query from a table.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "commandtables/commandtables2.h"
#include "tables.h"

namespace commandtables {

// The settings a query sends: item -> value (the last row of an item wins)
// and the item marked as changed (flag 3), if any. Values are read as signed.
struct Request : ValueSource {
  std::map<std::int16_t, std::int16_t> values;
  std::optional<std::int16_t> changed;
  std::optional<std::int16_t> valueOf(std::int16_t item) const override;
};

Request requestFromRows(const tagQkQuery* rows, std::int16_t count);

// The table's answer to one command code, or a negative status. Rows never
// exceed kMaxRows; device and parameters are written only where the code says.
struct Row {
  std::int16_t item;
  std::int16_t value;
  std::int16_t flag;
};
std::int16_t answerQuery(const Table& table, std::int16_t command, const Request& request,
                         QKDEVICE2& device, tagQKPaperSize* paper, QkParm* parameters,
                         std::vector<Row>& rows);

// The first profile rule that the query's settings match, or null.
const ProfileRule* matchProfile(const Profiles& profiles, const Request& request);

}  // namespace commandtables
