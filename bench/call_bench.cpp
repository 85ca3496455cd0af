// SPDX-License-Identifier: MIT
// One call of the companion for one value, as a shell loop makes it, beside
// the awk one-liner a user could write instead, started the same way in the
// same run: wall time per call and the ratio of the two.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds for one run of `argv` with stdout to /dev/null; negative on failure.
double Call(std::vector<std::string> argv) {
  std::vector<char*> pointers;
  for (auto& word : argv) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int started = posix_spawnp(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1.0;
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

// Both programs in turn in every iteration, so that both see the machine at
// the same speed; the companion path can be overridden (BAROALT_CLI) to
// measure another build.
void BM_OneCall(benchmark::State& state) {
  const char* override = std::getenv("BAROALT_CLI");
  const std::string cli = override && *override ? override : BAROALT_CLI;
  double cliSeconds = 0.0;
  double awkSeconds = 0.0;
  for (auto _ : state) {
    const double one = Call({cli, "pressure", "1000"});
    const double awk =
        Call({"mawk", "BEGIN{printf \"%.1f\\n\", 1013.25 * (1 - 0.0065 * 1000 / 294.65) ^ 5.255876}"});
    if (one < 0 || awk < 0) {
      state.SkipWithError("a call failed");
      return;
    }
    cliSeconds += one;
    awkSeconds += awk;
    state.SetIterationTime(one);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["cli_ms"] = 1e3 * cliSeconds / n;
  state.counters["mawk_ms"] = 1e3 * awkSeconds / n;
  state.counters["cli_over_mawk"] = cliSeconds / awkSeconds;
}
BENCHMARK(BM_OneCall)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
