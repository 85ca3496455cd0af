// SPDX-License-Identifier: MIT
#include "altitude_cell.h"

#include <cfenv>
#include <cmath>

#include "baroalt/core/platform.h"

namespace baroalt {

namespace {
constexpr double kDefaultSeaLevelKelvin = kDefaultSeaLevelTemp + kKelvin;

// Leaves the floating-point flags as it found them, whatever the work in its
// scope raised. Where the model's faults are in the x87 status word, the
// estimate's double work and the C library's pow run on SSE, whose flags are
// all in MXCSR, and the x87 unit is not touched.
class QuietFlags {
 public:
#if BAROALT_X87_STATUS_WORD
  QuietFlags() { asm volatile("stmxcsr %0" : "=m"(mxcsr_)); }
  ~QuietFlags() { asm volatile("ldmxcsr %0" : : "m"(mxcsr_)); }

 private:
  unsigned int mxcsr_ = 0;
#else
  QuietFlags() { std::fegetenv(&env_); }
  ~QuietFlags() { std::fesetenv(&env_); }

 private:
  std::fenv_t env_{};
#endif
 public:
  QuietFlags(const QuietFlags&) = delete;
  QuietFlags& operator=(const QuietFlags&) = delete;
};

// Whether the computed residual can only rise, or only fall, from one grid
// point to the next, so that the bisection's sign test turns once: then the
// cell where it turns is the one the bisection ends on. Without the
// temperature T0 is 288.15 K, and one step moves the base by 1.7e-6 of itself.
// With it, the base is K / (K + 0.0065 h), K the temperature in kelvin: one
// step moves it by 5e-4 / |K + 0.0065 h| of itself, while rounding the
// sea-level temperature moves it by about 1e-16 of |K| / |K + 0.0065 h|. Far
// above 1e9 K the two meet (at 1e15 K a residual of exactly 0 spans hundreds
// of grid points); within 65 K of absolute zero T0 crosses 0 inside the
// interval, where the range check has failed, and at 0 K itself the base is
// nothing but rounding.
bool TurnsOnce(const SolveInputs& inputs) {
  if (!inputs.temperatureGiven) return true;
  const double kelvin = std::fabs(inputs.temperature + kKelvin);
  return kelvin > 65.0 && kelvin <= 1e9;
}
}  // namespace

Inverse InverseOf(const SolveInputs& inputs) {
  Inverse inverse;
  inverse.turnsOnce = TurnsOnce(inputs);
  if (!inverse.turnsOnce) return inverse;
  const QuietFlags quiet;
  // The altitude where the model gives the pressure, from the base b there:
  // T0 (b - 1) / lapse, or with the temperature given, where T0 moves with
  // the altitude, K (1 - 1 / b) / lapse. Arranged so that after the power
  // only a subtraction and a product remain.
  if (inputs.temperatureGiven) {
    inverse.power = -1.0 / inputs.exponent;
    inverse.scale = (inputs.temperature + kKelvin) / inputs.lapseRate;
  } else {
    inverse.power = 1.0 / inputs.exponent;
    inverse.scale = -(kDefaultSeaLevelKelvin / inputs.lapseRate);
  }
  return inverse;
}

namespace {
// The formula's altitude for the pressure, in grid steps above the interval's
// lower end, from the pressure's ratio to the sea-level pressure raised to the
// inverse's power.
double Position(double poweredRatio, const Inverse& inverse) {
  const double altitude = (1.0 - poweredRatio) * inverse.scale;
  return (altitude - kSolverLow) * (1.0 / kGridStep);
}
}  // namespace

std::optional<int> EstimatedCell(double pressure, double seaLevelPressure, const Inverse& inverse) {
  if (!inverse.turnsOnce) return std::nullopt;
  double cell = 0.0;
  {
    const QuietFlags quiet;
    cell = Position(std::pow(pressure / seaLevelPressure, inverse.power), inverse);
    // A NaN, an infinity or a point outside goes no further: its conversion
    // to an index would be undefined. Quiet comparisons raise nothing.
    if (!(__builtin_isgreaterequal(cell, 0.0) && __builtin_isless(cell, static_cast<double>(kGridCells)))) {
      return std::nullopt;
    }
  }
  // Truncation is the floor here.
  return static_cast<int>(cell);
}

std::optional<CellTable> CellTable::Of(double seaLevelPressure, const Inverse& inverse, double lowPressure,
                                       double highPressure) {
  // 64 pieces to a power of two keep the cubics within about 1e-4 of a cell
  // of the formula. The model's range spans 3.5 powers of two at 15 °C, and
  // 64 within 0.04 K of the 65 K where the formula stops.
  constexpr std::uint64_t kMostPieces = 64 * 64;
  const double low = std::fmin(lowPressure, highPressure);
  const double high = std::fmax(lowPressure, highPressure);
  if (!inverse.turnsOnce || !(seaLevelPressure > 0.0 && low > 0.0 && std::isfinite(high))) return std::nullopt;
  const QuietFlags quiet;
  CellTable table;
  table.firstPiece = std::bit_cast<std::uint64_t>(low) >> kPieceShift;
  const std::uint64_t count = (std::bit_cast<std::uint64_t>(high) >> kPieceShift) - table.firstPiece + 1;
  if (count > kMostPieces) return std::nullopt;
  // The formula's position at a pressure, and its slope there.
  struct Node {
    double position;
    double slope;
  };
  const auto node = [&](double pressure) {
    const double poweredRatio = std::pow(pressure / seaLevelPressure, inverse.power);
    return Node{Position(poweredRatio, inverse), -inverse.scale * inverse.power * poweredRatio / pressure / kGridStep};
  };
  const auto pieceStart = [&](std::uint64_t piece) {
    return std::bit_cast<double>((table.firstPiece + piece) << kPieceShift);
  };
  table.pieces.reserve(static_cast<std::size_t>(count));
  Node from = node(pieceStart(0));
  for (std::uint64_t piece = 0; piece < count; ++piece) {
    const double start = pieceStart(piece);
    // A power of two: its inverse is exact.
    const double width = pieceStart(piece + 1) - start;
    const Node to = node(start + width);
    // Hermite's cubic through both ends' positions and slopes (per width).
    const double rise = to.position - from.position;
    const double slopeFrom = from.slope * width;
    const double slopeTo = to.slope * width;
    table.pieces.push_back(
        {start,
         1.0 / width,
         {from.position, slopeFrom, 3.0 * rise - 2.0 * slopeFrom - slopeTo, slopeFrom + slopeTo - 2.0 * rise}});
    // A cubic strays furthest from the curve near its middle.
    const std::array<double, 4>& c = table.pieces.back().cubic;
    const double position = c[0] + 0.5 * (c[1] + 0.5 * (c[2] + 0.5 * c[3]));
    if (!(std::fabs(position - node(start + 0.5 * width).position) < 0.01)) return std::nullopt;
    from = to;
  }
  return table;
}

std::optional<int> EstimatedCell(const SolveInputs& inputs) {
  return EstimatedCell(inputs.pressure, inputs.seaLevelPressure, InverseOf(inputs));
}

}  // namespace baroalt
