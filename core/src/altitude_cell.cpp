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

std::optional<int> EstimatedCell(double pressure, double seaLevelPressure, const Inverse& inverse) {
  if (!inverse.turnsOnce) return std::nullopt;
  double cell = 0.0;
  {
    const QuietFlags quiet;
    const double altitude = (1.0 - std::pow(pressure / seaLevelPressure, inverse.power)) * inverse.scale;
    cell = (altitude - kSolverLow) * (1.0 / kGridStep);
    // A NaN, an infinity or a point outside goes no further: its conversion
    // to an index would be undefined. Quiet comparisons raise nothing.
    if (!(__builtin_isgreaterequal(cell, 0.0) && __builtin_isless(cell, static_cast<double>(kGridCells)))) {
      return std::nullopt;
    }
  }
  // Truncation is the floor here.
  return static_cast<int>(cell);
}

std::optional<int> EstimatedCell(const SolveInputs& inputs) {
  return EstimatedCell(inputs.pressure, inputs.seaLevelPressure, InverseOf(inputs));
}

}  // namespace baroalt
