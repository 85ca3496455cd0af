// SPDX-License-Identifier: MIT
#include "altitude_cell.h"

#include <algorithm>
#include <cmath>

namespace baroalt {

// Whether the computed residual can only rise, or only fall, from one grid
// point to the next, so that the bisection's sign test turns once: then the
// cell where it turns is the one the bisection ends on. With the temperature
// K (in kelvin) at sea level, T0 is K; at the altitude, the base is
// K / (K + 0.0065 h): one step moves it by 5e-4 / |K + 0.0065 h| of itself,
// while rounding the sea-level temperature moves it by about 1e-16 of
// |K| / |K + 0.0065 h|. Far above 1e9 K the two meet (at 1e15 K a residual of
// exactly 0 spans hundreds of grid points); within 65 K of absolute zero T0
// or the base crosses 0 inside the interval, where the range check has
// failed, and at 0 K itself the base is nothing but rounding.
std::optional<int> EstimatedCell(double pressure, const Air& air, double exponent) {
  const double kelvin = air.temperature + kKelvin;
  if (!(std::fabs(kelvin) > 65.0 && std::fabs(kelvin) <= 1e9)) return std::nullopt;
  // The altitude where the model gives the pressure, from the base b there:
  // T0 (b - 1) / lapse, or with the temperature at the altitude, where T0
  // moves with the altitude, K (1 - 1 / b) / lapse.
  const double lapse = air.constants.lapseRate;
  const double ratio = pressure / air.seaLevelPressure;
  // A pressure of 0 in the range (a power that underflows at an end) would
  // leave pow's division by zero in the flags.
  if (!(ratio > 0.0)) return std::nullopt;
  const double altitude = air.at == TemperatureAt::Altitude ? (1.0 - std::pow(ratio, -1.0 / exponent)) * kelvin / lapse
                                                            : (std::pow(ratio, 1.0 / exponent) - 1.0) * kelvin / lapse;
  // Where the range check found a root, the ratio is finite: so is the
  // altitude.
  return static_cast<int>(std::clamp((altitude - kSolverLow) / kGridStep, 0.0, kGridCells - 1.0));
}

}  // namespace baroalt
