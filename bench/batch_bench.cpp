// SPDX-License-Identifier: MIT
// The companion's --batch throughput, in process, with stdout to /dev/null:
// from a file and from a pipe, the cost of a line that fails against one
// that computes, and field mode against plain batch mode.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "baroalt/cli/cli.h"
#include "pow_floor.h"
#include "user_pressures.h"

namespace {

constexpr int kBatchLines = 200000;

// A temporary file of `lines` lines, the given texts in turn.
std::FILE* TextsFile(const std::vector<std::string>& texts, int lines) {
  std::FILE* in = std::tmpfile();
  for (int i = 0; i < lines; ++i) std::fprintf(in, "%s\n", texts[static_cast<std::size_t>(i) % texts.size()].c_str());
  return in;
}

// This thread's processor nanoseconds for one --batch run over `in` from its start.
double BatchNanoseconds(const char* mode, std::FILE* in, std::FILE* out, benchmark::State& state) {
  const char* argv[] = {"baroalt-cli", mode, "--batch"};
  const auto args = baroalt::cli::PrepareArguments(3, argv);
  std::rewind(in);
  const double start = ThreadNanoseconds();
  if (baroalt::cli::Run(args, baroalt::DecimalSeparator("."), in, out, stderr) != 0) state.SkipWithError("failed");
  return ThreadNanoseconds() - start;
}

// Lines of the given texts in turn.
void BM_Batch(benchmark::State& state, const char* mode, const std::vector<std::string>& texts, bool againstFloor) {
  std::FILE* in = TextsFile(texts, kBatchLines);
  std::FILE* out = std::fopen("/dev/null", "w");
  // The floors are measured after every pass over the lines, so that both see
  // the machine at the same speed, which drifts here by half either way.
  double batchNanoseconds = 0.0;
  PowFloors floors;
  for (auto _ : state) {
    batchNanoseconds += BatchNanoseconds(mode, in, out, state);
    if (againstFloor) {
      state.PauseTiming();
      floors += PowFloorsNanoseconds();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatchLines);
  if (againstFloor) {
    const auto iterations = static_cast<double>(state.iterations());
    const double perLine = batchNanoseconds / (iterations * kBatchLines);
    SetFloorCounters(state, perLine, {floors.overlapped / iterations, floors.chained / iterations});
  }
  std::fclose(in);
  std::fclose(out);
}
BENCHMARK_CAPTURE(BM_Batch, pressure, "pressure", std::vector<std::string>{"1000"}, false)
    ->Unit(benchmark::kMillisecond);
// Each line a solve for one of the pressures users give: its time per line over
// the floors of the 20 power calls of the full bisection.
BENCHMARK_CAPTURE(BM_Batch, altitude, "altitude", UserPressures(), true)->Unit(benchmark::kMillisecond);

// An altitude line against a pressure line, both as users type them, one run
// after the other in every iteration so that both see the machine at the same
// speed: altitude_over_pressure, and each line's processor time in ns. An
// altitude line makes two power calls more than a pressure line (the
// estimate's and the second end of the cell that proves it):
// altitude_over_pressure_2pow is its time over a pressure line's and the
// cost of two calls, each a twentieth of a floor: _chained as the estimate's
// call and what follows it wait on each other, _overlapped as if they did not.
void BM_AltitudeOverPressure(benchmark::State& state) {
  std::FILE* pressures = TextsFile(UserPressures(), kBatchLines);
  std::FILE* altitudes = TextsFile(UserAltitudes(), kBatchLines);
  std::FILE* out = std::fopen("/dev/null", "w");
  double altitudeNanoseconds = 0.0;
  double pressureNanoseconds = 0.0;
  PowFloors floors;
  for (auto _ : state) {
    altitudeNanoseconds += BatchNanoseconds("altitude", pressures, out, state);
    pressureNanoseconds += BatchNanoseconds("pressure", altitudes, out, state);
    state.PauseTiming();
    floors += PowFloorsNanoseconds();
    state.ResumeTiming();
  }
  const double lines = static_cast<double>(state.iterations()) * kBatchLines;
  state.SetItemsProcessed(state.iterations() * 2 * kBatchLines);
  state.counters["altitude_over_pressure"] = altitudeNanoseconds / pressureNanoseconds;
  state.counters["altitude_ns"] = altitudeNanoseconds / lines;
  state.counters["pressure_ns"] = pressureNanoseconds / lines;
  const auto iterations = static_cast<double>(state.iterations());
  SetFloorCounters(state, altitudeNanoseconds / lines, {floors.overlapped / iterations, floors.chained / iterations});
  state.counters["pressure_x_pow20_overlapped"] = pressureNanoseconds / lines / (floors.overlapped / iterations);
  state.counters["pressure_x_pow20_chained"] = pressureNanoseconds / lines / (floors.chained / iterations);
  const auto overTwoPowers = [&](double floor) {
    return altitudeNanoseconds / (pressureNanoseconds + lines * 2.0 * floor / iterations / kSolvePowerCalls);
  };
  state.counters["altitude_over_pressure_2pow_chained"] = overTwoPowers(floors.chained);
  state.counters["altitude_over_pressure_2pow_overlapped"] = overTwoPowers(floors.overlapped);
  for (std::FILE* file : {pressures, altitudes, out}) std::fclose(file);
}
BENCHMARK(BM_AltitudeOverPressure)->Unit(benchmark::kMillisecond);

// A line in the standard atmosphere against the same line in the window's
// model, both as users type them, one run after the other in every iteration:
// standard_over_window, and each line's processor time in ns.
void BM_StandardOverWindow(benchmark::State& state, const char* command) {
  const bool altitude = std::string(command) == "altitude";
  std::FILE* in = TextsFile(altitude ? UserPressures() : UserAltitudes(), kBatchLines);
  std::FILE* out = std::fopen("/dev/null", "w");
  const char* windowWords[] = {"baroalt-cli", command, "--batch"};
  const char* standardWords[] = {"baroalt-cli", command, "--batch", "--atmosphere=standard"};
  const auto windowArgs = baroalt::cli::PrepareArguments(3, windowWords);
  const auto standardArgs = baroalt::cli::PrepareArguments(4, standardWords);
  const auto nanoseconds = [&](const std::vector<std::string>& args) {
    std::rewind(in);
    const double start = ThreadNanoseconds();
    if (baroalt::cli::Run(args, baroalt::DecimalSeparator("."), in, out, stderr) != 0) state.SkipWithError("failed");
    return ThreadNanoseconds() - start;
  };
  double standardNanoseconds = 0.0;
  double windowNanoseconds = 0.0;
  for (auto _ : state) {
    standardNanoseconds += nanoseconds(standardArgs);
    windowNanoseconds += nanoseconds(windowArgs);
  }
  const double lines = static_cast<double>(state.iterations()) * kBatchLines;
  state.SetItemsProcessed(state.iterations() * 2 * kBatchLines);
  state.counters["standard_over_window"] = standardNanoseconds / windowNanoseconds;
  state.counters["standard_ns"] = standardNanoseconds / lines;
  state.counters["window_ns"] = windowNanoseconds / lines;
  std::fclose(in);
  std::fclose(out);
}
BENCHMARK_CAPTURE(BM_StandardOverWindow, pressure, "pressure")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StandardOverWindow, altitude, "altitude")->Unit(benchmark::kMillisecond);

// The atmosphere command's line (the default four properties, and every one)
// against the standard atmosphere's pressure line, over a million altitudes
// as users type them, one run after the other in every iteration:
// atmosphere_over_pressure and all_over_pressure, and each line's processor
// time in ns.
void BM_AtmosphereOverPressure(benchmark::State& state) {
  constexpr int kLines = 1000000;
  std::FILE* in = TextsFile(UserAltitudes(), kLines);
  std::FILE* out = std::fopen("/dev/null", "w");
  const char* pressureWords[] = {"baroalt-cli", "pressure", "--batch", "--atmosphere=standard"};
  const char* atmosphereWords[] = {"baroalt-cli", "atmosphere", "--batch"};
  const char* allWords[] = {"baroalt-cli", "atmosphere", "--batch", "--output=all"};
  const auto pressureArgs = baroalt::cli::PrepareArguments(4, pressureWords);
  const auto atmosphereArgs = baroalt::cli::PrepareArguments(3, atmosphereWords);
  const auto allArgs = baroalt::cli::PrepareArguments(4, allWords);
  const auto nanoseconds = [&](const std::vector<std::string>& args) {
    std::rewind(in);
    const double start = ThreadNanoseconds();
    if (baroalt::cli::Run(args, baroalt::DecimalSeparator("."), in, out, stderr) != 0) state.SkipWithError("failed");
    return ThreadNanoseconds() - start;
  };
  double pressureNanoseconds = 0.0;
  double atmosphereNanoseconds = 0.0;
  double allNanoseconds = 0.0;
  for (auto _ : state) {
    pressureNanoseconds += nanoseconds(pressureArgs);
    atmosphereNanoseconds += nanoseconds(atmosphereArgs);
    allNanoseconds += nanoseconds(allArgs);
  }
  const double lines = static_cast<double>(state.iterations()) * kLines;
  state.SetItemsProcessed(state.iterations() * 3 * kLines);
  state.counters["atmosphere_over_pressure"] = atmosphereNanoseconds / pressureNanoseconds;
  state.counters["all_over_pressure"] = allNanoseconds / pressureNanoseconds;
  state.counters["pressure_ns"] = pressureNanoseconds / lines;
  state.counters["atmosphere_ns"] = atmosphereNanoseconds / lines;
  state.counters["all_ns"] = allNanoseconds / lines;
  std::fclose(in);
  std::fclose(out);
}
BENCHMARK(BM_AtmosphereOverPressure)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kPlainLines = 200000;

std::FILE* LinesFile(const char* line) {
  std::FILE* in = std::tmpfile();
  for (int i = 0; i < kPlainLines; ++i) std::fputs(line, in);
  return in;
}

// Seconds for one --batch run over `in` from its start.
double RunBatch(const char* mode, std::FILE* in, std::FILE* out, std::FILE* err) {
  const char* argv[] = {"baroalt-cli", mode, "--batch"};
  const auto args = baroalt::cli::PrepareArguments(3, argv);
  std::rewind(in);
  const auto start = std::chrono::steady_clock::now();
  baroalt::cli::Run(args, baroalt::DecimalSeparator("."), in, out, err);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The pressure lines from a pipe that a writer keeps full, as from a fast producer.
void BM_BatchPipe(benchmark::State& state) {
  std::string block;
  for (int i = 0; i < kPlainLines; ++i) block += "1000\n";
  std::FILE* out = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    int ends[2];
    if (pipe(ends) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    std::thread writer([&block, fd = ends[1]] {
      for (std::size_t at = 0; at < block.size();) {
        const ssize_t wrote = write(fd, block.data() + at, block.size() - at);
        if (wrote <= 0) break;
        at += static_cast<std::size_t>(wrote);
      }
      close(fd);
    });
    std::FILE* in = fdopen(ends[0], "r");
    const char* argv[] = {"baroalt-cli", "pressure", "--batch"};
    baroalt::cli::Run(baroalt::cli::PrepareArguments(3, argv), baroalt::DecimalSeparator("."), in, out, stderr);
    writer.join();
    std::fclose(in);
  }
  state.SetItemsProcessed(state.iterations() * kPlainLines);
  std::fclose(out);
}
BENCHMARK(BM_BatchPipe)->Unit(benchmark::kMillisecond)->UseRealTime();

// A batch of lines that fail ("abc") against one of lines that compute, run
// one after the other in each iteration: bad_over_good is the cost of a bad
// line in good ones. stdout and stderr go to two places, or both to one file.
void BM_BadLineRatio(benchmark::State& state, bool together) {
  std::FILE* bad = LinesFile("abc\n");
  std::FILE* good = LinesFile("1000\n");
  // Two files, or one file open twice as "2>&1" leaves it.
  std::FILE* out = std::tmpfile();
  std::FILE* err = together ? fdopen(dup(fileno(out)), "w") : std::tmpfile();
  double badSeconds = 0.0;
  double goodSeconds = 0.0;
  for (auto _ : state) {
    badSeconds += RunBatch("pressure", bad, out, err);
    goodSeconds += RunBatch("pressure", good, out, err);
    state.PauseTiming();
    for (std::FILE* file : {out, err}) {
      std::fflush(file);
      std::rewind(file);
      if (ftruncate(fileno(file), 0) != 0) state.SkipWithError("cannot truncate");
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPlainLines);
  state.counters["bad_over_good"] = badSeconds / goodSeconds;
  for (std::FILE* file : {bad, good, out, err}) std::fclose(file);
}
BENCHMARK_CAPTURE(BM_BadLineRatio, apart, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BadLineRatio, one_file, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// Field mode against plain batch mode on the same numbers, run one after the
// other in each iteration: a station's log (time stamp, station pressure,
// temperature) with the result appended, against the station pressures alone
// with the temperature as an option. field_over_plain is the cost of taking
// the texts from the fields and writing each line back. With `perLine` the
// temperature is the log's field, and the plain run has it as its option,
// which is the same number on every line. With `quoted` every field of the
// log is quoted, as loggers and spreadsheets write CSV.
void BM_FieldRatio(benchmark::State& state, const char* command, bool perLine, bool quoted = false) {
  const std::vector<std::string> pressures = UserPressures();
  std::FILE* log = std::tmpfile();
  std::FILE* column = std::tmpfile();
  for (int i = 0; i < kPlainLines; ++i) {
    const std::string& p = pressures[static_cast<std::size_t>(i) % pressures.size()];
    std::fprintf(log, quoted ? "\"2026-12-16T%02d:%02d:00Z\",\"%s\",\"11.5\"\n" : "2026-12-16T%02d:%02d:00Z,%s,11.5\n",
                 i / 60 % 24, i % 60, p.c_str());
    std::fprintf(column, "%s\n", p.c_str());
  }
  std::FILE* out = std::fopen("/dev/null", "w");
  std::vector<const char*> plainWords = {"baroalt-cli", command, "--batch", "--temperature=11.5"};
  std::vector<const char*> fieldWords = {"baroalt-cli", command, "--field=2", "--delimiter=,"};
  fieldWords.push_back(perLine ? "--temperature-field=3" : "--temperature=11.5");
  if (std::string(command) == "sea-level") {
    plainWords.push_back("--altitude=520");
    fieldWords.push_back("--altitude=520");
  }
  const auto plainArgs = baroalt::cli::PrepareArguments(static_cast<int>(plainWords.size()), plainWords.data());
  const auto fieldArgs = baroalt::cli::PrepareArguments(static_cast<int>(fieldWords.size()), fieldWords.data());
  double plainSeconds = 0.0;
  double fieldSeconds = 0.0;
  // The thread's own time: the other programs on a busy machine move wall
  // time by more than the difference measured here.
  const auto seconds = [&](const std::vector<std::string>& args, std::FILE* in) {
    std::rewind(in);
    const double start = ThreadNanoseconds();
    if (baroalt::cli::Run(args, baroalt::DecimalSeparator("."), in, out, stderr) != 0) state.SkipWithError("failed");
    return (ThreadNanoseconds() - start) * 1e-9;
  };
  for (auto _ : state) {
    plainSeconds += seconds(plainArgs, column);
    fieldSeconds += seconds(fieldArgs, log);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPlainLines);
  state.counters["field_over_plain"] = fieldSeconds / plainSeconds;
  const double lines = static_cast<double>(state.iterations()) * kPlainLines;
  state.counters["field_ns"] = fieldSeconds * 1e9 / lines;
  state.counters["plain_ns"] = plainSeconds * 1e9 / lines;
  for (std::FILE* file : {log, column, out}) std::fclose(file);
}
BENCHMARK_CAPTURE(BM_FieldRatio, sea_level, "sea-level", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldRatio, sea_level_temperature_field, "sea-level", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldRatio, altitude, "altitude", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldRatio, sea_level_quoted, "sea-level", false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldRatio, sea_level_temperature_field_quoted, "sea-level", true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldRatio, altitude_quoted, "altitude", false, true)->Unit(benchmark::kMillisecond);

// The floors themselves, as lines per second.
void BM_PowFloorLines(benchmark::State& state, void (*floor)()) {
  for (auto _ : state) floor();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PowFloorLines, overlapped, RunPowFloorOverlapped);
BENCHMARK_CAPTURE(BM_PowFloorLines, chained, RunPowFloorChained);

}  // namespace
