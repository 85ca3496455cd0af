// SPDX-License-Identifier: MIT
// The companion's --batch throughput, in process, with stdout to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "baroalt/cli/cli.h"

namespace {

void BM_Batch(benchmark::State& state, const char* mode, const char* line) {
  constexpr int kLines = 200000;
  std::FILE* in = std::tmpfile();
  for (int i = 0; i < kLines; ++i) std::fputs(line, in);
  std::FILE* out = std::fopen("/dev/null", "w");
  const char* argv[] = {"baroalt-cli", mode, "--batch"};
  const auto args = baroalt::cli::PrepareArguments(3, argv);
  for (auto _ : state) {
    std::rewind(in);
    if (baroalt::cli::Run(args, baroalt::DecimalSeparator("."), in, out, stderr) != 0) state.SkipWithError("failed");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  std::fclose(in);
  std::fclose(out);
}
BENCHMARK_CAPTURE(BM_Batch, pressure, "pressure", "1000\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Batch, altitude, "altitude", "850.5\n")->Unit(benchmark::kMillisecond);

}  // namespace
