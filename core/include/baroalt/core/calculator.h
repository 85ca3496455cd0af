// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "baroalt/core/barometric.h"
#include "baroalt/core/fault.h"
#include "baroalt/core/fields.h"
#include "baroalt/core/number_text.h"
#include "baroalt/core/power.h"

namespace baroalt {

// The values of the last computation and the model's constants, all doubles.
struct CalculationState {
  double Pressure = 0.0;
  double Altitude = 0.0;
  double Temperature = 0.0;
  double Gravity = 0.0;
  double SeaLevelTemp = 0.0;
  double LapseRate = 0.0;
  double SeaLevelPressure = 0.0;
  double GasConstant = 0.0;

  // What the window stores when it is created.
  void StoreConstants();
};

// What a direction reads and writes, decided here for the calculator, the
// window and the companion alike.
struct DirectionFields {
  Field input;      // the field the input is typed into
  Field output;     // the field the result is written to, which the user cannot edit
  Picture picture;  // how the result is shown there
};
DirectionFields FieldsOf(Direction direction);

// A field's text read as a number and stored as a double: its value, or why
// it is none (the text no number, or the value beyond the double range),
// naming the field.
Outcome<double> ReadStored(std::string_view text, const DecimalSeparator& separator, Field field);

// The computations over the window's fields: each reads the fields it needs
// in the window's order, stores them in the calculation state and hands the
// numbers to the model. It holds references to what it is made with, which
// must outlive it, and reads the separator through its reference at each
// number it reads or writes.
class Calculator {
 public:
  Calculator(CalculatorFields& fields, CalculationState& state, const DecimalSeparator& separator,
             const PowerReport& report, Explanation* explanation = nullptr);

  // Each computation gives its result or the first fault it met, in the
  // order the fields are read and the values stored; a fault ends it there.

  // Pressure in hPa at the altitude field's altitude.
  Outcome<double> CalcPressure();
  // Altitude in metres for the pressure field's pressure (see AltitudeAt);
  // AltitudeRange when the interval holds no root.
  Outcome<double> CalcAltitude();
  // The same by the full bisection, every pass evaluated (see AltitudeByBisection).
  Outcome<double> CalcAltitudeByBisection();
  // Sea-level pressure in hPa for the station pressure in the pressure field
  // at the altitude field's altitude. StationPressure for a pressure of 0 or
  // less, StationAltitude outside the solver's interval. No mode of the
  // window: the companion's third computation.
  Outcome<double> CalcSeaLevelPressure();
  // The direction's calculation, unrounded: CalcPressure or CalcAltitude.
  Outcome<double> Calculate();
  // The compute command: the direction's calculation, formatted into its
  // output field, which a fault leaves as it was.
  Outcome<double> Compute();

  // For the tests: how many residuals the last altitude solve evaluated.
  int ResidualEvaluations() const { return evaluations_; }

 private:
  Outcome<double> SolveAltitude(bool shortcut);
  // Reads a field into the state; false at its fault, left in fault_.
  bool Read(Field field, double& into);
  // The sea-level pressure, read when given, then stored.
  bool ReadSeaLevelPressure();
  // The model's air from the state, the constants and the switches.
  Air AirNow() const;
  // A computation's end: the state the model's last evaluation at `altitude`
  // wrote, or the fault, naming a range fault's text.
  Outcome<double> Finish(Outcome<double> result, const Air& air, double altitude);
  void Note(std::string_view name, double value) const;

  CalculatorFields& fields_;
  CalculationState& state_;
  const DecimalSeparator& separator_;
  const PowerReport& report_;
  Explanation* explanation_;
  int evaluations_ = 0;
  Fault fault_{};
};

}  // namespace baroalt
