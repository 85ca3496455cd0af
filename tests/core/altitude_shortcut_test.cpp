// SPDX-License-Identifier: MIT
// CalcAltitude against the full bisection it shortens, and the model's
// AltitudeSolver, as the companion solves a run's lines with its settings:
// the same double, the same power reports in order, the same error, the same
// state and fault flags left behind, for every input tried. BAROALT_SOLVE_CHECK=N runs the long check
// instead of the sample: every one-decimal pressure from 300.0 to 7000.0, N
// random 17-digit pressures (N / 100 where the model has no range) and the
// model's own pressures at N / 10 random altitudes (±1 ulp) under each set of
// options.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "altitude_cell.h"
#include "baroalt/core/calculator.h"
#include "baroalt/core/fpu.h"
#include "baroalt/core/text_fields.h"

namespace baroalt {
namespace {

// The boxes and the fields they enable; null: the box unchecked.
struct Options {
  const char* temperature;
  const char* seaLevelPressure;
};

std::string Describe(const Options& options) {
  return std::string("temperature ") + (options.temperature ? options.temperature : "-") + ", sea level " +
         (options.seaLevelPressure ? options.seaLevelPressure : "-");
}

// One window: its fields, its state kept from one computation to the next, and
// the power's reports of the last one.
struct Window {
  explicit Window(const Options& options) {
    state.StoreConstants();
    fields.direction = Direction::ToAltitude;
    fields.temperatureGiven = options.temperature != nullptr;
    if (options.temperature) fields[Field::Temperature] = options.temperature;
    fields.seaLevelPressureGiven = options.seaLevelPressure != nullptr;
    if (options.seaLevelPressure) fields[Field::SeaLevelPressure] = options.seaLevelPressure;
  }

  TextFields fields;
  CalculationState state;
  std::vector<std::string> reports;
  PowerReport report = [this](const std::string& text) { reports.push_back(text); };
  DecimalSeparator separator;
  Calculator calculator{fields, state, separator, report};
};

// What a solve leaves that anyone can see.
struct Result {
  std::uint64_t result = 0;
  std::string error;  // the fault's kind and message; empty when it solved
  std::vector<std::string> reports;
  std::array<std::uint64_t, 8> state{};
  int flags = 0;

  bool operator==(const Result&) const = default;
};

std::string Describe(const Result& outcome) {
  std::string text = outcome.error.empty() ? FormatShortest(std::bit_cast<double>(outcome.result)) : outcome.error;
  for (const std::string& report : outcome.reports) text += " [" + report + "]";
  text += " state";
  for (const std::uint64_t field : outcome.state) text += " " + FormatShortest(std::bit_cast<double>(field));
  return text + " flags " + std::to_string(outcome.flags);
}

// One computation on the window with `text` in `field`: what it leaves.
template <class Computation>
Result Compute(Window& window, Field field, const std::string& text, Computation computation) {
  window.fields[field] = text;
  window.reports.clear();
  std::feclearexcept(FE_ALL_EXCEPT);
  Result outcome;
  const Outcome<double> result = computation(window.calculator);
  if (result) {
    outcome.result = std::bit_cast<std::uint64_t>(*result);
  } else {
    outcome.error = std::to_string(static_cast<int>(result.fault().kind)) + " " + result.fault().message;
  }
  outcome.reports = window.reports;
  const CalculationState& s = window.state;
  for (std::size_t i = 0; const double value : {s.Pressure, s.Altitude, s.Temperature, s.Gravity, s.SeaLevelTemp,
                                                s.LapseRate, s.SeaLevelPressure, s.GasConstant}) {
    outcome.state[i++] = std::bit_cast<std::uint64_t>(value);
  }
  outcome.flags = std::fetestexcept(kFaultFlags);
  return outcome;
}

Result Solve(Window& window, const std::string& pressure, bool byBisection) {
  return Compute(window, Field::Pressure, pressure, [byBisection](Calculator& calculator) {
    return byBisection ? calculator.CalcAltitudeByBisection() : calculator.CalcAltitude();
  });
}

// The model's settings as the companion reads them once for a run, where
// they read well.
std::optional<Air> AirOf(const Options& options) {
  Air air;
  const DecimalSeparator separator;
  const Outcome<double> temperature =
      ReadStored(options.temperature ? options.temperature : "15", separator, Field::Temperature);
  if (!temperature) return std::nullopt;
  if (options.temperature) air.temperature = *temperature, air.at = TemperatureAt::Altitude;
  if (options.seaLevelPressure) {
    const Outcome<double> seaLevelPressure = ReadStored(options.seaLevelPressure, separator, Field::SeaLevelPressure);
    if (!seaLevelPressure) return std::nullopt;
    air.seaLevelPressure = *seaLevelPressure;
  }
  return air;
}

// The model's solve on the settings as numbers, as a run solves them: what
// the window would leave, but for its state, which is the expected one's.
Result FromModel(const AltitudeSolver& solver, const std::string& pressure, const Result& expected) {
  Result outcome;
  outcome.state = expected.state;
  const Outcome<double> read = ReadStored(pressure, DecimalSeparator{}, Field::Pressure);
  if (!read) return expected;  // the calculator's own read, before the model
  std::vector<std::string> reports;
  const PowerReport report = [&reports](const std::string& text) { reports.push_back(text); };
  std::feclearexcept(FE_ALL_EXCEPT);
  const Outcome<double> result = solver(*read, &report);
  if (result) {
    outcome.result = std::bit_cast<std::uint64_t>(*result);
  } else {
    const std::string message = result.fault().kind == FaultKind::AltitudeRange
                                    ? TextMessage(FaultKind::AltitudeRange, pressure)
                                    : result.fault().message;
    outcome.error = std::to_string(static_cast<int>(result.fault().kind)) + " " + message;
  }
  outcome.reports = reports;
  outcome.flags = std::fetestexcept(kFaultFlags);
  return outcome;
}

// Two windows with the same options, one solving as CalcAltitude does and one
// by the full bisection, each keeping its state from solve to solve, and the
// model called with the settings read once.
class Comparison {
 public:
  explicit Comparison(const Options& options) : options_(options), shortcut_(options), bisection_(options) {
    if (const std::optional<Air> air = AirOf(options)) solver_.emplace(*air);
  }

  // Whether all agree on `pressure`; the first few disagreements are failures.
  bool Same(const std::string& pressure) {
    const Result expected = Solve(bisection_, pressure, true);
    const Result actual = Solve(shortcut_, pressure, false);
    const Result fixed = solver_ ? FromModel(*solver_, pressure, expected) : expected;
    ++solves_;
    if (expected.error.empty()) ++solved_;
    if (actual == expected && fixed == expected) return true;
    if (++differences_ <= 5) {
      ADD_FAILURE() << Describe(options_) << ", pressure '" << pressure << "'\n  bisection: " << Describe(expected)
                    << "\n  shortcut:  " << Describe(actual) << "\n  model:     " << Describe(fixed);
    }
    return false;
  }
  int Differences() const { return differences_; }
  long Solves() const { return solves_; }
  long Solved() const { return solved_; }

  // The model's pressure at `altitude` under these options, if it has one.
  std::optional<double> ModelPressure(double altitude) {
    Window window(options_);
    window.fields.direction = Direction::ToPressure;
    window.fields[Field::Altitude] = FormatShortest(altitude);
    const Outcome<double> pressure = window.calculator.CalcPressure();
    if (pressure && std::isfinite(*pressure)) return *pressure;
    return std::nullopt;
  }

 private:
  Options options_;
  Window shortcut_;
  Window bisection_;
  std::optional<AltitudeSolver> solver_;
  int differences_ = 0;
  long solves_ = 0;
  long solved_ = 0;
};

std::string Digits17(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.16e", value);
  return text;
}

std::string OneDecimal(long tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

// Temperatures where nothing can go wrong, where the model faults (T0 at or
// across 0 inside the interval), and where it is so flat that a residual of
// exactly 0 spans many grid points; and sea-level pressures of every kind;
// each also as a text that is no number or whose store overflows.
const std::vector<Options>& OptionSets() {
  static const std::vector<Options> sets = [] {
    const std::vector<const char*> temperatures = {
        nullptr, "15",  "-40",  "35",   "-200", "-208.15", "-250", "-273.15", "-300", "-338.15", "-400",
        "1e6",   "1e9", "-1e9", "1e13", "1e14", "1e15",    "1e16", "1e17",    "1e18", "x",       "1e999"};
    const std::vector<const char*> seaLevelPressures = {nullptr, "1013.25", "1",     "0",        "1e-300", "5e-324",
                                                        "1e300", "1.7e308", "1e308", "-1013.25", "x",      "1e999"};
    std::vector<Options> all;
    for (const char* temperature : temperatures) {
      for (const char* seaLevel : seaLevelPressures) all.push_back({temperature, seaLevel});
    }
    return all;
  }();
  return sets;
}

// A number from the environment, or `otherwise`.
long FromEnvironment(const char* name, long otherwise) {
  const char* given = std::getenv(name);
  return given && *given ? std::strtol(given, nullptr, 10) : otherwise;
}

TEST(CalcAltitude, AgreesWithTheFullBisectionToTheBit) {
  // The long check; BAROALT_SOLVE_CHECK_STEP=n takes every n-th tenth there,
  // for an emulated machine.
  const long longCheck = FromEnvironment("BAROALT_SOLVE_CHECK", 0);
  const long randomPressures = longCheck > 0 ? longCheck : 40;
  const long altitudes = longCheck > 0 ? longCheck / 10 : 20;
  const long tenthsStep = longCheck > 0 ? std::max(1L, FromEnvironment("BAROALT_SOLVE_CHECK_STEP", 1)) : 1999;
  long solves = 0;
  long solved = 0;
  for (const Options& options : OptionSets()) {
    SCOPED_TRACE(Describe(options));
    Comparison comparison(options);
    std::mt19937_64 random(2026);
    for (long tenths = 3000; tenths <= 70000; tenths += tenthsStep) comparison.Same(OneDecimal(tenths));
    // Lines that fail before the settings are read, and one whose residual
    // overflows where the sea-level pressure is huge.
    for (const char* text : {"abc", "1e999", "", "1", "-1", "0"}) comparison.Same(text);

    // Random pressures over the model's range under these options, a little
    // beyond either end, and over the usual range where the model has none.
    const std::optional<double> highest = comparison.ModelPressure(-10000.0);
    const std::optional<double> lowest = comparison.ModelPressure(10000.0);
    double from = 300.0;
    double to = 7000.0;
    double sign = 1.0;
    // Where the model has no range every solve fails at the range check: a
    // hundredth of the random pressures there.
    long count = randomPressures / 100;
    if (highest && lowest && *highest * *lowest > 0.0 && std::isfinite(*highest / *lowest)) {
      sign = std::copysign(1.0, *highest);
      from = std::fmin(std::fabs(*lowest), std::fabs(*highest)) * 0.99;
      to = std::fmax(std::fabs(*lowest), std::fabs(*highest)) * 1.01;
      count = randomPressures;
    }
    // The model's own pressures at the interval's ends and two steps either
    // way, where the range check turns.
    for (const std::optional<double>& end : {highest, lowest}) {
      if (!end) continue;
      double below = *end;
      double above = *end;
      comparison.Same(FormatShortest(*end));
      for (int step = 0; step < 2; ++step) {
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
        comparison.Same(FormatShortest(below));
        comparison.Same(FormatShortest(above));
      }
    }
    std::uniform_real_distribution<double> logPressure(std::log(from), std::log(to));
    for (long i = 0; i < count; ++i) comparison.Same(Digits17(sign * std::exp(logPressure(random))));

    // The model's own pressures, and their neighbours, at random altitudes,
    // half of them grid points: the root at or next to a point the bisection
    // evaluates.
    std::uniform_int_distribution<int> gridPoint(1, (1 << 18) - 1);
    std::uniform_real_distribution<double> altitude(-10000.0, 10000.0);
    for (long i = 0; i < altitudes; ++i) {
      const double at = i % 2 == 0 ? -10000.0 + gridPoint(random) * (20000.0 / (1 << 18)) : altitude(random);
      const std::optional<double> pressure = comparison.ModelPressure(at);
      if (!pressure) continue;
      for (const double p : {std::nextafter(*pressure, -HUGE_VAL), *pressure, std::nextafter(*pressure, HUGE_VAL)}) {
        comparison.Same(FormatShortest(p));
      }
    }
    EXPECT_EQ(comparison.Differences(), 0);
    solves += comparison.Solves();
    solved += comparison.Solved();
  }
  std::printf("%ld solves compared, %ld of them solved\n", solves, solved);
}

// The pressure and the station's sea-level pressure from the model, with the
// settings as numbers, give what the calculator gives reading them: value or
// fault, reports and fault flags.
TEST(Model, GivesWhatTheCalculatorGives) {
  for (const Options& options : OptionSets()) {
    SCOPED_TRACE(Describe(options));
    const std::optional<Air> air = AirOf(options);
    if (!air) continue;
    Window read(options);
    read.fields[Field::Pressure] = "954.2";
    for (const char* altitude : {"0", "1000", "-500", "9999", "-1e300", "1e300", "-50000", "65536"}) {
      for (const bool seaLevel : {false, true}) {
        SCOPED_TRACE(testing::Message() << altitude << (seaLevel ? " m, sea level" : " m"));
        Result expected = Compute(read, Field::Altitude, altitude, [seaLevel](Calculator& calculator) {
          return seaLevel ? calculator.CalcSeaLevelPressure() : calculator.CalcPressure();
        });
        std::vector<std::string> reports;
        const PowerReport report = [&reports](const std::string& text) { reports.push_back(text); };
        std::feclearexcept(FE_ALL_EXCEPT);
        const double at = std::strtod(altitude, nullptr);
        const Outcome<double> result =
            seaLevel ? SeaLevelPressureAt(954.2, at, *air, {&report}) : PressureAt(at, *air, {&report});
        EXPECT_EQ(reports, expected.reports);
        EXPECT_EQ(std::fetestexcept(kFaultFlags), expected.flags);
        ASSERT_EQ(static_cast<bool>(result), expected.error.empty()) << Describe(expected);
        if (result) {
          EXPECT_EQ(std::bit_cast<std::uint64_t>(*result), expected.result);
        } else {
          EXPECT_EQ(expected.error.find(std::to_string(static_cast<int>(result.fault().kind)) + " "), 0u);
        }
      }
    }
  }
}

// The cases that decide how the shortcut must be built.
TEST(CalcAltitude, AgreesWhereTheResidualIsZeroOrNotANumber) {
  const struct {
    Options options;
    const char* pressure;
    std::optional<double> result;  // empty: an error
    const char* error;
  } cases[] = {
      // Hundreds of grid points with a residual of exactly 0: a sign change
      // between two ends is not the bisection's cell there.
      {{"1e15", nullptr}, "1013.25", -17.0135498046875, ""},
      // Both range residuals 0, then 0/0 at the first midpoint.
      {{"-273.15", "1"}, "1.332823269108172e-86", std::nullopt, "不正な浮動小数点数演算命令"},
      // A residual of 0 everywhere: the bisection walks down to its lowest midpoint.
      {{nullptr, "0"}, "0", -9999.9237060546875, ""},
      {{"15", "0"}, "0", -9999.9237060546875, ""},
      // A residual of 0 at the first midpoint.
      {{nullptr, nullptr}, "1013.25", -0.0762939453125, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Describe(c.options) << ", pressure " << c.pressure);
    Comparison comparison(c.options);
    EXPECT_TRUE(comparison.Same(c.pressure));
    Window window(c.options);
    window.fields[Field::Pressure] = c.pressure;
    const Outcome<double> altitude = window.calculator.CalcAltitude();
    ASSERT_EQ(static_cast<bool>(altitude), c.result.has_value());
    if (c.result) {
      EXPECT_EQ(*altitude, *c.result);
    } else {
      EXPECT_EQ(altitude.fault().kind, FaultKind::InvalidOperation);
      EXPECT_EQ(altitude.fault().message, c.error);
    }
  }
}

// A residual of exactly 0 at -10000 makes every sign test false: the full
// bisection, every midpoint evaluated, down to its lowest midpoint.
TEST(CalcAltitude, AZeroResidualAtTheLowerEndTakesEveryPass) {
  for (const Options& options : {Options{nullptr, "1"}, Options{"15", "1"}}) {
    SCOPED_TRACE(Describe(options));
    Window window(options);
    window.fields.direction = Direction::ToPressure;
    window.fields[Field::Altitude] = "-10000";
    window.fields[Field::Pressure] = FormatShortest(*window.calculator.CalcPressure());
    EXPECT_EQ(*window.calculator.CalcAltitude(), GridPoint(1));
    EXPECT_EQ(window.calculator.ResidualEvaluations(), 20);
  }
}

// The shortcut is what makes the solve fast: the two range residuals and
// the cell's two ends, against the full bisection's 20; a step aside now and
// then.
TEST(CalcAltitude, ANormalSolveTakesFourOrFiveEvaluations) {
  for (const Options& options :
       std::vector<Options>{{nullptr, nullptr}, {"15", nullptr}, {"-40", "1030"}, {"35", "990.5"}}) {
    SCOPED_TRACE(Describe(options));
    Window window(options);
    int four = 0;
    for (long tenths = 3000; tenths <= 10600; tenths += 37) {
      window.fields[Field::Pressure] = OneDecimal(tenths);
      if (!window.calculator.CalcAltitude()) continue;
      EXPECT_GE(window.calculator.ResidualEvaluations(), 4) << OneDecimal(tenths);
      EXPECT_LE(window.calculator.ResidualEvaluations(), 5) << OneDecimal(tenths);
      four += window.calculator.ResidualEvaluations() == 4;
    }
    EXPECT_GT(four, 100);
    window.fields[Field::Pressure] = "850";
    ASSERT_TRUE(window.calculator.CalcAltitudeByBisection());
    EXPECT_EQ(window.calculator.ResidualEvaluations(), 20);
  }
}

// The temperatures where the shortcut is proven stop at 1e9 K from absolute
// zero either way: at the edge it solves in a few evaluations, one double
// beyond by the full bisection, to the same result.
TEST(CalcAltitude, TheShortcutStopsWhereItsProofDoes) {
  const struct {
    const char* temperature;
    const char* pressure;
    bool shortcut;
  } cases[] = {
      {"999999726.85", "1013.2499", true},          // 1e9 K
      {"999999726.8500001", "1013.2499", false},    // just above
      {"-1000000273.15", "1013.2501", true},        // -1e9 K
      {"-1000000273.1500001", "1013.2501", false},  // just below
      {"-208", "500", true},                        // 65.15 K
      {"-338.3", "500", true},                      // -65.15 K
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.temperature << " °C, " << c.pressure << " hPa");
    Window window({c.temperature, nullptr});
    window.fields[Field::Pressure] = c.pressure;
    const Outcome<double> altitude = window.calculator.CalcAltitude();
    ASSERT_TRUE(altitude);
    const int evaluations = window.calculator.ResidualEvaluations();
    if (c.shortcut) {
      EXPECT_LE(evaluations, 6);
    } else {
      EXPECT_EQ(evaluations, 20);
    }
    EXPECT_EQ(*altitude, *window.calculator.CalcAltitudeByBisection());
  }
}

// The estimate's own limits, to the last double of the temperature: more
// than 65 K and at most 1e9 K from absolute zero, either side of it, at the
// altitude or at sea level.
TEST(EstimatedCell, OnlyWhereTheSignTestTurnsOnce) {
  const double exponent = 9.80665 / 287.04 / 0.0065;
  const struct {
    double temperature;
    double pressure;
    bool cell;
  } cases[] = {
      {999999726.85, 1013.2499, true},                                               // 1e9 K
      {999999726.8500001, 1013.2499, false},   {-1000000273.15, 1013.2501, true},    // -1e9 K
      {-1000000273.1500001, 1013.2501, false}, {-208.14999999999998, 500.0, false},  // 65 K
      {-208.14999999999995, 500.0, true},      {-338.15, 500.0, false},              // -65 K
      {-338.15000000000003, 500.0, true},
  };
  for (const TemperatureAt at : {TemperatureAt::Altitude, TemperatureAt::SeaLevel}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << FormatShortest(c.temperature) << " °C");
      EXPECT_EQ(EstimatedCell(c.pressure, {c.temperature, at}, exponent).has_value(), c.cell);
    }
  }
  // The model's own 15 °C at sea level; a pressure beyond either end of
  // the interval gives the cell at that end.
  const Air standard;
  EXPECT_EQ(EstimatedCell(1013.25, standard, exponent), kGridCells / 2);
  EXPECT_EQ(EstimatedCell(1e6, standard, exponent), 0);
  EXPECT_EQ(EstimatedCell(1e-6, standard, exponent), kGridCells - 1);
}

// The proof walks at most two cells from the estimate and gives up where the
// sign test moves the lower end at a cell's upper end but not at its lower.
TEST(ProvenOddEnd, FindsTheCellWhereTheSignTestTurnsOnce) {
  // The sign test moves the lower end below grid point 1001: the bisection
  // ends on cell 1000, at its odd end 1001.
  const auto once = [](int k) { return k < 1001; };
  // Turning at 998 and back at 1000: the cell 999 holds no root of its own.
  const auto twice = [](int k) { return k < 998 || k == 1000; };
  const struct {
    bool turnsTwice;
    int estimate;
    std::optional<int> odd;  // the grid point found, or nothing
  } cases[] = {
      {false, 1000, 1001},        {false, 998, 1001},          {false, 1002, 1001},       {false, 1001, 1001},
      {false, 997, std::nullopt}, {false, 1003, std::nullopt}, {true, 999, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "estimate " << c.estimate << (c.turnsTwice ? ", turns twice" : ""));
    const auto point = [](double x) { return static_cast<int>((x - kSolverLow) / kGridStep); };
    std::vector<int> evaluated;
    const auto movesLow = [&](double x) {
      evaluated.push_back(point(x));
      return c.turnsTwice ? twice(point(x)) : once(point(x));
    };
    const std::optional<double> found = ProvenOddEnd(c.estimate, movesLow);
    if (c.odd) {
      ASSERT_TRUE(found);
      EXPECT_EQ(*found, GridPoint(*c.odd));
    } else {
      EXPECT_FALSE(found);
    }
    EXPECT_LE(evaluated.size(), 4u);
  }
  // At the interval's ends the known sign tests are not evaluated.
  int evaluations = 0;
  const auto below = [&evaluations](int top) {
    return [&evaluations, top](double x) {
      ++evaluations;
      return x < GridPoint(top);
    };
  };
  EXPECT_EQ(ProvenOddEnd(0, below(1)), GridPoint(1));
  EXPECT_EQ(evaluations, 1);
  EXPECT_EQ(ProvenOddEnd(kGridCells - 1, below(kGridCells)), GridPoint(kGridCells - 1));
  EXPECT_EQ(evaluations, 2);
}

// --explain shows every pass, so it takes the full bisection.
TEST(CalcAltitude, AnExplanationSeesEveryPass) {
  // Each pass shows the residual at its lower end, the one evaluated when
  // that end was set.
  struct Passes final : Explanation {
    void Value(std::string_view, long double) override {}
    void Evaluation(double) override { ++evaluations; }
    void Range(double, double residualLo, double, double, bool) override { atLo = residualLo; }
    void Pass(int, double, double, double, double residualLo, double residualMid, bool movedLo) override {
      ++passes;
      EXPECT_EQ(residualLo, atLo) << "pass " << passes;
      if (movedLo) atLo = residualMid;
    }
    int evaluations = 0;
    int passes = 0;
    double atLo = 0.0;
  } passes;
  Window window({"15", nullptr});
  window.fields[Field::Pressure] = "850";
  Calculator explained(window.fields, window.state, window.separator, window.report, &passes);
  EXPECT_EQ(*explained.CalcAltitude(), 1506.7291259765625);
  EXPECT_EQ(passes.evaluations, 20);
  EXPECT_EQ(passes.passes, 18);
}

}  // namespace
}  // namespace baroalt
