// SPDX-License-Identifier: MIT
// The companion's --batch throughput, in process, with stdout to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "baroalt/cli/cli.h"
#include "pow_floor.h"
#include "user_pressures.h"

namespace {

// Lines of the given texts in turn.
void BM_Batch(benchmark::State& state, const char* mode, const std::vector<std::string>& texts, bool againstFloor) {
  constexpr int kLines = 200000;
  std::FILE* in = std::tmpfile();
  for (std::size_t i = 0; i < kLines; ++i) std::fprintf(in, "%s\n", texts[i % texts.size()].c_str());
  std::FILE* out = std::fopen("/dev/null", "w");
  const char* argv[] = {"baroalt-cli", mode, "--batch"};
  const auto args = baroalt::cli::PrepareArguments(3, argv);
  // The floor is measured after every pass over the lines, so that both see
  // the machine at the same speed, which drifts here by half either way.
  double batchNanoseconds = 0.0;
  double floorNanoseconds = 0.0;
  for (auto _ : state) {
    std::rewind(in);
    const double start = ThreadNanoseconds();
    if (baroalt::cli::Run(args, baroalt::DecimalSeparator("."), in, out, stderr) != 0) state.SkipWithError("failed");
    batchNanoseconds += ThreadNanoseconds() - start;
    if (againstFloor) {
      state.PauseTiming();
      floorNanoseconds += PowFloorNanoseconds();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  if (againstFloor) {
    const double perLine = batchNanoseconds / static_cast<double>(state.iterations() * kLines);
    state.counters["x_pow20_floor"] = perLine / (floorNanoseconds / static_cast<double>(state.iterations()));
  }
  std::fclose(in);
  std::fclose(out);
}
BENCHMARK_CAPTURE(BM_Batch, pressure, "pressure", std::vector<std::string>{"1000"}, false)
    ->Unit(benchmark::kMillisecond);
// Each line a solve for one of the pressures users give: its time per line over
// the floor of the 20 power calls a solve makes.
BENCHMARK_CAPTURE(BM_Batch, altitude, "altitude", UserPressures(), true)->Unit(benchmark::kMillisecond);

// The floor itself, as lines per second.
void BM_PowFloorLines(benchmark::State& state) {
  for (auto _ : state) RunPowFloor();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PowFloorLines);

}  // namespace
