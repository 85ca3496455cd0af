// SPDX-License-Identifier: MIT
#include "baroalt/core/barometric.h"

#include <cfenv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "altitude_cell.h"
#include "baroalt/core/fpu.h"
#include "baroalt/core/platform.h"

namespace baroalt {

namespace {
constexpr double kTolerance = 0.1;
const PowerReport kNoReport;

// (T0 + lapse * h) / T0 with T0 = seaLevelTemp + 273.15, where long double is
// double: T0 and the product are carried exactly as pairs of doubles, so that
// when the two nearly cancel (a huge altitude) what is left is what the
// extended computation leaves, not a zero. A quotient that is not finite (T0
// of zero) comes from the plain division, with its own fault. Double-double
// arithmetic after Dekker (1971): Knuth's TwoSum, the product's error from a
// fused multiply-add, and Dekker's one correction step of the quotient.
[[maybe_unused]] double NarrowBase(double seaLevelTemp, double lapse, double h) {
  const auto twoSum = [](double x, double y, double& error) {
    const double sum = x + y;
    const double virtualY = sum - x;
    error = (x - (sum - virtualY)) + (y - virtualY);
    return sum;
  };
  double t0Low = 0.0;
  const double t0 = twoSum(seaLevelTemp, kKelvin, t0Low);
  const double product = lapse * h;
  const double productLow = std::fma(lapse, h, -product);
  double sumLow = 0.0;
  const double sum = twoSum(t0, product, sumLow);
  const double quotient = sum / t0;
  if (!std::isfinite(quotient)) return quotient;
  // One correction step of the division by the pair (t0, t0Low).
  const double remainder = std::fma(-quotient, t0, sum);
  return quotient + (remainder + (sumLow + t0Low + productLow) - quotient * t0Low) / t0;
}

long double SeaLevelTempAt(const Air& air, double h) {
  if constexpr (kWideLongDouble) {
    return air.temperature - static_cast<long double>(h) * air.constants.lapseRate;
  } else {
    // The exact difference rounded once (IEEE 754's fused multiply-add), as
    // close as the extended one comes.
    return std::fma(-h, air.constants.lapseRate, air.temperature);
  }
}

// One computation's model: the air, the formula's exponent, and the first
// fault met. Faults are IEEE 754's exception flags, sticky: raised, they stay
// until cleared, so they are looked at where a value is stored (see Store).
class Model {
 public:
  Model(const Air& air, const Listeners& listeners)
      : air_(air),
        report_(listeners.report ? *listeners.report : kNoReport),
        explanation_(listeners.explanation),
        evaluations_(listeners.evaluations),
        exponent_(static_cast<double>(
            -(static_cast<long double>(air.constants.gravity) / air.constants.gasConstant / air.constants.lapseRate))) {
    ClearFaults();
  }

  // The steps return false at a fault, which Failed then gives.
  bool Keep(long double value, double& into) {
    double stored = 0.0;
    if (const int raised = Store(value, stored)) [[unlikely]] {
      fault_ = FaultOf(raised);
      return false;
    }
    into = stored;
    return true;
  }
  Outcome<double> Failed() { return std::move(fault_); }

  bool StoreSeaLevelTemp(double h, double& seaLevelTemp) {
    // A temperature given at the altitude: the sea-level one moves with it.
    seaLevelTemp = air_.temperature;
    if (air_.at == TemperatureAt::Altitude && !Keep(SeaLevelTempAt(air_, h), seaLevelTemp)) return false;
    Note("SeaLevelTemp", seaLevelTemp);
    return true;
  }

  // The model's pressure over the sea-level pressure at h: the power.
  bool Ratio(double seaLevelTemp, double h, double& ratio) {
    double base = 0.0;
    if (!Keep(BaseAt(seaLevelTemp, h), base)) return false;
    Note("base", base);
    ratio = Note("power", Power(base, Note("exponent", exponent_), report_));
    return true;
  }

  // Pressure minus the model's pressure at altitude x.
  bool Residual(double pressure, double x, double& residual) {
    double power = 0.0;
    return RatioAt(x, power) && ResidualOf(pressure, power, residual);
  }
  // An evaluation's ratio at altitude x.
  bool RatioAt(double x, double& power) {
    if (evaluations_) ++*evaluations_;
    if (explanation_) [[unlikely]]
      explanation_->Evaluation(x);
    Note("SeaLevelPressure", air_.seaLevelPressure);
    double seaLevelTemp = 0.0;
    return StoreSeaLevelTemp(x, seaLevelTemp) && Ratio(seaLevelTemp, x, power);
  }
  // The evaluation's rest, from its ratio.
  bool ResidualOf(double pressure, double power, double& residual) {
    if constexpr (kWideLongDouble) {
      // The product is not rounded before the subtraction.
      const long double model = Note("product", static_cast<long double>(power) * air_.seaLevelPressure);
      if (!Keep(pressure - model, residual)) return false;
    } else {
      // The model's pressure may be beyond the double range where the residual
      // is not; with nothing wider, one fused step keeps the product whole.
      if (explanation_) [[unlikely]] {
        std::fenv_t env;
        std::feholdexcept(&env);
        Explain("product", power * air_.seaLevelPressure);
        std::fesetenv(&env);
      }
      if (!Keep(std::fma(-power, air_.seaLevelPressure, pressure), residual)) return false;
    }
    Note("residual", residual);
    return true;
  }

  // The bisection's sign test: whether the extended product of the residuals
  // a and b is above 0, decided on the signs (the product of two doubles
  // never underflows in extended precision). A NaN (the power's domain
  // report) is an invalid comparison. ∞ × 0 cannot occur: only a residual
  // store that overflows, and so faults first, gives an infinity.
  bool SameSign(double a, double b, bool& same) {
    if (std::isnan(a) || std::isnan(b)) [[unlikely]] {
      fault_ = FaultOf(FE_INVALID);
      return false;
    }
    same = std::signbit(a) == std::signbit(b) && a != 0.0 && b != 0.0;
    return true;
  }

  template <class T>
  T Note(std::string_view name, T value) {
    if (explanation_) [[unlikely]]
      Explain(name, value);
    return value;
  }
  Explanation* explanation() const { return explanation_; }
  double exponent() const { return exponent_; }

 private:
  long double BaseAt(double seaLevelTemp, double h) const {
    if constexpr (kWideLongDouble) {
      // T0 in kelvin, from the stored sea-level temperature, twice.
      const long double t0 = static_cast<long double>(seaLevelTemp) + kKelvin;
      return (t0 + static_cast<long double>(air_.constants.lapseRate) * h) / t0;
    } else {
      return NarrowBase(seaLevelTemp, air_.constants.lapseRate, h);
    }
  }
  // Out of line and cold: the usual computation keeps its values in registers.
  [[gnu::cold, gnu::noinline]] void Explain(std::string_view name, long double value) const {
    explanation_->Value(name, value);
  }

  const Air& air_;
  const PowerReport& report_;
  Explanation* explanation_;
  int* evaluations_;
  double exponent_;
  Fault fault_{};
};

// ends: the ratios at the interval's ends, known for this air, or null.
Outcome<double> Solve(double pressure, const Air& air, const Listeners& listeners, bool shortcut,
                      const double* ends = nullptr) {
  Model model(air, listeners);
  // Without a sign change over the interval the bisection would quietly end
  // at its upper end; say so instead.
  double atLow = 0.0;
  double atHigh = 0.0;
  bool same = false;
  const auto end = [&](int i, double x, double& residual) {
    return ends ? model.ResidualOf(pressure, ends[i], residual) : model.Residual(pressure, x, residual);
  };
  if (!end(0, kSolverLow, atLow) || !end(1, kSolverHigh, atHigh) || !model.SameSign(atLow, atHigh, same)) {
    return model.Failed();
  }
  if (model.explanation()) [[unlikely]]
    model.explanation()->Range(kSolverLow, atLow, kSolverHigh, atHigh, !same);
  if (same) return Fault{FaultKind::AltitudeRange, {}, Field::Pressure};

  // The bisection's result from the model's inverse and a few evaluations,
  // where they prove it (see ProvenOddEnd). Not after a residual of exactly 0
  // at -10000, which makes every sign test false, so that every midpoint is
  // evaluated, and what it meets is the answer; nor for --explain, which
  // shows every pass. Between two ends evaluated without a fault or a report
  // the residual is monotone where EstimatedCell gives a cell, so none of
  // these evaluations faults.
  if (shortcut && atLow != 0.0 && !model.explanation()) {
    if (const std::optional<int> cell = EstimatedCell(pressure, air, model.exponent())) {
      const auto movesLow = [&](double x) {
        double residual = 0.0;
        bool moves = false;
        return model.Residual(pressure, x, residual) && model.SameSign(residual, atLow, moves) && moves;
      };
      if (const std::optional<double> odd = ProvenOddEnd(*cell, movesLow)) return *odd;
    }
  }

  double lo = kSolverLow;
  double hi = kSolverHigh;
  double mid = 0.0;
  // The residual at lo is the one computed when lo was last set: the same
  // inputs give the same value, so it is not evaluated again.
  double residualLo = atLow;
  int pass = 0;
  do {
    // Every end and midpoint is a multiple of 20000 / 2^18 below 2^14 in
    // magnitude: sums, halves and widths are exact in double precision.
    mid = (lo + hi) * 0.5;
    double residualMid = 0.0;
    bool moveLo = false;
    if (!model.Residual(pressure, mid, residualMid) || !model.SameSign(residualMid, residualLo, moveLo)) {
      return model.Failed();
    }
    if (model.explanation()) [[unlikely]]
      model.explanation()->Pass(++pass, lo, mid, hi, residualLo, residualMid, moveLo);
    if (moveLo) {
      lo = mid;
      residualLo = residualMid;
    } else {
      hi = mid;
    }
  } while (hi - lo >= kTolerance);
  return model.Note("result", mid);
}
}  // namespace

Outcome<double> PressureAt(double altitude, const Air& air, const Listeners& listeners) {
  Model model(air, listeners);
  model.Note("SeaLevelPressure", air.seaLevelPressure);
  double seaLevelTemp = 0.0;
  double ratio = 0.0;
  double result = 0.0;
  if (!model.StoreSeaLevelTemp(altitude, seaLevelTemp) || !model.Ratio(seaLevelTemp, altitude, ratio)) {
    return model.Failed();
  }
  // The power and its product stay extended until the result is stored.
  const long double pressure = model.Note("product", static_cast<long double>(ratio) * air.seaLevelPressure);
  if (!model.Keep(pressure, result)) return model.Failed();
  return model.Note("result", result);
}

Outcome<double> AltitudeAt(double pressure, const Air& air, const Listeners& listeners) {
  return Solve(pressure, air, listeners, true);
}

Outcome<double> AltitudeByBisection(double pressure, const Air& air, const Listeners& listeners) {
  return Solve(pressure, air, listeners, false);
}

// The model's pressure is the sea-level pressure times a ratio that does not
// depend on it, so dividing by that ratio gives back exactly what the pressure
// conversion would be given to show this station pressure.
Outcome<double> SeaLevelPressureAt(double stationPressure, double altitude, const Air& air,
                                   const Listeners& listeners) {
  if (!(stationPressure > 0.0)) return Fault{FaultKind::StationPressure, {}, Field::Pressure};
  // The station stands where the other two conversions reach.
  if (!(altitude >= kSolverLow && altitude <= kSolverHigh)) {
    return Fault{FaultKind::StationAltitude, {}, Field::Altitude};
  }
  Model model(air, listeners);
  double seaLevelTemp = 0.0;
  double ratio = 0.0;
  double result = 0.0;
  if (!model.StoreSeaLevelTemp(altitude, seaLevelTemp) || !model.Ratio(seaLevelTemp, altitude, ratio)) {
    return model.Failed();
  }
  // A zero ratio divides by zero here; Keep turns it into its fault.
  const long double quotient = model.Note("quotient", stationPressure / static_cast<long double>(ratio));
  if (!model.Keep(quotient, result)) return model.Failed();
  return model.Note("result", result);
}

AltitudeSolver::AltitudeSolver(const Air& air) : air_(air) {
  bool reported = false;
  const PowerReport report = [&reported](const std::string&) { reported = true; };
  Model model(air_, {&report});
  ends_ = model.RatioAt(kSolverLow, ratios_[0]) && model.RatioAt(kSolverHigh, ratios_[1]) && !reported;
}

Outcome<double> AltitudeSolver::operator()(double pressure, const PowerReport* report) const {
  return Solve(pressure, air_, {report}, true, ends_ ? ratios_.data() : nullptr);
}

double SeaLevelTemperature(double altitude, const Air& air) {
  return air.at == TemperatureAt::Altitude ? static_cast<double>(SeaLevelTempAt(air, altitude)) : air.temperature;
}

}  // namespace baroalt
