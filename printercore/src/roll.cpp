// The roll table: roll IDs and roll widths (hundredths of a millimetre),
// widest first.
#include <cstdint>

#include "printercore/paper.h"
#include "printercore/status.h"

namespace {

struct RollRow {
  std::int64_t rollID;
  std::int64_t width;
};

// The IDs do not follow the widths: 23 lies between 5 and 6. IDs and widths are each unique, so
// both lookups have at most one matching row, and a new row must keep that.
constexpr RollRow kRolls[] = {
    {0, 152400}, {1, 137160}, {2, 127000}, {3, 111760}, {4, 106680}, {5, 103000}, {23, 100000},
    {6, 91440},  {32, 86360}, {7, 84100},  {24, 80000}, {8, 76200},  {9, 72800},  {10, 60960},
    {25, 60000}, {11, 59400}, {29, 55880}, {12, 51500}, {26, 50800}, {27, 50000}, {30, 45720},
    {13, 43180}, {14, 42000}, {15, 40640}, {33, 38100}, {34, 36400}, {16, 35560}, {17, 32900},
    {28, 30480}, {18, 30000}, {19, 29700}, {20, 25700}, {21, 25400}, {22, 20320}, {31, 15240},
};
// Stops the build when a row is lost or added without updating the count.
static_assert(sizeof(kRolls) / sizeof(kRolls[0]) == 35);

}  // namespace

extern "C" {

// The output is written only on a match; on an error it keeps its old value.
int QKRollFindWithQKRollID(std::int64_t rollID, std::int64_t* width) {
  if (width == nullptr) return kQKPaperErrParam;
  for (const RollRow& row : kRolls) {
    if (row.rollID == rollID) {
      *width = row.width;
      return kPCNoErr;
    }
  }
  return kQKPaperErrNotFound;
}

// Only an exact width matches: 60960 (609.6 mm) gives ID 10, while 60961 is not found.
int QKRollFindWithRollWidth(std::int64_t width, std::int16_t* rollID) {
  if (rollID == nullptr) return kQKPaperErrParam;
  for (const RollRow& row : kRolls) {
    if (row.width == width) {
      *rollID = static_cast<std::int16_t>(row.rollID);
      return kPCNoErr;
    }
  }
  return kQKPaperErrNotFound;
}

}  // extern "C"
