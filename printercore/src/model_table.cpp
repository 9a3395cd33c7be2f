// The built-in model table, generated at build time from
// data/models/models.txt (descending model ID, 425 rows).
#include "printercore/model.h"

namespace printercore {

namespace {
constexpr QKModelTableRow kModelTable[] = {
#include "model_table_rows.inc"
};
static_assert(sizeof(kModelTable) / sizeof(kModelTable[0]) == 425);
}  // namespace

std::span<const QKModelTableRow> modelTable() { return kModelTable; }

}  // namespace printercore
