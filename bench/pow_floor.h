// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>

// What a pressure-to-altitude solve cannot do without: its 20 calls of the
// power function (the two ends of the interval, then one midpoint in each of
// 18 passes), on bases of the model's range, back to back. A solve's time over
// this floor is the share of everything else, which is what is left to gain.
inline constexpr int kSolvePowerCalls = 20;

inline double PowFloor(double shift) {
  double sum = 0.0;
  for (int i = 0; i < kSolvePowerCalls; ++i) sum += std::pow(0.8 + 0.023 * i + shift, 5.256115470371323);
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

// One floor, on the model's bases.
inline void RunPowFloor() { benchmark::DoNotOptimize(PowFloor(OpaqueZero())); }

// Nanoseconds of one floor, the best of a few timed runs.
inline double PowFloorNanoseconds() {
  constexpr int kRounds = 20000;
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const double start = ThreadNanoseconds();
    for (int i = 0; i < kRounds; ++i) RunPowFloor();
    best = std::min(best, (ThreadNanoseconds() - start) / kRounds);
  }
  return best;
}
