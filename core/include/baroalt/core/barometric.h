// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "baroalt/core/fault.h"
#include "baroalt/core/power.h"

namespace baroalt {

// The window's barometric model as numbers in and a number or a fault out:
// no texts, nothing kept between two calls, safe to call from any thread.

// The altitude solver's interval, where a station must stand too.
inline constexpr double kSolverLow = -10000.0;
inline constexpr double kSolverHigh = 10000.0;

// The model's constants, as the window stores them when it is created.
struct ModelConstants {
  double gravity = 9.80665;     // m/s²
  double lapseRate = -0.0065;   // K/m: the temperature falls as the altitude rises
  double gasConstant = 287.04;  // J/(kg·K), dry air
};

// Where the temperature given was measured.
enum class TemperatureAt { Altitude, SeaLevel };

// The air the model computes in. The window's default: 15 °C at sea level
// and 1013.25 hPa.
struct Air {
  double temperature = 15.0;  // °C
  TemperatureAt at = TemperatureAt::SeaLevel;
  double seaLevelPressure = 1013.25;  // hPa
  ModelConstants constants{};
};

// Shown every value a computation stores, in order, and each step of the
// solver, as it happens: the companion's --explain. Nothing is computed for it
// that the result does not need.
class Explanation {
 public:
  // A stored value (or, for "product", the unrounded extended one).
  virtual void Value(std::string_view name, long double value) = 0;
  // A residual evaluation at altitude x begins.
  virtual void Evaluation(double x) = 0;
  // The residuals at both ends of the interval; whether they bracket a root.
  virtual void Range(double lo, double residualLo, double hi, double residualHi, bool root) = 0;
  // One bisection pass, with the end that moved to mid.
  virtual void Pass(int pass, double lo, double mid, double hi, double residualLo, double residualMid,
                    bool movedLo) = 0;

 protected:
  ~Explanation() = default;
};

// Who hears what a computation does besides its result; each may be null.
struct Listeners {
  const PowerReport* report = nullptr;  // the power function's reports, as they occur
  Explanation* explanation = nullptr;
  int* evaluations = nullptr;  // counts the residuals evaluated
};

// Each gives its result or the first floating-point fault it met; the range
// faults (AltitudeRange, StationPressure, StationAltitude) come with the
// field they are about and no message, which names a text the caller has.
// Extended precision inside, each stored value rounded to double.

// The pressure in hPa at `altitude` metres.
Outcome<double> PressureAt(double altitude, const Air& air, const Listeners& listeners = {});
// The altitude in metres where the model gives `pressure`, by bisection of
// the solver's interval to the bit; where the model's inverse and a few
// evaluations prove the bisection's cell, without the rest of its passes.
Outcome<double> AltitudeAt(double pressure, const Air& air, const Listeners& listeners = {});
// The same with every pass evaluated, as --explain shows it.
Outcome<double> AltitudeByBisection(double pressure, const Air& air, const Listeners& listeners = {});
// AltitudeAt for a run of pressures in one air. Every solve starts with the
// model's ratios at the interval's ends, which depend on the air alone: they
// are evaluated here, once, and taken as they are where they came without a
// fault or a report; otherwise each solve evaluates them. A solver keeps its
// own air, which nothing changes.
class AltitudeSolver {
 public:
  explicit AltitudeSolver(const Air& air);
  Outcome<double> operator()(double pressure, const PowerReport* report = nullptr) const;

 private:
  Air air_;
  std::array<double, 2> ratios_{};
  bool ends_ = false;
};
// The sea-level pressure for a station's pressure at its altitude.
Outcome<double> SeaLevelPressureAt(double stationPressure, double altitude, const Air& air,
                                   const Listeners& listeners = {});
// The sea-level temperature the model takes at `altitude`, where a
// computation at that altitude succeeded.
double SeaLevelTemperature(double altitude, const Air& air);

}  // namespace baroalt
