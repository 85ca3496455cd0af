// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "baroalt/core/calculator.h"

namespace baroalt {

// The model's defaults, shared by the calculation and its estimate.
inline constexpr double kKelvin = 273.15;
inline constexpr double kDefaultSeaLevelTemp = 15.0;

// The grid the bisection moves on: every end and midpoint is one of the
// 2^18 + 1 points -10000 + k * 20000 / 2^18, and after its 18 passes the
// bisection stands on one cell [k, k + 1] and returns the cell's odd end, its
// last midpoint.
inline constexpr int kGridCells = 1 << 18;
inline constexpr double kGridStep = (kSolverHigh - kSolverLow) / kGridCells;

// Exact: k * step is a multiple of 2^-14 below 2^15.
constexpr double GridPoint(int k) { return kSolverLow + k * kGridStep; }

// What the model's inverse needs, as the solve has stored it.
struct SolveInputs {
  double pressure;
  double seaLevelPressure;
  double temperature;  // at the altitude, when given
  bool temperatureGiven;
  double exponent;
  double lapseRate;
};

// The cell holding the exact model's root, from the inverse formula: one power
// call, no report, and no floating-point flag left behind. Nothing where that
// cell cannot stand for the bisection's (see the definition), or where the
// estimate is not a number inside the interval.
std::optional<int> EstimatedCell(const SolveInputs& inputs);

// Where the bisection ends, found from `cell` and proven, or nothing.
// movesLow(x) evaluates the residual at grid point x and applies the
// bisection's sign test: whether it would move its lower end to x, nothing at
// a fault (which cannot occur where EstimatedCell gives a cell). The first
// grid point is known to move it, the last known not to (the range check).
// The proof is a cell whose lower end moves it and whose upper end does not,
// looked for a few cells either way; with the sign test turning only once,
// as EstimatedCell promises, that is the bisection's cell. The odd end is
// evaluated last, as the bisection's last midpoint is.
template <class MovesLow>
std::optional<double> ProvenOddEnd(int cell, MovesLow&& movesLow) {
  constexpr int kMostSteps = 2;
  int lastEvaluated = -1;
  const auto test = [&](int k) -> std::optional<bool> {
    if (k == 0) return true;
    if (k == kGridCells) return false;
    lastEvaluated = k;
    return movesLow(GridPoint(k));
  };
  std::optional<bool> low;
  std::optional<bool> high;
  if (cell % 2 == 0) {
    low = test(cell);
    high = test(cell + 1);
  } else {
    high = test(cell + 1);
    low = test(cell);
  }
  for (int step = 0;; ++step) {
    if (!low || !high) return std::nullopt;
    if (*low && !*high) break;
    // Moving at the upper end but not at the lower: the test turns twice.
    if ((!*low && *high) || step == kMostSteps) return std::nullopt;
    if (*low) {
      ++cell;
      low = high;
      high = test(cell + 1);
    } else {
      --cell;
      high = low;
      low = test(cell);
    }
  }
  const int odd = cell % 2 == 0 ? cell + 1 : cell;
  if (lastEvaluated != odd && !movesLow(GridPoint(odd))) return std::nullopt;
  return GridPoint(odd);
}

}  // namespace baroalt
