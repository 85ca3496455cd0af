// SPDX-License-Identifier: MIT
#include "baroalt/core/calculator.h"

#include <utility>

#include "baroalt/core/fpu.h"

namespace baroalt {

// Converts between altitude, pressure and sea-level pressure, reading the inputs from field texts
// and keeping them in a CalculationState held by reference. Compute picks the direction; a
// calculation then reads its fields in turn, bundles them with the constants into an Air, calls
// the atmosphere function and passes the outcome through Finish. The first field that fails ends
// the run with its fault. AirNow copies the state, so the constants must be stored and the fields
// read before it is called.
void CalculationState::StoreConstants() {
  Gravity = 9.80665;
  LapseRate = -0.0065;
  GasConstant = 287.04;
}

Outcome<double> ReadStored(std::string_view text, const DecimalSeparator& separator, Field field) {
  // Flags left by other code must not turn into this store's fault.
  ClearFaults();
  Outcome<long double> read = ReadField(text, separator);
  if (!read) [[unlikely]] {
    Fault fault = std::move(read).fault();
    fault.field = field;
    return fault;
  }
  // A value beyond the double range overflows on this store.
  double stored = 0.0;
  // For example, 1e400 reads as a number but fits no double, so it ends here as an overflow, while
  // abc has already failed above as NotANumber.
  if (const int raised = Store(*read, stored)) [[unlikely]] {
    Fault fault = FaultOf(raised);
    fault.field = field;
    return fault;
  }
  return stored;
}

Calculator::Calculator(CalculatorFields& fields, CalculationState& state, const DecimalSeparator& separator,
                       const PowerReport& report, Explanation* explanation)
    : fields_(fields), state_(state), separator_(separator), report_(report), explanation_(explanation) {}

void Calculator::Note(std::string_view name, double value) const {
  if (explanation_) explanation_->Value(name, value);
}

bool Calculator::Read(Field field, double& into) {
  Outcome<double> read = ReadStored(fields_.Text(field), separator_, field);
  if (!read) {
    fault_ = std::move(read).fault();
    return false;
  }
  into = *read;
  return true;
}

// When no sea-level pressure is given, the default of Air replaces whatever an earlier calculation
// left in the state.
bool Calculator::ReadSeaLevelPressure() {
  double seaLevelPressure = Air{}.seaLevelPressure;
  if (fields_.SeaLevelPressureGiven() && !Read(Field::SeaLevelPressure, seaLevelPressure)) return false;
  state_.SeaLevelPressure = seaLevelPressure;
  return true;
}

Air Calculator::AirNow() const {
  Air air;
  // Without a given temperature, Air keeps its own defaults and state_.Temperature goes unused,
  // even though the calculations have read it.
  if (fields_.TemperatureGiven()) {
    air.temperature = state_.Temperature;
    air.at = TemperatureAt::Altitude;
  }
  air.seaLevelPressure = state_.SeaLevelPressure;
  air.constants = {state_.Gravity, state_.LapseRate, state_.GasConstant};
  return air;
}

Outcome<double> Calculator::Finish(Outcome<double> result, const Air& air, double altitude) {
  if (result) {
    state_.SeaLevelTemp = SeaLevelTemperature(altitude, air);
    return result;
  }
  Fault fault = std::move(result).fault();
  // The message is rebuilt around the text as it stands in the field, in place of the one that
  // came with the fault.
  if (fault.field) fault.message = TextMessage(fault.kind, fields_.Text(*fault.field));
  return fault;
}

Outcome<double> Calculator::CalcPressure() {
  if (!Read(Field::Temperature, state_.Temperature)) return std::move(fault_);
  Note("Temperature", state_.Temperature);
  // Read leaves the reason for a failure in fault_, which is moved out to the caller; the
  // temperature read before it stays in state_.
  if (!Read(Field::Altitude, state_.Altitude)) return std::move(fault_);
  Note("Altitude", state_.Altitude);
  if (!ReadSeaLevelPressure()) return std::move(fault_);
  const Air air = AirNow();
  return Finish(PressureAt(state_.Altitude, air, {&report_, explanation_}), air, state_.Altitude);
}

Outcome<double> Calculator::CalcSeaLevelPressure() {
  if (!Read(Field::Pressure, state_.Pressure)) return std::move(fault_);
  Note("Pressure", state_.Pressure);
  if (!Read(Field::Temperature, state_.Temperature)) return std::move(fault_);
  Note("Temperature", state_.Temperature);
  if (!Read(Field::Altitude, state_.Altitude)) return std::move(fault_);
  Note("Altitude", state_.Altitude);
  const Air air = AirNow();
  Outcome<double> result =
      Finish(SeaLevelPressureAt(state_.Pressure, state_.Altitude, air, {&report_, explanation_}), air, state_.Altitude);
  // Stored only on success, so a failed calculation keeps the previous value.
  if (result) state_.SeaLevelPressure = *result;
  return result;
}

Outcome<double> Calculator::CalcAltitude() { return SolveAltitude(true); }

Outcome<double> Calculator::CalcAltitudeByBisection() { return SolveAltitude(false); }

Outcome<double> Calculator::SolveAltitude(bool shortcut) {
  // Reset before the reads, so a field that fails leaves a count of zero and not that of an
  // earlier solve.
  evaluations_ = 0;
  if (!Read(Field::Pressure, state_.Pressure)) return std::move(fault_);
  Note("Pressure", state_.Pressure);
  if (!Read(Field::Temperature, state_.Temperature)) return std::move(fault_);
  Note("Temperature", state_.Temperature);
  // The sea-level pressure is read by the first evaluation, at -10000.
  if (!ReadSeaLevelPressure()) {
    if (explanation_) explanation_->Evaluation(kSolverLow);
    return std::move(fault_);
  }
  const Air air = AirNow();
  const Listeners listeners{&report_, explanation_, &evaluations_};
  Outcome<double> result =
      shortcut ? AltitudeAt(state_.Pressure, air, listeners) : AltitudeByBisection(state_.Pressure, air, listeners);
  // The solve's last evaluation is at its result.
  const double last = result ? *result : 0.0;
  // The altitude had to be copied out before this move. On failure its 0.0 is unused, because
  // Finish looks at the altitude only on success.
  return Finish(std::move(result), air, last);
}

DirectionFields FieldsOf(Direction direction) {
  if (direction == Direction::ToPressure) return {Field::Altitude, Field::Pressure, Picture::OneDecimal};
  return {Field::Pressure, Field::Altitude, Picture::Whole};
}

Outcome<double> Calculator::Calculate() {
  return fields_.Converting() == Direction::ToPressure ? CalcPressure() : CalcAltitude();
}

Outcome<double> Calculator::Compute() {
  const DirectionFields fields = FieldsOf(fields_.Converting());
  Outcome<double> result = Calculate();
  // The output field changes only on success. A pressure of 1013.25 is shown with one decimal as
  // 1013.3, an altitude as a whole number.
  if (result) fields_.SetText(fields.output, FormatResult(*result, fields.picture, separator_));
  return result;
}

}  // namespace baroalt
