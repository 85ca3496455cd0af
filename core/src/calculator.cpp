// SPDX-License-Identifier: MIT
#include "baroalt/core/calculator.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>

#include "altitude_cell.h"
#include "baroalt/core/exceptions.h"
#include "baroalt/core/fpu.h"

namespace baroalt {

namespace {
constexpr double kDefaultSeaLevelPressure = 1013.25;
constexpr double kDefaultSeaLevelTemp = 15.0;
constexpr double kKelvin = 273.15;
constexpr double kTolerance = 0.1;

// (T0 + lapse * h) / T0 with T0 = seaLevelTemp + 273.15, where long double is
// double: T0 and the product are carried exactly as pairs of doubles, so that
// when the two nearly cancel (a huge altitude) what is left is what the
// extended computation leaves, not a zero. A quotient that is not finite (T0
// of zero) comes from the plain division, with its own fault.
[[maybe_unused]] double NarrowBase(double seaLevelTemp, double lapse, double h) {
  // Exact sums (two-sum) and the product's rounding error (fused).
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
}  // namespace

void CalculationState::StoreConstants() {
  Gravity = 9.80665;
  LapseRate = -0.0065;
  GasConstant = 287.04;
}

Calculator::Calculator(CalculatorFields& fields, CalculationState& state, const DecimalSeparator& separator,
                       const PowerReport& report, Explanation* explanation)
    : fields_(fields), state_(state), separator_(separator), report_(report), explanation_(explanation) {}

void Calculator::Explain(std::string_view name, long double value) const { explanation_->Value(name, value); }

double Calculator::ReadAndStore(Edit edit) {
  // A value beyond the double range overflows on this store.
  return Store(ReadField(fields_.Text(edit), separator_));
}

// Faults are sticky flags, so a check is needed only where a fault can first
// appear and before anything that could raise a different one: the division
// (0/0, x/0) before the power function may report, and each store. The sums
// and products of finite doubles in extended precision cannot fault; a fault
// shows as a NaN or infinity in the next stored value, where Store looks.
//
// Inline, as is StoreSeaLevelTemp: split out for the sea-level pressure, they
// add no call to the solver's evaluations.
inline double Calculator::ModelRatio(double h) {
  double base = 0.0;
  if constexpr (kWideLongDouble) {
    // T0 in kelvin, from the stored sea-level temperature.
    const long double t0 = static_cast<long double>(state_.SeaLevelTemp) + kKelvin;
    base = Store((t0 + static_cast<long double>(state_.LapseRate) * h) / t0);
  } else {
    base = Store(NarrowBase(state_.SeaLevelTemp, state_.LapseRate, h));
  }
  Note("base", base);
  return Note("power", Power(base, Note("exponent", exponent_), report_));
}

long double Calculator::ModelPressure(double h) {
  return Note("product", static_cast<long double>(ModelRatio(h)) * state_.SeaLevelPressure);
}

void Calculator::ReadSwitches() {
  seaLevelPressureGiven_ = fields_.Checked(CheckBox::CheckBox1);
  temperatureGiven_ = fields_.Checked(CheckBox::CheckBox2);
}

void Calculator::StoreSeaLevel(double h) {
  state_.SeaLevelPressure =
      Note("SeaLevelPressure", seaLevelPressureGiven_ ? ReadAndStore(Edit::Edit4) : kDefaultSeaLevelPressure);
  StoreSeaLevelTemp(h);
}

inline void Calculator::StoreSeaLevelTemp(double h) {
  // The temperature given belongs to the altitude: the sea-level one moves with it.
  if (!temperatureGiven_) {
    state_.SeaLevelTemp = Note("SeaLevelTemp", kDefaultSeaLevelTemp);
  } else if constexpr (kWideLongDouble) {
    state_.SeaLevelTemp =
        Note("SeaLevelTemp", Store(state_.Temperature - static_cast<long double>(h) * state_.LapseRate));
  } else {
    // The exact difference rounded once, as close as the extended one comes.
    state_.SeaLevelTemp = Note("SeaLevelTemp", Store(std::fma(-h, state_.LapseRate, state_.Temperature)));
  }
}

double Calculator::CalcPressure() {
  ReadSwitches();
  ClearFaults();
  state_.Temperature = Note("Temperature", ReadAndStore(Edit::Edit2));
  state_.Altitude = Note("Altitude", ReadAndStore(Edit::Edit1));
  StoreSeaLevel(state_.Altitude);
  StoreExponent();
  return Note("result", Store(ModelPressure(state_.Altitude)));
}

// The model's pressure is the sea-level pressure times a ratio that does not
// depend on it, so dividing by that ratio gives back exactly what the pressure
// conversion would be given to show this station pressure.
double Calculator::CalcSeaLevelPressure() {
  ReadSwitches();
  ClearFaults();
  state_.Pressure = Note("Pressure", ReadAndStore(Edit::Edit3));
  state_.Temperature = Note("Temperature", ReadAndStore(Edit::Edit2));
  state_.Altitude = Note("Altitude", ReadAndStore(Edit::Edit1));
  if (!(state_.Pressure > 0.0)) throw EStationPressure(fields_.Text(Edit::Edit3));
  // The station stands where the other two conversions reach.
  if (!(state_.Altitude >= kSolverLow && state_.Altitude <= kSolverHigh)) {
    throw EStationAltitude(fields_.Text(Edit::Edit1));
  }
  StoreSeaLevelTemp(state_.Altitude);
  StoreExponent();
  const double ratio = ModelRatio(state_.Altitude);
  // A zero ratio divides by zero here; Store turns it into its error.
  const long double quotient = Note("quotient", state_.Pressure / static_cast<long double>(ratio));
  state_.SeaLevelPressure = Note("result", Store(quotient));
  return state_.SeaLevelPressure;
}

void Calculator::StoreExponent() {
  // Rounded without a check: the constants' quotient cannot fault.
  exponent_ =
      static_cast<double>(-(static_cast<long double>(state_.Gravity) / state_.GasConstant / state_.LapseRate));
}

double Calculator::PressureResidual(double x) {
  if (explanation_) [[unlikely]] explanation_->Evaluation(x);
  StoreSeaLevel(x);
  if constexpr (kWideLongDouble) {
    const long double model = ModelPressure(x);
    return Note("residual", Store(state_.Pressure - model));
  } else {
    // The model's pressure may be beyond the double range where the residual
    // is not; with nothing wider, one fused step keeps the product whole.
    const double power = ModelRatio(x);
    if (explanation_) [[unlikely]] {
      std::fenv_t env;
      std::feholdexcept(&env);
      Explain("product", power * state_.SeaLevelPressure);
      std::fesetenv(&env);
    }
    return Note("residual", Store(std::fma(-power, state_.SeaLevelPressure, state_.Pressure)));
  }
}

namespace {
// Picks a or b through the integer unit, which selects without a branch.
inline double Select(bool pickA, double a, double b) {
  const auto bitsA = std::bit_cast<std::uint64_t>(a);
  const auto bitsB = std::bit_cast<std::uint64_t>(b);
  return std::bit_cast<double>(pickA ? bitsA : bitsB);
}

// The sign test of the bisection: whether the extended product of a and b is
// above 0. A NaN residual (the power's domain report) makes the product not a
// number, an invalid comparison that raises EInvalidOp. An infinity times 0
// would be one too, but no residual is infinite without a fault: T0 is 0 (a
// division fault) or at least 2^-44 from it, so the base stays below 2e15 and
// its power below 1e80, and only a residual store that overflows, and so
// raises EOverflow, gives an infinity. Decided on the signs, as the product
// of two doubles never underflows in extended precision, and without branches
// on them, which the processor cannot predict.
inline bool SameSignOrRaise(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) [[unlikely]] RaiseFault(FE_INVALID);
  return static_cast<bool>((std::signbit(a) == std::signbit(b)) & (a != 0.0) & (b != 0.0));
}
}  // namespace

double Calculator::CalcAltitude() { return SolveAltitude(true); }

double Calculator::CalcAltitudeByBisection() { return SolveAltitude(false); }

double Calculator::SolveAltitude(bool shortcut) {
  ReadSwitches();
  ClearFaults();
  state_.Pressure = Note("Pressure", ReadAndStore(Edit::Edit3));
  state_.Temperature = Note("Temperature", ReadAndStore(Edit::Edit2));

  // Without a sign change over the interval the bisection would quietly end at
  // its upper end; say so instead.
  StoreExponent();  // the same for every evaluation
  const double atLow = PressureResidual(kSolverLow);
  const double atHigh = PressureResidual(kSolverHigh);
  const bool root = !SameSignOrRaise(atLow, atHigh);
  if (explanation_) [[unlikely]] explanation_->Range(kSolverLow, atLow, kSolverHigh, atHigh, root);
  if (!root) throw EAltitudeRange(fields_.Text(Edit::Edit3));

  // The bisection's result from the model's inverse and two evaluations,
  // where they prove it. Not after a residual of exactly 0 at -10000, which
  // makes every sign test false, so that every midpoint is evaluated, and
  // what it raises is the answer; nor for --explain, which shows every pass.
  if (shortcut && atLow != 0.0 && explanation_ == nullptr) {
    const auto cell = EstimatedCell(
        {state_.Pressure, state_.SeaLevelPressure, state_.Temperature, temperatureGiven_, exponent_, state_.LapseRate});
    if (cell) {
      const auto movesLow = [this, atLow](double x) { return SameSignOrRaise(PressureResidual(x), atLow); };
      if (const auto odd = ProvenOddEnd(*cell, movesLow)) return *odd;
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
    const double residualMid = PressureResidual(mid);
    const bool moveLo = SameSignOrRaise(residualMid, residualLo);
    if (explanation_) [[unlikely]] explanation_->Pass(++pass, lo, mid, hi, residualLo, residualMid, moveLo);
    // Selected, not branched on: the direction is a coin toss for the processor.
    lo = Select(moveLo, mid, lo);
    hi = Select(moveLo, hi, mid);
    residualLo = Select(moveLo, residualMid, residualLo);
  } while (hi - lo >= kTolerance);
  return Note("result", mid);
}

ModeFields FieldsOfMode(int itemIndex) {
  if (itemIndex == 0) return {true, Edit::Edit1, Edit::Edit3, Picture::OneDecimal};
  return {false, Edit::Edit3, Edit::Edit1, Picture::Whole};
}

double Calculator::Calculate() {
  return FieldsOfMode(fields_.ItemIndex()).toPressure ? CalcPressure() : CalcAltitude();
}

void Calculator::Compute() {
  const ModeFields mode = FieldsOfMode(fields_.ItemIndex());
  const double result = mode.toPressure ? CalcPressure() : CalcAltitude();
  fields_.SetText(mode.output, FormatResult(result, mode.picture, separator_));
}

}  // namespace baroalt
