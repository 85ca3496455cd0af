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
  // The floor is measured after every pass over the lines, so that both see
  // the machine at the same speed, which drifts here by half either way.
  double batchNanoseconds = 0.0;
  double floorNanoseconds = 0.0;
  for (auto _ : state) {
    std::rewind(in);
    const auto start = std::chrono::steady_clock::now();
    if (baroalt::cli::Run(args, baroalt::DecimalSeparator("."), in, out, stderr) != 0) state.SkipWithError("failed");
    batchNanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (againstFloor) {
      state.PauseTiming();
      floorNanoseconds += PowFloorNanoseconds();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  if (againstFloor) {
    const double perLine = batchNanoseconds / static_cast<double>(state.iterations() * kLines);
    state.counters["x_pow38_floor"] = perLine / (floorNanoseconds / static_cast<double>(state.iterations()));
  }
  std::fclose(in);
  std::fclose(out);
}
BENCHMARK_CAPTURE(BM_Batch, pressure, "pressure", "1000\n", false)->Unit(benchmark::kMillisecond);
// Each line a solve: its time per line over the floor of 38 power calls.
BENCHMARK_CAPTURE(BM_Batch, altitude, "altitude", "850.5\n", true)->Unit(benchmark::kMillisecond);

// The floor itself, as lines per second.
void BM_PowFloorLines(benchmark::State& state) {
  for (auto _ : state) RunPowFloor();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PowFloorLines);

}  // namespace
