// The built-in paper tables (internal to Printercore).
#pragma once

#include <span>

#include "printercore/paper.h"

namespace printercore::paper {

enum class Table {
  Standard,
  Second,
  FineArt1,
  FineArt2,
  Special,
  Borderless,
  BorderlessPageNames,
  BorderlessPageNames2,
  OlderBorderlessPageNames,
  CutSheet,
  Oversize3mm,
  Oversize5mm,  // the last: paper_find.cpp counts the tables by it
};

// The rows of a table, in table order. Built once, constant afterwards.
std::span<const QKPaper> rows(Table table);

// The record that stands in no table: "EnvYou6", ID 49, 9800 x 19000.
const QKPaper& envYou6();

}  // namespace printercore::paper

namespace printercore {
// A table length (hundredths of a millimetre) in points, untruncated.
double tablePoints(std::int64_t hundredthsOfMM);
// The tolerance rule: -1 when measured < floor(reference) - 0.1, +1 when
// measured > ceil(reference) + 0.1, else 0.
int compareWithTolerance(double measured, double reference);
}  // namespace printercore
