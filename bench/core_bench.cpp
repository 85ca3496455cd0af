// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "baroalt/core/calculator.h"
#include "baroalt/core/standard_atmosphere.h"
#include "baroalt/core/text_fields.h"
#include "pow_floor.h"
#include "user_pressures.h"

namespace {

using namespace baroalt;

const DecimalSeparator kPoint{"."};

void BM_ReadField(benchmark::State& state, const char* text) {
  const std::string field = text;
  for (auto _ : state) benchmark::DoNotOptimize(ReadField(field, kPoint));
}
BENCHMARK_CAPTURE(BM_ReadField, short, "1000");
BENCHMARK_CAPTURE(BM_ReadField, pressure, "1013.25");
BENCHMARK_CAPTURE(BM_ReadField, padded_exponent, "  -12.5e-3  ");

void BM_FormatResult(benchmark::State& state, double value, Picture picture) {
  for (auto _ : state) benchmark::DoNotOptimize(FormatResult(value, picture, kPoint));
}
BENCHMARK_CAPTURE(BM_FormatResult, pressure, 901.1483749677806, Picture::OneDecimal);
BENCHMARK_CAPTURE(BM_FormatResult, altitude, 1506.7291259765625, Picture::Whole);
BENCHMARK_CAPTURE(BM_FormatResult, general, 1.5e20, Picture::OneDecimal);

// The window as it starts, over which a benchmark computes; argument 1: the
// sea-level pressure box checked, so that every evaluation reads its field.
struct Window {
  explicit Window(const benchmark::State& state) { fields.seaLevelPressureGiven = state.range(0) != 0; }
  TextFields fields;
  CalculationState values = [] {
    CalculationState constants;
    constants.StoreConstants();
    return constants;
  }();
  const PowerReport report;
  Calculator calculator{fields, values, kPoint, report};
};

void BM_CalcPressure(benchmark::State& state) {
  Window window(state);
  window.fields[Field::Altitude] = "1000";
  for (auto _ : state) benchmark::DoNotOptimize(window.calculator.CalcPressure());
}

// A solve for each of the pressures users give in turn, and its time over the
// floors of the 20 power calls of the full bisection.
void BM_CalcAltitude(benchmark::State& state) {
  const std::vector<std::string> pressures = UserPressures();
  Window window(state);
  std::size_t next = 0;
  const double start = ThreadNanoseconds();
  for (auto _ : state) {
    window.fields[Field::Pressure] = pressures[next];
    next = next + 1 == pressures.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(window.calculator.CalcAltitude());
  }
  const double took = ThreadNanoseconds() - start;
  SetFloorCounters(state, took / static_cast<double>(state.iterations()), PowFloorsNanoseconds());
}
BENCHMARK(BM_CalcPressure)->ArgName("sea_level_given")->Arg(0)->Arg(1);
BENCHMARK(BM_CalcAltitude)->ArgName("sea_level_given")->Arg(0)->Arg(1);

// The model alone on the same pressures, read beforehand, in the window's
// default air: each solve on its own, or with the interval's ends evaluated
// once for the run (the companion's batch), which is what AltitudeSolver
// must pay for.
void BM_Altitude(benchmark::State& state) {
  std::vector<double> pressures;
  for (const std::string& text : UserPressures()) pressures.push_back(*ReadStored(text, kPoint, Field::Pressure));
  const Air air{15.0, TemperatureAt::Altitude};
  const AltitudeSolver solver(air);
  const bool run = state.range(0) != 0;
  std::size_t next = 0;
  for (auto _ : state) {
    const double pressure = pressures[next];
    next = next + 1 == pressures.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(run ? solver(pressure) : AltitudeAt(pressure, air));
  }
}
BENCHMARK(BM_Altitude)->ArgName("solver")->Arg(0)->Arg(1);

// The standard atmosphere's two directions in closed form, over the same
// pressures and altitudes users give (their reading included, as above).
void BM_StandardPressure(benchmark::State& state) {
  const std::vector<std::string> altitudes = UserAltitudes();
  StandardAtmosphere atmosphere;
  std::size_t next = 0;
  for (auto _ : state) {
    const Outcome<long double> altitude = ReadField(altitudes[next], kPoint);
    next = next + 1 == altitudes.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(atmosphere.Pressure(static_cast<double>(*altitude)));
  }
}
void BM_StandardAltitude(benchmark::State& state) {
  const std::vector<std::string> pressures = UserPressures();
  StandardAtmosphere atmosphere;
  std::size_t next = 0;
  for (auto _ : state) {
    const Outcome<long double> pressure = ReadField(pressures[next], kPoint);
    next = next + 1 == pressures.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(atmosphere.Altitude(static_cast<double>(*pressure)));
  }
}
BENCHMARK(BM_StandardPressure);
BENCHMARK(BM_StandardAltitude);

void BM_PowFloor(benchmark::State& state, void (*floor)()) {
  for (auto _ : state) floor();
}
BENCHMARK_CAPTURE(BM_PowFloor, overlapped, RunPowFloorOverlapped);
BENCHMARK_CAPTURE(BM_PowFloor, chained, RunPowFloorChained);

}  // namespace
