// SPDX-License-Identifier: MIT
#include "baroalt/core/calculator.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "baroalt/core/exceptions.h"
#include "baroalt/core/fpu.h"
#include "baroalt/core/text_fields.h"

namespace baroalt {
namespace {

// A calculator over the window as it starts, recording the power function's reports.
struct Rig {
  explicit Rig(const DecimalSeparator& sep = DecimalSeparator{}) : separator(sep), fields(sep) {
    state.StoreConstants();
  }
  Calculator calculator() { return Calculator(fields, state, separator, report); }

  DecimalSeparator separator;
  TextFields fields;
  CalculationState state;
  std::vector<std::string> reports;
  PowerReport report = [this](const std::string& text) { reports.push_back(text); };
};

std::string ShownPressure(Rig& rig) {
  return FormatResult(*rig.calculator().CalcPressure(), Picture::OneDecimal, rig.separator);
}

TEST(CalcPressure, StandardAtmosphereTable) {
  const struct {
    const char* altitude;
    bool temperatureGiven;
    const char* seaLevel;  // null: box unchecked
    const char* shown;
  } cases[] = {
      {"0", true, nullptr, "1013.3"},     {"0", false, nullptr, "1013.3"},    {"1000", true, nullptr, "901.1"},
      {"1000", false, nullptr, "898.7"},  {"3000", true, nullptr, "718.2"},   {"3000", false, nullptr, "701.1"},
      {"-500", true, nullptr, "1075.5"},  {"-500", false, nullptr, "1074.8"}, {"10000", true, nullptr, "347.8"},
      {"10000", false, nullptr, "264.3"}, {"0", true, "1000", "1000.0"},      {"1000", true, "1000", "889.4"},
      {"3000", true, "1000", "708.8"},    {"1000", false, "1000", "887.0"},   {"0", true, "1013.3", "1013.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.altitude << " m, temperature " << c.temperatureGiven << ", sea level "
                                    << (c.seaLevel ? c.seaLevel : "-"));
    Rig rig;
    rig.fields[Field::Altitude] = c.altitude;
    rig.fields.temperatureGiven = c.temperatureGiven;
    rig.fields.seaLevelPressureGiven = c.seaLevel != nullptr;
    if (c.seaLevel) rig.fields[Field::SeaLevelPressure] = c.seaLevel;
    EXPECT_EQ(ShownPressure(rig), c.shown);
    EXPECT_TRUE(rig.reports.empty());
  }
}

TEST(CalcPressure, IsExactAtSeaLevelAndToTheLastBitsElsewhere) {
  Rig rig;
  for (const char* temperature : {"15", "-40", "1e10", "-273.1499"}) {
    rig.fields[Field::Temperature] = temperature;
    EXPECT_EQ(*rig.calculator().CalcPressure(), 1013.25) << temperature;
  }
  rig.fields[Field::Temperature] = "15";
  rig.fields[Field::Altitude] = "1000";
  EXPECT_NEAR(*rig.calculator().CalcPressure(), 901.1483749677806, 2.5e-13);  // 2.2 units in the last place
}

TEST(CalcPressure, StoresWhatItReadsAndDerives) {
  Rig rig;
  rig.fields[Field::Altitude] = "1000";
  rig.fields[Field::Temperature] = "8.5";
  ASSERT_TRUE(rig.calculator().CalcPressure());
  EXPECT_EQ(rig.state.Temperature, 8.5);
  EXPECT_EQ(rig.state.Altitude, 1000.0);
  EXPECT_EQ(rig.state.SeaLevelPressure, 1013.25);
  EXPECT_EQ(rig.state.SeaLevelTemp, 15.0);  // 8.5 °C at 1000 m is 15 °C at sea level
  EXPECT_EQ(rig.state.Gravity, 9.80665);
  EXPECT_EQ(rig.state.LapseRate, -0.0065);
  EXPECT_EQ(rig.state.GasConstant, 287.04);
}

// Runs the compute command and returns the message of its fault, raised as
// the window raises it, or "(no error)" when it ran through.
template <class Error>
std::string ComputeFails(Rig& rig) {
  const auto before = rig.fields.Texts();
  std::string message = "(no error)";
  try {
    if (const Outcome<double> result = rig.calculator().Compute(); !result) Raise(result.fault());
  } catch (const Error& error) {
    message = error.Message();
  }
  EXPECT_EQ(rig.fields.Texts(), before) << "a failed computation wrote a field";
  EXPECT_EQ(RaisedFaults(), 0) << "flags left for the next computation";
  return message;
}

TEST(Compute, FloatingPointFaultsInPressureMode) {
  Rig rig;
  rig.fields[Field::Temperature] = "-273.15";  // 0/0 at sea level
  EXPECT_EQ(ComputeFails<EInvalidOp>(rig), "不正な浮動小数点数演算命令");

  rig.fields[Field::Temperature] = "-279.65";  // T0 = 0 at 1000 m
  rig.fields[Field::Altitude] = "1000";
  EXPECT_EQ(ComputeFails<EZeroDivide>(rig), "0 による浮動小数点数除算");

  rig.fields[Field::Temperature] = "15";
  rig.fields[Field::Altitude] = "1e400";  // fits the extended range, not the stored double
  EXPECT_EQ(ComputeFails<EOverflow>(rig), "浮動小数点数のオーバーフロー");

  rig.fields[Field::Altitude] = "1.7e308";
  rig.fields[Field::Temperature] = "1.797e308";
  EXPECT_EQ(ComputeFails<EOverflow>(rig), "浮動小数点数のオーバーフロー");  // the derived sea-level temperature
  EXPECT_TRUE(rig.reports.empty());
}

TEST(Compute, PowerReportsLetTheComputationGoOn) {
  const struct {
    const char* altitude;
    const char* report;
    const char* shown;
  } cases[] = {
      {"50000", "pow: DOMAIN error", "NAN"},
      {"-1e300", "pow: OVERFLOW error", "INF"},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.fields.temperatureGiven = false;
    rig.fields[Field::Altitude] = c.altitude;
    ASSERT_TRUE(rig.calculator().Compute());
    EXPECT_EQ(rig.reports, std::vector<std::string>{c.report}) << c.altitude;
    EXPECT_EQ(rig.fields[Field::Pressure], c.shown) << c.altitude;
  }
}

TEST(Compute, AZeroBaseGivesAZeroPressureWithoutAReport) {
  // -273.15 °C at 65536 m: the temperature at the altitude is absolute zero,
  // and zero to the formula's positive power is 0.
  Rig rig;
  rig.fields[Field::Altitude] = "65536";
  rig.fields[Field::Temperature] = "-273.15";
  ASSERT_TRUE(rig.calculator().Compute());
  EXPECT_EQ(rig.fields[Field::Pressure], "0.0");
  EXPECT_TRUE(rig.reports.empty());
}

TEST(Compute, ReportsTheFirstUnreadableFieldInReadingOrder) {
  Rig rig;
  for (const auto& [field, text] : {std::pair{Field::Altitude, "a"},
                                    {Field::Temperature, "t"},
                                    {Field::Pressure, "p"},
                                    {Field::SeaLevelPressure, "s"}}) {
    rig.fields[field] = text;
  }
  rig.fields.seaLevelPressureGiven = true;
  rig.fields.temperatureGiven = false;  // a disabled temperature field is still read
  EXPECT_EQ(ComputeFails<EConvertError>(rig), "'t' は浮動小数点数ではありません");
  rig.fields[Field::Temperature] = "20";
  EXPECT_EQ(ComputeFails<EConvertError>(rig), "'a' は浮動小数点数ではありません");
  EXPECT_EQ(rig.state.Temperature, 20.0);  // the fields read before the error keep their values
  rig.fields[Field::Altitude] = "0";
  EXPECT_EQ(ComputeFails<EConvertError>(rig), "'s' は浮動小数点数ではありません");

  rig.fields.direction = Direction::ToAltitude;
  rig.fields[Field::Temperature] = "t";
  EXPECT_EQ(ComputeFails<EConvertError>(rig), "'p' は浮動小数点数ではありません");
  rig.fields[Field::Pressure] = "900";
  EXPECT_EQ(ComputeFails<EConvertError>(rig), "'t' は浮動小数点数ではありません");
  rig.fields[Field::Temperature] = "15";
  EXPECT_EQ(ComputeFails<EConvertError>(rig), "'s' は浮動小数点数ではありません");
  rig.fields[Field::SeaLevelPressure] = "";
  EXPECT_EQ(ComputeFails<EConvertError>(rig), "'' は浮動小数点数ではありません");
}

// A fault raised reading or storing a field's text, or about a value out of
// reach, names that field; a fault of the computation itself names none.
TEST(Compute, AFaultNamesTheFieldItIsAbout) {
  const struct {
    Direction direction;
    Field field;
    const char* text;
    std::optional<Field> about;
  } cases[] = {
      {Direction::ToPressure, Field::Temperature, "abc", Field::Temperature},
      {Direction::ToPressure, Field::Altitude, "1e400", Field::Altitude},  // the store overflows
      {Direction::ToPressure, Field::SeaLevelPressure, "1e400", Field::SeaLevelPressure},
      {Direction::ToAltitude, Field::SeaLevelPressure, "", Field::SeaLevelPressure},
      {Direction::ToAltitude, Field::Pressure, "5000", Field::Pressure},       // no altitude in range
      {Direction::ToPressure, Field::Temperature, "-273.15", std::nullopt},    // 0/0 while computing
      {Direction::ToPressure, Field::Temperature, "1.797e308", std::nullopt},  // the derived temperature overflows
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.fields.direction = c.direction;
    rig.fields.seaLevelPressureGiven = true;
    if (c.text == std::string("1.797e308")) rig.fields[Field::Altitude] = "1.7e308";
    rig.fields[c.field] = c.text;
    const Outcome<double> result = rig.calculator().Compute();
    ASSERT_FALSE(result) << c.text;
    EXPECT_EQ(result.fault().field, c.about) << c.text << " in field " << static_cast<int>(c.field);
  }
}

TEST(CalcAltitude, StandardAtmosphereTable) {
  const struct {
    const char* pressure;
    bool temperatureGiven;
    std::optional<double> shown;  // empty: out of range
  } cases[] = {
      {"900", false, 988},
      {"900", true, 1011},
      {"700", false, 3012},
      {"700", true, 3232},
      {"500", false, 5574},
      {"500", true, 6376},
      {"300", false, 9164},
      {"300", true, std::nullopt},
      {"5000", false, std::nullopt},
      {"5000", true, std::nullopt},
      {"0", false, std::nullopt},
      {"0", true, std::nullopt},
      {"-5", false, std::nullopt},
      {"-5", true, std::nullopt},
      // Just inside and just outside the ends of the solver's range.
      {"264.3466", false, 9999.9},
      {"264.3464", false, std::nullopt},
      {"2951.5145", false, -9999.9},
      {"2951.5147", false, std::nullopt},
      {"347.8471", true, 9999.9},
      {"347.8469", true, std::nullopt},
      {"3883.8250", true, -9999.9},
      {"3883.8251", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pressure << " hPa, temperature " << c.temperatureGiven);
    Rig rig;
    rig.fields.direction = Direction::ToAltitude;
    rig.fields.temperatureGiven = c.temperatureGiven;
    rig.fields[Field::Pressure] = c.pressure;
    if (c.shown) {
      const double altitude = *rig.calculator().CalcAltitude();
      EXPECT_NEAR(altitude, *c.shown, 0.5);
      // Always -10000 plus an odd multiple of 20000 / 2^18.
      const double steps = (altitude + 10000.0) / 0.0762939453125;
      EXPECT_EQ(std::fmod(steps, 2.0), 1.0);
    } else {
      EXPECT_EQ(ComputeFails<EAltitudeRange>(rig),
                std::string("'") + c.pressure + "' hPa に対応する海抜は -10000 m から 10000 m の範囲外です");
    }
  }
}

TEST(CalcAltitude, ExactBisectionResults) {
  Rig rig;
  rig.fields.direction = Direction::ToAltitude;
  EXPECT_EQ(*rig.calculator().CalcAltitude(), -0.3814697265625);  // the start-up texts
  rig.fields[Field::Pressure] = "850";
  EXPECT_EQ(*rig.calculator().CalcAltitude(), 1506.7291259765625);
  rig.fields[Field::Pressure] = "1013.25";
  rig.fields.temperatureGiven = false;
  // The residual at the first midpoint is exactly 0, which moves the upper end.
  EXPECT_EQ(*rig.calculator().CalcAltitude(), -0.0762939453125);
}

TEST(CalcAltitude, SolvesWithTheSeaLevelPressureGiven) {
  // Doubling both pressures doubles every residual exactly, so the bisection
  // takes the same steps: the result is the same to the last bit.
  for (const bool temperatureGiven : {true, false}) {
    for (const char* pressure : {"900", "500", "1013.25"}) {
      SCOPED_TRACE(testing::Message() << pressure << " hPa, temperature " << temperatureGiven);
      Rig plain;
      plain.fields.temperatureGiven = temperatureGiven;
      plain.fields[Field::Pressure] = pressure;
      Rig given;
      given.fields.temperatureGiven = temperatureGiven;
      given.fields.seaLevelPressureGiven = true;
      given.fields[Field::SeaLevelPressure] = "2026.5";
      given.fields[Field::Pressure] = std::to_string(2 * std::stod(pressure));
      EXPECT_EQ(*given.calculator().CalcAltitude(), *plain.calculator().CalcAltitude());
      EXPECT_EQ(given.state.SeaLevelPressure, 2026.5);
      EXPECT_EQ(plain.state.SeaLevelPressure, 1013.25);
    }
  }
}

TEST(CalcAltitude, ANotANumberResidualIsAnInvalidOperation) {
  // -250 °C: the base is negative at the interval's upper end; -300 °C: at
  // its lower end. Either range residual alone is a NaN.
  for (const char* temperature : {"-250", "-300"}) {
    SCOPED_TRACE(temperature);
    Rig rig;
    rig.fields.direction = Direction::ToAltitude;
    rig.fields[Field::Temperature] = temperature;
    EXPECT_EQ(ComputeFails<EInvalidOp>(rig), "不正な浮動小数点数演算命令");
    EXPECT_EQ(rig.reports, std::vector<std::string>{"pow: DOMAIN error"});
  }
}

TEST(Compute, RoundTripsBetweenTheModesFromStartUp) {
  for (const char* sep : {".", ","}) {
    Rig rig{DecimalSeparator(sep)};
    ASSERT_TRUE(rig.calculator().Compute());
    EXPECT_EQ(rig.fields[Field::Pressure], InitialPressureText(rig.separator));
    rig.fields.direction = Direction::ToAltitude;
    ASSERT_TRUE(rig.calculator().Compute());
    EXPECT_EQ(rig.fields[Field::Altitude], "0");
    rig.fields.direction = Direction::ToPressure;
    rig.fields[Field::Pressure] = "stale";
    ASSERT_TRUE(rig.calculator().Compute());
    EXPECT_EQ(rig.fields[Field::Pressure], InitialPressureText(rig.separator));
    rig.fields.direction = Direction::ToAltitude;
    rig.fields[Field::Pressure] = std::string("700") + sep + "0";
    rig.fields.temperatureGiven = false;
    ASSERT_TRUE(rig.calculator().Compute());
    EXPECT_EQ(rig.fields[Field::Altitude], "3012");
  }
}

// Raises `flags` as arithmetic elsewhere in the program would: in extended
// precision, the unit the model computes in, and through the C library.
void RaiseElsewhere(int flags) {
  volatile long double zero = 0.0L;
  volatile long double largest = LDBL_MAX;
  volatile long double result = 0.0L;
  if (flags & FE_INVALID) result = zero / zero;
  if (flags & FE_DIVBYZERO) result = 1.0L / zero;
  if (flags & FE_OVERFLOW) result = largest * 2.0L;
  (void)result;
  std::feraiseexcept(flags);
}

// Each computation starts clean: flags that other code left must neither turn
// a result that is a NaN without a fault into an error, nor change which error
// a computation raises.
TEST(Compute, StaleFlagsFromElsewhereDoNotCount) {
  for (const int stale : {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, kFaultFlags}) {
    SCOPED_TRACE(testing::Message() << "stale flags " << stale);
    Rig rig;
    rig.fields.temperatureGiven = false;
    rig.fields[Field::Altitude] = "50000";  // a negative base: the power's report, then NAN
    RaiseElsewhere(stale);
    EXPECT_TRUE(rig.calculator().Compute());
    EXPECT_EQ(rig.fields[Field::Pressure], "NAN");

    rig.fields.direction = Direction::ToAltitude;
    rig.fields.temperatureGiven = true;
    rig.fields[Field::Pressure] = "900";
    rig.fields[Field::Temperature] = "-250";  // a NaN residual: an invalid operation, whatever was raised before
    RaiseElsewhere(stale);
    EXPECT_EQ(ComputeFails<EInvalidOp>(rig), "不正な浮動小数点数演算命令");
    EXPECT_EQ(rig.reports, (std::vector<std::string>{"pow: DOMAIN error", "pow: DOMAIN error"}));

    rig.fields[Field::Pressure] = "1e400";  // its store overflows, and only that
    RaiseElsewhere(stale);
    EXPECT_EQ(ComputeFails<EOverflow>(rig), "浮動小数点数のオーバーフロー");
    rig.fields.direction = Direction::ToPressure;
    rig.fields[Field::Altitude] = "1e400";
    RaiseElsewhere(stale);
    EXPECT_EQ(ComputeFails<EOverflow>(rig), "浮動小数点数のオーバーフロー");
    rig.fields[Field::Altitude] = "0";

    // The model called alone starts clean too.
    RaiseElsewhere(stale);
    const Outcome<double> pressure = PressureAt(50000.0, Air{});
    ASSERT_TRUE(pressure);
    EXPECT_TRUE(std::isnan(*pressure));
    RaiseElsewhere(stale);
    const Outcome<double> altitude = AltitudeAt(900.0, {-250.0, TemperatureAt::Altitude});
    ASSERT_FALSE(altitude);
    EXPECT_EQ(altitude.fault().kind, FaultKind::InvalidOperation);
  }
}

// The companion's field mode keeps one calculator over plain fields whose
// settings change from line to line: each computation gives what a new
// calculator gives on the same fields and state (value or fault, reports,
// state, fault flags), whether a setting's text repeats, changes, fails to
// read, or reads otherwise under another separator.
TEST(Calculator, ASettingThatRepeatsReadsAsItDoesAfresh) {
  const struct {
    Direction direction;
    const char* input;
    const char* temperature;
    const char* seaLevelPressure;  // null: the box unchecked
    const char* separator;
  } steps[] = {
      {Direction::ToAltitude, "900", "11.5", nullptr, "."},    {Direction::ToAltitude, "901.5", "11.5", nullptr, "."},
      {Direction::ToPressure, "1200", "11.5", "1013.25", "."}, {Direction::ToAltitude, "900", "11.5", "1013.25", "."},
      {Direction::ToAltitude, "900", "11.5", "1013.25", ","},  {Direction::ToAltitude, "900", "11.5", "1013.25", ","},
      {Direction::ToAltitude, "900", "11,5", "1013,25", ","},  {Direction::ToPressure, "1200", "11,5", "990", ","},
      {Direction::ToPressure, "1200", "11,5", "990", "."},     {Direction::ToPressure, "1200", "1e999", "990", "."},
      {Direction::ToPressure, "1200", "1e999", "990", "."},    {Direction::ToPressure, "1200", "-300", "990", "."},
      {Direction::ToAltitude, "900", "-300", "abc", "."},      {Direction::ToAltitude, "900", "12", "abc", "."},
      {Direction::ToAltitude, "900", "12", "1e999", "."},      {Direction::ToAltitude, "900", "12", "1013.25", "."},
  };
  Rig kept;
  Calculator calculator = kept.calculator();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const auto& step = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i << ": " << step.temperature << " °C, "
                                    << (step.seaLevelPressure ? step.seaLevelPressure : "-") << " hPa, separator "
                                    << step.separator);
    Rig fresh(DecimalSeparator(step.separator));
    fresh.state = kept.state;
    for (Rig* rig : {&kept, &fresh}) {
      rig->separator = DecimalSeparator(step.separator);
      rig->fields.direction = step.direction;
      rig->fields[FieldsOf(step.direction).input] = step.input;
      rig->fields[Field::Temperature] = step.temperature;
      rig->fields.seaLevelPressureGiven = step.seaLevelPressure != nullptr;
      if (step.seaLevelPressure) rig->fields[Field::SeaLevelPressure] = step.seaLevelPressure;
    }
    const auto outcome = [](Rig& rig, Calculator& computing) {
      std::feclearexcept(FE_ALL_EXCEPT);
      const Outcome<double> result = computing.Calculate();
      std::string seen = result ? FormatShortest(*result) : result.fault().message;
      for (const std::string& report : rig.reports) seen += " [" + report + "]";
      for (const double value : {rig.state.Pressure, rig.state.Altitude, rig.state.Temperature, rig.state.SeaLevelTemp,
                                 rig.state.SeaLevelPressure}) {
        seen += " " + FormatShortest(value);
      }
      rig.reports.clear();
      return seen + " flags " + std::to_string(std::fetestexcept(kFaultFlags));
    };
    Calculator afresh = fresh.calculator();
    EXPECT_EQ(outcome(kept, calculator), outcome(fresh, afresh));
  }
}

// The formula's exponent comes from the stored constants: a calculator kept
// while they change computes as a new one does.
TEST(Calculator, TheExponentFollowsTheStoredConstants) {
  Rig kept;
  kept.fields[Field::Altitude] = "1500";
  Calculator calculator = kept.calculator();
  for (const double gravity : {9.80665, 9.81, 9.80665}) {
    SCOPED_TRACE(testing::Message() << "gravity " << FormatShortest(gravity));
    kept.state.Gravity = gravity;
    Rig fresh;
    fresh.fields[Field::Altitude] = "1500";
    fresh.state.Gravity = gravity;
    const Outcome<double> keptResult = calculator.CalcPressure();
    const Outcome<double> freshResult = fresh.calculator().CalcPressure();
    ASSERT_TRUE(keptResult && freshResult);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*keptResult), std::bit_cast<std::uint64_t>(*freshResult));
  }
}

}  // namespace
}  // namespace baroalt
