// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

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

// What a mode reads and writes, decided here for the calculator, the window
// and the companion alike. The mode is RadioGroup1's item index: 0 computes
// the pressure from the altitude, any other index the altitude from the
// pressure.
struct ModeFields {
  bool toPressure;
  Edit input;       // the field the mode's input is typed into
  Edit output;      // the field its result is written to, which the user cannot edit
  Picture picture;  // how the result is shown there
};
ModeFields FieldsOfMode(int itemIndex);

// The computations over the window's fields. It holds references to what it
// is made with, which must outlive it, and reads the separator through its
// reference at each number it reads or writes: the separator used is whatever
// that object holds then, not a copy taken when the calculator was made.
class Calculator {
 public:
  Calculator(CalculatorFields& fields, CalculationState& state, const DecimalSeparator& separator,
             const PowerReport& report, Explanation* explanation = nullptr);

  // Pressure in hPa at the altitude in Edit1.
  double CalcPressure();
  // Altitude in metres for the pressure in Edit3, by bisection; EAltitudeRange
  // when the interval holds no root. Where the model provably allows, the
  // bisection's result is found in a few evaluations instead of its 18.
  double CalcAltitude();
  // The same by the full bisection, every pass evaluated: what --explain
  // shows, and what CalcAltitude must agree with to the bit, in its result,
  // the power's reports, its error and the state it leaves.
  double CalcAltitudeByBisection();
  // Sea-level pressure in hPa for the station pressure in Edit3 at the
  // altitude in Edit1: the pressure divided by the model's ratio there.
  // EStationPressure for a pressure of 0 or less, EStationAltitude outside
  // the solver's interval. No mode of the window: the companion's third
  // computation.
  double CalcSeaLevelPressure();
  // The mode's calculation, unrounded: CalcPressure or CalcAltitude.
  double Calculate();
  // The compute command: the mode's calculation, formatted into its output field.
  void Compute();

 private:
  double SolveAltitude(bool shortcut);
  double ReadAndStore(Edit edit);
  // The two boxes, read once per computation: nothing can change them while it runs.
  void ReadSwitches();
  // SeaLevelPressure, then SeaLevelTemp for the altitude h, as the boxes say.
  void StoreSeaLevel(double h);
  void StoreSeaLevelTemp(double h);
  // The formula's exponent, from the constants, for the evaluations to come.
  void StoreExponent();
  // Pressure minus the model pressure at altitude x, with Pressure,
  // Temperature, the switches and the exponent already stored.
  double PressureResidual(double x);
  long double ModelPressure(double h);
  // The model's pressure over the sea-level pressure at h: the power.
  double ModelRatio(double h);
  template <class T>
  T Note(std::string_view name, T value) {
    if (explanation_) [[unlikely]] Explain(name, value);
    return value;
  }
  // Out of line and cold: the usual computation keeps its values in registers.
  [[gnu::cold, gnu::noinline]] void Explain(std::string_view name, long double value) const;

  CalculatorFields& fields_;
  CalculationState& state_;
  const DecimalSeparator& separator_;
  const PowerReport& report_;
  Explanation* explanation_;
  double exponent_ = 0.0;
  bool seaLevelPressureGiven_ = false;
  bool temperatureGiven_ = false;
};

}  // namespace baroalt
