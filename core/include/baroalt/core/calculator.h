// SPDX-License-Identifier: MIT
#pragma once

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

// One computation over the window's fields: short-lived, made with the
// separator and report hook in force at that moment.
class Calculator {
 public:
  Calculator(CalculatorFields& fields, CalculationState& state, const DecimalSeparator& separator,
             const PowerReport& report);

  // Pressure in hPa at the altitude in Edit1.
  double CalcPressure();
  // Pressure minus the model pressure at altitude x; Pressure and Temperature
  // must have been read.
  double PressureResidual(double x);
  // Altitude in metres for the pressure in Edit3, by bisection; EAltitudeRange
  // when the interval holds no root.
  double CalcAltitude();
  // The compute command: the mode's calculation, formatted into its output field.
  void Compute();

 private:
  double ReadAndStore(Edit edit);
  // SeaLevelPressure, then SeaLevelTemp for the altitude h, as the boxes say.
  void StoreSeaLevel(double h);
  long double ModelPressure(double h);

  CalculatorFields& fields_;
  CalculationState& state_;
  const DecimalSeparator& separator_;
  const PowerReport& report_;
};

}  // namespace baroalt
