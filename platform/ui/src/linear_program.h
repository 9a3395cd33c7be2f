// The solver behind the layout: required linear relations hold exactly,
// other relations are met as well as their weights allow.
//
// Variables are free (any sign). Required equalities are eliminated first
// (Gaussian elimination, one at a time, so an equality that contradicts the
// ones before it is found and named); what they leave free is settled by a
// small dense simplex (two phases, Bland's rule, so it cannot cycle) that
// minimises the weighted errors of the other relations under the required
// inequalities. A required relation that cannot hold is reported and kept
// as a very strong wish instead, so the layout still comes out sensible.
#pragma once

#include <cstddef>
#include <vector>

namespace platform::ui::lp {

enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

// coefficients . x  relation  rhs
struct Row {
  std::vector<double> coefficients;  // one per variable
  Relation relation = Relation::Equal;
  double rhs = 0;
  double weight = 0;  // 0: required; otherwise the cost of each unit of error
  std::size_t origin = 0;  // the caller's number for reports

  bool operator==(const Row&) const = default;
};

struct Solution {
  std::vector<double> values;
  std::vector<std::size_t> unsatisfied;  // origins of required rows that could not hold
};

// The weight of a layout priority below required: each 125 priority points
// weigh ten times more, so a stay (priority 1) never outweighs a real wish.
double weightOfPriority(float priority);

// The solution is a function of the rows alone: the last few are kept (per
// thread) and asked again without solving, since a view laid out again
// after a change that moved nothing asks exactly what it asked before.
// The rows are taken: a problem not seen lately is kept with its solution.
Solution solve(std::size_t variableCount, std::vector<Row> rows);

}  // namespace platform::ui::lp
