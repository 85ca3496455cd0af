// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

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

// The same for a run's fixed settings, from a table instead of the power
// function: the formula's cell position (its altitude in grid steps above the
// interval's lower end) as a cubic in the pressure on pieces of the model's
// range, 64 to each power of two, that match the formula at both ends of each
// piece in value and slope. Checked in the middle of every piece when it is
// made, it stays within a hundredth of a cell of the formula; a cell it gives
// wrongly costs the proof one more evaluation, never a different answer.
struct CellTable {
  // Nothing where the formula has no estimate, where the sea-level pressure
  // is not positive, or where the check fails. lowPressure, highPressure: the
  // model's pressures at the interval's ends.
  static std::optional<CellTable> Of(double seaLevelPressure, const Inverse& inverse, double lowPressure,
                                     double highPressure);

  // A positive double's bits above these count its powers of two and 64ths
  // of each: its piece.
  static constexpr int kPieceShift = 46;
  struct Piece {
    double start;
    double perWidth;              // one over the piece's width, a power of two
    std::array<double, 4> cubic;  // in the share t of the width above start
  };

  // The cell, or kNoCell for a pressure outside the table (left to the
  // formula). Raises no fault flag. Not an optional,
  // which the solve would get through memory, written in two parts and read
  // in one, which the processor cannot forward.
  static constexpr int kNoCell = -1;
  int Cell(double pressure) const {
    // Below the first piece the difference wraps around, so that it is
    // outside too, as are negative pressures, infinities and NaNs.
    const std::uint64_t piece = (std::bit_cast<std::uint64_t>(pressure) >> kPieceShift) - firstPiece;
    if (piece >= pieces.size()) return kNoCell;
    const Piece& p = pieces[static_cast<std::size_t>(piece)];
    const double t = (pressure - p.start) * p.perWidth;
    const double position = p.cubic[0] + t * (p.cubic[1] + t * (p.cubic[2] + t * p.cubic[3]));
    // Quiet comparisons: a position outside goes no further.
    if (!(__builtin_isgreaterequal(position, 0.0) && __builtin_isless(position, static_cast<double>(kGridCells)))) {
      return kNoCell;
    }
    return static_cast<int>(position);
  }

  std::uint64_t firstPiece = 0;
  std::vector<Piece> pieces;
};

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

}  // namespace baroalt
