// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "baroalt/core/fault.h"
#include "baroalt/core/fields.h"
#include "baroalt/core/number_text.h"
#include "baroalt/core/power.h"
#include "baroalt/core/text_fields.h"

namespace baroalt {

struct CellTable;

// The altitude solver's interval, where a station must stand too.
inline constexpr double kSolverLow = -10000.0;
inline constexpr double kSolverHigh = 10000.0;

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

// What a direction reads and writes, decided here for the calculator, the
// window and the companion alike.
struct DirectionFields {
  Field input;      // the field the input is typed into
  Field output;     // the field the result is written to, which the user cannot edit
  Picture picture;  // how the result is shown there
};
DirectionFields FieldsOf(Direction direction);

// The computations over the window's fields. It holds references to what it
// is made with, which must outlive it, and reads the separator through its
// reference at each number it reads or writes: the separator used is whatever
// that object holds then, not a copy taken when the calculator was made.
class Calculator {
 public:
  Calculator(CalculatorFields& fields, CalculationState& state, const DecimalSeparator& separator,
             const PowerReport& report, Explanation* explanation = nullptr);
  // The same over plain strings, whose texts are read where they are, not copied.
  Calculator(TextFields& fields, CalculationState& state, const DecimalSeparator& separator, const PowerReport& report,
             Explanation* explanation = nullptr);

  // Each computation gives its result or the first fault it met, in the
  // order the fields are read and the values stored; a fault ends it there.

  // Pressure in hPa at the altitude field's altitude.
  Outcome<double> CalcPressure();
  // Altitude in metres for the pressure field's pressure, by bisection;
  // AltitudeRange when the interval holds no root. Where the model provably
  // allows, the bisection's result is found in a few evaluations instead of
  // its 18.
  Outcome<double> CalcAltitude();
  // The same by the full bisection, every pass evaluated: what --explain
  // shows, and what CalcAltitude must agree with to the bit, in its result,
  // the power's reports, its fault and the state it leaves.
  Outcome<double> CalcAltitudeByBisection();
  // Sea-level pressure in hPa for the station pressure in the pressure field
  // at the altitude field's altitude: the pressure divided by the model's
  // ratio there. StationPressure for a pressure of 0 or less,
  // StationAltitude outside the solver's interval. No mode of the window:
  // the companion's third computation.
  Outcome<double> CalcSeaLevelPressure();
  // The direction's calculation, unrounded: CalcPressure or CalcAltitude.
  Outcome<double> Calculate();
  // The compute command: the direction's calculation, formatted into its
  // output field, which a fault leaves as it was.
  Outcome<double> Compute();

  // From now on the temperature and sea-level pressure texts, both boxes and
  // the separator stay as they are: their reads, the formula's exponent and
  // the model's side of the solver's range check are worked out here, once,
  // and every computation replays them in its own order, with the same
  // values, faults, reports and state as working them out again. For a run of
  // the companion, whose texts are its options; not for the window, whose
  // fields change between two presses, nor with an explanation, which shows
  // every step as it is worked out. Leaves no fault flags behind.
  void FixSettings();

  // For the tests: how many residuals the last altitude solve evaluated.
  int ResidualEvaluations() const { return evaluations_; }

 private:
  // A fixed field's text as read and stored: its value or its fault.
  struct FixedRead {
    double value = 0.0;
    std::optional<Fault> fault;
  };
  // One end of the range check as far as the fixed settings decide it: the
  // sea-level temperature stored there, the power of the model's ratio and
  // its report, or the fault of the first of those stores that fails. Only
  // the pressure's subtraction is left for each solve.
  struct FixedEnd {
    double seaLevelTemp = 0.0;
    bool seaLevelTempStored = false;
    std::optional<Fault> fault;
    double power = 0.0;
    std::string report;  // empty: none
  };
  struct Fixed {
    FixedRead temperature;
    FixedRead seaLevelPressure;  // when given
    FixedEnd low;
    FixedEnd high;
    // The settings' part of the solve's estimate (see altitude_cell.h).
    double inversePower = 0.0;
    double inverseScale = 0.0;
    bool estimates = false;
    // The estimate without a power call (see CellTable), made once a run has
    // solved a few lines: the model's pressures at the interval's ends, the
    // solves left before it is made (none: never), and the table if it could be.
    double lowPressure = 0.0;
    double highPressure = 0.0;
    int solvesBeforeTable = 0;
    std::shared_ptr<const CellTable> cellTable;
    // A sea-level pressure whose products with ordinary powers stay far
    // inside the double range (see Residual).
    bool ordinarySeaLevel = false;
  };

  Outcome<double> SolveAltitude(bool shortcut);
  // The solve's estimate with the settings fixed: a cell, or CellTable::kNoCell.
  int FixedEstimate();
  // The private steps return false at a fault, which they leave in fault_.
  bool ReadAndStore(Field field, double& into);
  // The temperature or the sea-level pressure field, read or, when fixed, replayed.
  bool ReadSetting(Field field, double& into);
  bool ReadRepeated(Field field, double& into);
  bool Replay(const FixedRead& fixed, double& into);
  FixedRead FixRead(Field field);
  FixedEnd FixEnd(double x);
  // Store for the computation: `into` keeps its value at a fault.
  bool Keep(long double value, double& into);
  [[gnu::cold]] bool Fail(Fault fault);
  [[gnu::cold]] Outcome<double> Failed();
  // Whether the temperature and the sea-level pressure are given, read once
  // per computation: nothing can change them while it runs.
  void ReadSwitches();
  // SeaLevelPressure, then SeaLevelTemp for the altitude h, as the switches say.
  bool StoreSeaLevel(double h);
  bool StoreSeaLevelPressure();
  bool StoreSeaLevelTemp(double h);
  // What those stores round: the sea-level temperature (when given) and the
  // model's base at h.
  long double SeaLevelTempAt(double h) const;
  long double BaseAt(double seaLevelTemp, double h) const;
  // The formula's exponent, from the constants, for the evaluations to come.
  void StoreExponent();
  // Pressure minus the model pressure at altitude x, with Pressure,
  // Temperature, the switches and the exponent already stored.
  bool PressureResidual(double x, double& residual);
  // Two evaluations' sea-level temperatures and powers, worked out together
  // (see PlainPowers).
  struct PairedPowers {
    double seaLevelTemp[2];
    double power[2];
  };
  std::optional<PairedPowers> PlainPowers(double first, double second);
  // The same at an end of the interval, from what the fixed settings decided there.
  bool FixedResidual(const FixedEnd& end, double& residual);
  // Pressure minus the power times the stored sea-level pressure.
  bool Residual(double power, double& residual);
  bool ModelPressure(double h, long double& pressure);
  // The model's pressure over the sea-level pressure at h: the power.
  bool ModelRatio(double h, double& ratio);
  bool StoreBase(double h, double& base);
  // Whether the residuals a and b have the same sign (see the definition).
  bool SameSign(double a, double b, bool& same);
  template <class T>
  T Note(std::string_view name, T value) {
    if (explanation_) [[unlikely]]
      Explain(name, value);
    return value;
  }
  // Out of line and cold: the usual computation keeps its values in registers.
  [[gnu::cold, gnu::noinline]] void Explain(std::string_view name, long double value) const;

  CalculatorFields& fields_;
  const TextFields* texts_ = nullptr;  // the same fields, where they are plain strings
  CalculationState& state_;
  const DecimalSeparator& separator_;
  const PowerReport& report_;
  Explanation* explanation_;
  double exponent_ = 0.0;
  // The bits of the gravity, gas constant and lapse rate exponent_ was worked out from.
  std::array<std::uint64_t, 3> exponentOf_{};
  bool exponentKnown_ = false;
  int evaluations_ = 0;
  bool seaLevelPressureGiven_ = false;
  bool temperatureGiven_ = false;
  Fault fault_{};
  std::optional<Fixed> fixed_;
  // The temperature's and the sea-level pressure's last good reads from plain
  // fields (see ReadRepeated).
  struct LastRead {
    bool good = false;
    std::string text;
    std::string separator;
    double value = 0.0;
  };
  std::array<LastRead, 2> lastReads_;
};

}  // namespace baroalt
