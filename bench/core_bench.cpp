// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "baroalt/core/calculator.h"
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
// floor of the 20 power calls it makes.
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
  state.counters["x_pow20_floor"] = took / static_cast<double>(state.iterations()) / PowFloorNanoseconds();
}
BENCHMARK(BM_CalcPressure)->ArgName("sea_level_given")->Arg(0)->Arg(1);
BENCHMARK(BM_CalcAltitude)->ArgName("sea_level_given")->Arg(0)->Arg(1);

void BM_PowFloor(benchmark::State& state) {
  for (auto _ : state) RunPowFloor();
}
BENCHMARK(BM_PowFloor);

}  // namespace
