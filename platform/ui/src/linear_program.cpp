// Elimination of required equalities and a dense two-phase simplex.
#include "linear_program.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

namespace platform::ui::lp {

namespace {

constexpr double kEpsilon = 1e-9;
// The weight a required relation keeps once it is known not to hold.
constexpr double kBrokenRequiredWeight = 1e9;

// x_j = constant + sum over free variables f of factor[f] * z_f.
struct Affine {
  double constant = 0;
  std::vector<double> factor;  // indexed by free-variable number
};

// minimise cost . y subject to a y = b, y >= 0; false when infeasible. The
// rows may have any sign of b (they are normalised here).
bool simplex(std::vector<std::vector<double>> a, std::vector<double> b,
             const std::vector<double>& cost, std::vector<double>& y) {
  const std::size_t m = a.size();
  const std::size_t n = cost.size();
  for (std::size_t i = 0; i < m; ++i) {
    if (b[i] < 0) {
      b[i] = -b[i];
      for (double& v : a[i]) v = -v;
    }
  }
  // Tableau: columns 0..n-1 the variables, n..n+m-1 the artificials, last
  // the right-hand side.
  const std::size_t width = n + m + 1;
  std::vector<std::vector<double>> t(m, std::vector<double>(width, 0));
  std::vector<std::size_t> basis(m);
  for (std::size_t i = 0; i < m; ++i) {
    std::copy(a[i].begin(), a[i].end(), t[i].begin());
    t[i][n + i] = 1;
    t[i][width - 1] = b[i];
    basis[i] = n + i;
  }
  auto pivot = [&](std::size_t row, std::size_t column) {
    const double p = t[row][column];
    for (double& v : t[row]) v /= p;
    for (std::size_t i = 0; i < m; ++i) {
      if (i == row) continue;
      const double f = t[i][column];
      if (std::abs(f) < 1e-15) continue;
      for (std::size_t k = 0; k < width; ++k) t[i][k] -= f * t[row][k];
    }
    basis[row] = column;
  };
  // Runs the simplex with the objective c over the columns allowed.
  auto run = [&](const std::vector<double>& c, std::size_t columns) {
    for (;;) {
      // Reduced costs: c_j - c_B . column_j.
      std::size_t entering = columns;
      for (std::size_t j = 0; j < columns; ++j) {
        double reduced = c[j];
        for (std::size_t i = 0; i < m; ++i) reduced -= c[basis[i]] * t[i][j];
        if (reduced < -kEpsilon) {
          entering = j;  // Bland: the first improving column
          break;
        }
      }
      if (entering == columns) return;
      std::size_t leaving = m;
      double best = std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i < m; ++i) {
        if (t[i][entering] > kEpsilon) {
          const double ratio = t[i][width - 1] / t[i][entering];
          if (ratio < best - kEpsilon ||
              (std::abs(ratio - best) <= kEpsilon && leaving < m && basis[i] < basis[leaving])) {
            best = ratio;
            leaving = i;
          }
        }
      }
      if (leaving == m) return;  // unbounded: cannot happen with costs >= 0
      pivot(leaving, entering);
    }
  };
  // Phase 1: minimise the artificials.
  std::vector<double> phase1(n + m, 0);
  for (std::size_t i = 0; i < m; ++i) phase1[n + i] = 1;
  run(phase1, n + m);
  double infeasibility = 0;
  for (std::size_t i = 0; i < m; ++i)
    if (basis[i] >= n) infeasibility += t[i][width - 1];
  if (infeasibility > 1e-7) return false;
  // Artificials still basic at zero: pivot them out where a real column can
  // take their place (a row without one is redundant and stays inert).
  for (std::size_t i = 0; i < m; ++i) {
    if (basis[i] < n) continue;
    for (std::size_t j = 0; j < n; ++j) {
      if (std::abs(t[i][j]) > kEpsilon) {
        pivot(i, j);
        break;
      }
    }
  }
  std::vector<double> phase2(n + m, 0);
  std::copy(cost.begin(), cost.end(), phase2.begin());
  for (std::size_t i = 0; i < m; ++i)
    if (basis[i] >= n) phase2[basis[i]] = 0;
  run(phase2, n);
  y.assign(n, 0);
  for (std::size_t i = 0; i < m; ++i)
    if (basis[i] < n) y[basis[i]] = t[i][width - 1];
  return true;
}

// The solutions last found, the newest first. The fingerprint of the rows
// is compared first: rows of the same size differ mostly somewhere deep in
// their coefficients, and comparing them whole against every kept problem
// cost more than one pass over the asked rows.
struct Remembered {
  std::size_t variableCount;
  std::size_t fingerprint;
  std::vector<Row> rows;
  Solution solution;
};

std::size_t fingerprintOf(std::size_t variableCount, const std::vector<Row>& rows) {
  std::size_t seed = std::hash<std::size_t>{}(variableCount);
  const auto mix = [&seed](std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  };
  // The bits of the number (both zeros alike, as == has them): cheaper than
  // std::hash<double>, which hashes the bytes one by one.
  const auto hashDouble = [](double value) {
    return value == 0 ? std::size_t{0}
                      : static_cast<std::size_t>(std::bit_cast<std::uint64_t>(value));
  };
  for (const Row& row : rows) {
    mix(row.coefficients.size());
    for (const double c : row.coefficients) mix(hashDouble(c));
    mix(static_cast<std::size_t>(row.relation));
    mix(hashDouble(row.rhs));
    mix(hashDouble(row.weight));
    mix(row.origin);
  }
  return seed;
}
constexpr std::size_t kRemembered = 16;
thread_local std::vector<Remembered> remembered;

Solution solveAfresh(std::size_t variableCount, const std::vector<Row>& input);

}  // namespace

Solution solve(std::size_t variableCount, std::vector<Row> rows) {
  const std::size_t fingerprint = fingerprintOf(variableCount, rows);
  const auto same = [&](const Remembered& r) {
    return r.fingerprint == fingerprint && r.variableCount == variableCount && r.rows == rows;
  };
  if (auto found = std::find_if(remembered.begin(), remembered.end(), same);
      found != remembered.end()) {
    std::rotate(remembered.begin(), found, found + 1);
    return remembered.front().solution;
  }
  Solution solution = solveAfresh(variableCount, rows);
  if (remembered.size() == kRemembered) remembered.pop_back();
  remembered.insert(remembered.begin(),
                    Remembered{variableCount, fingerprint, std::move(rows), solution});
  return solution;
}

double weightOfPriority(float priority) {
  // A layout asks for a handful of priorities, over and over.
  struct Known {
    float priority;
    double weight;
  };
  thread_local std::vector<Known> known;
  for (const Known& k : known)
    if (k.priority == priority) return k.weight;
  const double weight = std::pow(10.0, static_cast<double>(priority) / 125.0);
  if (known.size() < 16) known.push_back({priority, weight});
  return weight;
}

namespace {

// Required equalities in reduced echelon form: pivotOf[r] is the pivot
// variable of row r.
struct Echelon {
  std::vector<std::vector<double>> reduced;
  std::vector<double> reducedRhs;
  std::vector<std::size_t> pivotOf;
};

// Takes the required equalities into the echelon form, one at a time. A row
// taken or already implied gets the weight -1; one that contradicts those
// before it is reported in the solution and kept as a wish.
Echelon eliminateEqualities(std::size_t variableCount, std::vector<Row>& rows, Solution& solution) {
  Echelon echelon;
  auto& reduced = echelon.reduced;
  auto& reducedRhs = echelon.reducedRhs;
  auto& pivotOf = echelon.pivotOf;
  for (Row& row : rows) {
    if (row.weight != 0 || row.relation != Relation::Equal) continue;
    std::vector<double> a = row.coefficients;
    double rhs = row.rhs;
    for (std::size_t r = 0; r < reduced.size(); ++r) {
      const double f = a[pivotOf[r]];
      if (f == 0) continue;
      for (std::size_t j = 0; j < variableCount; ++j) a[j] -= f * reduced[r][j];
      rhs -= f * reducedRhs[r];
    }
    std::size_t pivot = variableCount;
    double largest = kEpsilon;
    for (std::size_t j = 0; j < variableCount; ++j) {
      if (std::abs(a[j]) > largest) {
        largest = std::abs(a[j]);
        pivot = j;
      }
    }
    if (pivot == variableCount) {
      if (std::abs(rhs) > 1e-7) {
        // Contradicts the equalities before it: reported, kept as a wish.
        solution.unsatisfied.push_back(row.origin);
        row.weight = kBrokenRequiredWeight;
      } else {
        row.weight = -1;  // redundant: already implied
      }
      continue;
    }
    const double p = a[pivot];
    for (double& v : a) v /= p;
    rhs /= p;
    for (std::size_t r = 0; r < reduced.size(); ++r) {
      const double f = reduced[r][pivot];
      if (f == 0) continue;
      for (std::size_t j = 0; j < variableCount; ++j) reduced[r][j] -= f * a[j];
      reducedRhs[r] -= f * rhs;
    }
    reduced.push_back(std::move(a));
    reducedRhs.push_back(rhs);
    pivotOf.push_back(pivot);
    row.weight = -1;  // taken into the elimination
  }
  return echelon;
}

// Every variable as an affine function of the free ones, of which there are
// `freeCount`.
std::vector<Affine> inTermsOfFree(std::size_t variableCount, const Echelon& echelon,
                                  std::size_t* freeCount) {
  std::vector<bool> isPivot(variableCount, false);
  for (std::size_t p : echelon.pivotOf) isPivot[p] = true;
  std::vector<std::size_t> freeVariables;
  for (std::size_t j = 0; j < variableCount; ++j)
    if (!isPivot[j]) freeVariables.push_back(j);
  const std::size_t k = freeVariables.size();
  *freeCount = k;
  std::vector<Affine> x(variableCount, Affine{0, std::vector<double>(k, 0)});
  for (std::size_t f = 0; f < k; ++f) x[freeVariables[f]].factor[f] = 1;
  for (std::size_t r = 0; r < echelon.reduced.size(); ++r) {
    Affine& e = x[echelon.pivotOf[r]];
    e.constant = echelon.reducedRhs[r];
    for (std::size_t f = 0; f < k; ++f) e.factor[f] = -echelon.reduced[r][freeVariables[f]];
  }
  return x;
}

// A row that is not an equality taken above, in terms of the free variables.
struct Reduced {
  std::vector<double> g;  // over free variables
  double g0;              // so that the row reads g . z + g0  relation  0
  const Row* row;
};

// Splits the remaining rows into the required ones (hard) and the wishes
// that some free variable moves (soft).
void reduceRows(const std::vector<Row>& rows, const std::vector<Affine>& x,
                std::size_t variableCount, std::size_t k, std::vector<Reduced>& hard,
                std::vector<Reduced>& soft) {
  for (const Row& row : rows) {
    if (row.weight < 0) continue;
    Reduced red{std::vector<double>(k, 0), -row.rhs, &row};
    for (std::size_t j = 0; j < variableCount; ++j) {
      const double c = row.coefficients[j];
      if (c == 0) continue;
      red.g0 += c * x[j].constant;
      for (std::size_t f = 0; f < k; ++f) red.g[f] += c * x[j].factor[f];
    }
    const bool dependsOnFree =
        std::any_of(red.g.begin(), red.g.end(), [](double v) { return std::abs(v) > kEpsilon; });
    if (row.weight == 0)
      hard.push_back(std::move(red));
    else if (dependsOnFree)
      soft.push_back(std::move(red));
    // A wish that no free variable moves costs the same in every solution.
  }
}

bool violated(const Reduced& r, const std::vector<double>& z) {
  double v = r.g0;
  for (std::size_t f = 0; f < z.size(); ++f) v += r.g[f] * z[f];
  switch (r.row->relation) {
    case Relation::LessOrEqual:
      return v > 1e-6;
    case Relation::GreaterOrEqual:
      return v < -1e-6;
    case Relation::Equal:
      return std::abs(v) > 1e-6;
  }
  return false;
}

// Solves for z with the hard rows as constraints (or, relaxed, as strong
// wishes); false when infeasible.
bool solveFree(const std::vector<Reduced>& hard, const std::vector<Reduced>& soft, std::size_t k,
               bool relaxHard, std::vector<double>& z) {
  std::vector<const Reduced*> constraints;
  std::vector<const Reduced*> wishes;
  for (const auto& r : soft) wishes.push_back(&r);
  for (const auto& r : hard) (relaxHard ? wishes : constraints).push_back(&r);
  // Columns: z+ (k), z- (k), then per wish its error columns, then one
  // slack per inequality.
  std::size_t columns = 2 * k;
  struct Layout {
    std::size_t plus = 0, minus = 0, slack = 0;
    bool hasPlus = false, hasMinus = false, hasSlack = false;
  };
  std::vector<Layout> wishLayout(wishes.size());
  std::vector<Layout> constraintLayout(constraints.size());
  for (std::size_t i = 0; i < wishes.size(); ++i) {
    const Relation rel = wishes[i]->row->relation;
    Layout& l = wishLayout[i];
    if (rel != Relation::GreaterOrEqual) l.plus = columns++, l.hasPlus = true;
    if (rel != Relation::LessOrEqual) l.minus = columns++, l.hasMinus = true;
    if (rel != Relation::Equal) l.slack = columns++, l.hasSlack = true;
  }
  for (std::size_t i = 0; i < constraints.size(); ++i) {
    if (constraints[i]->row->relation != Relation::Equal)
      constraintLayout[i].slack = columns++, constraintLayout[i].hasSlack = true;
  }
  std::vector<std::vector<double>> a;
  std::vector<double> b;
  std::vector<double> cost(columns, 0);
  auto addRow = [&](const Reduced& r, const Layout& l, bool wish, double weight) {
    std::vector<double> line(columns, 0);
    for (std::size_t f = 0; f < k; ++f) {
      line[f] = r.g[f];
      line[k + f] = -r.g[f];
    }
    // g.z + g0 - plus + minus (+ slack for <=, - slack for >=) = 0
    if (wish && l.hasPlus) line[l.plus] = -1, cost[l.plus] = weight;
    if (wish && l.hasMinus) line[l.minus] = 1, cost[l.minus] = weight;
    if (l.hasSlack) line[l.slack] = r.row->relation == Relation::LessOrEqual ? 1 : -1;
    a.push_back(std::move(line));
    b.push_back(-r.g0);
  };
  for (std::size_t i = 0; i < wishes.size(); ++i) {
    const double weight =
        wishes[i]->row->weight == 0 ? kBrokenRequiredWeight : wishes[i]->row->weight;
    addRow(*wishes[i], wishLayout[i], true, weight);
  }
  for (std::size_t i = 0; i < constraints.size(); ++i)
    addRow(*constraints[i], constraintLayout[i], false, 0);
  std::vector<double> y;
  if (!simplex(std::move(a), std::move(b), cost, y)) return false;
  z.assign(k, 0);
  for (std::size_t f = 0; f < k; ++f) z[f] = y[f] - y[k + f];
  return true;
}

Solution solveAfresh(std::size_t variableCount, const std::vector<Row>& input) {
  Solution solution;
  std::vector<Row> rows = input;

  // --- 1. required equalities, one at a time --------------------------------
  const Echelon echelon = eliminateEqualities(variableCount, rows, solution);
  std::size_t k = 0;
  const std::vector<Affine> x = inTermsOfFree(variableCount, echelon, &k);

  // --- 2. the rest in terms of the free variables ------------------------------
  std::vector<Reduced> hard;
  std::vector<Reduced> soft;
  reduceRows(rows, x, variableCount, k, hard, soft);

  std::vector<double> z(k, 0);
  if (k > 0 && !(hard.empty() && soft.empty())) {
    if (!solveFree(hard, soft, k, false, z)) solveFree(hard, soft, k, true, z);
  }
  for (const auto& r : hard)
    if (violated(r, z)) solution.unsatisfied.push_back(r.row->origin);

  solution.values.resize(variableCount);
  for (std::size_t j = 0; j < variableCount; ++j) {
    double v = x[j].constant;
    for (std::size_t f = 0; f < k; ++f) v += x[j].factor[f] * z[f];
    // Whole points stay whole: the solver's rounding noise is dropped.
    const double rounded = std::round(v);
    solution.values[j] = std::abs(v - rounded) < 1e-6 ? rounded : v;
  }
  std::sort(solution.unsatisfied.begin(), solution.unsatisfied.end());
  return solution;
}

}  // namespace

}  // namespace platform::ui::lp
