// SPDX-License-Identifier: MIT
#include "baroalt/core/calculator.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "altitude_cell.h"
#include "baroalt/core/fpu.h"
#include "baroalt/core/platform.h"

namespace baroalt {

namespace {
constexpr double kDefaultSeaLevelPressure = 1013.25;
constexpr double kTolerance = 0.1;

// (T0 + lapse * h) / T0 with T0 = seaLevelTemp + 273.15, where long double is
// double: T0 and the product are carried exactly as pairs of doubles, so that
// when the two nearly cancel (a huge altitude) what is left is what the
// extended computation leaves, not a zero. A quotient that is not finite (T0
// of zero) comes from the plain division, with its own fault. Double-double
// arithmetic after Dekker (1971): Knuth's TwoSum, the product's error from a
// fused multiply-add, and Dekker's one correction step of the quotient.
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

Calculator::Calculator(TextFields& fields, CalculationState& state, const DecimalSeparator& separator,
                       const PowerReport& report, Explanation* explanation)
    : Calculator(static_cast<CalculatorFields&>(fields), state, separator, report, explanation) {
  texts_ = &fields;
}

void Calculator::Explain(std::string_view name, long double value) const { explanation_->Value(name, value); }

bool Calculator::Fail(Fault fault) {
  fault_ = std::move(fault);
  return false;
}

Outcome<double> Calculator::Failed() { return std::move(fault_); }

inline bool Calculator::Keep(long double value, double& into) {
  double stored = 0.0;
  if (const int raised = Store(value, stored)) [[unlikely]]
    return Fail(FaultOf(raised));
  into = stored;
  return true;
}

bool Calculator::ReadAndStore(Field field, double& into) {
  Outcome<long double> read =
      texts_ ? ReadField(texts_->View(field), separator_) : ReadField(fields_.Text(field), separator_);
  if (!read) [[unlikely]] {
    Fault fault = std::move(read).fault();
    fault.field = field;
    return Fail(std::move(fault));
  }
  // A value beyond the double range overflows on this store.
  if (!Keep(*read, into)) [[unlikely]] {
    fault_.field = field;
    return false;
  }
  return true;
}

inline bool Calculator::ReadSetting(Field field, double& into) {
  if (fixed_) [[likely]] {
    return Replay(field == Field::Temperature ? fixed_->temperature : fixed_->seaLevelPressure, into);
  }
  if (texts_) return ReadRepeated(field, into);
  return ReadAndStore(field, into);
}

// A setting's text often stays the same from one computation to the next, as
// a log's temperature column does: while it and the separator do, its last
// good read is taken again. A good read raises no fault flag (see Store), so
// taking it again leaves the flags as reading it would; a fault is read again
// each time.
bool Calculator::ReadRepeated(Field field, double& into) {
  LastRead& last = lastReads_[field == Field::Temperature ? 0 : 1];
  const std::string_view text = texts_->View(field);
  if (last.good && text == last.text && separator_.View() == last.separator) {
    into = last.value;
    return true;
  }
  last.good = ReadAndStore(field, into);
  if (last.good) {
    last.text.assign(text);
    last.separator.assign(separator_.View());
    last.value = into;
  }
  return last.good;
}

inline bool Calculator::Replay(const FixedRead& fixed, double& into) {
  if (fixed.fault) [[unlikely]] {
    // A store's fault cleared the flags where it was found.
    if (fixed.fault->kind != FaultKind::NotANumber) ClearFaults();
    return Fail(Fault(*fixed.fault));
  }
  into = fixed.value;
  return true;
}

// Faults are IEEE 754's exception flags, sticky: raised, they stay until
// cleared. So a check is needed only where a fault can first appear and
// before anything that could raise a different one: the division (0/0, x/0)
// before the power function may report, and each store. The sums
// and products of finite doubles in extended precision cannot fault; a fault
// shows as a NaN or infinity in the next stored value, where Store looks.
//
// Inline, as is StoreSeaLevelTemp: split out for the sea-level pressure, they
// add no call to the solver's evaluations.
inline bool Calculator::StoreBase(double h, double& base) { return Keep(BaseAt(state_.SeaLevelTemp, h), base); }

inline long double Calculator::BaseAt(double seaLevelTemp, double h) const {
  if constexpr (kWideLongDouble) {
    // T0 in kelvin, from the stored sea-level temperature.
    const long double t0 = static_cast<long double>(seaLevelTemp) + kKelvin;
    return (t0 + static_cast<long double>(state_.LapseRate) * h) / t0;
  } else {
    return NarrowBase(seaLevelTemp, state_.LapseRate, h);
  }
}

inline bool Calculator::ModelRatio(double h, double& ratio) {
  double base = 0.0;
  if (!StoreBase(h, base)) return false;
  Note("base", base);
  ratio = Note("power", Power(base, Note("exponent", exponent_), report_));
  return true;
}

inline bool Calculator::ModelPressure(double h, long double& pressure) {
  double ratio = 0.0;
  if (!ModelRatio(h, ratio)) return false;
  pressure = Note("product", static_cast<long double>(ratio) * state_.SeaLevelPressure);
  return true;
}

void Calculator::ReadSwitches() {
  // Plain fields' switches without the virtual calls, once per computation.
  seaLevelPressureGiven_ = texts_ ? texts_->seaLevelPressureGiven : fields_.SeaLevelPressureGiven();
  temperatureGiven_ = texts_ ? texts_->temperatureGiven : fields_.TemperatureGiven();
}

inline bool Calculator::StoreSeaLevel(double h) { return StoreSeaLevelPressure() && StoreSeaLevelTemp(h); }

inline bool Calculator::StoreSeaLevelPressure() {
  double seaLevelPressure = kDefaultSeaLevelPressure;
  if (seaLevelPressureGiven_ && !ReadSetting(Field::SeaLevelPressure, seaLevelPressure)) return false;
  state_.SeaLevelPressure = Note("SeaLevelPressure", seaLevelPressure);
  return true;
}

inline bool Calculator::StoreSeaLevelTemp(double h) {
  // The temperature given belongs to the altitude: the sea-level one moves with it.
  double seaLevelTemp = kDefaultSeaLevelTemp;
  if (temperatureGiven_ && !Keep(SeaLevelTempAt(h), seaLevelTemp)) return false;
  state_.SeaLevelTemp = Note("SeaLevelTemp", seaLevelTemp);
  return true;
}

inline long double Calculator::SeaLevelTempAt(double h) const {
  if constexpr (kWideLongDouble) {
    return state_.Temperature - static_cast<long double>(h) * state_.LapseRate;
  } else {
    // The exact difference rounded once (IEEE 754's fused multiply-add), as
    // close as the extended one comes.
    return std::fma(-h, state_.LapseRate, state_.Temperature);
  }
}

Outcome<double> Calculator::CalcPressure() {
  if (!fixed_) ReadSwitches();
  ClearFaults();
  if (!ReadSetting(Field::Temperature, state_.Temperature)) return Failed();
  Note("Temperature", state_.Temperature);
  if (!ReadAndStore(Field::Altitude, state_.Altitude)) return Failed();
  Note("Altitude", state_.Altitude);
  if (!StoreSeaLevel(state_.Altitude)) return Failed();
  if (!fixed_) StoreExponent();
  long double pressure = 0.0L;
  double result = 0.0;
  if (!ModelPressure(state_.Altitude, pressure) || !Keep(pressure, result)) return Failed();
  return Note("result", result);
}

// The model's pressure is the sea-level pressure times a ratio that does not
// depend on it, so dividing by that ratio gives back exactly what the pressure
// conversion would be given to show this station pressure.
Outcome<double> Calculator::CalcSeaLevelPressure() {
  if (!fixed_) ReadSwitches();
  ClearFaults();
  if (!ReadAndStore(Field::Pressure, state_.Pressure)) return Failed();
  Note("Pressure", state_.Pressure);
  if (!ReadSetting(Field::Temperature, state_.Temperature)) return Failed();
  Note("Temperature", state_.Temperature);
  if (!ReadAndStore(Field::Altitude, state_.Altitude)) return Failed();
  Note("Altitude", state_.Altitude);
  if (!(state_.Pressure > 0.0)) {
    return Fault{FaultKind::StationPressure, TextMessage(FaultKind::StationPressure, fields_.Text(Field::Pressure)),
                 Field::Pressure};
  }
  // The station stands where the other two conversions reach.
  if (!(state_.Altitude >= kSolverLow && state_.Altitude <= kSolverHigh)) {
    return Fault{FaultKind::StationAltitude, TextMessage(FaultKind::StationAltitude, fields_.Text(Field::Altitude)),
                 Field::Altitude};
  }
  if (!StoreSeaLevelTemp(state_.Altitude)) return Failed();
  if (!fixed_) StoreExponent();
  double ratio = 0.0;
  if (!ModelRatio(state_.Altitude, ratio)) return Failed();
  // A zero ratio divides by zero here; Keep turns it into its fault.
  const long double quotient = Note("quotient", state_.Pressure / static_cast<long double>(ratio));
  if (!Keep(quotient, state_.SeaLevelPressure)) return Failed();
  return Note("result", state_.SeaLevelPressure);
}

void Calculator::StoreExponent() {
  // Its two extended divisions cost more than comparing the constants they
  // come from, which nothing changes once stored; compared bit for bit, so
  // that a zero's sign counts.
  const std::array<std::uint64_t, 3> constants = {std::bit_cast<std::uint64_t>(state_.Gravity),
                                                  std::bit_cast<std::uint64_t>(state_.GasConstant),
                                                  std::bit_cast<std::uint64_t>(state_.LapseRate)};
  if (exponentKnown_ && constants == exponentOf_) [[likely]]
    return;
  // Rounded without a check: the constants' quotient cannot fault.
  exponent_ = static_cast<double>(-(static_cast<long double>(state_.Gravity) / state_.GasConstant / state_.LapseRate));
  exponentOf_ = constants;
  exponentKnown_ = true;
}

bool Calculator::PressureResidual(double x, double& residual) {
  ++evaluations_;
  if (explanation_) [[unlikely]]
    explanation_->Evaluation(x);
  double power = 0.0;
  return StoreSeaLevel(x) && ModelRatio(x, power) && Residual(power, residual);
}

// Two evaluations one after the other wait on each other's power call, the
// longest step of each; computed side by side they do not. Only where nothing
// of either can fault or report, so that the second one's work, done before
// the first one's residual, is seen by nothing until its turn: the settings
// fixed and their reads good, both bases stored finite (so no store before
// them faulted, see Store) and so near 1 that the powers stay far inside the
// double range, for which Power neither reports nor leaves a fault flag.
// Otherwise nothing is kept, and the fault flags the attempt raised are
// cleared: none was raised before it in a solve that got this far, as every
// store so far was finite.
std::optional<Calculator::PairedPowers> Calculator::PlainPowers(double first, double second) {
  if (!fixed_ || explanation_ || (seaLevelPressureGiven_ && fixed_->seaLevelPressure.fault)) return std::nullopt;
  PairedPowers paired{{kDefaultSeaLevelTemp, kDefaultSeaLevelTemp}, {0.0, 0.0}};
  if (temperatureGiven_) {
    // Each taken from the x87 unit to a register of its own: read back
    // together, its two stores could not be forwarded.
    const auto apart = [](double value) {
#if BAROALT_X87_STATUS_WORD
      asm volatile("" : "+x"(value));
#endif
      return value;
    };
    paired.seaLevelTemp[0] = apart(static_cast<double>(SeaLevelTempAt(first)));
    paired.seaLevelTemp[1] = apart(static_cast<double>(SeaLevelTempAt(second)));
  }
  const double base[2] = {static_cast<double>(BaseAt(paired.seaLevelTemp[0], first)),
                          static_cast<double>(BaseAt(paired.seaLevelTemp[1], second))};
  // Quiet comparisons; a NaN is not plain.
  const auto plain = [](double value) { return __builtin_isgreater(value, 0x1p-4) && __builtin_isless(value, 0x1p4); };
  if (!(plain(base[0]) && plain(base[1]) && __builtin_isless(std::fabs(exponent_), 64.0))) [[unlikely]] {
    ClearFaults();
    return std::nullopt;
  }
  // Each power lies between 2^-256 and 2^256.
  paired.power[0] = Power(base[0], exponent_, report_);
  paired.power[1] = Power(base[1], exponent_, report_);
  return paired;
}

bool Calculator::FixedResidual(const FixedEnd& end, double& residual) {
  ++evaluations_;
  if (!StoreSeaLevelPressure()) return false;
  if (end.seaLevelTempStored) state_.SeaLevelTemp = end.seaLevelTemp;
  if (end.fault) [[unlikely]] {
    ClearFaults();  // as the store that failed did
    return Fail(Fault(*end.fault));
  }
  if (!end.report.empty()) [[unlikely]]
    ReportPower(report_, end.report.c_str());
  return Residual(end.power, residual);
}

namespace {
// Magnitudes whose products stay between 1e-300 and 1e300. Quiet
// comparisons: a NaN leaves no flag behind.
inline bool Ordinary(double value) {
  const double magnitude = std::fabs(value);
  return __builtin_isgreater(magnitude, 1e-150) && __builtin_isless(magnitude, 1e150);
}
}  // namespace

inline bool Calculator::Residual(double power, double& residual) {
  if constexpr (kWideLongDouble) {
    // A residual is used by its sign alone (zero, a NaN, or which sign),
    // which its store keeps wherever it is not zero. With the settings fixed
    // (so no explanation shows the value) and the values ordinary, the
    // model's pressure rounded to double lies within a little over half a
    // unit in its last place of the wide one, so a pressure that is another
    // double lies on the same side of both, by a good part of such a unit,
    // far above the smallest double and far below the largest: the
    // difference in double has the sign of the wide residual stored, and the
    // wide unit, whose stores to double wait on memory here, is left out. A
    // pressure equal to the rounded one takes the wide way.
    if (fixed_ && fixed_->ordinarySeaLevel && Ordinary(power) && __builtin_isless(std::fabs(state_.Pressure), 1e300)) {
      const double model = power * state_.SeaLevelPressure;
      if (state_.Pressure != model) [[likely]] {
        residual = state_.Pressure - model;
        return true;
      }
    }
    const long double model = Note("product", static_cast<long double>(power) * state_.SeaLevelPressure);
    if (!Keep(state_.Pressure - model, residual)) return false;
  } else {
    // The model's pressure may be beyond the double range where the residual
    // is not; with nothing wider, one fused step keeps the product whole.
    if (explanation_) [[unlikely]] {
      std::fenv_t env;
      std::feholdexcept(&env);
      Explain("product", power * state_.SeaLevelPressure);
      std::fesetenv(&env);
    }
    if (!Keep(std::fma(-power, state_.SeaLevelPressure, state_.Pressure), residual)) return false;
  }
  Note("residual", residual);
  return true;
}

Calculator::FixedRead Calculator::FixRead(Field field) {
  FixedRead fixed;
  if (!ReadAndStore(field, fixed.value)) fixed.fault = std::move(fault_);
  return fixed;
}

Calculator::FixedEnd Calculator::FixEnd(double x) {
  FixedEnd end;
  if (!StoreSeaLevelTemp(x)) {
    end.fault = std::move(fault_);
    return end;
  }
  end.seaLevelTemp = state_.SeaLevelTemp;
  end.seaLevelTempStored = true;
  double base = 0.0;
  if (!StoreBase(x, base)) {
    end.fault = std::move(fault_);
    return end;
  }
  const PowerReport keep = [&end](const std::string& text) { end.report = text; };
  end.power = Power(base, exponent_, keep);
  return end;
}

void Calculator::FixSettings() {
  fixed_.reset();
  if (explanation_) return;
  ReadSwitches();
  const CalculationState kept = state_;
  std::feclearexcept(FE_ALL_EXCEPT);
  Fixed fixed;
  fixed.temperature = FixRead(Field::Temperature);
  if (seaLevelPressureGiven_) fixed.seaLevelPressure = FixRead(Field::SeaLevelPressure);
  StoreExponent();
  // A replay leaves no flags where the work it stands for leaves none; where
  // that work would leave one, each computation works it out again.
  bool clean = std::fetestexcept(kFaultFlags) == 0;
  // A solve reaches the range check only past both reads.
  if (!fixed.temperature.fault && !fixed.seaLevelPressure.fault) {
    state_.Temperature = fixed.temperature.value;
    state_.SeaLevelPressure = seaLevelPressureGiven_ ? fixed.seaLevelPressure.value : kDefaultSeaLevelPressure;
    fixed.low = FixEnd(kSolverLow);
    clean = clean && std::fetestexcept(kFaultFlags) == 0;
    fixed.high = FixEnd(kSolverHigh);
    clean = clean && std::fetestexcept(kFaultFlags) == 0;
    const Inverse inverse =
        InverseOf({0.0, state_.SeaLevelPressure, state_.Temperature, temperatureGiven_, exponent_, state_.LapseRate});
    fixed.inversePower = inverse.power;
    fixed.inverseScale = inverse.scale;
    fixed.estimates = inverse.turnsOnce;
    if (!fixed.low.fault && !fixed.high.fault && fixed.low.report.empty() && fixed.high.report.empty()) {
      fixed.lowPressure = fixed.low.power * state_.SeaLevelPressure;
      fixed.highPressure = fixed.high.power * state_.SeaLevelPressure;
      // Its few hundred power calls pay off over a batch, not in one line.
      fixed.solvesBeforeTable = 16;
    }
    fixed.ordinarySeaLevel = Ordinary(state_.SeaLevelPressure);
  }
  state_ = kept;
  std::feclearexcept(FE_ALL_EXCEPT);
  if (clean) fixed_ = std::move(fixed);
}

namespace {
// Picks a or b through the integer unit, which selects without a branch.
inline double Select(bool pickA, double a, double b) {
  const auto bitsA = std::bit_cast<std::uint64_t>(a);
  const auto bitsB = std::bit_cast<std::uint64_t>(b);
  return std::bit_cast<double>(pickA ? bitsA : bitsB);
}
}  // namespace

// The sign test of the bisection: whether the extended product of a and b is
// above 0, decided on the signs (the product of two doubles never underflows
// in extended precision) and without branches, which the processor cannot
// predict. A NaN residual (the power's domain report) is an invalid
// comparison. ∞ × 0 cannot occur: only a residual store that overflows, and
// so faults first, gives an infinity.
inline bool Calculator::SameSign(double a, double b, bool& same) {
  if (std::isnan(a) || std::isnan(b)) [[unlikely]]
    return Fail(FaultOf(FE_INVALID));
  same = static_cast<bool>((std::signbit(a) == std::signbit(b)) & (a != 0.0) & (b != 0.0));
  return true;
}

int Calculator::FixedEstimate() {
  Fixed& fixed = *fixed_;
  const Inverse inverse{fixed.inversePower, fixed.inverseScale, fixed.estimates};
  if (fixed.cellTable) {
    if (const int cell = fixed.cellTable->Cell(state_.Pressure); cell != CellTable::kNoCell) return cell;
  } else if (fixed.solvesBeforeTable > 0 && --fixed.solvesBeforeTable == 0) {
    if (std::optional<CellTable> table =
            CellTable::Of(state_.SeaLevelPressure, inverse, fixed.lowPressure, fixed.highPressure)) {
      fixed.cellTable = std::make_shared<const CellTable>(std::move(*table));
    }
  }
  return EstimatedCell(state_.Pressure, state_.SeaLevelPressure, inverse).value_or(CellTable::kNoCell);
}

Outcome<double> Calculator::CalcAltitude() { return SolveAltitude(true); }

Outcome<double> Calculator::CalcAltitudeByBisection() { return SolveAltitude(false); }

Outcome<double> Calculator::SolveAltitude(bool shortcut) {
  evaluations_ = 0;
  if (!fixed_) ReadSwitches();
  ClearFaults();
  if (!ReadAndStore(Field::Pressure, state_.Pressure)) return Failed();
  Note("Pressure", state_.Pressure);
  if (!ReadSetting(Field::Temperature, state_.Temperature)) return Failed();
  Note("Temperature", state_.Temperature);

  // Without a sign change over the interval the bisection would quietly end at
  // its upper end; say so instead.
  if (!fixed_) StoreExponent();  // the same for every evaluation
  double atLow = 0.0;
  double atHigh = 0.0;
  bool same = false;
  const bool ends = fixed_ ? FixedResidual(fixed_->low, atLow) && FixedResidual(fixed_->high, atHigh)
                           : PressureResidual(kSolverLow, atLow) && PressureResidual(kSolverHigh, atHigh);
  if (!ends || !SameSign(atLow, atHigh, same)) return Failed();
  if (explanation_) [[unlikely]]
    explanation_->Range(kSolverLow, atLow, kSolverHigh, atHigh, !same);
  if (same) {
    return Fault{FaultKind::AltitudeRange, TextMessage(FaultKind::AltitudeRange, fields_.Text(Field::Pressure)),
                 Field::Pressure};
  }

  // The bisection's result from the model's inverse and two evaluations,
  // where they prove it: the bisection method's own invariant, a cell whose
  // lower end its sign test moves to and whose upper end it does not, checked
  // on the cell the closed-form inverse of the barometric formula points at. Not after a residual of exactly 0 at -10000, which
  // makes every sign test false, so that every midpoint is evaluated, and
  // what it meets is the answer; nor for --explain, which shows every pass.
  if (shortcut && atLow != 0.0 && explanation_ == nullptr) {
    const int cell = fixed_ ? FixedEstimate()
                            : EstimatedCell({state_.Pressure, state_.SeaLevelPressure, state_.Temperature,
                                             temperatureGiven_, exponent_, state_.LapseRate})
                                  .value_or(CellTable::kNoCell);
    if (cell != CellTable::kNoCell) {
      const auto movesLow = [this, atLow](double x) -> std::optional<bool> {
        double residual = 0.0;
        bool moves = false;
        if (!PressureResidual(x, residual) || !SameSign(residual, atLow, moves)) return std::nullopt;
        return moves;
      };
      const auto bothMoveLow = [this, atLow, &movesLow](double first, double second) -> MovesLowPair {
        const std::optional<PairedPowers> paired = PlainPowers(first, second);
        if (!paired) return MovesLowInTurn(movesLow, first, second);
        // Each evaluation's effects in its turn, as PressureResidual's.
        const auto movesAt = [&](int i) -> std::optional<bool> {
          ++evaluations_;
          state_.SeaLevelTemp = paired->seaLevelTemp[i];
          double residual = 0.0;
          bool moves = false;
          if (!Residual(paired->power[i], residual) || !SameSign(residual, atLow, moves)) return std::nullopt;
          return moves;
        };
        const std::optional<bool> atFirst = movesAt(0);
        if (!atFirst) return {};
        return {atFirst, movesAt(1)};
      };
      if (const auto odd = ProvenOddEnd(cell, movesLow, bothMoveLow)) return *odd;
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
    if (!PressureResidual(mid, residualMid) || !SameSign(residualMid, residualLo, moveLo)) return Failed();
    if (explanation_) [[unlikely]]
      explanation_->Pass(++pass, lo, mid, hi, residualLo, residualMid, moveLo);
    // Selected, not branched on: the direction is a coin toss for the processor.
    lo = Select(moveLo, mid, lo);
    hi = Select(moveLo, hi, mid);
    residualLo = Select(moveLo, residualMid, residualLo);
  } while (hi - lo >= kTolerance);
  return Note("result", mid);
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
  if (result) fields_.SetText(fields.output, FormatResult(*result, fields.picture, separator_));
  return result;
}

}  // namespace baroalt
