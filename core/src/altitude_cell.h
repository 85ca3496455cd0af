// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <tuple>
#include <utility>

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

// What the inverse formula takes of the settings alone: the altitude is
// (1 - ratio^power) * scale, ratio the pressure over the sea-level pressure.
// turnsOnce: whether the estimate may stand for the bisection at all (see the
// definition).
struct Inverse {
  double power = 0.0;
  double scale = 0.0;
  bool turnsOnce = false;
};
// Leaves no floating-point flag behind.
Inverse InverseOf(const SolveInputs& inputs);

// The cell holding the exact model's root, from the inverse formula: one power
// call, no report, and no floating-point flag left behind. Nothing where that
// cell cannot stand for the bisection's (see the definition), or where the
// estimate is not a number inside the interval.
std::optional<int> EstimatedCell(const SolveInputs& inputs);
// The same with the settings' part worked out before.
std::optional<int> EstimatedCell(double pressure, double seaLevelPressure, const Inverse& inverse);

// The sign tests at two grid points, the second one's nothing where the first
// has none, as it is then not evaluated.
using MovesLowPair = std::pair<std::optional<bool>, std::optional<bool>>;

// Two sign tests one after the other.
template <class MovesLow>
MovesLowPair MovesLowInTurn(MovesLow&& movesLow, double first, double second) {
  const std::optional<bool> atFirst = movesLow(first);
  if (!atFirst) return {};
  return {atFirst, movesLow(second)};
}

// Where the bisection ends, found from `cell` and proven, or nothing.
// movesLow(x) evaluates the residual at grid point x and applies the
// bisection's sign test: whether it would move its lower end to x, nothing at
// a fault (which cannot occur where EstimatedCell gives a cell). The first
// grid point is known to move it, the last known not to (the range check).
// The proof is a cell whose lower end moves it and whose upper end does not,
// looked for a few cells either way; with the sign test turning only once,
// as EstimatedCell promises, that is the bisection's cell. The odd end is
// evaluated last, as the bisection's last midpoint is. bothMoveLow(first,
// second) gives what movesLow(first) and then movesLow(second) would, as
// MovesLowInTurn does, with the same effects; it is asked for the estimate's
// cell, where the two tests are known to be needed.
template <class MovesLow, class BothMoveLow>
std::optional<double> ProvenOddEnd(int cell, MovesLow&& movesLow, BothMoveLow&& bothMoveLow) {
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
  if (cell > 0 && cell + 1 < kGridCells) {
    if (cell % 2 == 0) {
      std::tie(low, high) = bothMoveLow(GridPoint(cell), GridPoint(cell + 1));
      lastEvaluated = cell + 1;
    } else {
      std::tie(high, low) = bothMoveLow(GridPoint(cell + 1), GridPoint(cell));
      lastEvaluated = cell;
    }
  } else if (cell % 2 == 0) {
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

template <class MovesLow>
std::optional<double> ProvenOddEnd(int cell, MovesLow&& movesLow) {
  return ProvenOddEnd(cell, movesLow,
                      [&movesLow](double first, double second) { return MovesLowInTurn(movesLow, first, second); });
}

}  // namespace baroalt
