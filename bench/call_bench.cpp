// SPDX-License-Identifier: MIT
// One call of the companion for one value, as a shell loop makes it, beside
// the awk one-liner a user could write instead, started the same way in the
// same run: wall time per call and the ratio of the two.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Cost {
  double wall;  // seconds from the start to the end of the wait; negative on failure
  double cpu;   // user and system seconds of the child
};

// One run of `argv` with stdout to /dev/null.
Cost Call(std::vector<std::string> argv) {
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
  if (started != 0) return {-1.0, 0.0};
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto time = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  const double cpu = time(usage.ru_utime) + time(usage.ru_stime);
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0, cpu};
}

// Both programs in turn in every iteration, so that both see the machine at
// the same speed; the companion path can be overridden (BAROALT_CLI) to
// measure another build. On a busy machine the wall time is mostly waiting
// for a processor, so the children's processor time is given beside it.
void BM_OneCall(benchmark::State& state) {
  const char* override = std::getenv("BAROALT_CLI");
  const std::string cli = override && *override ? override : BAROALT_CLI;
  Cost cliTotal{0.0, 0.0};
  Cost awkTotal{0.0, 0.0};
  for (auto _ : state) {
    const Cost one = Call({cli, "pressure", "1000"});
    const Cost awk = Call({"mawk", "BEGIN{printf \"%.1f\\n\", 1013.25 * (1 - 0.0065 * 1000 / 294.65) ^ 5.255876}"});
    if (one.wall < 0 || awk.wall < 0) {
      state.SkipWithError("a call failed");
      return;
    }
    cliTotal = {cliTotal.wall + one.wall, cliTotal.cpu + one.cpu};
    awkTotal = {awkTotal.wall + awk.wall, awkTotal.cpu + awk.cpu};
    state.SetIterationTime(one.wall);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["cli_ms"] = 1e3 * cliTotal.wall / n;
  state.counters["mawk_ms"] = 1e3 * awkTotal.wall / n;
  state.counters["cli_over_mawk"] = cliTotal.wall / awkTotal.wall;
  state.counters["cpu_cli_over_mawk"] = cliTotal.cpu / awkTotal.cpu;
}
BENCHMARK(BM_OneCall)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
