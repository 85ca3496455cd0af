// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "baroalt/core/barometric.h"

namespace baroalt {

inline constexpr double kKelvin = 273.15;

// The grid the bisection moves on: every end and midpoint is one of the
// 2^18 + 1 points -10000 + k * 20000 / 2^18, and after its 18 passes the
// bisection stands on one cell [k, k + 1] and returns the cell's odd end, its
// last midpoint.
inline constexpr int kGridCells = 1 << 18;
inline constexpr double kGridStep = (kSolverHigh - kSolverLow) / kGridCells;

// Exact: k * step is a multiple of 2^-14 below 2^15.
constexpr double GridPoint(int k) { return kSolverLow + k * kGridStep; }

// The cell holding the exact model's root, from the inverse formula: one power
// call, no report. Nothing where that cell cannot stand for the bisection's
// (see the definition). A cell outside the interval is its nearest one.
std::optional<int> EstimatedCell(double pressure, const Air& air, double exponent);

// Where the bisection ends, found from `cell` and proven, or nothing.
// movesLow(x) evaluates the residual at grid point x and applies the
// bisection's sign test: whether it would move its lower end to x. The first
// grid point is known to move it, the last known not to (the range check).
// The proof is a cell whose lower end moves it and whose upper end does not,
// looked for a few cells either way; with the sign test turning only once,
// as EstimatedCell promises, that is the bisection's cell.
template <class MovesLow>
std::optional<double> ProvenOddEnd(int cell, MovesLow&& movesLow) {
  constexpr int kMostSteps = 2;
  const auto test = [&](int k) {
    if (k == 0) return true;
    if (k == kGridCells) return false;
    return static_cast<bool>(movesLow(GridPoint(k)));
  };
  bool low = test(cell);
  bool high = test(cell + 1);
  for (int step = 0; !(low && !high); ++step) {
    // Moving at the upper end but not at the lower: the test turns twice.
    if ((!low && high) || step == kMostSteps) return std::nullopt;
    if (low) {
      ++cell;
      low = high;
      high = test(cell + 1);
    } else {
      --cell;
      high = low;
      low = test(cell);
    }
  }
  return GridPoint(cell % 2 == 0 ? cell + 1 : cell);
}

}  // namespace baroalt
