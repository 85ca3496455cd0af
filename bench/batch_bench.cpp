// SPDX-License-Identifier: MIT
// The companion's --batch throughput, in process, with stdout to /dev/null.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "baroalt/cli/cli.h"
#include "pow_floor.h"

namespace {

void BM_Batch(benchmark::State& state, const char* mode, const char* line, bool againstFloor) {
  constexpr int kLines = 200000;
  std::FILE* in = std::tmpfile();
  for (int i = 0; i < kLines; ++i) std::fputs(line, in);
  std::FILE* out = std::fopen("/dev/null", "w");
  const char* argv[] = {"baroalt-cli", mode, "--batch"};
  const auto args = baroalt::cli::PrepareArguments(3, argv);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::rewind(in);
    if (baroalt::cli::Run(args, baroalt::DecimalSeparator("."), in, out, stderr) != 0) state.SkipWithError("failed");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  if (againstFloor) {
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    const double perLine = took.count() / static_cast<double>(state.iterations() * kLines);
    state.counters["x_pow38_floor"] = perLine / PowFloorNanoseconds();
  }
  std::fclose(in);
  std::fclose(out);
}
BENCHMARK_CAPTURE(BM_Batch, pressure, "pressure", "1000\n", false)->Unit(benchmark::kMillisecond);
// Each line a solve: its time per line over the floor of 38 power calls.
BENCHMARK_CAPTURE(BM_Batch, altitude, "altitude", "850.5\n", true)->Unit(benchmark::kMillisecond);

// The floor itself, as lines per second.
void BM_PowFloorLines(benchmark::State& state) {
  for (auto _ : state) {
    double shift = 0.0;
    benchmark::DoNotOptimize(shift);
    benchmark::DoNotOptimize(PowFloor38(shift));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PowFloorLines);

}  // namespace
