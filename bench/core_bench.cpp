// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "baroalt/core/calculator.h"
#include "baroalt/core/text_fields.h"
#include "pow_floor.h"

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

template <double (Calculator::*Calc)()>
void BM_Calc(benchmark::State& state, bool againstFloor) {
  TextFields window;
  window[Edit::Edit1] = "1000";
  window[Edit::Edit3] = "850";
  window.seaLevelPressureGiven = state.range(0) != 0;
  CalculationState values;
  values.StoreConstants();
  const PowerReport report;
  Calculator calculator(window, values, kPoint, report);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize((calculator.*Calc)());
  if (againstFloor) {
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    state.counters["x_pow38_floor"] = took.count() / static_cast<double>(state.iterations()) / PowFloorNanoseconds();
  }
}
// Argument 1: the sea-level pressure box checked, so every evaluation reads its field.
void BM_CalcPressure(benchmark::State& state) { BM_Calc<&Calculator::CalcPressure>(state, false); }
// The solve also prints its time over the floor of 38 power calls.
void BM_CalcAltitude(benchmark::State& state) { BM_Calc<&Calculator::CalcAltitude>(state, true); }
BENCHMARK(BM_CalcPressure)->ArgName("sea_level_given")->Arg(0)->Arg(1);
BENCHMARK(BM_CalcAltitude)->ArgName("sea_level_given")->Arg(0)->Arg(1);

void BM_PowFloor(benchmark::State& state) {
  for (auto _ : state) RunPowFloor();
}
BENCHMARK(BM_PowFloor);

}  // namespace
