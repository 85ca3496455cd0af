// SPDX-License-Identifier: MIT
// Start-up of the window against a bare QDialog with the same controls, each
// run as its own process on the offscreen platform: wall time per start and
// the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_StartUp(benchmark::State& state, const char* program) {
  std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen"};
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  std::vector<char*> envp;
  for (auto& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  long peakKib = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
      state.SkipWithError("cannot start the probe");
      return;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the probe failed");
      return;
    }
    peakKib = std::max(peakKib, usage.ru_maxrss);
  }
  state.counters["peak_rss_KiB"] = static_cast<double>(peakKib);
}

}  // namespace

BENCHMARK_CAPTURE(BM_StartUp, bare_dialog, BAROALT_BARE_PROBE)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, baroalt_window, BAROALT_FORM_PROBE)->UseManualTime()->Unit(benchmark::kMillisecond);
