// SPDX-License-Identifier: MIT
#include "baroalt/core/calculator.h"

#include <cmath>

#include "baroalt/core/exceptions.h"
#include "baroalt/core/fpu.h"

namespace baroalt {

namespace {
constexpr double kDefaultSeaLevelPressure = 1013.25;
constexpr double kDefaultSeaLevelTemp = 15.0;
constexpr double kKelvin = 273.15;
constexpr double kTolerance = 0.1;
constexpr double kSolverLow = -10000.0;
constexpr double kSolverHigh = 10000.0;
}  // namespace

void CalculationState::StoreConstants() {
  Gravity = 9.80665;
  LapseRate = -0.0065;
  GasConstant = 287.04;
}

Calculator::Calculator(CalculatorFields& fields, CalculationState& state, const DecimalSeparator& separator,
                       const PowerReport& report)
    : fields_(fields), state_(state), separator_(separator), report_(report) {}

double Calculator::ReadAndStore(Edit edit) {
  // A value beyond the double range overflows on this store.
  return Store(ReadField(fields_.Text(edit), separator_));
}

// Faults are sticky flags, so a check is needed only where a fault can first
// appear and before anything that could raise a different one: the division
// (0/0, x/0) before the power function may report, and each store. The sums
// and products of finite doubles in extended precision cannot fault, and a NaN
// or infinity passes the later steps without raising anything new.
long double Calculator::ModelPressure(double h) {
  // T0 in kelvin, from the stored sea-level temperature.
  const long double t0 = static_cast<long double>(state_.SeaLevelTemp) + kKelvin;
  const double base = Store((t0 + static_cast<long double>(state_.LapseRate) * h) / t0);
  // The constants' quotient cannot fault: rounded without a check.
  const double exponent =
      static_cast<double>(-(static_cast<long double>(state_.Gravity) / state_.GasConstant / state_.LapseRate));
  const long double power = Power(base, exponent, report_);
  return power * state_.SeaLevelPressure;
}

void Calculator::StoreSeaLevel(double h) {
  state_.SeaLevelPressure =
      fields_.Checked(CheckBox::CheckBox1) ? ReadAndStore(Edit::Edit4) : kDefaultSeaLevelPressure;
  // The temperature given belongs to the altitude: the sea-level one moves with it.
  state_.SeaLevelTemp = fields_.Checked(CheckBox::CheckBox2)
                            ? Store(state_.Temperature - static_cast<long double>(h) * state_.LapseRate)
                            : kDefaultSeaLevelTemp;
}

double Calculator::CalcPressure() {
  ClearFaults();
  state_.Temperature = ReadAndStore(Edit::Edit2);
  state_.Altitude = ReadAndStore(Edit::Edit1);
  StoreSeaLevel(state_.Altitude);
  return Store(ModelPressure(state_.Altitude));
}

double Calculator::PressureResidual(double x) {
  StoreSeaLevel(x);
  const long double model = ModelPressure(x);
  return Store(state_.Pressure - model);
}

namespace {
// The sign test of the bisection; a not-a-number product is an invalid
// comparison and raises EInvalidOp.
bool SameSignOrRaise(double a, double b) {
  const long double product = static_cast<long double>(a) * b;
  if (std::isnan(product)) RaiseFault(FE_INVALID);
  return product > 0.0L;
}
}  // namespace

double Calculator::CalcAltitude() {
  ClearFaults();
  state_.Pressure = ReadAndStore(Edit::Edit3);
  state_.Temperature = ReadAndStore(Edit::Edit2);

  // Without a sign change over the interval the bisection would quietly end at
  // its upper end; say so instead.
  const double atLow = PressureResidual(kSolverLow);
  const double atHigh = PressureResidual(kSolverHigh);
  if (SameSignOrRaise(atLow, atHigh)) throw EAltitudeRange(fields_.Text(Edit::Edit3));

  double lo = kSolverLow;
  double hi = kSolverHigh;
  double mid = 0.0;
  do {
    mid = static_cast<double>((static_cast<long double>(lo) + hi) * 0.5L);  // exact, cannot fault
    const double residualLo = PressureResidual(lo);
    const double residualMid = PressureResidual(mid);
    if (SameSignOrRaise(residualMid, residualLo)) {
      lo = mid;
    } else {
      hi = mid;
    }
  } while (static_cast<long double>(hi) - lo >= kTolerance);
  return mid;
}

void Calculator::Compute() {
  if (fields_.ItemIndex() == 0) {
    fields_.SetText(Edit::Edit3, FormatResult(CalcPressure(), Picture::OneDecimal, separator_));
  } else {
    fields_.SetText(Edit::Edit1, FormatResult(CalcAltitude(), Picture::Whole, separator_));
  }
}

}  // namespace baroalt
