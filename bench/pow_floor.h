// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>

// Two floors for a pressure-to-altitude solve, both the 20 calls of the power
// function the full bisection makes (the two ends of the interval, then one
// midpoint in each of 18 passes), on bases of the model's range:
// - overlapped: the bases are constants, so the processor runs the calls side
//   by side, which no solve can;
// - chained: each base waits for the previous result, as each midpoint of the
//   bisection waits for the sign of the residual before it.
// A line's time over a floor is the share of everything else.
inline constexpr int kSolvePowerCalls = 20;

inline double PowFloorOverlapped(double shift) {
  double sum = 0.0;
  for (int i = 0; i < kSolvePowerCalls; ++i) sum += std::pow(0.8 + 0.023 * i + shift, 5.256115470371323);
  return sum;
}

// The same bases, each one depending on the power before it through `shift`
// (zero, which the compiler cannot know).
inline double PowFloorChained(double shift) {
  double power = 0.0;
  double sum = 0.0;
  for (int i = 0; i < kSolvePowerCalls; ++i) {
    power = std::pow(0.8 + 0.023 * i + shift * power, 5.256115470371323);
    sum += power;
  }
  return sum;
}

// A zero the optimiser cannot see through. Not DoNotOptimize on a variable:
// GCC may then never write the variable (google/benchmark#903), and the bases
// become stack garbage whose powers overflow at a fraction of the cost.
inline double OpaqueZero() {
  volatile double zero = 0.0;
  return zero;
}

// This thread's processor time: the ratios compare work done, which other
// programs on a busy machine disturb far less than they disturb wall time.
inline double ThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

inline void RunPowFloorOverlapped() { benchmark::DoNotOptimize(PowFloorOverlapped(OpaqueZero())); }
inline void RunPowFloorChained() { benchmark::DoNotOptimize(PowFloorChained(OpaqueZero())); }

// Nanoseconds of one floor, the best of a few timed runs.
template <void (*Floor)()>
double FloorNanoseconds() {
  constexpr int kRounds = 20000;
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const double start = ThreadNanoseconds();
    for (int i = 0; i < kRounds; ++i) Floor();
    best = std::min(best, (ThreadNanoseconds() - start) / kRounds);
  }
  return best;
}

// Both floors, measured together so that they see the machine at one speed.
struct PowFloors {
  double overlapped = 0.0;
  double chained = 0.0;
  PowFloors& operator+=(const PowFloors& other) {
    overlapped += other.overlapped;
    chained += other.chained;
    return *this;
  }
};
inline PowFloors PowFloorsNanoseconds() {
  return {FloorNanoseconds<RunPowFloorOverlapped>(), FloorNanoseconds<RunPowFloorChained>()};
}

// A time per line or solve over each floor, as the benchmarks' counters.
inline void SetFloorCounters(benchmark::State& state, double nanoseconds, const PowFloors& floors) {
  state.counters["x_pow20_overlapped"] = nanoseconds / floors.overlapped;
  state.counters["x_pow20_chained"] = nanoseconds / floors.chained;
}
